#pragma once

#include <string>
#include <vector>

#include "ConfigFileDialog.h"

class ControlButton;

// The layout and pages of the rules dialog ("cfg/drules.cfg"): a title and a rule text for each
// of the sections page1 ... pageN.
class ConfigFileRulesDialog : public ConfigFileDialog {
public:
    static constexpr const char* kFileName = "cfg/drules.cfg";
    // More pages than this are not read.
    static constexpr int kMaxPages = 100;

    // The look of the title or of the rule text.
    struct TextStyle {
        Font* _font = nullptr;
        Color _col{0, 0, 0, 255};
        FrPoint _pos;
        int _width = 0;
        Dimension _dim;
        int _justify = 0;
        Color _textShadowCol{0, 0, 0, 255};
        int _textShadowDepth = 1;
    };

    ConfigFileRulesDialog(const std::string& fileName, ConfigFile* parent,
                          bool pauseAfterSounds = false);

    int _pages = 0;
    Image* _rulesImages = nullptr;
    FrPoint _rulesImagesPos;
    ControlButton* _doneButton = nullptr;
    ControlButton* _nextButton = nullptr;
    ControlButton* _prevButton = nullptr;
    TextStyle _title;
    TextStyle _text;
    std::vector<std::string> _pageTitles;
    std::vector<std::string> _pageRules;
};
