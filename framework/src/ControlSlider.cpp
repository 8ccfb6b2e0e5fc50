/*
 * Loads a slider's track images (left and right of the knob) and its knob image. The knob has its
 * own per-pixel setting, which defaults to the track's. Images without per-pixel alpha get key
 * transparency turned on. Load needs the left image. AddTo adds a slider item, starting at 50 by
 * default, and applies the knob offset as the item's indent. The control's size is the left
 * image's size.
 */
#include "ControlSlider.h"

#include "CastMemberDialog.h"
#include "DialogItem.h"
#include "Image.h"

namespace {

// The value the one-argument AddTo starts the slider at.
constexpr int kStartValue = 50;

// Only images loaded without per-pixel alpha get key transparency.
void KeyOut(Image* image, bool perPixel) {
    if (image && !perPixel) {
        image->UseTransparency(true, false);
    }
}

}  // namespace

ControlSlider::ControlSlider() : Control(kSlider) {}

ControlSlider::~ControlSlider() {
    delete _leftImage;
    delete _rightImage;
    delete _knobImage;
}

bool ControlSlider::Load(ConfigFile* config, const std::string& section) {
    if (!Control::Load(config, section)) {
        return false;
    }
    _perPixel = ReadBool(config, section, "perpixel", false);
    _perPixelKnob = ReadBool(config, section, "perpixelknob", _perPixel);
    _leftImage = NewImage(config, _leftImage, section, "leftimage", _perPixel, 1, 1);
    _rightImage = NewImage(config, _rightImage, section, "rightimage", _perPixel, 1, 1);
    _knobImage = NewImage(config, _knobImage, section, "knobimage", _perPixelKnob, 1, 1);
    _knobOffset = ReadInt(config, section, "knoboffset", 0);
    _knobSpan = ReadInt(config, section, "knobleftrightoffset", 0);
    // The orientation key is read as a boolean; true means horizontal.
    _horizontal = ReadBool(config, section, "orientation", true);
    KeyOut(_leftImage, _perPixel);
    KeyOut(_rightImage, _perPixel);
    KeyOut(_knobImage, _perPixelKnob);
    return _leftImage != nullptr;
}

void ControlSlider::AddTo(CastMemberDialog* dialog) {
    AddTo(dialog, _id, kStartValue);
}

void ControlSlider::AddTo(CastMemberDialog* dialog, int id, int value) {
    if (!dialog) {
        return;
    }
    DialogItem* item = dialog->AddSlider(_leftImage, _rightImage, _knobImage, value, _horizontal,
                                         _knobSpan, _pos.x, _pos.y, id);
    if (item) {
        // The knob offset is passed as the item's indent, and only when an item was created.
        item->SetIndent(_knobOffset);
    }
    SetItem(item);
}

int ControlSlider::GetW() {
    return _leftImage ? _leftImage->GetW() : 0;
}

int ControlSlider::GetH() {
    return _leftImage ? _leftImage->GetH() : 0;
}
