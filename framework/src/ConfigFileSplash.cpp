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
    _fadeTime = ValueAsWholeNumber(background, "fadetime", kNoDefault);
    _music = static_cast<std::string>(Value(background, "music", kNoDefault));
    _noMenu = ValueAsWholeNumber(background, "nomenu", "0") != 0;
    _defaultFont = static_cast<std::string>(Value(background, "defaultfont", "fonts/arial.ttf"));
    _cursorsUsePerPixelAlpha = ValueAsWholeNumber(background, "cursorsuseperpixelalpha", "0") != 0;
    _cursorShadow = ValueAsPoint(background, "cursorshadow", FrPoint(4, 4));
    _arrowCursor = ReadCursor("arrowcursor");
    _handCursor = ReadCursor("handcursor");
    _waitCursor = ReadCursor("waitcursor");
}

ConfigFileSplash::Cursor ConfigFileSplash::ReadCursor(const std::string& section) {
    Cursor cursor;
    cursor._img = static_cast<std::string>(Value(section, "img", kNoDefault));
    cursor._frames = ValueAsWholeNumber(section, "frames", kNoDefault);
    cursor._hotspot = ValueAsPoint(section, "hotspot", FrPoint(0, 0));
    cursor._loopDelay = ValueAsWholeNumber(section, "loopdelay", "32");
    return cursor;
}
