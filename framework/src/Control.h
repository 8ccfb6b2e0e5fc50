#pragma once

#include <string>

#include "ConfigFile.h"
#include "FrPoint.h"

class CastMemberDialog;
class DialogItem;
class Image;

// One element of a dialog described in a configuration file: a section whose "type" key names
// the kind. The control reads its keys, adds its dialog items and keeps a pointer to the item it
// made, so that the dialog can later move, hide or query it. The dialog owns its controls.
class Control : public ConfigSection {
public:
    // Kinds, as the "type" key names them.
    static constexpr int kAnimation = 1;
    static constexpr int kBackground = 2;
    static constexpr int kButton = 3;
    static constexpr int kCheckBox = 4;
    static constexpr int kInput = 5;
    static constexpr int kLabel = 6;
    static constexpr int kRadio = 7;
    static constexpr int kRadioSet = 8;
    static constexpr int kSlider = 9;
    static constexpr int kTextBox = 10;

    explicit Control(int type);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    ~Control() override;

    // A new control of the kind the section's "type" names, with its defaults; null for a type
    // outside the table (a type of "0" is reported).
    static Control* CreateControlFromConfig(ConfigFile* config, const std::string& section);

    // Makes the control's items in the dialog; the base only reports that it was not overridden.
    virtual void AddTo(CastMemberDialog* dialog);
    virtual int GetH();
    virtual int GetW();
    // Remembers the item and applies the pin, margins, visibility and enabled state to it.
    virtual void SetItem(DialogItem* item);
    // Reads the keys common to every kind; kinds read theirs after these. True when usable.
    bool Load(ConfigFile* config, const std::string& section) override;
    virtual void Move(int x, int y);
    // The image the key defines (columns x rows frames), replacing old; old when none loads.
    virtual Image* NewImage(ConfigFile* config, Image* old, const std::string& section,
                            const std::string& key, bool perPixel, int columns, int rows);

    int GetType() const { return _type; }
    int GetID() const { return _id; }
    int GetPin() const { return _pin; }
    bool GetNoMargins() const { return _noMargins; }
    bool IsEnabled() const { return _enabled; }
    bool IsVisible() const { return _visible; }
    FrPoint GetPos() const { return _pos; }
    DialogItem* GetItem() { return _item; }

protected:
    // Typed readers over the file's lookup; a missing key gives the default.
    static int ReadInt(ConfigFile* config, const std::string& section, const std::string& key,
                       int defaultValue);
    static bool ReadBool(ConfigFile* config, const std::string& section, const std::string& key,
                         bool defaultValue);
    static std::string ReadString(ConfigFile* config, const std::string& section,
                                  const std::string& key, const std::string& defaultValue);
    // An error block naming this file and the failed condition.
    static void ReportError(int line, const char* condition, const std::string& section);

    bool _enabled = true;
    int _id = 0;
    int _pin = 0;
    bool _noMargins = false;
    FrPoint _pos{-1, -1};
    bool _visible = true;
    int _type;
    DialogItem* _item = nullptr;
};
