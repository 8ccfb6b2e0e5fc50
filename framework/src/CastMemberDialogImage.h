#pragma once

#include <vector>

#include "CastMemberDialog.h"

// A dialog whose background is one picture drawn once at its natural size, with the buttons
// declared beforehand through InitButton. Closing follows the buttons' exit codes: 1 confirms
// (check boxes and radio buttons commit), 2 cancels (they revert).
class CastMemberDialogImage : public CastMemberDialog {
public:
    CastMemberDialogImage(Cast* cast, int id, DialogAttributes* attributes,
                          DialogListener* listener);

    using CastMemberDialog::Show;

    int GetClassMemberType() override;
    bool MouseUp(int x, int y, int button) override;
    // Shown as an image dialog.
    bool Show(int buttons, int timeoutMs, int x, int y, bool over) override;
    bool ProcessDialogClosing(DialogItem* item, int button) override;
    void InitCanvas() override;
    void UpdateBackground() override;
    // buttons is not used: image dialogs add no standard buttons. x = y = -1 centres the
    // dialog. False without a background picture, or when the cast refuses the dialog.
    virtual bool Show(int buttons, int timeoutMs, int x, int y, bool over, int unused);

protected:
    // Whether Show keeps the position the dialog already has when asked to centre.
    virtual bool KeepsPositionOnShow();

private:
    void AddDeclaredButtons();

    // The items made from the declared buttons at the last showing.
    std::vector<DialogItem*> _declaredButtonItems;
};
