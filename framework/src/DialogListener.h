#pragma once

// What a dialog reports to its owner. Every call carries the dialog's id (its cast-member id).
class DialogListener {
public:
    virtual ~DialogListener() = default;
    // The time-out expired and the dialog is closing.
    virtual void DialogTimesUp(int /*dialogId*/) {}
    // A button, clickable text or key equivalent was activated.
    virtual void DialogButtonClicked(int /*dialogId*/, int /*itemId*/, int /*button*/) {}
    // A check box or radio button was committed, an immediate-action item changed, or a slider
    // moved.
    virtual void DialogItemSet(int /*dialogId*/, int /*itemId*/, int /*value*/, bool /*state*/) {}
    // The dialog has left the cast's dialog slot.
    virtual void DialogDetached(int /*dialogId*/) {}
};
