/*
 * A check box: a four-look strip plus label text. Load reads its own keys first and then hands
 * over to ControlLabel::Load, whose result it returns, so a missing image does not fail Load. The
 * one-argument AddTo adds the box unchecked with the configured immediate flag. The text look is
 * applied after the item exists.
 */
#include "ControlCheckBox.h"

#include <algorithm>

#include "CastMemberDialog.h"
#include "DialogItem.h"
#include "Font.h"
#include "Image.h"

namespace {

constexpr int kToggleFrames = 4;

}  // namespace

// Delegates to the protected constructor, which subclasses use to pass their own type.
ControlCheckBox::ControlCheckBox() : ControlCheckBox(kCheckBox) {}

ControlCheckBox::ControlCheckBox(int type) : ControlLabel(type) {}

ControlCheckBox::~ControlCheckBox() {
    delete _image;
}

bool ControlCheckBox::Load(ConfigFile* config, const std::string& section) {
    if (!config) {
        return false;
    }
    _perPixel = ReadBool(config, section, "perpixel", false);
    // Loaded whole: the item cuts the four looks from the strip.
    _image = NewImage(config, _image, section, "img", _perPixel, 1, 1);
    _indent = ReadInt(config, section, "indent", 8);
    _immediate = ReadBool(config, section, "immediateaction", false);
    _textYOffset = ReadInt(config, section, "ytextoffset", 0);
    // Success depends only on whether "str" was found.
    return ControlLabel::Load(config, section);
}

void ControlCheckBox::AddTo(CastMemberDialog* dialog) {
    AddTo(dialog, _id, false, _immediate);
}

void ControlCheckBox::AddTo(CastMemberDialog* dialog, int id, bool on, bool immediate) {
    if (!dialog) {
        return;
    }
    DialogItem* item = dialog->AddCheckBox(_text, _pos.x, _pos.y, id, on, _indent, _color, _font,
                                           immediate, _image, _textYOffset);
    ApplyTextLook(item);
    SetItem(item);
}

int ControlCheckBox::FrameWidth() {
    return _image ? _image->GetW() / kToggleFrames : 0;
}

int ControlCheckBox::FrameHeight() {
    return _image ? _image->GetH() : 0;
}

int ControlCheckBox::GetW() {
    if (!_image) {
        return 0;
    }
    // Example: a 64-wide strip (16 per look), indent 8 and text 50 wide give 74. Without an image
    // the width is 0, even with text.
    return FrameWidth() + _indent + (_font ? _font->TextDim(_text).w : 0);
}

int ControlCheckBox::GetH() {
    // The taller of the text and one look.
    return std::max(_font ? _font->TextDim(_text).h : 0, FrameHeight());
}
