#pragma once

class CastMemberDialog;

// Told by a cast when dialogs come into and leave its dialog slots; over is true for the slot
// above the main dialog.
class DialogAttachListener {
public:
    virtual ~DialogAttachListener() = default;
    virtual void DialogAttached(CastMemberDialog* /*dialog*/, int /*dialogId*/, bool /*over*/) {}
    virtual void DialogDetached(CastMemberDialog* /*dialog*/, int /*dialogId*/, bool /*over*/) {}
};
