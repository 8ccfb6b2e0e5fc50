/*
 * Builds dialog controls from configuration sections and links them to their dialog items.
 * CreateControlFromConfig maps a section's type name to a new subclass object, and Load reads the
 * keys common to every kind. Subclasses override AddTo to make items, while the base only logs.
 * SetItem then links an item and pushes the control's state onto it. The static readers wrap the
 * file's lookups with defaults.
 */
#include "Control.h"

#include <climits>

#include "CastMemberDialog.h"
#include "ControlAnimation.h"
#include "ControlBackground.h"
#include "ControlButton.h"
#include "ControlCheckBox.h"
#include "ControlInput.h"
#include "ControlLabel.h"
#include "ControlRadio.h"
#include "ControlRadioSet.h"
#include "ControlSlider.h"
#include "ControlTextBox.h"
#include "Debug.h"
#include "DialogItem.h"
#include "Image.h"
#include "StringUtils.h"

namespace {

const char* const kSource = "framework/src/Control";

}  // namespace

Control::Control(int type) : _type(type) {}

Control::~Control() = default;

Control* Control::CreateControlFromConfig(ConfigFile* config, const std::string& section) {
    if (!config) {
        return nullptr;
    }
    // A type of "0" is logged as an error; any other name outside the table below returns null
    // without a log.
    const std::string type = ReadString(config, section, "type", ConfigFile::kNoDefault);
    if (type == "0") {
        ReportError(__LINE__, "type != \"0\"", section);
        return nullptr;
    }
    // Each match returns a new object that the caller must keep or delete; it holds only
    // constructor defaults until Load runs.
    if (type == "animation") {
        return new ControlAnimation();
    }
    if (type == "background") {
        return new ControlBackground();
    }
    if (type == "button") {
        return new ControlButton();
    }
    if (type == "checkbox") {
        return new ControlCheckBox();
    }
    if (type == "input") {
        return new ControlInput();
    }
    if (type == "label") {
        return new ControlLabel();
    }
    if (type == "radio") {
        return new ControlRadio();
    }
    if (type == "radioset") {
        return new ControlRadioSet();
    }
    if (type == "slider") {
        return new ControlSlider();
    }
    if (type == "textbox") {
        return new ControlTextBox();
    }
    return nullptr;
}

void Control::AddTo(CastMemberDialog* /*dialog*/) {
    Debug logger("Control");
    logger.DebugSet(kSource, __LINE__);
    logger.DebugVar(-1, "Control::AddTo virtual function called");
    logger.DebugFlush();
}

int Control::GetH() {
    return 0;
}

int Control::GetW() {
    return 0;
}

void Control::SetItem(DialogItem* item) {
    // The item is stored before the null check, so passing null unlinks the control from its
    // previous item.
    _item = item;
    if (!item) {
        return;
    }
    item->SetPin(_pin);
    item->SetNoMargins(_noMargins);
    item->SetVisible(_visible);
    // The item holds an inactive flag, the inverse of the control's enabled state.
    item->SetInactive(!_enabled);
}

bool Control::Load(ConfigFile* config, const std::string& section) {
    if (!config) {
        return false;
    }
    // Each key defaults to the member's current value, so a missing key keeps what the constructor
    // or an earlier Load set; the enabled state is not read here.
    _pos = config->ValueAsPoint(section, "pos", _pos);
    _id = ReadInt(config, section, "id", _id);
    _pin = ReadInt(config, section, "pin", _pin);
    // Only exactly 1 sets no-margins: nomargins=2 gives false, unlike visible, where any nonzero
    // value is true.
    _noMargins = ReadInt(config, section, "nomargins", _noMargins ? 1 : 0) == 1;
    _visible = ReadBool(config, section, "visible", _visible);
    return true;
}

void Control::Move(int x, int y) {
    _pos = FrPoint(x, y);
    if (_item) {
        _item->Move(x, y);
    }
}

Image* Control::NewImage(ConfigFile* config, Image* old, const std::string& section,
                         const std::string& key, bool perPixel, int columns, int rows) {
    Image* image = config ? config->NewImage(section, key, perPixel, columns, rows) : nullptr;
    // On a failed load the old image is kept and returned; old is deleted only once a replacement
    // exists.
    if (!image) {
        return old;
    }
    delete old;
    return image;
}

int Control::ReadInt(ConfigFile* config, const std::string& section, const std::string& key,
                     int defaultValue) {
    // Values are read as doubles and passed to ClampToInt with the full int range as bounds.
    return ClampToInt(config->Value(section, key, static_cast<double>(defaultValue)), INT_MIN,
                      INT_MAX);
}

bool Control::ReadBool(ConfigFile* config, const std::string& section, const std::string& key,
                       bool defaultValue) {
    return ReadInt(config, section, key, defaultValue ? 1 : 0) != 0;
}

std::string Control::ReadString(ConfigFile* config, const std::string& section,
                                const std::string& key, const std::string& defaultValue) {
    return config->Value(section, key, defaultValue);
}

void Control::ReportError(int line, const char* condition, const std::string& section) {
    Debug logger("Control");
    logger.DebugSet(kSource, line);
    logger.DebugVar(-1, "Assertion failed: %s - control section %s", condition, section.c_str());
    logger.DebugFlush();
}
