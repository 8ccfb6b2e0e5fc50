#pragma once

#include <optional>
#include <string>

#include "ConfigFile.h"
#include "GameTime.h"

// The per-user game settings ("game.cfg" in the application-support folder): window size and
// depth, volumes, detail level and hardware thresholds, read once into public members; the
// setters write changes back.
class ConfigFileGame : public ConfigFile {
public:
    static constexpr const char* kFileName = "game.cfg";
    static constexpr const char* kSection = "game";
    static constexpr int kMaxVolume = 127;
    // A window from 160 x 120 to 7680 x 4320 (8K); a larger one could not be allocated or
    // would overflow SDL 1.2's 16-bit row length.
    static constexpr int kMinWidth = 160;
    static constexpr int kMinHeight = 120;
    static constexpr int kMaxWidth = 7680;
    static constexpr int kMaxHeight = 4320;
    // Slow testing sleeps 10 * testslow - 9 ms at every clock read.
    static constexpr int kMaxTestSlow = GameTime::kMaxTestSlow;

    // Reads the file plain and silently; a missing file gives every default and is created by
    // the first Flush.
    explicit ConfigFileGame(const std::string& fileName = DefaultFileName());

    // "game.cfg" in the application-support folder.
    static std::string DefaultFileName();

    // Volumes are clamped to 0-127.
    void SetMusicVolume(int volume, bool flush);
    void SetSoundsVolume(int volume, bool flush);
    // Also ends the automatic detail check by writing checkcpu=0 (the member stays as read).
    void SetHighDetail(bool on, bool flush);
    void SetFullScreen(bool on, bool flush);
    void SetAllowDoubleBuffered(bool on, bool flush);

    int _musicVol = 64;
    int _soundsVol = 64;
    bool _highDetail = true;
    bool _fullScreen = false;
    bool _betaTracker = false;
    bool _fps = false;
    bool _checkCPU = true;
    int _cpuThreshold = 400;
    int _cpuSBThreshold = 800;
    int _videoMemThreshold = 4096;
    int _appBytesPerPixel = 32;
    int _appWidth = 800;
    int _appHeight = 600;
    int _testSlow = 0;
    bool _allowLoadingThread = true;
    bool _allowDoubleBuffered = true;
    int _audioBufferSize = 1024;
    bool _allowWebUpdater = true;

private:
    void ReadSettings();
    void SetVolume(int& member, const char* key, int volume, bool flush);
    void WriteFlag(bool& member, const char* key, bool on, bool flush);
    // The key's number truncated to a whole number, or nothing when the key is missing or its
    // value is not a number (logged with the default that will be used).
    std::optional<double> ReadWholeNumber(const char* key, int defaultValue);
    // The default also stands in for a number that does not fit an int.
    int ReadInt(const char* key, int defaultValue);
    int ReadClamped(const char* key, int defaultValue, int low, int high);
    bool ReadFlag(const char* key, bool defaultValue);
    int ReadColourDepth();
    int ReadAudioBufferSize();
    void ReportBadValue(const char* key, const std::string& problem, int used);
};
