#include "ConfigFileSplash.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

const char* const kSourceFile = "framework/src/ConfigFileSplash";

}  // namespace

ConfigFileSplash::ConfigFileSplash(const std::string& fileName) : ConfigFile(fileName) {
    _label = "ConfigFileSplash";
    const std::string background = "background";
    _backgroundImg = static_cast<std::string>(Value(background, "img", kNoDefault));
    _fadeTime = ReadInt(background, "fadetime", kNoDefault);
    // A silent splash is no fault: without the key there is no music, read as "0".
    _music = static_cast<std::string>(Value(background, "music", "0"));
    _noMenu = ReadInt(background, "nomenu", "0") != 0;
    _defaultFont = static_cast<std::string>(Value(background, "defaultfont", "fonts/arial.ttf"));
    _cursorsUsePerPixelAlpha = ReadInt(background, "cursorsuseperpixelalpha", "0") != 0;
    _cursorShadow = ValueAsPoint(background, "cursorshadow", FrPoint(4, 4));
    _arrowCursor = ReadCursor("arrowcursor");
    _handCursor = ReadCursor("handcursor");
    _waitCursor = ReadCursor("waitcursor");
}

ConfigFileSplash::Cursor ConfigFileSplash::ReadCursor(const std::string& section) {
    Cursor cursor;
    cursor._img = static_cast<std::string>(Value(section, "img", kNoDefault));
    cursor._frames = ReadInt(section, "frames", kNoDefault);
    cursor._hotspot = ValueAsPoint(section, "hotspot", FrPoint(0, 0));
    cursor._loopDelay = ReadInt(section, "loopdelay", "32");
    return cursor;
}

int ConfigFileSplash::ReadInt(const std::string& section, const std::string& key,
                              const std::string& defaultValue) {
    const std::string text = Value(section, key, defaultValue);
    int number = 0;
    if (ParseWholeNumber(text, number)) {
        return number;
    }
    const int fallback = defaultValue == kNoDefault ? 0 : std::atoi(defaultValue.c_str());
    DebugSet(kSourceFile, __LINE__);
    DebugVar(-1, "%s %s/%s=%s is not a valid number - using %d", _label.c_str(), section.c_str(),
             key.c_str(), text.c_str(), fallback);
    return fallback;
}
