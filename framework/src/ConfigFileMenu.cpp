#include "ConfigFileMenu.h"

#include <cstdio>

#include "Font.h"

namespace {

const char* const kSourceFile = "framework/src/ConfigFileMenu";

constexpr int kButtonColumns = 4;

// "anim%d" + name with the index, the form of every key of the animations section.
std::string AnimationKey(int index, const char* name) {
    return "anim" + std::to_string(index) + name;
}

}  // namespace

std::mutex ConfigFileMenu::_numSeparatorLock;
std::string ConfigFileMenu::_numSeparator = ",";

ConfigFileMenu::ConfigFileMenu(const std::string& fileName, ConfigFile* parent,
                               bool pauseAfterSounds)
    : ConfigFile(fileName, parent, pauseAfterSounds) {
    _label = "ConfigFileMenu";
    ReadBackground();
    ReadTextLine("welcome", _welcome, true);
    // Without a news font there is no news text, so its keys are left unread.
    _news._font = GetFont("news");
    if (_news._font) {
        ReadTextLine("news", _news, false);
    }
    ReadMultiline();
    ReadUpdate();
    ReadStandardButton("playerbutton", _playerButton);
    ReadStandardButton("optionsbutton", _optionsButton);
    ReadStandardButton("rulesbutton", _rulesButton);
    ReadStandardButton("quitbutton", _quitButton);
    ReadStartButtons();
    ReadAnimations();
    _hostLink = ReadLink("hostlink");
    _distLink = ReadLink("distlink");
    _promoURL = ReadText("promolink", "url", "0");
    ReadNumSeparator();
}

ConfigFileMenu::~ConfigFileMenu() {
    SafeFontDelete(_welcome._font);
    SafeFontDelete(_news._font);
}

bool ConfigFileMenu::SetPromo(const std::string& url) {
    Write("promolink", "url", url);
    _promoURL = url;
    return Flush();
}

void ConfigFileMenu::SetNews(const std::string& text) {
    _newsText = text;
}

std::string ConfigFileMenu::GetNumSeparator() {
    // A menu file may be read on a loading thread while the frame loop formats numbers.
    std::lock_guard<std::mutex> lock(_numSeparatorLock);
    return _numSeparator;
}

void ConfigFileMenu::SetNumSeparator(const std::string& separator) {
    std::lock_guard<std::mutex> lock(_numSeparatorLock);
    _numSeparator = separator;
}

// ---- Sections ----

void ConfigFileMenu::ReadBackground() {
    const std::string section = "background";
    _backgroundImg.reset(NewImage(section, "img", false, 1, 1));
    _fadeTime = ReadInt(section, "fadetime", kNoDefault);
    // A menu may be silent: without these keys there is no music or sound, and nothing to
    // report. They read as "0", as any missing file setting does.
    _music = ReadText(section, "music", "0");
    _volumeSound = ReadText(section, "volumesound", "0");
    _dropShadowDefault = ValueAsPoint(section, "dropshadowdefault", FrPoint(7, 7));
    _numStartButtons =
        LimitCount(section, "numstartbuttons", ReadInt(section, "numstartbuttons", kNoDefault),
                   kMaxStartButtons);
}

void ConfigFileMenu::ReadTextLine(const std::string& section, TextLine& line, bool welcome) {
    const Color black(0, 0, 0, 255);
    line._pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    line._width = ReadInt(section, "width", kNoDefault);
    line._justify = ReadInt(section, "justify", kNoDefault);
    line._col = ValueAsColor(section, "col", black);
    line._shadowCol = ValueAsColor(section, "shadowcol", black);
    line._shadow = ValueAsPoint(section, "shadow", FrPoint(0, 0));
    line._pri = ReadInt(section, "pri", kNoDefault);
    if (welcome) {
        line._placement = ReadInt(section, "placement", "0");
        line._font = GetFont(section);
    } else {
        line._lineLength = ReadInt(section, "linelength", kNoDefault);
    }
}

void ConfigFileMenu::ReadMultiline() {
    _multilineSplit = ReadInt("multiline", "split", "0");
    _multilineEnd = ReadText("multiline", "end", "");
}

void ConfigFileMenu::ReadUpdate() {
    const std::string section = "update";
    ReadButtonImage(section, _update);
    _update._pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    _update._shadow = ValueAsPoint(section, "shadow", FrPoint(0, 0));
    _update._pri = ReadInt(section, "pri", "1");
    _update._alpha = ReadInt(section, "alpha", "255");
    _update._perPixelAccuracy = ReadInt(section, "imgperpixelaccuracy", "1");
    _updateAvailable = ReadText(section, "updateavailable", "Update Available!");
    _newerVersion = ReadText(section, "newerversion", "A newer version of the game is available.");
    _newerVersionRequired =
        ReadText(section, "newerversionrequired", "The latest version of the game is required.");
    _downloadNow = ReadText(section, "downloadnow", "Would you like to download it now?");
    _updateNews = ReadText(section, "news", "Special News!");
    _clickYes = ReadText(section, "clickyes", "Click Yes to check it out now!");
}

void ConfigFileMenu::ReadStandardButton(const std::string& section, Button& button) {
    ReadButtonImage(section, button);
    button._pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    button._shadow = ValueAsPoint(section, "shadow", FrPoint(0, 0));
    button._pri = ReadInt(section, "pri", kNoDefault);
    button._alpha = ReadInt(section, "alpha", kNoDefault);
    button._perPixelAccuracy = ReadInt(section, "imgperpixelaccuracy", "1");
}

