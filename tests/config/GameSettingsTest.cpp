/*
 * Tests ConfigFileGame, which reads the [game] section of game.cfg in the support folder into
 * typed members, with defaults and range limits, and writes changes back through AtomicFileWriter.
 * kSettings maps each key to a reader that returns the member as an int, and kDefaults maps each
 * key to its expected default, so loops over the two tables can check any setting. The fixture
 * records the log length in SetUp so NewLog returns only this test's lines. TearDown clears the
 * before-replace hook so a hook set by one test cannot act in another. Each test writes game.cfg
 * with WriteGameFile and then constructs ConfigFileGame, which reads the file when constructed.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AtomicFileWriter.h"
#include "ConfigFile.h"
#include "ConfigFileGame.h"
#include "TestFolders.h"

namespace {

using TestFolders::Contains;
using TestFolders::LogText;

// Every setting by its key, as an int, so one table can check any of them.
const std::map<std::string, std::function<int(const ConfigFileGame&)>> kSettings = {
    {"musicvol", [](const ConfigFileGame& game) { return game._musicVol; }},
    {"soundsvol", [](const ConfigFileGame& game) { return game._soundsVol; }},
    {"highdetail", [](const ConfigFileGame& game) { return int(game._highDetail); }},
    {"fullscreen", [](const ConfigFileGame& game) { return int(game._fullScreen); }},
    {"betatracker", [](const ConfigFileGame& game) { return int(game._betaTracker); }},
    {"fps", [](const ConfigFileGame& game) { return int(game._fps); }},
    {"checkcpu", [](const ConfigFileGame& game) { return int(game._checkCPU); }},
    {"cputhreshold", [](const ConfigFileGame& game) { return game._cpuThreshold; }},
    {"cpusbthreshold", [](const ConfigFileGame& game) { return game._cpuSBThreshold; }},
    {"videomemthreshold", [](const ConfigFileGame& game) { return game._videoMemThreshold; }},
    {"appbytesperpixel", [](const ConfigFileGame& game) { return game._appBytesPerPixel; }},
    {"appwidth", [](const ConfigFileGame& game) { return game._appWidth; }},
    {"appheight", [](const ConfigFileGame& game) { return game._appHeight; }},
    {"testslow", [](const ConfigFileGame& game) { return game._testSlow; }},
    {"allowloadingthread",
     [](const ConfigFileGame& game) { return int(game._allowLoadingThread); }},
    {"allowdoublebuffered",
     [](const ConfigFileGame& game) { return int(game._allowDoubleBuffered); }},
    {"audiobuffersize", [](const ConfigFileGame& game) { return game._audioBufferSize; }},
    {"allowwebupdater", [](const ConfigFileGame& game) { return int(game._allowWebUpdater); }},
};

// Must have exactly the keys of kSettings. The first test checks the sizes, and .at() throws on
// any key missing from this table.
const std::map<std::string, int> kDefaults = {
    {"musicvol", 64},          {"soundsvol", 64},
    {"highdetail", 1},         {"fullscreen", 0},
    {"betatracker", 0},        {"fps", 0},
    {"checkcpu", 1},           {"cputhreshold", 400},
    {"cpusbthreshold", 800},   {"videomemthreshold", 4096},
    {"appbytesperpixel", 32},  {"appwidth", 800},
    {"appheight", 600},        {"testslow", 0},
    {"allowloadingthread", 1}, {"allowdoublebuffered", 1},
    {"audiobuffersize", 1024}, {"allowwebupdater", 1},
};

// A key counts as a flag when its default is 0 or 1, except testslow, which is a count that
// defaults to 0. For example, highdetail (default 1) and fps (default 0) are flags.
bool IsFlag(const std::string& key) {
    return kDefaults.at(key) <= 1 && key != "testslow";
}

std::string GamePath() {
    return TestFolders::Support() + "game.cfg";
}

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { _logStart = LogText().size(); }

    void TearDown() override { AtomicFileWriter::SetBeforeReplaceHook(nullptr); }

    // std::min keeps substr from throwing out_of_range if the log has become shorter than it was
    // at SetUp.
    std::string NewLog() const {
        const std::string log = LogText();
        return log.substr(std::min(_logStart, log.size()));
    }

    // An ASSERT in this void helper returns only from the helper, not from the calling test.
    static void WriteGameFile(const std::string& lines) {
        ASSERT_TRUE(TestFolders::WriteFile(GamePath(), "[game]\n" + lines));
    }

    size_t _logStart = 0;
};

// With no game.cfg, each member takes its default. The missing file counts as one error but is not
// logged as FILE NOT FOUND, and reading does not create the file.
TEST_F(GameSettingsTest, MissingFileGivesEveryDefaultSilently) {
    ConfigFileGame game;
    ASSERT_EQ(kDefaults.size(), kSettings.size());
    for (const auto& [key, expected] : kDefaults) {
        EXPECT_EQ(kSettings.at(key)(game), expected) << key;
    }
    EXPECT_EQ(game.NumErrors(), 1);
    EXPECT_FALSE(Contains(NewLog(), "FILE NOT FOUND"));
    EXPECT_FALSE(TestFolders::Exists(GamePath()));
}

// For each key, writes a file that changes only that key, then checks that every other key still
// holds its default and that there are no errors. Flags flip (1 - default). The others use default
// + 7, for example musicvol 71 and appwidth 807. audiobuffersize and appbytesperpixel use 2048 and
// 16 instead, because default + 7 would not read back unchanged, as the 1027 and 24 cases below
// show.
TEST_F(GameSettingsTest, EachKeyReachesOnlyItsOwnSetting) {
    for (const auto& [changed, defaultValue] : kDefaults) {
        SCOPED_TRACE(changed);
        const int value = IsFlag(changed)                 ? 1 - defaultValue
                          : changed == "audiobuffersize"  ? 2048
                          : changed == "appbytesperpixel" ? 16
                                                          : defaultValue + 7;
        WriteGameFile(changed + "=" + std::to_string(value) + "\n");
        ConfigFileGame game;
        for (const auto& [key, read] : kSettings) {
            EXPECT_EQ(read(game), key == changed ? value : kDefaults.at(key)) << key;
        }
        EXPECT_EQ(game.NumErrors(), 0);
    }
}

// One read check: the raw text for a key, the int it should read as, and whether a log line is
// expected.
struct ReadCase {
    const char* key;
    const char* value;
    int expected;
    bool logged;
};

// Numbers outside a setting's range are clamped, fractions are cut toward zero, and text that is
// not a number falls back to the default. Audio buffer sizes below 256 become 256, sizes above
// 4096 become 4096, and 1027 becomes 1024. For booleans, 0.5 reads as 0 and 2 reads as 1 without a
// log line, while words fall back to the default with a log line.
const ReadCase kReadCases[] = {
    {"musicvol", "200", 127, true},
    {"musicvol", "-5", 0, true},
    {"musicvol", "127", 127, false},
    {"soundsvol", "1e30", 127, true},
    {"soundsvol", "50.9", 50, false},
    {"soundsvol", "33 ", 33, false},         // what an inline comment leaves
    {"soundsvol", "33 # quiet", 33, false},  // the comment itself is removed on reading
    {"musicvol", "loud", 64, true},
    {"musicvol", "", 64, true},
    {"musicvol", "nan", 64, true},
    {"musicvol", "12abc", 64, true},
    {"audiobuffersize", "100", 256, true},
    {"audiobuffersize", "255", 256, true},
    {"audiobuffersize", "256", 256, false},
    {"audiobuffersize", "1027", 1024, true},
    {"audiobuffersize", "9000", 4096, true},
    {"audiobuffersize", "-inf", 1024, true},
    {"appwidth", "1e30", 7680, true},
    {"appwidth", "-1024", 160, true},
    {"appwidth", "0", 160, true},
    {"appwidth", "32768", 7680, true},
    {"appheight", "32768", 4320, true},
    {"appwidth", "100000", 7680, true},
    {"appheight", "30000", 4320, true},
    {"appwidth", "7680", 7680, false},
    {"appheight", "120", 120, false},
    {"appbytesperpixel", "16", 16, false},
    {"appbytesperpixel", "0", 32, true},
    {"appbytesperpixel", "7", 32, true},
    {"appbytesperpixel", "24", 32, true},
    {"appbytesperpixel", "1000", 32, true},
    {"testslow", "10", 10, false},
    {"testslow", "1000", 10, true},
    {"testslow", "2147483647", 10, true},
    {"testslow", "-1", 0, true},
    {"highdetail", "0", 0, false},
    {"highdetail", "0.5", 0, false},
    {"highdetail", "yes", 1, true},
    {"fullscreen", "2", 1, false},
    {"fullscreen", "on", 0, true},
};

// A logged case must name "ConfigFileGame game/<key>=", the value actually used and the source
// file. For example, musicvol=200 should log "using 127".
TEST_F(GameSettingsTest, ValuesAreClampedAndBadOnesLoggedWithTheValueUsed) {
    for (const ReadCase& test : kReadCases) {
        SCOPED_TRACE(std::string(test.key) + "=" + test.value);
        WriteGameFile(std::string(test.key) + "=" + test.value + "\n");
        const size_t logBefore = LogText().size();
        ConfigFileGame game;
        EXPECT_EQ(kSettings.at(test.key)(game), test.expected);
        const std::string log = LogText().substr(logBefore);
        const std::string line = std::string("ConfigFileGame game/") + test.key + "=";
        EXPECT_EQ(Contains(log, line), test.logged) << log;
        if (test.logged) {
            EXPECT_TRUE(Contains(log, "using " + std::to_string(test.expected))) << log;
            EXPECT_TRUE(Contains(log, "framework/src/ConfigFileGame")) << log;
        }
    }
}

// The expected text starts with an empty line and uses CRLF line endings.
TEST_F(GameSettingsTest, FlushingSetterCreatesGameFileInSupportFolder) {
    ConfigFileGame game;
    game.SetFullScreen(true, true);
    EXPECT_TRUE(game._fullScreen);
    EXPECT_EQ(TestFolders::ReadFile(GamePath()), "\n[game]\r\nfullscreen=1\r\n");
}

// Setters called with false only change members, after clamping: 300 becomes 127 and -3 becomes 0.
// The one call with true writes every pending change. That includes checkcpu=0, which
// SetHighDetail(false) recorded for the file only. The expected text lists the keys in
// alphabetical order.
TEST_F(GameSettingsTest, SettersStoreClampAndWriteOnlyWhenAskedToFlush) {
    ConfigFileGame game;
    game.SetMusicVolume(300, false);
    game.SetSoundsVolume(-3, false);
    game.SetHighDetail(false, false);
    game.SetAllowDoubleBuffered(false, false);
    EXPECT_EQ(game._musicVol, 127);
    EXPECT_EQ(game._soundsVol, 0);
    EXPECT_FALSE(game._highDetail);
    EXPECT_TRUE(game._checkCPU);  // only the file records the end of the detail check
    EXPECT_FALSE(game._allowDoubleBuffered);
    EXPECT_FALSE(TestFolders::Exists(GamePath()));

    game.SetFullScreen(false, true);
    EXPECT_EQ(TestFolders::ReadFile(GamePath()),
              "\n[game]\r\nallowdoublebuffered=0\r\ncheckcpu=0\r\nfullscreen=0\r\n"
              "highdetail=0\r\nmusicvol=127\r\nsoundsvol=0\r\n");
}

// The inner scope destroys the first object before the second reads the file. musicvol=90, set
// without a flush, is written by the later flushing call. appwidth and appheight keep their values
// from the original file.
TEST_F(GameSettingsTest, SavedSettingsReadBackAndKeepTheOtherKeys) {
    WriteGameFile("appwidth=1024\nappheight=768\nmusicvol=10\n# a comment\n");
    {
        ConfigFileGame game;
        game.SetMusicVolume(90, false);
        game.SetHighDetail(false, true);
    }
    ConfigFileGame game;
    EXPECT_EQ(game._appWidth, 1024);
    EXPECT_EQ(game._appHeight, 768);
    EXPECT_EQ(game._musicVol, 90);
    EXPECT_FALSE(game._highDetail);
    EXPECT_FALSE(game._checkCPU);
}

// With encryption on, the game file is still read and written as plain text. No game.cfge is
// created, and the saved text shows the key in clear.
TEST_F(GameSettingsTest, GameFileIsPlainEvenWithEncryptionOn) {
    ConfigFile::TurnEncryption(true);
    WriteGameFile("musicvol=20\n");
    ConfigFileGame game;
    EXPECT_EQ(game._musicVol, 20);
    game.SetMusicVolume(30, true);
    EXPECT_FALSE(TestFolders::Exists(GamePath() + "e"));
    EXPECT_TRUE(Contains(TestFolders::ReadFile(GamePath()), "musicvol=30"));
}

// rfind(x, 0) looks for the byte order mark only at the very start of the saved text.
TEST_F(GameSettingsTest, GameFileWithAByteOrderMarkIsWrittenBackAsPlainText) {
    ASSERT_TRUE(TestFolders::WriteFile(GamePath(), "\xEF\xBB\xBF[game]\r\nmusicvol=20\r\n"));
    ConfigFileGame game;
    EXPECT_EQ(game._musicVol, 20);
    game.SetMusicVolume(30, true);
    const std::string saved = TestFolders::ReadFile(GamePath());
    EXPECT_EQ(saved.rfind("\xEF\xBB\xBF", 0), std::string::npos) << saved;
    EXPECT_TRUE(Contains(saved, "musicvol=30"));
}

// A nonzero savecrashes creates or keeps YesSaveCrash.txt in the support folder. A value of zero,
// or no key at all, removes it.
TEST_F(GameSettingsTest, SaveCrashesSettingKeepsOrRemovesTheMarker) {
    const std::string marker = TestFolders::Support() + "YesSaveCrash.txt";
    const struct {
        const char* line;
        bool markerBefore;
        bool markerAfter;
    } cases[] = {
        {"savecrashes=1\n", false, true},
        {"savecrashes=3\n", true, true},
        {"savecrashes=0\n", true, false},
        {"", true, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.line);
        if (test.markerBefore) {
            ASSERT_TRUE(TestFolders::WriteFile(marker, "1"));
        } else {
            // The result is ignored because the marker may not exist yet.
            std::remove(marker.c_str());
        }
        WriteGameFile(test.line);
        ConfigFileGame game;
        EXPECT_EQ(TestFolders::Exists(marker), test.markerAfter);
    }
}

// Set as the before-replace hook, it kills the process between writing the new data and replacing
// game.cfg, which simulates a crash in the middle of a save.
void CrashBeforeReplacing(const std::string&) {
    raise(SIGKILL);
}

// EXPECT_EXIT runs the block in a child process, which the hook kills with SIGKILL. std::_Exit(0)
// is reached only if the hook never fired, and then the KilledBySignal match fails. Afterwards the
// file must be byte for byte what it was, and its values must still read back.
TEST_F(GameSettingsTest, CrashWhileSavingLeavesThePreviousSettings) {
    WriteGameFile("musicvol=20\nappwidth=1024\n");
    const std::string before = TestFolders::ReadFile(GamePath());
    EXPECT_EXIT(
        {
            ConfigFileGame game;
            AtomicFileWriter::SetBeforeReplaceHook(CrashBeforeReplacing);
            game.SetMusicVolume(100, true);
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(TestFolders::ReadFile(GamePath()), before);
    ConfigFileGame game;
    EXPECT_EQ(game._musicVol, 20);
    EXPECT_EQ(game._appWidth, 1024);
}

}  // namespace
