/*
 * Checks that ConfigFileSplash reads cfg/splash.cfg into its background settings and its arrow,
 * hand and wait cursor records. Missing keys take defaults or read as zero, and missing or
 * malformed values produce log lines. Each test runs in the scratch folder with a fresh cfg
 * folder. WriteSplash removes any splash.cfge so that only the plain file is present.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ConfigFile.h"
#include "ConfigFileSplash.h"
#include "TestFolders.h"

namespace {

using TestFolders::Contains;
using TestFolders::LogText;

void ExpectPoint(const FrPoint& point, int x, int y) {
    EXPECT_EQ(point.x, x);
    EXPECT_EQ(point.y, y);
}

class SplashFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char* previous = getcwd(nullptr, 0);
        _previousFolder = previous ? previous : ".";
        std::free(previous);
        ASSERT_EQ(chdir(TestFolders::Work().c_str()), 0);
        // Removes cfg left by earlier tests so that each test sees only the files it writes.
        std::filesystem::remove_all("cfg");
        mkdir("cfg", 0755);
        _logStart = LogText().size();
    }

    void TearDown() override {
        // Drops globals loaded by a test so later tests start without them.
        ConfigFile::DeleteGlobalConfigs();
        ASSERT_EQ(chdir(_previousFolder.c_str()), 0);
    }

    std::string NewLog() const {
        const std::string log = LogText();
        return log.substr(std::min(_logStart, log.size()));
    }

    static void WriteSplash(const std::string& contents) {
        std::filesystem::remove("cfg/splash.cfge");
        ASSERT_TRUE(TestFolders::WriteFile("cfg/splash.cfg", contents));
    }

    std::string _previousFolder;
    size_t _logStart = 0;
};

TEST_F(SplashFileTest, EveryKeyReachesItsMember) {
    WriteSplash(
        "[background]\nimg=images/splash.png\nfadetime=750\nmusic=music/intro.ogg\nnomenu=1\n"
        "defaultfont=fonts/DejaVuSans.ttf\ncursorsuseperpixelalpha=1\ncursorshadow=6,-2\n"
        "[arrowcursor]\nimg=arrow.png\nframes=3\nhotspot=1,2\nloopdelay=40\n"
        "[handcursor]\nimg=hand.png\nframes=4\nhotspot=5,6\nloopdelay=50\n"
        "[waitcursor]\nimg=wait.png\nframes=12\nhotspot=7,8\nloopdelay=60\n");
    ConfigFileSplash splash;
    EXPECT_EQ(splash._backgroundImg, "images/splash.png");
    EXPECT_EQ(splash._fadeTime, 750);
    EXPECT_EQ(splash._music, "music/intro.ogg");
    EXPECT_TRUE(splash._noMenu);
    EXPECT_EQ(splash._defaultFont, "fonts/DejaVuSans.ttf");
    EXPECT_TRUE(splash._cursorsUsePerPixelAlpha);
    // cursorshadow is read as an x,y point, and the negative coordinate keeps its sign.
    ExpectPoint(splash._cursorShadow, 6, -2);

    // The references tie each expected row to the member it checks, so one loop covers all three
    // cursors.
    const struct {
        const ConfigFileSplash::Cursor& cursor;
        const char* img;
        int frames;
        int x;
        int y;
        int loopDelay;
    } cursors[] = {
        {splash._arrowCursor, "arrow.png", 3, 1, 2, 40},
        {splash._handCursor, "hand.png", 4, 5, 6, 50},
        {splash._waitCursor, "wait.png", 12, 7, 8, 60},
    };
    for (const auto& expected : cursors) {
        SCOPED_TRACE(expected.img);
        EXPECT_EQ(expected.cursor._img, expected.img);
        EXPECT_EQ(expected.cursor._frames, expected.frames);
        ExpectPoint(expected.cursor._hotspot, expected.x, expected.y);
        EXPECT_EQ(expected.cursor._loopDelay, expected.loopDelay);
    }
    EXPECT_EQ(splash.NumErrors(), 0);
}

TEST_F(SplashFileTest, OptionalKeysDefaultAndRequiredKeysReadAsZero) {
    WriteSplash("[background]\nimg=splash.png\n");
    ConfigFileSplash splash;
    EXPECT_EQ(splash._backgroundImg, "splash.png");
    EXPECT_EQ(splash._fadeTime, 0);
    // Absent music gives the text "0", not empty text, just as the absent cursor images do.
    EXPECT_EQ(splash._music, "0");
    EXPECT_FALSE(splash._noMenu);
    EXPECT_EQ(splash._defaultFont, "fonts/arial.ttf");
    EXPECT_FALSE(splash._cursorsUsePerPixelAlpha);
    // The shadow defaults to 4,4 and the font to fonts/arial.ttf.
    ExpectPoint(splash._cursorShadow, 4, 4);
    for (const ConfigFileSplash::Cursor* cursor :
         {&splash._arrowCursor, &splash._handCursor, &splash._waitCursor}) {
        EXPECT_EQ(cursor->_img, "0");
        EXPECT_EQ(cursor->_frames, 0);
        ExpectPoint(cursor->_hotspot, 0, 0);
        // The loop delay defaults to 32, while frames and hotspot read as 0.
        EXPECT_EQ(cursor->_loopDelay, 32);
    }
}

TEST_F(SplashFileTest, MissingRequiredKeyIsReportedWithFastFailure) {
    // Globals are loaded before the splash file here. The missing required key is then logged with
    // the file, section and key.
    ASSERT_TRUE(TestFolders::WriteFile("cfg/globals.cfg", "[Defines]\nW=1\n"));
    ConfigFile::LoadGlobals();
    WriteSplash("[background]\nimg=splash.png\nfadetime=500\n");
    ConfigFileSplash splash;
    const std::string log = NewLog();
    EXPECT_TRUE(Contains(log, "Missing Value for cfg/splash.cfg::[waitcursor]frames"));
    // fadetime is present, so it is not reported.
    EXPECT_FALSE(Contains(log, "[background]fadetime"));
    // optional keys stay quiet; a splash without music is silent, not faulty
    EXPECT_FALSE(Contains(log, "[background]nomenu"));
    EXPECT_FALSE(Contains(log, "[background]music"));
    EXPECT_EQ(splash._music, "0");
}

TEST_F(SplashFileTest, MalformedValuesAreLoggedAndGiveTheDefault) {
    WriteSplash(
        "[background]\nfadetime=slow\ncursorshadow=3\n"
        "[arrowcursor]\nframes=many\nloopdelay=1e99\nhotspot=2,3\n");
    ConfigFileSplash splash;
    // A non-number and the out-of-range 1e99 give each key's default: 0 for fadetime and frames,
    // 32 for loopdelay.
    EXPECT_EQ(splash._fadeTime, 0);
    EXPECT_EQ(splash._arrowCursor._frames, 0);
    EXPECT_EQ(splash._arrowCursor._loopDelay, 32);
    ExpectPoint(splash._arrowCursor._hotspot, 2, 3);
    ExpectPoint(splash._cursorShadow, 4, 4);
    // cursorshadow=3 has no second coordinate, so the 4,4 default stays and the bad point counts
    // as the only error. The number fallbacks are logged but do not add to NumErrors.
    EXPECT_EQ(splash.NumErrors(), 1);  // the shadow that is not a point

    const std::string log = NewLog();
    EXPECT_TRUE(
        Contains(log, "ConfigFileSplash background/fadetime=slow is not a valid number - using 0"));
    EXPECT_TRUE(
        Contains(log, "ConfigFileSplash arrowcursor/frames=many is not a valid number - using 0"));
    EXPECT_TRUE(Contains(log, "arrowcursor/loopdelay=1e99 is not a valid number - using 32"));
    // The error's log line carries the source file name.
    EXPECT_TRUE(Contains(log, "framework/src/ConfigFileSplash"));
}

}  // namespace