void ConfigFileMenu::ReadButtonImage(const std::string& section, Button& button) {
    const bool perPixel = ReadInt(section, "imgperpixel", "0") != 0;
    button._img.reset(NewImage(section, "img", perPixel, kButtonColumns, 1));
}

// A start button whose img is missing still gets an entry (with no image); only an empty img
// leaves its place out.
void ConfigFileMenu::ReadStartButtons() {
    for (int number = 1; number <= _numStartButtons; ++number) {
        const std::string section = "startbutton" + std::to_string(number);
        if (ReadText(section, "img", kNoDefault).empty()) {
            continue;
        }
        Button& button = _startButtons.emplace_back();
        button._pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
        button._shadow = ValueAsPoint(section, "shadow", FrPoint(0, 0));
        button._pri = ReadInt(section, "pri", "1");
        button._alpha = ReadInt(section, "alpha", "255");
        ReadButtonImage(section, button);
        button._perPixelAccuracy = ReadInt(section, "imgperpixelaccuracy", "1");
    }
}

// As with the start buttons, a missing image key makes an entry without image and only an
// empty one is skipped.
void ConfigFileMenu::ReadAnimations() {
    const std::string section = "animations";
    const int count =
        LimitCount(section, "num", ReadInt(section, "num", kNoDefault), kMaxAnimations);
    for (int index = 1; index <= count; ++index) {
        const std::string imgKey = AnimationKey(index, "img");
        if (ReadText(section, imgKey, kNoDefault).empty()) {
            continue;
        }
        Animation& animation = _animations.emplace_back();
        animation._config = ReadText(section, AnimationKey(index, "config"), kNoDefault);
        animation._frames = ReadInt(section, AnimationKey(index, "frames"), kNoDefault);
        animation._pos = ValueAsPoint(section, AnimationKey(index, "pos"), FrPoint(0, 0));
        animation._shadow = ValueAsPoint(section, AnimationKey(index, "shadow"), FrPoint(0, 0));
        animation._pri = ReadInt(section, AnimationKey(index, "pri"), kNoDefault);
        animation._loops = ReadInt(section, AnimationKey(index, "loops"), kNoDefault);
        animation._speed = ReadInt(section, AnimationKey(index, "speed"), kNoDefault);
        animation._beginDelay = ReadInt(section, AnimationKey(index, "begindelay"), kNoDefault);
        animation._loopDelay = ReadInt(section, AnimationKey(index, "loopdelay"), kNoDefault);
        animation._transparency =
            ReadInt(section, AnimationKey(index, "transparency"), kNoDefault) != 0;
        animation._alpha = ReadInt(section, AnimationKey(index, "alpha"), kNoDefault);
        animation._img.reset(NewImage(section, imgKey, false, animation._frames, 1));
    }
}

// The link buttons come from the distribution's settings: sections "hostlink" and "distlink"
// of the menu file or, through the parent, of the theme file a distributor ships. A build
// without them has no link buttons and logs nothing; a section that gives only one of image
// and address is reported and makes no button either.
std::unique_ptr<ConfigFileMenu::LinkButton> ConfigFileMenu::ReadLink(const std::string& section) {
    const std::string img = ReadText(section, "img", "");
    const std::string url = ReadText(section, "url", "");
    if (img.empty() && url.empty()) {
        return nullptr;
    }
    if (img.empty() || url.empty()) {
        DebugSet(kSourceFile, __LINE__);
        DebugVar(-1, "%s %s needs both img and url - no link button", _label.c_str(),
                 section.c_str());
        return nullptr;
    }
    auto link = std::make_unique<LinkButton>();
    link->_url = url;
    link->_frames = ReadInt(section, "frames", "4");
    link->_pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    link->_shadow = ValueAsPoint(section, "shadow", FrPoint(0, 0));
    link->_pri = ReadInt(section, "pri", "1");
    link->_alpha = ReadInt(section, "alpha", "255");
    const bool perPixel = ReadInt(section, "imgperpixel", "0") != 0;
    link->_perPixelAccuracy = ReadInt(section, "imgperpixelaccuracy", "1");
    link->_img.reset(NewImage(section, "img", perPixel, link->_frames, 1));
    if (!link->_img) {
        // The image has reported the file; a button without a picture cannot be clicked.
        return nullptr;
    }
    return link;
}

void ConfigFileMenu::ReadNumSeparator() {
    SetNumSeparator(ReadText("unicode", "numseparator", ","));
}

// ---- Values ----

int ConfigFileMenu::ReadInt(const std::string& section, const std::string& key,
                            const std::string& defaultValue) {
    return ReadIntLoggedAt(kSourceFile, __LINE__, section, key, defaultValue);
}

std::string ConfigFileMenu::ReadText(const std::string& section, const std::string& key,
                                     const std::string& defaultValue) {
    return Value(section, key, defaultValue);
}

int ConfigFileMenu::LimitCount(const std::string& section, const std::string& key, int count,
                               int most) {
    if (count >= 0 && count <= most) {
        return count;
    }
    const int limited = count < 0 ? 0 : most;
    DebugVar(0, "%s %s/%s=%d is outside 0-%d - using %d", _label.c_str(), section.c_str(),
             key.c_str(), count, most, limited);
    return limited;
}
