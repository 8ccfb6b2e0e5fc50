#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Color.h"
#include "ConfigFile.h"
#include "Dimension.h"
#include "FrPoint.h"

class Control;
class Font;
class Image;

// Base of the configuration files of the shell's standard dialogs: the blocks those files share
// (text, input field, info line, button) and ownership of the fonts, images and controls read
// from them, which are released with the file.
class ConfigFileDialog : public ConfigFile {
public:
    // A block of body text.
    struct TextBlock {
        FrPoint _pos;
        Dimension _dim;
        int _justify = 0;
        Font* _font = nullptr;
        Color _col{0, 0, 0, 255};
        int _shadowDepth = 0;
        Color _shadowCol{0, 0, 0, 255};
    };
    // A text input field.
    struct InputBlock {
        FrPoint _pos;
        Dimension _dim;
        int _limit = 0;
        Font* _font = nullptr;
        Color _col{0, 0, 0, 255};
        Color _backCol{0, 0, 0, 255};
    };
    // A one-line message such as an error below a field.
    struct InfoBlock {
        FrPoint _pos;
        int _width = 0;
        Font* _font = nullptr;
        Color _col{0, 0, 0, 255};
        Color _shadowCol{0, 0, 0, 255};
    };
    // A button picture (a single image) and its position.
    struct ButtonBlock {
        Image* _img = nullptr;
        FrPoint _pos;
    };

    ~ConfigFileDialog() override;

protected:
    ConfigFileDialog(const std::string& fileName, ConfigFile* parent, bool pauseAfterSounds,
                     bool silent, const std::string& label);

    TextBlock ReadTextBlock(const std::string& section);
    InputBlock ReadInputBlock(const std::string& section);
    InfoBlock ReadInfoBlock(const std::string& section);
    ButtonBlock ReadButtonBlock(const std::string& section);
    // The number truncated to int; "NoDefault" marks a required key, read as 0 when missing.
    int ReadInt(const std::string& section, const std::string& key,
                const std::string& defaultValue);
    std::string ReadText(const std::string& section, const std::string& key,
                         const std::string& defaultValue = kNoDefault);
    // The section's font, kept until the file goes.
    Font* ReadFont(const std::string& section);
    // A single image (no per-pixel alpha), kept until the file goes.
    Image* ReadImage(const std::string& section, const std::string& key);
    // A control loaded from the section, kept until the file goes.
    template <class Kind>
    Kind* LoadControl(const std::string& section) {
        auto* control = new Kind();
        _controls.emplace_back(control);
        control->Load(this, section);
        return control;
    }

private:
    std::vector<Font*> _fonts;
    std::vector<std::unique_ptr<Image>> _images;
    std::vector<std::unique_ptr<Control>> _controls;
};
