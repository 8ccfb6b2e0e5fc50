/*
 * Reads text1, text2, ... until the first missing key. AddTo adds one radio per text in the same
 * group (the control id), with consecutive values from subid and the first one selected, each row
 * one font height below the last. It keeps the items so that Move can place them again.
 */
#include "ControlRadioSet.h"

#include <algorithm>
#include <cstdio>

#include "CastMemberDialog.h"
#include "DialogItem.h"
#include "Font.h"

ControlRadioSet::ControlRadioSet() : ControlRadio(kRadioSet) {}

bool ControlRadioSet::Load(ConfigFile* config, const std::string& section) {
    if (!config) {
        return false;
    }
    _texts.clear();
    // Counting stops at the first gap: text1, text2 and text4 yield two radios.
    for (int i = 1;; ++i) {
        char key[32];
        std::snprintf(key, sizeof key, "text%d", i);
        const std::string text = ReadString(config, section, key, "_end_");
        // A value that is literally "_end_" also ends the list.
        if (text == "_end_") {
            break;
        }
        _texts.push_back(text);
    }
    // Its result is ignored; Load succeeds whenever there is at least one text.
    ControlRadio::Load(config, section);
    // The set is usable through its texts; it needs no "str" of its own.
    return !_texts.empty();
}

void ControlRadioSet::AddTo(CastMemberDialog* dialog) {
    if (!dialog) {
        return;
    }
    _radios.clear();
    // AddTo spaces rows by font height, while Move spaces them by frame height plus _rowSpacing.
    const int rowHeight = _font ? _font->GetH() : 0;
    DialogItem* last = nullptr;
    for (size_t i = 0; i < _texts.size(); ++i) {
        const int value = _subId + static_cast<int>(i);
        DialogItem* item = dialog->AddRadioButton(_texts[i], _pos.x, _pos.y, _id, value, i == 0,
                                                  _color, _font, _radioImmediate, _image);
        if (item) {
            item->SetShadowColor(_shadowColor);
            item->SetTextProperties(_texts[i], _font, _color, _shadowDepth);
            _radios.push_back(item);
            last = item;
        }
        // _pos.y moves even when no item was added, and stays moved. From y 100 with font height
        // 20, three rows land at 100, 120 and 140, and _pos.y ends at 160.
        _pos.y += rowHeight;
    }
    // The last radio added becomes the control's item, or null when none was added.
    SetItem(last);
}

void ControlRadioSet::Move(int x, int y) {
    _pos = FrPoint(x, y);
    for (DialogItem* radio : _radios) {
        radio->Move(x, y);
        y += radio->GetFrameHeight() + _rowSpacing;
    }
}

int ControlRadioSet::GetW() {
    int widest = 0;
    for (const std::string& text : _texts) {
        widest = std::max(widest, _font ? _font->TextDim(text).w : 0);
    }
    return widest + _indent + FrameWidth();
}

int ControlRadioSet::GetH() {
    const int count = static_cast<int>(_texts.size());
    if (count == 0) {
        return 0;
    }
    // Example: a row height of 20, three texts and spacing 10 give 20*3 + 10*2 = 80.
    return ControlCheckBox::GetH() * count + _rowSpacing * (count - 1);
}
