/*
 * Tests SpriteRunnerConfigFile, which reads cfg/splashanim.cfg relative to the current folder. It
 * reads [main] for timing and the background, [subtitle] for the subtitle font, [animations] for a
 * numbered list of sprite entries, and [frame<number>-<sprite>] sections for keyframe changes. The
 * fixture moves into the scratch folder, recreates an empty cfg folder and records where the log
 * ends. TearDown turns encryption on, drops global configs, closes TrueType and returns to the
 * previous folder. WriteShow removes any scrambled copy first, so only the plain text it writes
 * can be read. KeyframeTimingTest reuses the fixture with a table of timing cases.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "Font.h"
#include "SpriteRunnerConfigFile.h"
#include "TestFolders.h"

namespace {

using TestFolders::Contains;
using TestFolders::LogText;

const std::string kSans = ARVO_TEST_FONT_DIR "/DejaVuSans.ttf";

void ExpectPoint(const FrPoint& point, int x, int y) {
    EXPECT_EQ(point.x, x);
    EXPECT_EQ(point.y, y);
}

// Every colour read from the file is expected to be fully opaque.
void ExpectColor(const Color& color, int r, int g, int b) {
    EXPECT_EQ(color.GetR(), r);
    EXPECT_EQ(color.GetG(), g);
    EXPECT_EQ(color.GetB(), b);
    EXPECT_EQ(color.GetA(), 255);
}

// Works in the test's own folder with TrueType open; "cfg/splashanim.cfg" is written by each
// test.
class KeyframeFileTest : public ::testing::Test {
protected:
    // getcwd(nullptr, 0) allocates the path, so it is freed with free. If it returns null, "." is
    // kept instead. Removing and recreating cfg gives each test an empty folder.
    void SetUp() override {
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        char* previous = getcwd(nullptr, 0);
        _previousFolder = previous ? previous : ".";
        std::free(previous);
        ASSERT_EQ(chdir(TestFolders::Work().c_str()), 0);
        std::filesystem::remove_all("cfg");
        std::filesystem::create_directories("cfg");
        _logStart = LogText().size();
    }

    // Runs before chdir back, so the encryption and global settings are restored whatever the test
    // changed.
    void TearDown() override {
        ConfigFile::TurnEncryption(true);
        ConfigFile::DeleteGlobalConfigs();
        TTF_Quit();
        ASSERT_EQ(chdir(_previousFolder.c_str()), 0);
    }

    std::string NewLog() const {
        const std::string log = LogText();
        return log.substr(std::min(_logStart, log.size()));
    }

    // A .cfge left over from a scrambled pass is removed so it cannot be read in place of the new
    // plain file.
    static void WriteShow(const std::string& contents) {
        std::filesystem::remove("cfg/splashanim.cfge");
        ASSERT_TRUE(TestFolders::WriteFile("cfg/splashanim.cfg", contents));
    }

    std::string _previousFolder;
    size_t _logStart = 0;
};

// TotalFrames is 30 * (1000 / 250) = 120. fontstyle=1 should open the subtitle font bold. Every
// anim0 key should land in its own member, with no errors.
TEST_F(KeyframeFileTest, EveryKeyReachesItsMember) {
    WriteShow(
        "[main]\nbackground=gfx/sky.png\nseconds=30\nframemillis=250\nbgoffset=12\n"
        "bgcolor=10,20,30\n"
        "[subtitle]\nfontsize=18\npos=100,400\nshadow=2,3\ncol=255,255,255\n"
        "shadowcol=1,2,3\njustify=1\nwidth=600\nfont=" +
        kSans +
        "\nfontstyle=1\n"
        "[animations]\nnum=1\nanim0img=gfx/bird.png\nanim0frames=8\nanim0pos=5,6\n"
        "anim0shadow=7,8\nanim0pri=9\nanim0loops=2\nanim0speed=90\nanim0begindelay=100\n"
        "anim0loopdelay=200\nanim0transparency=2\nanim0alpha=128\nanim0visible=0\n"
        "anim0smooth=0\nanim0scale=1.5\nanim0rotation=-45.5\nanim0rotmillis=3000\n"
        "anim0sequence=0,1,2,1\nanim0mirror=h\n");
    SpriteRunnerConfigFile show;
    EXPECT_EQ(show._background, "gfx/sky.png");
    EXPECT_TRUE(show.HasAnimation());
    EXPECT_EQ(show._seconds, 30);
    EXPECT_EQ(show._frameMillis, 250);
    EXPECT_EQ(show.TotalFrames(), 120);
    EXPECT_EQ(show._bgOffset, 12);
    ExpectColor(show._bgColor, 10, 20, 30);

    EXPECT_EQ(show._subtitleFontSize, 18);
    ExpectPoint(show._subtitlePos, 100, 400);
    ExpectPoint(show._subtitleShadow, 2, 3);
    ExpectColor(show._subtitleCol, 255, 255, 255);
    ExpectColor(show._subtitleShadowCol, 1, 2, 3);
    EXPECT_EQ(show._subtitleJustify, 1);
    EXPECT_EQ(show._subtitleWidth, 600);
    EXPECT_EQ(show._subtitleFontFile, kSans);
    EXPECT_EQ(show._subtitleFontStyle, 1);
    ASSERT_NE(show.GetSubtitleFont(), nullptr);
    EXPECT_TRUE(show.GetSubtitleFont()->IsOpen());
    EXPECT_EQ(TTF_GetFontStyle(show.GetSubtitleFont()->GetRawFont()), TTF_STYLE_BOLD);

    ASSERT_EQ(show._animations.size(), 1u);
    const AnimData& bird = show._animations[0];
    EXPECT_EQ(bird._img, "gfx/bird.png");
    EXPECT_EQ(bird._frames, 8);
    ExpectPoint(bird._pos, 5, 6);
    ExpectPoint(bird._shadow, 7, 8);
    EXPECT_EQ(bird._pri, 9);
    EXPECT_EQ(bird._loops, 2);
    EXPECT_EQ(bird._speed, 90);
    EXPECT_EQ(bird._beginDelay, 100);
    EXPECT_EQ(bird._loopDelay, 200);
    EXPECT_EQ(bird._transparency, 2);
    EXPECT_EQ(bird._alpha, 128);
    EXPECT_FALSE(bird._visible);
    EXPECT_FALSE(bird._smooth);
    EXPECT_FLOAT_EQ(bird._scale, 1.5f);
    EXPECT_FLOAT_EQ(bird._rotation, -45.5f);
    EXPECT_EQ(bird._rotMillis, 3000);
    EXPECT_EQ(bird._sequence, "0,1,2,1");
    EXPECT_EQ(bird._mirror, "h");
    EXPECT_EQ(show.NumErrors(), 0);
}

// [subtitle] gives a position but no font size, so neither is applied: the size stays 0, the
// position stays 0,0 and there is no font. Timing defaults to 60 seconds at 500 ms, which gives 60
// * (1000 / 500) = 120 frames. Only the missing background is reported.
TEST_F(KeyframeFileTest, DefaultsApplyAndTheSubtitleKeysWaitForAFontSize) {
    ASSERT_TRUE(TestFolders::WriteFile("cfg/globals.cfg", "[Defines]\nW=1\n"));
    ConfigFile::LoadGlobals();  // fast failure: missing required keys are reported
    WriteShow("[subtitle]\npos=4,4\n[animations]\nnum=1\nanim0img=gfx/bird.png\n");
    SpriteRunnerConfigFile show;
    EXPECT_EQ(show._background, "0");
    EXPECT_FALSE(show.HasAnimation());
    EXPECT_EQ(show._seconds, 60);
    EXPECT_EQ(show._frameMillis, 500);
    EXPECT_EQ(show.TotalFrames(), 120);
    EXPECT_EQ(show._bgOffset, 0);
    ExpectColor(show._bgColor, 0, 0, 0);
    EXPECT_EQ(show._subtitleFontSize, 0);
    ExpectPoint(show._subtitlePos, 0, 0);
    EXPECT_EQ(show.GetSubtitleFont(), nullptr);

    ASSERT_EQ(show._animations.size(), 1u);
    const AnimData& bird = show._animations[0];
    EXPECT_EQ(bird._frames, 1);
    EXPECT_EQ(bird._pri, 5);
    EXPECT_EQ(bird._loops, 0);
    EXPECT_EQ(bird._transparency, 1);
    EXPECT_EQ(bird._alpha, 255);
    EXPECT_TRUE(bird._visible);
    EXPECT_TRUE(bird._smooth);
    EXPECT_FLOAT_EQ(bird._scale, 1.0f);
    EXPECT_FLOAT_EQ(bird._rotation, 0.0f);
    EXPECT_EQ(bird._sequence, "");
    EXPECT_EQ(bird._mirror, "");

    const std::string log = NewLog();
    EXPECT_TRUE(Contains(log, "Missing Value for cfg/splashanim.cfg::[main]background")) << log;
    EXPECT_FALSE(Contains(log, "[subtitle]")) << log;
    EXPECT_FALSE(Contains(log, "[main]seconds")) << log;
}

// num=3 reads anim0 to anim2, so anim3 is ignored. anim0 has an empty image and is dropped. anim1
// has no image key and is kept with "0". The result is two entries, with priorities 2 and 3.
TEST_F(KeyframeFileTest, EntriesFollowTheCountFromZeroAndAnEmptyImageSkipsItsIndex) {
    WriteShow(
        "[main]\nbackground=sky.png\n"
        "[animations]\nnum=3\nanim0img=\nanim0pri=1\nanim1pri=2\nanim2img=c.png\nanim2pri=3\n"
        "anim3img=d.png\n");
    SpriteRunnerConfigFile show;
    ASSERT_EQ(show._animations.size(), 2u);
    EXPECT_EQ(show._animations[0]._img, "0");  // no image key: an entry all the same
    EXPECT_EQ(show._animations[0]._pri, 2);
    EXPECT_EQ(show._animations[1]._img, "c.png");
    EXPECT_EQ(show._animations[1]._pri, 3);
}

// An empty logged text means no error line may appear.
struct TimingCase {
    const char* name;
    const char* lines;
    int seconds;
    int frameMillis;
    int total;
    const char* logged;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const TimingCase& c, std::ostream* out) {
    *out << c.name;
}

class KeyframeTimingTest : public KeyframeFileTest,
                           public ::testing::WithParamInterface<TimingCase> {};

// The totals match seconds * (1000 / frameMillis) with integer division, capped at INT_MAX. For
// example, 60 * (1000 / 300) = 60 * 3 = 180, and 1500 ms gives 1000 / 1500 = 0 frames. 2000000000
// * 1000 overflows int, so the total is INT_MAX. Bad millisecond values fall back to 500, and
// negative seconds become 0.
TEST_P(KeyframeTimingTest, TheFrameTotalNeverDividesByZeroNorOverflows) {
    const TimingCase& c = GetParam();
    WriteShow(std::string("[main]\nbackground=sky.png\n") + c.lines);
    SpriteRunnerConfigFile show;
    EXPECT_EQ(show._seconds, c.seconds);
    EXPECT_EQ(show._frameMillis, c.frameMillis);
    EXPECT_EQ(show.TotalFrames(), c.total);
    const std::string log = NewLog();
    if (*c.logged) {
        EXPECT_TRUE(Contains(log, c.logged)) << log;
        // reported at the keyframe file's own place
        EXPECT_TRUE(Contains(log, "File: framework/src/SpriteRunnerConfigFile ")) << log;
    } else {
        EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
    }
}

// The last argument names each generated test after its case's name field.
INSTANTIATE_TEST_SUITE_P(
    Frames, KeyframeTimingTest,
    ::testing::Values(
        TimingCase{"ThreeHundred", "seconds=60\nframemillis=300\n", 60, 300, 180, ""},
        TimingCase{"LongerThanASecond", "framemillis=1500\n", 60, 1500, 0, ""},
        TimingCase{"Zero", "framemillis=0\n", 60, 500, 120,
                   "SpriteRunnerConfigFile main/framemillis=0 is below 1 - using 500"},
        TimingCase{"Negative", "framemillis=-20\n", 60, 500, 120,
                   "main/framemillis=-20 is below 1 - using 500"},
        TimingCase{"NotANumber", "framemillis=fast\n", 60, 500, 120,
                   "main/framemillis=fast is not a valid number - using 500"},
        TimingCase{"NegativeSeconds", "seconds=-5\n", 0, 500, 0,
                   "main/seconds=-5 is below 0 - using 0"},
        TimingCase{"Huge", "seconds=2000000000\nframemillis=1\n", 2000000000, 1, INT_MAX, ""}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

// Frame counts below 1 become 1. A scale that is not a number becomes 1. A position with a single
// number becomes 0,0. A rotation of 1e99 is treated as not a valid number and becomes 0.
TEST_F(KeyframeFileTest, UnusableSpriteValuesAreLoggedAndGiveSafeOnes) {
    WriteShow(
        "[main]\nbackground=sky.png\n"
        "[animations]\nnum=2\nanim0img=a.png\nanim0frames=0\nanim0scale=big\nanim0pos=5\n"
        "anim1img=b.png\nanim1frames=-3\nanim1rotation=1e99\n");
    SpriteRunnerConfigFile show;
    ASSERT_EQ(show._animations.size(), 2u);
    EXPECT_EQ(show._animations[0]._frames, 1);
    EXPECT_FLOAT_EQ(show._animations[0]._scale, 1.0f);
    ExpectPoint(show._animations[0]._pos, 0, 0);
    EXPECT_EQ(show._animations[1]._frames, 1);
    EXPECT_FLOAT_EQ(show._animations[1]._rotation, 0.0f);
    const std::string log = NewLog();
    EXPECT_TRUE(Contains(log, "animations/anim0frames=0 is below 1 - using 1")) << log;
    EXPECT_TRUE(Contains(log, "animations/anim1frames=-3 is below 1 - using 1")) << log;
    EXPECT_TRUE(Contains(log, "animations/anim0scale=big is not a valid number - using 1")) << log;
    EXPECT_TRUE(Contains(log, "animations/anim1rotation=1e99 is not a valid number - using 0"))
        << log;
}

// The font size is kept, but the font that fails to open leaves no subtitle font, and its path
// appears in the log.
TEST_F(KeyframeFileTest, ASubtitleFontThatCannotOpenLeavesNoSubtitle) {
    WriteShow("[main]\nbackground=sky.png\n[subtitle]\nfontsize=14\nfont=fonts/none.ttf\n");
    SpriteRunnerConfigFile show;
    EXPECT_EQ(show._subtitleFontSize, 14);
    EXPECT_EQ(show.GetSubtitleFont(), nullptr);
    EXPECT_TRUE(Contains(NewLog(), "fonts/none.ttf")) << NewLog();
}

// Writing pads frame and sprite to five digits but never cuts wider numbers. Reading accepts any
// width and treats a missing sprite as 0. It rejects signs, an empty sprite, spaces, trailing
// characters, numbers too large for int and other prefixes. The -7 values show that a failed read
// leaves frame and sprite untouched.
TEST(KeyframeSectionName, IsWrittenWithFiveDigitsAndReadAtAnyWidth) {
    EXPECT_EQ(SpriteRunnerConfigFile::KeyframeSectionName(10, 2), "frame00010-00002");
    EXPECT_EQ(SpriteRunnerConfigFile::KeyframeSectionName(123456, 0), "frame123456-00000");
    const struct {
        const char* name;
        bool read;
        int frame;
        int sprite;
    } cases[] = {
        {"frame00010-00002", true, 10, 2},
        {"frame10-2", true, 10, 2},
        {"frame0000010-000000002", true, 10, 2},
        {"frame00010", true, 10, 0},
        {"frame0-0", true, 0, 0},
        {"frame-0005-00001", false, 0, 0},
        {"frame00005--0001", false, 0, 0},
        {"frame00010-", false, 0, 0},
        {"frame", false, 0, 0},
        {"frameabc", false, 0, 0},
        {"frame10-2x", false, 0, 0},
        {"frame10 -2", false, 0, 0},
        {"frame99999999999-1", false, 0, 0},
        {"other10-2", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int frame = -7;
        int sprite = -7;
        EXPECT_EQ(SpriteRunnerConfigFile::ParseKeyframeSection(c.name, frame, sprite), c.read);
        EXPECT_EQ(frame, c.read ? c.frame : -7);
        EXPECT_EQ(sprite, c.read ? c.sprite : -7);
    }
}

// Each key is an argument and its value is a command code, and a section without a sprite number
// means sprite 0. The expected order puts frame 10 before frame 3, and code 3 before code 0 within
// frame 10, although the file lists them differently. A section with a signed frame, and a value
// that is not a code, are logged and left out.
TEST_F(KeyframeFileTest, EveryChangeIsListedOnceAndMalformedOnesAreLoggedAndLeftOut) {
    WriteShow(
        "[main]\nbackground=sky.png\n"
        "[frame00010-00002]\nfadein,2000=0\n50,100,1500=3\n"
        "[frame3]\nshow=0\n"
        "[frame-0004-00001]\nhide=0\n"
        "[frame00005-00001]\nsometimes=often\n");
    SpriteRunnerConfigFile show;
    const std::vector<SpriteRunnerConfigFile::KeyframeChange> changes = show.ReadKeyframeChanges();
    ASSERT_EQ(changes.size(), 3u);
    const struct {
        int frame;
        int sprite;
        int command;
        const char* argument;
    } expected[] = {{10, 2, 3, "50,100,1500"}, {10, 2, 0, "fadein,2000"}, {3, 0, 0, "show"}};
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].frame, expected[i].frame);
        EXPECT_EQ(changes[i].sprite, expected[i].sprite);
        EXPECT_EQ(changes[i].command, expected[i].command);
        EXPECT_EQ(changes[i].argument, expected[i].argument);
    }
    const std::string log = NewLog();
    EXPECT_TRUE(Contains(log,
                         "[frame-0004-00001] is not frame<number>-<sprite> - its changes are "
                         "ignored"))
        << log;
    EXPECT_TRUE(Contains(log, "[frame00005-00001]sometimes=often is not a command code")) << log;
}

// The section is written unpadded as [frame10-2], yet DeleteKeyframeChange(10, 2, ...) still finds
// it. Deleting the same change twice, or naming the wrong sprite, returns false. Reading the file
// again after the first object is destroyed shows that the deletions were saved, in both the plain
// and the scrambled pass.
TEST_F(KeyframeFileTest, AChangeIsDeletedWhateverWidthItsSectionIsWrittenAt) {
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        ConfigFile::TurnEncryption(scrambled);
        WriteShow(
            "[main]\nbackground=sky.png\n"
            "[frame10-2]\nshow=0\nhide=0\n"
            "[frame7]\nfadein,100=0\n");
        {
            SpriteRunnerConfigFile show;
            EXPECT_TRUE(show.DeleteKeyframeChange(10, 2, "show"));
            EXPECT_TRUE(show.DeleteKeyframeChange(7, 0, "fadein,100"));
            EXPECT_FALSE(show.DeleteKeyframeChange(10, 2, "show"));
            EXPECT_FALSE(show.DeleteKeyframeChange(10, 3, "hide"));
        }
        SpriteRunnerConfigFile reread;
        const std::vector<SpriteRunnerConfigFile::KeyframeChange> changes =
            reread.ReadKeyframeChanges();
        ASSERT_EQ(changes.size(), 1u);
        EXPECT_EQ(changes[0].argument, "hide");
        EXPECT_EQ(changes[0].frame, 10);
        EXPECT_EQ(changes[0].sprite, 2);
    }
}

}  // namespace
