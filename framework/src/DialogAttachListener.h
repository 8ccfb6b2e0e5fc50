#pragma once

class CastMemberDialog;

// Told by a cast when dialogs come into and leave its dialog slots; over is true for the slot
// above the main dialog.
class DialogAttachListener {
public:
    virtual ~DialogAttachListener() = default;
    // Called when a dialog is put into one of the cast's dialog slots.
    virtual void DialogAttached(CastMemberDialog* /*dialog*/, int /*dialogId*/, bool /*over*/) {}
    // Called when a dialog leaves one of the cast's dialog slots.
    virtual void DialogDetached(CastMemberDialog* /*dialog*/, int /*dialogId*/, bool /*over*/) {}
};
