/*
 * Loads the per-user game settings from section "game" once, at construction, and writes single
 * changes back. Every read goes through ReadWholeNumber, which finds the raw text, parses it and
 * truncates it. The typed readers then range-check the result and fall back to the default or to a
 * limit, logging the key, its text and the value used through ReportBadValue. The setters update
 * the public member, write the key and flush only when asked, so several changes can share one
 * write.
 */
#include "ConfigFileGame.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "Framework.h"

namespace {

const char* const kSourceFile = "framework/src/ConfigFileGame";

constexpr int kMinAudioBuffer = 256;
constexpr int kMaxAudioBuffer = 4096;

// A finite number, optionally surrounded by blanks (an inline comment leaves trailing ones).
bool ParseNumber(const std::string& text, double& number) {
    const char* start = text.c_str();
    char* end = nullptr;
    number = std::strtod(start, &end);
    // Text with no leading number leaves end at start and fails; infinities and NaN, which strtod
    // accepts, fail too.
    if (end == start || !std::isfinite(number)) {
        return false;
    }
    const char* rest = end;
    // Anything but spaces or tabs after the number fails the whole value: "12px" is rejected, "12
    // " gives 12.
    return std::all_of(rest, start + text.size(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

ConfigFileGame::ConfigFileGame(const std::string& fileName)
    : ConfigFile(fileName, nullptr, false, true, false, true) {
    _label = "ConfigFileGame";
    // Whatever the file held, it is written back as plain 8-bit text.
    SetEncodingKind(1);
    // _label must be set before reading, since the log line of any bad value starts with it.
    ReadSettings();
}

std::string ConfigFileGame::DefaultFileName() {
    return GetApplicationSupportFolder() + kFileName;
}

void ConfigFileGame::ReadSettings() {
    _musicVol = ReadClamped("musicvol", 64, 0, kMaxVolume);
    _soundsVol = ReadClamped("soundsvol", 64, 0, kMaxVolume);
    _highDetail = ReadFlag("highdetail", true);
    _fullScreen = ReadFlag("fullscreen", false);
    _betaTracker = ReadFlag("betatracker", false);
    _fps = ReadFlag("fps", false);
    _checkCPU = ReadFlag("checkcpu", true);
    _cpuThreshold = ReadInt("cputhreshold", 400);
    _appBytesPerPixel = ReadColourDepth();
    _appWidth = ReadClamped("appwidth", 800, kMinWidth, kMaxWidth);
    _appHeight = ReadClamped("appheight", 600, kMinHeight, kMaxHeight);
    _testSlow = ReadClamped("testslow", 0, 0, kMaxTestSlow);
    _cpuSBThreshold = ReadInt("cpusbthreshold", 800);
    _videoMemThreshold = ReadInt("videomemthreshold", 4096);
    _allowLoadingThread = ReadFlag("allowloadingthread", true);
    _allowDoubleBuffered = ReadFlag("allowdoublebuffered", true);
    _allowWebUpdater = ReadFlag("allowwebupdater", true);
    _audioBufferSize = ReadAudioBufferSize();
    // Whether savecrashes is nonzero goes straight to Debug::SaveCrashCheck; no member keeps it.
    Debug::SaveCrashCheck(ReadInt("savecrashes", 0) != 0);
}

std::optional<double> ConfigFileGame::ReadWholeNumber(const char* key, int defaultValue) {
    const std::string text = Find(kSection, key);
    // A missing key is silent: no log, only the caller's default.
    if (text == kDoesNotExist) {
        return std::nullopt;
    }
    double number = 0;
    // A value such as "abc" or "5x" is logged with the default and is then treated like a missing
    // key.
    if (!ParseNumber(text, number)) {
        ReportBadValue(key, "is not a number", defaultValue);
        return std::nullopt;
    }
    // Truncation is toward zero: 2.9 gives 2 and -2.9 gives -2.
    return std::trunc(number);
}

int ConfigFileGame::ReadInt(const char* key, int defaultValue) {
    const std::optional<double> number = ReadWholeNumber(key, defaultValue);
    if (!number) {
        return defaultValue;
    }
    // The range is checked on the double before the cast, because casting an out-of-range double
    // such as 3e9 to int is undefined.
    if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
        ReportBadValue(key, "is too large", defaultValue);
        return defaultValue;
    }
    return static_cast<int>(*number);
}

int ConfigFileGame::ReadClamped(const char* key, int defaultValue, int low, int high) {
    const std::optional<double> number = ReadWholeNumber(key, defaultValue);
    if (!number) {
        return defaultValue;
    }
    // The nearer limit is used, not the default: appwidth=10000 gives 7680, and appwidth=50 gives
    // 160.
    if (*number < low || *number > high) {
        const int clamped = *number < low ? low : high;
        ReportBadValue(key, "is outside " + std::to_string(low) + "-" + std::to_string(high),
                       clamped);
        return clamped;
    }
    return static_cast<int>(*number);
}

bool ConfigFileGame::ReadFlag(const char* key, bool defaultValue) {
    const std::optional<double> number = ReadWholeNumber(key, defaultValue ? 1 : 0);
    // Any nonzero number is on, for example 2 or -1; 0.5 truncates to 0 and is off.
    return number ? *number != 0 : defaultValue;
}

// The window opens at 16 or 32 bits; any other depth opens at 32.
int ConfigFileGame::ReadColourDepth() {
    constexpr int kDefault = 32;
    const std::optional<double> number = ReadWholeNumber("appbytesperpixel", kDefault);
    if (!number) {
        return kDefault;
    }
    // Only exactly 16 or 32 is taken; 24 is logged and gives 32.
    if (*number != 16 && *number != 32) {
        ReportBadValue("appbytesperpixel", "is neither 16 nor 32", kDefault);
        return kDefault;
    }
    return static_cast<int>(*number);
}

// 255 or less becomes 256, above 4096 becomes 4096, then down to a multiple of 4.
int ConfigFileGame::ReadAudioBufferSize() {
    constexpr int kDefault = 1024;
    const std::optional<double> number = ReadWholeNumber("audiobuffersize", kDefault);
    if (!number) {
        return kDefault;
    }
    // Traced: 1000 stays 1000 silently; 1030 becomes 1028 and 100 becomes 256, and both of these
    // are logged with the size used.
    const double limited = std::clamp(*number, double(kMinAudioBuffer), double(kMaxAudioBuffer));
    const int size = static_cast<int>(limited) / 4 * 4;
    if (size != *number) {
        ReportBadValue("audiobuffersize",
                       "is not a multiple of 4 in " + std::to_string(kMinAudioBuffer) + "-" +
                           std::to_string(kMaxAudioBuffer),
                       size);
    }
    return size;
}

void ConfigFileGame::ReportBadValue(const char* key, const std::string& problem, int used) {
    // The raw text is looked up again so that the log shows the value as it was written.
    const std::string text = Find(kSection, key);
    DebugSet(kSourceFile, __LINE__);
    DebugVar(-1, "%s %s/%s=%s %s - using %d", _label.c_str(), kSection, key, text.c_str(),
             problem.c_str(), used);
}

void ConfigFileGame::SetVolume(int& member, const char* key, int volume, bool flush) {
    // The clamped value is both stored and written: -5 gives 0 and 200 gives 127.
    member = std::clamp(volume, 0, kMaxVolume);
    Write(kSection, key, member);
    if (flush) {
        Flush();
    }
}

void ConfigFileGame::WriteFlag(bool& member, const char* key, bool on, bool flush) {
    member = on;
    Write(kSection, key, on ? 1 : 0);
    if (flush) {
        Flush();
    }
}

void ConfigFileGame::SetMusicVolume(int volume, bool flush) {
    SetVolume(_musicVol, "musicvol", volume, flush);
}

void ConfigFileGame::SetSoundsVolume(int volume, bool flush) {
    SetVolume(_soundsVol, "soundsvol", volume, flush);
}

void ConfigFileGame::SetHighDetail(bool on, bool flush) {
    _highDetail = on;
    Write(kSection, "highdetail", on ? 1 : 0);
    Write(kSection, "checkcpu", 0);
    if (flush) {
        Flush();
    }
}

void ConfigFileGame::SetFullScreen(bool on, bool flush) {
    WriteFlag(_fullScreen, "fullscreen", on, flush);
}

void ConfigFileGame::SetAllowDoubleBuffered(bool on, bool flush) {
    WriteFlag(_allowDoubleBuffered, "allowdoublebuffered", on, flush);
}
