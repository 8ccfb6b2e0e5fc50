/*
 * Loads a button's four-look picture and its keys, then adds a button item to a dialog. If the
 * config sets enter or esc, the item also becomes the dialog's Enter or Escape item. The
 * one-argument AddTo uses the configured id and exit code. The three-argument form lets a caller
 * pass others. Load fails unless the image and its canvas both exist.
 */
#include "ControlButton.h"

#include "CastMemberDialog.h"
#include "DialogItem.h"
#include "Image.h"

namespace {

// The number of looks in the strip; GetW divides the width by it.
constexpr int kButtonFrames = 4;

}  // namespace

ControlButton::ControlButton() : Control(kButton) {}

ControlButton::~ControlButton() {
    delete _image;
}

bool ControlButton::Load(ConfigFile* config, const std::string& section) {
    if (!Control::Load(config, section)) {
        return false;
    }
    _perPixel = ReadBool(config, section, "perpixel", false);
    // The four looks lie side by side in one picture (a strip, or equally a sheet of four
    // columns); it is loaded whole because the button item cuts the frames itself.
    _image = NewImage(config, _image, section, "img", _perPixel, 1, 1);
    // immediateaction and sound are only stored here, for the getters.
    _immediate = ReadBool(config, section, "immediateaction", true);
    _exitCode = ReadInt(config, section, "exitcode", 1);
    _enabled = ReadBool(config, section, "enabled", true);
    _enter = ReadBool(config, section, "enter", false);
    _esc = ReadBool(config, section, "esc", false);
    _sound = ReadString(config, section, "sound", "");
    // These checks come after every key is read, so the fields are filled even when Load fails.
    if (!_image) {
        ReportError(__LINE__, "_image", section);
        return false;
    }
    if (!_image->GetCanvas()) {
        ReportError(__LINE__, "_image->GetCanvas()", section);
        return false;
    }
    return true;
}

void ControlButton::AddTo(CastMemberDialog* dialog) {
    AddTo(dialog, _id, _exitCode);
}

void ControlButton::AddTo(CastMemberDialog* dialog, int id, int exitCode) {
    if (!dialog) {
        return;
    }
    SetItem(dialog->AddButton(_image, _pos.x, _pos.y, id, exitCode));
    // If the dialog gave back no item, the key bindings are skipped.
    if (!_item) {
        return;
    }
    if (_enter) {
        dialog->SetEnterKeyItem(_item);
    }
    if (_esc) {
        dialog->SetEscKeyItem(_item);
    }
}

int ControlButton::GetW() {
    // Example: a 320-wide strip gives an 80-wide button.
    return _image ? _image->GetW() / kButtonFrames : 0;
}

int ControlButton::GetH() {
    return _image ? _image->GetH() : 0;
}
