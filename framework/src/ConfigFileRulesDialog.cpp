/*
 * Reads the rules dialog in its constructor: the page count, the background image and its
 * position, three buttons, the title and text styles, then one title and one rule per page
 * section.
 */
#include "ConfigFileRulesDialog.h"

#include <cstdio>

#include "ControlButton.h"

ConfigFileRulesDialog::ConfigFileRulesDialog(const std::string& fileName, ConfigFile* parent,
                                             bool pauseAfterSounds)
    : ConfigFileDialog(fileName, parent, pauseAfterSounds, false, "ConfigFileRulesDialog") {
    _pages = ReadInt("background", "pages", kNoDefault);
    // The count bounds the page loop below, so it is clamped and logged: pages=150 becomes 100,
    // and pages=-3 becomes 0, so no page is read.
    if (_pages < 0 || _pages > kMaxPages) {
        DebugSet("framework/src/ConfigFileRulesDialog", __LINE__);
        DebugVar(-1, "%s background/pages=%d is outside 0-%d - using %d", _label.c_str(), _pages,
                 kMaxPages, _pages < 0 ? 0 : kMaxPages);
        _pages = _pages < 0 ? 0 : kMaxPages;
    }
    _rulesImages = ReadImage("background", "rulesimgs");
    _rulesImagesPos = ValueAsPoint("background", "rulesimgspos", FrPoint(0, 0));
    _doneButton = LoadControl<ControlButton>("donebutton");
    _nextButton = LoadControl<ControlButton>("nextbutton");
    _prevButton = LoadControl<ControlButton>("prevbutton");

    _title._font = ReadFont("title");
    _title._col = ValueAsColor("title", "col", Color(0, 0, 0, 255));
    _title._pos = ValueAsPoint("title", "pos", FrPoint(0, 0));
    // Only the title reads a width and only the text reads a dimension; the other field of each
    // style keeps its default.
    _title._width = ReadInt("title", "width", kNoDefault);
    _title._justify = ReadInt("title", "justify", "0");
    _title._textShadowCol = ValueAsColor("title", "textshadowcol", Color(0, 0, 0, 255));
    _title._textShadowDepth = ReadInt("title", "textshadowdepth", "1");

    _text._font = ReadFont("text");
    _text._col = ValueAsColor("text", "col", Color(0, 0, 0, 255));
    _text._pos = ValueAsPoint("text", "pos", FrPoint(0, 0));
    _text._dim = ValueAsDimension("text", "dim", Dimension(0, 0));
    _text._justify = ReadInt("text", "justify", "0");
    _text._textShadowCol = ValueAsColor("text", "textshadowcol", Color(0, 0, 0, 255));
    _text._textShadowDepth = ReadInt("text", "textshadowdepth", "1");

    // Sections are numbered from 1, so page1 lands at index 0 of both vectors, which always stay
    // the same length.
    for (int page = 1; page <= _pages; ++page) {
        char section[32];
        std::snprintf(section, sizeof section, "page%d", page);
        _pageTitles.push_back(ReadText(section, "title"));
        _pageRules.push_back(ReadText(section, "rule"));
    }
}
