#include "ControlInput.h"

#include "CastMemberDialog.h"

ControlInput::ControlInput() : ControlLabel(kInput) {
    _id = 6;
}

bool ControlInput::Load(ConfigFile* config, const std::string& section) {
    if (!config) {
        return false;
    }
    _boxColor = config->ValueAsColor(section, "col", _boxColor);
    _limit = ReadInt(config, section, "limit", 12);
    // "col" is read again by the label keys, as the colour of the text.
    return ControlLabel::Load(config, section);
}

void ControlInput::AddTo(CastMemberDialog* dialog) {
    AddTo(dialog, _id);
}

void ControlInput::AddTo(CastMemberDialog* dialog, int id) {
    if (!dialog) {
        return;
    }
    // Without "str" the field starts empty rather than showing the missing-text marker.
    const std::string text = HasText() ? _text : std::string();
    SetItem(dialog->AddTextInput(text, _pos.x, _pos.y, _dim.w, _dim.h, id, _font, _color, _boxColor,
                                 _limit, true, 0));
}

int ControlInput::GetW() {
    return _dim.w;
}

int ControlInput::GetH() {
    return _dim.h;
}
