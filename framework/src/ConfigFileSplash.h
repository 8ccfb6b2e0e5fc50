#pragma once

#include <string>

#include "ConfigFile.h"
#include "FrPoint.h"

// The look of the splash screen ("cfg/splash.cfg"): its background, fade time and music, the
// default font, and the arrow, hand and wait mouse cursors.
class ConfigFileSplash : public ConfigFile {
public:
    // One animated mouse cursor: its frame sheet, frame count, hot spot and frame delay.
    struct Cursor {
        std::string _img;
        int _frames = 0;
        FrPoint _hotspot;
        int _loopDelay = 32;
    };

    static constexpr const char* kFileName = "cfg/splash.cfg";

    explicit ConfigFileSplash(const std::string& fileName = kFileName);

    std::string _backgroundImg;
    int _fadeTime = 0;
    std::string _music;
    bool _noMenu = false;
    std::string _defaultFont;
    bool _cursorsUsePerPixelAlpha = false;
    FrPoint _cursorShadow;
    Cursor _arrowCursor;
    Cursor _handCursor;
    Cursor _waitCursor;

private:
    Cursor ReadCursor(const std::string& section);
    // The key's number truncated to int. Required keys pass "NoDefault"; a value that is not a
    // number is logged and gives the default (0 for a required key).
    int ReadInt(const std::string& section, const std::string& key,
                const std::string& defaultValue);
};
