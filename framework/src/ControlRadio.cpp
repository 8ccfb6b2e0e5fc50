/*
 * A radio button. Its group is the control id and its value is "subid". Load reads subid and then
 * the check-box keys. The one-argument AddTo adds the button unselected and always immediate,
 * through _radioImmediate, whatever immediateaction says.
 */
#include "ControlRadio.h"

#include "CastMemberDialog.h"
#include "DialogItem.h"

ControlRadio::ControlRadio() : ControlRadio(kRadio) {}

ControlRadio::ControlRadio(int type) : ControlCheckBox(type) {}

bool ControlRadio::Load(ConfigFile* config, const std::string& section) {
    if (!config) {
        return false;
    }
    _subId = ReadInt(config, section, "subid", 0);
    return ControlCheckBox::Load(config, section);
}

void ControlRadio::AddTo(CastMemberDialog* dialog) {
    AddTo(dialog, _id, _subId, false, _radioImmediate);
}

void ControlRadio::AddTo(CastMemberDialog* dialog, int id, int value, bool selected,
                         bool immediate) {
    if (!dialog) {
        return;
    }
    DialogItem* item = dialog->AddRadioButton(_text, _pos.x, _pos.y, id, value, selected, _color,
                                              _font, immediate, _image);
    ApplyTextLook(item);
    SetItem(item);
}
