/*
 * Reads the blocks that dialog files share and owns what that reading creates. Each block reader
 * pulls positions, sizes, colours and numbers from one section through ConfigFile's value helpers.
 * Fonts and images go through ReadFont and ReadImage, which record them so the destructor can free
 * them. Controls made by LoadControl are held the same way, so block and control pointers stay
 * valid only while the dialog object lives.
 */
#include "ConfigFileDialog.h"

#include <climits>

#include "Control.h"
#include "Image.h"
#include "StringUtils.h"

// The two fixed false flags and the caller's silent flag go on to ConfigFile; the label starts
// this file's log lines.
ConfigFileDialog::ConfigFileDialog(const std::string& fileName, ConfigFile* parent,
                                   bool pauseAfterSounds, bool silent, const std::string& label)
    : ConfigFile(fileName, parent, pauseAfterSounds, false, false, silent) {
    _label = label;
}

// Controls and images are unique_ptrs and are freed by clearing; fonts are raw pointers, so each
// one needs SafeFontDelete.
ConfigFileDialog::~ConfigFileDialog() {
    _controls.clear();
    _images.clear();
    for (Font* font : _fonts) {
        SafeFontDelete(font);
    }
}

int ConfigFileDialog::ReadInt(const std::string& section, const std::string& key,
                              const std::string& defaultValue) {
    return ClampToInt(Value(section, key, defaultValue), INT_MIN, INT_MAX);
}

std::string ConfigFileDialog::ReadText(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) {
    return Value(section, key, defaultValue);
}

Font* ConfigFileDialog::ReadFont(const std::string& section) {
    Font* font = GetFont(section);
    // Only a non-null font is recorded, so the destructor never passes null to SafeFontDelete.
    if (font) {
        _fonts.push_back(font);
    }
    return font;
}

Image* ConfigFileDialog::ReadImage(const std::string& section, const std::string& key) {
    // Loaded as one column and one row without per-pixel alpha; only an image that loaded is kept.
    Image* image = NewImage(section, key, false, 1, 1);
    if (image) {
        _images.emplace_back(image);
    }
    return image;
}

ConfigFileDialog::TextBlock ConfigFileDialog::ReadTextBlock(const std::string& section) {
    TextBlock block;
    block._pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    block._dim = ValueAsDimension(section, "dim", Dimension(0, 0));
    // Required key: a missing justify reads as 0.
    block._justify = ReadInt(section, "justify", kNoDefault);
    block._font = ReadFont(section);
    block._col = ValueAsColor(section, "col", Color(0, 0, 0, 255));
    block._shadowDepth = ReadInt(section, "shadowdepth", kNoDefault);
    block._shadowCol = ValueAsColor(section, "shadowcol", Color(0, 0, 0, 255));
    return block;
}

ConfigFileDialog::InputBlock ConfigFileDialog::ReadInputBlock(const std::string& section) {
    InputBlock block;
    block._pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    block._dim = ValueAsDimension(section, "dim", Dimension(0, 0));
    block._limit = ReadInt(section, "limit", kNoDefault);
    block._font = ReadFont(section);
    block._col = ValueAsColor(section, "col", Color(0, 0, 0, 255));
    block._backCol = ValueAsColor(section, "backcol", Color(0, 0, 0, 255));
    return block;
}

ConfigFileDialog::InfoBlock ConfigFileDialog::ReadInfoBlock(const std::string& section) {
    InfoBlock block;
    block._pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    block._width = ReadInt(section, "width", kNoDefault);
    block._font = ReadFont(section);
    block._col = ValueAsColor(section, "col", Color(0, 0, 0, 255));
    block._shadowCol = ValueAsColor(section, "shadowcol", Color(0, 0, 0, 255));
    return block;
}

ConfigFileDialog::ButtonBlock ConfigFileDialog::ReadButtonBlock(const std::string& section) {
    ButtonBlock block;
    block._img = ReadImage(section, "img");
    block._pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    return block;
}
