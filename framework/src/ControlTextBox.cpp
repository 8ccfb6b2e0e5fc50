/*
 * Adds a word-wrapped text box built from the label keys, and refuses to add one without a font.
 * Its size is known only once it is added, from the item's frame.
 */
#include "ControlTextBox.h"

#include "CastMemberDialog.h"
#include "DialogItem.h"

namespace {

// Text boxes of configured dialogs are centred vertically in their box.
constexpr int kVerticalCentre = 4;

}  // namespace

ControlTextBox::ControlTextBox() : ControlLabel(kTextBox) {}

void ControlTextBox::AddTo(CastMemberDialog* dialog) {
    if (!dialog) {
        return;
    }
    // The error is reported under the section name "textbox".
    if (!_font) {
        ReportError(__LINE__, "_font", "textbox");
        return;
    }
    DialogItem* item = dialog->AddTextBox(_text, _pos.x, _pos.y, _color, _font, _justify, _dim,
                                          kVerticalCentre, _id);
    ApplyTextLook(item);
    SetItem(item);
}

// This is 0 before AddTo, or when no item was created.
int ControlTextBox::GetW() {
    return _item ? _item->GetFrameWidth() : 0;
}

int ControlTextBox::GetH() {
    return _item ? _item->GetFrameHeight() : 0;
}
