/*
 * Reads the splash screen settings in the constructor; the three cursors share one helper that
 * reads each cursor section alike, and integer keys pass through a wrapper that logs bad values.
 */
#include "ConfigFileSplash.h"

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
    // Any nonzero number turns the flag on, so nomenu=2 counts the same as 1.
    _noMenu = ReadInt(background, "nomenu", "0") != 0;
    _defaultFont = static_cast<std::string>(Value(background, "defaultfont", "fonts/arial.ttf"));
    _cursorsUsePerPixelAlpha = ReadInt(background, "cursorsuseperpixelalpha", "0") != 0;
    _cursorShadow = ValueAsPoint(background, "cursorshadow", FrPoint(4, 4));
    _arrowCursor = ReadCursor("arrowcursor");
    _handCursor = ReadCursor("handcursor");
    _waitCursor = ReadCursor("waitcursor");
}

// The image and frame count are required keys; a missing loop delay gives 32, the struct's own
// default.
ConfigFileSplash::Cursor ConfigFileSplash::ReadCursor(const std::string& section) {
    Cursor cursor;
    cursor._img = static_cast<std::string>(Value(section, "img", kNoDefault));
    cursor._frames = ReadInt(section, "frames", kNoDefault);
    cursor._hotspot = ValueAsPoint(section, "hotspot", FrPoint(0, 0));
    cursor._loopDelay = ReadInt(section, "loopdelay", "32");
    return cursor;
}

// Every bad value is logged with this file's name and the line of the call below, not with the
// caller's line.
int ConfigFileSplash::ReadInt(const std::string& section, const std::string& key,
                              const std::string& defaultValue) {
    return ReadIntLoggedAt(kSourceFile, __LINE__, section, key, defaultValue);
}
