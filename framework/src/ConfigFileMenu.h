#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Color.h"
#include "ConfigFile.h"
#include "FrPoint.h"
#include "Image.h"

class Font;

// The main menu screen ("cfg/menu.cfg"): background, music and fade, the welcome and news
// lines, the web-update notice, the player, options, rules and quit buttons, up to ten start
// buttons, looping decorations, the two link buttons, the last promotion and the thousands
// separator. Everything is read and every image built once, in the constructor; the menu
// screen places and animates them. The images and the two fonts belong to this object.
class ConfigFileMenu : public ConfigFile {
public:
    static constexpr const char* kFileName = "cfg/menu.cfg";
    static constexpr int kMaxStartButtons = 10;
    // More decorations than any menu shows; a larger count is a typing error that would
    // otherwise make millions of empty entries.
    static constexpr int kMaxAnimations = 1000;

    // A menu button: a 4-column frame sheet, one column per button state.
    struct Button {
        std::unique_ptr<Image> _img;
        FrPoint _pos;
        FrPoint _shadow;
        int _pri = 1;
        int _alpha = 255;
        int _perPixelAccuracy = 1;
    };

    // A looping decoration, or one run by an animation script when _config is set.
    struct Animation {
        std::unique_ptr<Image> _img;
        FrPoint _pos;
        FrPoint _shadow;
        int _pri = 0;
        int _alpha = 0;
        std::string _config;
        int _frames = 0;
        int _loops = 0;
        int _speed = 0;
        int _beginDelay = 0;
        int _loopDelay = 0;
        bool _transparency = false;
    };

    // The look of the welcome line or of the news lines. The font is released by the file.
    struct TextLine {
        FrPoint _pos;
        int _width = 0;
        int _justify = 0;
        Color _col;
        Color _shadowCol;
        FrPoint _shadow;
        int _pri = 0;
        int _placement = 0;   // welcome only
        int _lineLength = 0;  // news only
        Font* _font = nullptr;
    };

    // A button that opens a web address: the host's (id 14) or the distributor's (id 17).
    struct LinkButton {
        std::unique_ptr<Image> _img;
        std::string _url;
        int _frames = 4;
        FrPoint _pos;
        FrPoint _shadow;
        int _pri = 1;
        int _alpha = 255;
        int _perPixelAccuracy = 1;
    };

    // The file is read with the theme file as parent, so any key may come from there.
    ConfigFileMenu(const std::string& fileName, ConfigFile* parent, bool pauseAfterSounds);
    ~ConfigFileMenu() override;

    // Stores the link of the promotion and writes the file at once; false when it could not
    // be written (the change then stays pending).
    bool SetPromo(const std::string& url);
    // The news text of this run; nothing is written.
    void SetNews(const std::string& text);

    // The thousands separator of StringUtils::FormatNum: "," until a menu file sets it.
    static std::string GetNumSeparator();
    static void SetNumSeparator(const std::string& separator);

    // The welcome line is shown when its section yields a font, as the news lines are only
    // with a news font.
    bool HasWelcomeLine() const { return _welcome._font != nullptr; }
    bool HasNews() const { return _news._font != nullptr; }

    // background
    std::unique_ptr<Image> _backgroundImg;
    int _fadeTime = 0;
    std::string _music;
    std::string _volumeSound;
    FrPoint _dropShadowDefault{7, 7};
    int _numStartButtons = 0;

    TextLine _welcome;
    TextLine _news;

    // multiline: the wrapping settings of text boxes
    int _multilineSplit = 0;
    std::string _multilineEnd;

    // update: the notice of a newer version or of news
    Button _update;
    std::string _updateAvailable;
    std::string _newerVersion;
    std::string _newerVersionRequired;
    std::string _downloadNow;
    std::string _updateNews;
    std::string _clickYes;

    Button _playerButton;
    Button _optionsButton;
    Button _rulesButton;
    Button _quitButton;

    std::vector<Button> _startButtons;
    std::vector<Animation> _animations;

    // The link buttons are the distribution's settings, kept in sections "hostlink" and
    // "distlink" of the menu file or of the theme file behind it: img (a frame sheet of
    // "frames" columns, 4 by default), url, pos, shadow, pri (1), alpha (255), imgperpixel and
    // imgperpixelaccuracy. Null unless the section gives both an image that loads and an
    // address: a build without these settings has no link buttons.
    std::unique_ptr<LinkButton> _hostLink;
    std::unique_ptr<LinkButton> _distLink;

    // promolink/url: the last promotion received, "0" when none.
    std::string _promoURL;
    std::string _newsText;

private:
    void ReadBackground();
    void ReadTextLine(const std::string& section, TextLine& line, bool welcome);
    void ReadMultiline();
    void ReadUpdate();
    // The standard buttons: pri and alpha are required.
    void ReadStandardButton(const std::string& section, Button& button);
    void ReadButtonImage(const std::string& section, Button& button);
    void ReadStartButtons();
    void ReadAnimations();
    std::unique_ptr<LinkButton> ReadLink(const std::string& section);
    void ReadNumSeparator();

    // The key's number truncated to int; "NoDefault" marks a required key. A value that is
    // not a number is logged and gives the default (0 for a required key).
    int ReadInt(const std::string& section, const std::string& key,
                const std::string& defaultValue);
    std::string ReadText(const std::string& section, const std::string& key,
                         const std::string& defaultValue);
    // The count limited to 0 ... most, logged when it was outside.
    int LimitCount(const std::string& section, const std::string& key, int count, int most);

    static std::mutex _numSeparatorLock;
    static std::string _numSeparator;
};
