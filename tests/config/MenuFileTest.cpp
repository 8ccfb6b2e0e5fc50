/*
 * Tests that building a ConfigFileMenu from a menu config file fills its public members, builds
 * its images and logs bad values. The fixture runs each test in the shared work folder, with a
 * fresh cfg folder and freshly written picture sheets in gfx. Each test writes cfg/menu.cfg,
 * sometimes with a theme file as parent, constructs the menu and checks members and the log text
 * added since SetUp. TearDown puts back the class-wide state: the number separator, the encryption
 * switch, global configs and registered fonts. Without that reset, one test's settings would leak
 * into the next.
 */
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Canvas.h"
#include "ConfigFile.h"
#include "ConfigFileMenu.h"
#include "Font.h"
#include "Image.h"
#include "ImageResource.h"
#include "StringUtils.h"
#include "TestFolders.h"

namespace {

using TestFolders::Contains;
using TestFolders::LogText;

// The font path is joined at compile time from the ARVO_TEST_FONT_DIR macro. It is used wherever a
// section needs a TrueType font that really opens.
const std::string kSans = ARVO_TEST_FONT_DIR "/DejaVuSans.ttf";

// Compares each coordinate in its own non-fatal check, so a failure names the coordinate that
// differs and the test goes on.
void ExpectPoint(const FrPoint& point, int x, int y) {
    EXPECT_EQ(point.x, x);
    EXPECT_EQ(point.y, y);
}

// All four channels are compared, alpha included. Colours written with three numbers in the files
// are expected to come back with alpha 255.
void ExpectColor(const Color& color, int r, int g, int b, int a) {
    EXPECT_EQ(color.GetR(), r);
    EXPECT_EQ(color.GetG(), g);
    EXPECT_EQ(color.GetB(), b);
    EXPECT_EQ(color.GetA(), a);
}

// A picture of columns cells of 16 x 12 pixels in one colour, saved as a BMP.
void WriteSheet(const std::string& path, int columns) {
    // The picture is 16 * columns wide and 12 high, so the reader's cell width of 16 gives columns
    // frames. The alpha mask is 0, so the surface has no alpha channel; the tests expect such
    // images not to be in per-pixel format.
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 16 * columns, 12, 32, 0x00FF0000,
                                                0x0000FF00, 0x000000FF, 0);
    // An ASSERT inside a void helper only leaves this helper. The failure is still recorded, and
    // SetUp carries on.
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 30, 160, 90));
    // On failure, the SDL error text is added to the message.
    ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(surface);
}

// Four cells of 16 x 12 half-transparent pixels, as a 32-bit TGA with its alpha channel.
void WriteAlphaSheet(const std::string& path) {
    // 64 is four cells of 16, which matches WriteSheet's cell size, so the tests can expect four
    // frames.
    constexpr int kW = 64;
    constexpr int kH = 12;
    // An 18-byte header that is zero except for the bytes set below. Only the low byte of width
    // and height is written and the high byte stays zero, so kW and kH must stay below 256.
    std::string tga(18, '\0');
    tga[2] = 2;  // uncompressed true colour
    tga[12] = static_cast<char>(kW);
    tga[14] = static_cast<char>(kH);
    tga[16] = 32;
    tga[17] = 0x28;  // 8 alpha bits, rows run top to bottom
    // 64 * 12 = 768 pixels of 4 bytes each, so 3072 bytes of pixel data follow the header.
    for (int pixel = 0; pixel < kW * kH; ++pixel) {
        tga += std::string("\x20\x40\x60\x80", 4);  // blue, green, red, alpha
    }
    ASSERT_TRUE(TestFolders::WriteFile(path, tga));
}

// Works in the test's own folder with a 32-bit screen and TrueType open, and the pictures
// gfx/back.bmp (one cell), gfx/button.bmp (four cells), gfx/anim.bmp (six cells) and
// gfx/glow.tga (four cells with an alpha channel).
class MenuFileTest : public ::testing::Test {
protected:
    // Video starts first because the screen's pixel format becomes Canvas's default for every
    // image built later. TrueType opens before any menu section loads a font.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0);
        SDL_Surface* screen = SDL_SetVideoMode(64, 48, 32, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        Canvas::SetDefaultPixelFormat(screen->format);
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        // getcwd with a null buffer allocates the path, which is released with free. If it fails,
        // "." is kept, so TearDown still has a folder to return to.
        char* previous = getcwd(nullptr, 0);
        _previousFolder = previous ? previous : ".";
        std::free(previous);
        // All relative paths used by the tests, such as cfg/menu.cfg and gfx/button.bmp, resolve
        // inside the work folder from here on.
        ASSERT_EQ(chdir(TestFolders::Work().c_str()), 0);
        // Clears menu, globals and theme files left by earlier tests. gfx is not removed, because
        // its pictures are rewritten below anyway.
        std::filesystem::remove_all("cfg");
        for (const char* folder : {"cfg", "gfx"}) {
            std::filesystem::create_directories(folder);
        }
        WriteSheet("gfx/back.bmp", 1);
        WriteSheet("gfx/button.bmp", 4);
        WriteSheet("gfx/anim.bmp", 6);
        WriteAlphaSheet("gfx/glow.tga");
        // The log position is taken last, so NewLog leaves out everything written during setup and
        // in earlier tests.
        _logStart = LogText().size();
    }

    // Fonts are destroyed while TrueType is still open. The default pixel format is cleared before
    // SDL_Quit releases the screen it was taken from.
    void TearDown() override {
        ConfigFileMenu::SetNumSeparator(",");
        ConfigFile::TurnEncryption(true);
        ConfigFile::DeleteGlobalConfigs();
        ConfigFile::DestroyRegisteredFonts();
        TTF_Quit();
        Canvas::SetDefaultPixelFormat(nullptr);
        SDL_Quit();
        // Returns to the folder saved in SetUp, so the next test's getcwd sees the original
        // folder.
        ASSERT_EQ(chdir(_previousFolder.c_str()), 0);
    }

    std::string NewLog() const {
        const std::string log = LogText();
        // std::min keeps the start within the log. If the log is now shorter than at SetUp, the
        // result is empty instead of substr throwing out_of_range.
        return log.substr(std::min(_logStart, log.size()));
    }

    static void WriteMenu(const std::string& contents, const std::string& path = "cfg/menu.cfg") {
        // Removes the scrambled copy, path plus "e", that SetPromo writes when encryption is on.
        // The promo test shows that copy is what gets read when it exists, so a stale one would
        // hide the new plain file.
        std::filesystem::remove(path + "e");
        ASSERT_TRUE(TestFolders::WriteFile(path, contents));
    }

    static std::unique_ptr<ConfigFileMenu> ReadMenu(ConfigFile* parent = nullptr) {
        // The menu is read in the constructor; parent, when given, supplies keys the menu file
        // lacks. The log messages show kFileName resolving to cfg/menu.cfg.
        return std::make_unique<ConfigFileMenu>(ConfigFileMenu::kFileName, parent, false);
    }

    // The working folder before SetUp, restored in TearDown.
    std::string _previousFolder;
    // Length of the log text when SetUp finished, the point from which NewLog starts.
    size_t _logStart = 0;
};

// Shared by the four fixed buttons. It has no imgperpixelaccuracy, so they read the default 1,
// except quitbutton, which appends its own value of 2.
const std::string kButtonKeys = "img=gfx/button.bmp\npos=10,20\nshadow=3,4\npri=5\nalpha=200\n";

// Gives each key a distinct value, so a key landing in the wrong member shows up. startbutton2 has
// only img, to check the button defaults, and numseparator switches the class-wide separator,
// which TearDown resets.
const std::string kFullMenu =
    "[background]\nimg=gfx/back.bmp\nfadetime=900\nmusic=sfx/menu.ogg\nvolumesound=sfx/vol.wav\n"
    "dropshadowdefault=2,-3\nnumstartbuttons=2\n"
    "[welcome]\nfont=" +
    kSans +
    "\nfontsize=14\npos=40,50\nwidth=300\njustify=1\ncol=255,255,0\nshadowcol=10,20,30\n"
    "shadow=2,2\npri=3\nplacement=1\n"
    "[news]\nfont=" +
    kSans +
    "\nfontsize=12\npos=60,70\nwidth=400\njustify=2\ncol=1,2,3\nshadowcol=4,5,6\nshadow=1,1\n"
    "pri=4\nlinelength=250\n"
    "[multiline]\nsplit=1\nend=...\n"
    "[update]\nimgperpixel=1\nimg=gfx/glow.tga\npos=700,10\nshadow=5,5\npri=2\nalpha=128\n"
    "imgperpixelaccuracy=3\nupdateavailable=New!\nnewerversion=Newer.\n"
    "newerversionrequired=Required.\ndownloadnow=Now?\nnews=Extra!\nclickyes=Yes!\n"
    "[playerbutton]\n" +
    kButtonKeys + "[optionsbutton]\n" + kButtonKeys + "[rulesbutton]\n" + kButtonKeys +
    "[quitbutton]\n" + kButtonKeys +
    "imgperpixelaccuracy=2\n"
    "[startbutton1]\nimg=gfx/glow.tga\npos=100,200\nshadow=6,6\npri=7\nalpha=99\n"
    "imgperpixel=1\nimgperpixelaccuracy=4\n"
    "[startbutton2]\nimg=gfx/button.bmp\n"
    "[animations]\nnum=1\nanim1img=gfx/anim.bmp\nanim1config=cfg/bird.anm\nanim1frames=6\n"
    "anim1pos=11,12\nanim1shadow=1,2\nanim1pri=30\nanim1loops=3\nanim1speed=80\n"
    "anim1begindelay=500\nanim1loopdelay=250\nanim1transparency=1\nanim1alpha=180\n"
    "[promolink]\nurl=promo*Big sale*https://example.org/sale*\n"
    "[unicode]\nnumseparator=.\n";

TEST_F(MenuFileTest, EveryKeyReachesItsMemberAndEveryImageIsBuilt) {
    WriteMenu(kFullMenu);
    std::unique_ptr<ConfigFileMenu> menu = ReadMenu();

    ASSERT_NE(menu->_backgroundImg, nullptr);
    // back.bmp has a single 16-pixel cell.
    EXPECT_EQ(menu->_backgroundImg->GetW(), 16);
    EXPECT_EQ(menu->_fadeTime, 900);
    EXPECT_EQ(menu->_music, "sfx/menu.ogg");
    EXPECT_EQ(menu->_volumeSound, "sfx/vol.wav");
    ExpectPoint(menu->_dropShadowDefault, 2, -3);
    EXPECT_EQ(menu->_numStartButtons, 2);

    ASSERT_TRUE(menu->HasWelcomeLine());
    EXPECT_TRUE(menu->_welcome._font->IsOpen());
    ExpectPoint(menu->_welcome._pos, 40, 50);
    EXPECT_EQ(menu->_welcome._width, 300);
    EXPECT_EQ(menu->_welcome._justify, 1);
    ExpectColor(menu->_welcome._col, 255, 255, 0, 255);
    ExpectColor(menu->_welcome._shadowCol, 10, 20, 30, 255);
    ExpectPoint(menu->_welcome._shadow, 2, 2);
    EXPECT_EQ(menu->_welcome._pri, 3);
    EXPECT_EQ(menu->_welcome._placement, 1);

    ASSERT_TRUE(menu->HasNews());
    // Welcome and news each open their own font from the same file, giving two distinct objects.
    EXPECT_NE(menu->_news._font, menu->_welcome._font);
    ExpectPoint(menu->_news._pos, 60, 70);
    EXPECT_EQ(menu->_news._width, 400);
    EXPECT_EQ(menu->_news._justify, 2);
    ExpectColor(menu->_news._col, 1, 2, 3, 255);
    ExpectColor(menu->_news._shadowCol, 4, 5, 6, 255);
    ExpectPoint(menu->_news._shadow, 1, 1);
    EXPECT_EQ(menu->_news._pri, 4);
    EXPECT_EQ(menu->_news._lineLength, 250);
    // The news text is not read from the file; it is set at run time through SetNews.
    EXPECT_EQ(menu->_newsText, "");

    EXPECT_EQ(menu->_multilineSplit, 1);
    EXPECT_EQ(menu->_multilineEnd, "...");

    ASSERT_NE(menu->_update._img, nullptr);
    // glow.tga with imgperpixel=1 gives four 16-pixel frames held in per-pixel format.
    EXPECT_EQ(menu->_update._img->GetNumFrames(), 4);
    EXPECT_TRUE(menu->_update._img->GetResource()->IsPerPixelFormat());
    ExpectPoint(menu->_update._pos, 700, 10);
    ExpectPoint(menu->_update._shadow, 5, 5);
    EXPECT_EQ(menu->_update._pri, 2);
    EXPECT_EQ(menu->_update._alpha, 128);
    EXPECT_EQ(menu->_update._perPixelAccuracy, 3);
    EXPECT_EQ(menu->_updateAvailable, "New!");
    EXPECT_EQ(menu->_newerVersion, "Newer.");
    EXPECT_EQ(menu->_newerVersionRequired, "Required.");
    EXPECT_EQ(menu->_downloadNow, "Now?");
    EXPECT_EQ(menu->_updateNews, "Extra!");
    EXPECT_EQ(menu->_clickYes, "Yes!");

    // All four fixed buttons read the same kButtonKeys block, so they must match on every shared
    // value.
    for (const ConfigFileMenu::Button* button :
         {&menu->_playerButton, &menu->_optionsButton, &menu->_rulesButton, &menu->_quitButton}) {
        ASSERT_NE(button->_img, nullptr);
        EXPECT_EQ(button->_img->GetNumFrames(), 4);
        EXPECT_EQ(button->_img->GetW(), 16);
        EXPECT_FALSE(button->_img->GetResource()->IsPerPixelFormat());
        ExpectPoint(button->_pos, 10, 20);
        ExpectPoint(button->_shadow, 3, 4);
        EXPECT_EQ(button->_pri, 5);
        EXPECT_EQ(button->_alpha, 200);
    }
    EXPECT_EQ(menu->_playerButton._perPixelAccuracy, 1);
    EXPECT_EQ(menu->_quitButton._perPixelAccuracy, 2);

    ASSERT_EQ(menu->_startButtons.size(), 2u);
    const ConfigFileMenu::Button& first = menu->_startButtons[0];
    ASSERT_NE(first._img, nullptr);
    EXPECT_EQ(first._img->GetNumFrames(), 4);
    EXPECT_TRUE(first._img->GetResource()->IsPerPixelFormat());
    ExpectPoint(first._pos, 100, 200);
    ExpectPoint(first._shadow, 6, 6);
    EXPECT_EQ(first._pri, 7);
    EXPECT_EQ(first._alpha, 99);
    EXPECT_EQ(first._perPixelAccuracy, 4);
    // The second start button has only img, so this checks the defaults: position 0,0, priority 1,
    // alpha 255 and accuracy 1.
    const ConfigFileMenu::Button& second = menu->_startButtons[1];
    ASSERT_NE(second._img, nullptr);
    ExpectPoint(second._pos, 0, 0);
    EXPECT_EQ(second._pri, 1);
    EXPECT_EQ(second._alpha, 255);
    EXPECT_EQ(second._perPixelAccuracy, 1);

    ASSERT_EQ(menu->_animations.size(), 1u);
    const ConfigFileMenu::Animation& animation = menu->_animations[0];
    ASSERT_NE(animation._img, nullptr);
    EXPECT_EQ(animation._img->GetNumFrames(), 6);
    EXPECT_EQ(animation._config, "cfg/bird.anm");
    EXPECT_EQ(animation._frames, 6);
    ExpectPoint(animation._pos, 11, 12);
    ExpectPoint(animation._shadow, 1, 2);
    EXPECT_EQ(animation._pri, 30);
    EXPECT_EQ(animation._loops, 3);
    EXPECT_EQ(animation._speed, 80);
    EXPECT_EQ(animation._beginDelay, 500);
    EXPECT_EQ(animation._loopDelay, 250);
    EXPECT_TRUE(animation._transparency);
    EXPECT_EQ(animation._alpha, 180);

    // The promo string is stored as written, asterisks included.
    EXPECT_EQ(menu->_promoURL, "promo*Big sale*https://example.org/sale*");
    EXPECT_EQ(ConfigFileMenu::GetNumSeparator(), ".");
    // There are no hostlink or distlink sections, so neither link button is built.
    EXPECT_EQ(menu->_hostLink, nullptr);
    EXPECT_EQ(menu->_distLink, nullptr);
    EXPECT_EQ(menu->NumErrors(), 0);
    EXPECT_FALSE(Contains(NewLog(), "***ERROR***")) << NewLog();
}

TEST_F(MenuFileTest, OptionalKeysDefaultAndNothingIsBuiltFromAnEmptyFile) {
    WriteMenu("[background]\nnumstartbuttons=0\n");
    std::unique_ptr<ConfigFileMenu> menu = ReadMenu();
    EXPECT_EQ(menu->_backgroundImg, nullptr);
    // The file has only a start-button count; music reads as the string "0" when its key is
    // absent.
    EXPECT_EQ(menu->_music, "0");
    ExpectPoint(menu->_dropShadowDefault, 7, 7);
    EXPECT_FALSE(menu->HasWelcomeLine());
    ExpectColor(menu->_welcome._col, 0, 0, 0, 255);
    EXPECT_EQ(menu->_welcome._placement, 0);
    EXPECT_FALSE(menu->HasNews());
    EXPECT_EQ(menu->_multilineSplit, 0);
    EXPECT_EQ(menu->_multilineEnd, "");
    EXPECT_EQ(menu->_update._img, nullptr);
    EXPECT_EQ(menu->_update._pri, 1);
    EXPECT_EQ(menu->_update._alpha, 255);
    EXPECT_EQ(menu->_updateAvailable, "Update Available!");
    EXPECT_EQ(menu->_newerVersion, "A newer version of the game is available.");
    EXPECT_EQ(menu->_newerVersionRequired, "The latest version of the game is required.");
    EXPECT_EQ(menu->_downloadNow, "Would you like to download it now?");
    EXPECT_EQ(menu->_updateNews, "Special News!");
    EXPECT_EQ(menu->_clickYes, "Click Yes to check it out now!");
    EXPECT_EQ(menu->_playerButton._img, nullptr);
    EXPECT_EQ(menu->_playerButton._pri, 0);  // required, so missing reads as 0
    EXPECT_TRUE(menu->_startButtons.empty());
    EXPECT_TRUE(menu->_animations.empty());
    EXPECT_EQ(menu->_promoURL, "0");
    EXPECT_EQ(ConfigFileMenu::GetNumSeparator(), ",");
}

// Numbers 1 to 12 get sections except 5, and section 3 has an empty img. Only the first ten
// entries are read, so 11 and 12 never count.
TEST_F(MenuFileTest, AtMostTenStartButtonsAndOnlyAnEmptyImageLeavesOneOut) {
    std::string file = "[background]\nnumstartbuttons=12\n";
    for (int number = 1; number <= 12; ++number) {
        if (number == 5) {
            continue;  // no section: an entry without image
        }
        const std::string img = number == 3 ? "" : "gfx/button.bmp";
        file += "[startbutton" + std::to_string(number) + "]\nimg=" + img +
                "\npos=" + std::to_string(number) + ",0\n";
    }
    WriteMenu(file);
    std::unique_ptr<ConfigFileMenu> menu = ReadMenu();
    EXPECT_EQ(menu->_numStartButtons, 10);
    // 3 drops out for its empty image, while 5, with no section at all, stays as an entry with no
    // image and position 0,0.
    const int expectedNumbers[] = {1, 2, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_EQ(menu->_startButtons.size(), std::size(expectedNumbers));
    for (size_t i = 0; i < std::size(expectedNumbers); ++i) {
        SCOPED_TRACE(expectedNumbers[i]);
        const ConfigFileMenu::Button& button = menu->_startButtons[i];
        EXPECT_EQ(button._pos.x, expectedNumbers[i] == 5 ? 0 : expectedNumbers[i]);
        EXPECT_EQ(button._img == nullptr, expectedNumbers[i] == 5);
    }
    EXPECT_TRUE(Contains(NewLog(), "background/numstartbuttons=12 is outside 0-10 - using 10"));
}

TEST_F(MenuFileTest, AnimationsFollowTheCountAndAnEmptyImageSkipsItsEntry) {
    // num=3 reads anim1 to anim3. anim1 is built, anim2 is skipped for its empty img, anim3 stays
    // with no image, and anim4 lies beyond the count and is ignored.
    WriteMenu(
        "[background]\nnumstartbuttons=0\n"
        "[animations]\nnum=3\nanim1img=gfx/anim.bmp\nanim1frames=6\nanim1pri=8\n"
        "anim2img=\nanim2pri=9\nanim3pri=10\nanim4img=gfx/anim.bmp\n");
    std::unique_ptr<ConfigFileMenu> menu = ReadMenu();
    ASSERT_EQ(menu->_animations.size(), 2u);
    EXPECT_EQ(menu->_animations[0]._pri, 8);
    ASSERT_NE(menu->_animations[0]._img, nullptr);
    EXPECT_EQ(menu->_animations[0]._img->GetNumFrames(), 6);
    EXPECT_EQ(menu->_animations[1]._pri, 10);  // anim3: no image key, an entry all the same
    EXPECT_EQ(menu->_animations[1]._img, nullptr);
}

// -2 is raised to 0 and 50000000 is cut to 1000, so the menu holds 1000 animation entries, all
// without images.
TEST_F(MenuFileTest, CountsOutsideTheirRangeAreLimitedAndLogged) {
    WriteMenu(
        "[background]\nnumstartbuttons=-2\n"
        "[animations]\nnum=50000000\n");
    std::unique_ptr<ConfigFileMenu> menu = ReadMenu();
    EXPECT_EQ(menu->_numStartButtons, 0);
    EXPECT_TRUE(menu->_startButtons.empty());
    EXPECT_EQ(menu->_animations.size(), size_t(ConfigFileMenu::kMaxAnimations));
    const std::string log = NewLog();
    EXPECT_TRUE(Contains(log, "background/numstartbuttons=-2 is outside 0-10 - using 0")) << log;
    EXPECT_TRUE(Contains(log, "animations/num=50000000 is outside 0-1000 - using 1000")) << log;
}

// A value that does not parse as a number gives 0 and a log line naming ConfigFileMenu and its
// source place. For pri=high the test checks only the message, not the value.
TEST_F(MenuFileTest, ANumberThatIsNoNumberIsLoggedAtTheMenuFilesOwnPlaceAndGivesTheDefault) {
    WriteMenu("[background]\nfadetime=slow\n[quitbutton]\nimg=gfx/button.bmp\npri=high\n");
    std::unique_ptr<ConfigFileMenu> menu = ReadMenu();
    EXPECT_EQ(menu->_fadeTime, 0);
    const std::string log = NewLog();
    EXPECT_TRUE(
        Contains(log, "ConfigFileMenu background/fadetime=slow is not a valid number - using 0"))
        << log;
    EXPECT_TRUE(Contains(log, "quitbutton/pri=high is not a valid number")) << log;
    EXPECT_TRUE(Contains(log, "File: framework/src/ConfigFileMenu ")) << log;
}

// With no news font, the news keys are not read, so nothing is logged for them and the position
// stays 0,0. Welcome width and background fadetime are still reported as missing.
TEST_F(MenuFileTest, NewsKeysAreLeftUnreadWithoutANewsFontWhileWelcomeKeysAreRequired) {
    ASSERT_TRUE(TestFolders::WriteFile("cfg/globals.cfg", "[Defines]\nW=1\n"));
    ConfigFile::LoadGlobals();  // turns on fast failure: missing required keys are reported
    WriteMenu("[background]\nnumstartbuttons=0\n[news]\npos=5,6\n");
    std::unique_ptr<ConfigFileMenu> menu = ReadMenu();
    EXPECT_FALSE(menu->HasNews());
    ExpectPoint(menu->_news._pos, 0, 0);
    const std::string log = NewLog();
    EXPECT_FALSE(Contains(log, "[news]width")) << log;
    EXPECT_FALSE(Contains(log, "[news]linelength")) << log;
    EXPECT_TRUE(Contains(log, "Missing Value for cfg/menu.cfg::[welcome]width")) << log;
    EXPECT_TRUE(Contains(log, "Missing Value for cfg/menu.cfg::[background]fadetime")) << log;
}

// The menu's fadetime of 800 wins over the theme's 1234. The start-button count, the whole
// quitbutton section and the apostrophe separator come from the theme.
TEST_F(MenuFileTest, KeysMissingFromTheMenuFileComeFromTheThemeFile) {
    ASSERT_TRUE(TestFolders::WriteFile(
        "cfg/skin.cfg",
        "[background]\nfadetime=1234\nnumstartbuttons=1\n[quitbutton]\nimg=gfx/button.bmp\n"
        "pri=6\n[unicode]\nnumseparator='\n"));
    WriteMenu("[background]\nfadetime=800\n[startbutton1]\nimg=gfx/button.bmp\n");
    ConfigFile theme("cfg/skin.cfg");
    std::unique_ptr<ConfigFileMenu> menu = ReadMenu(&theme);
    EXPECT_EQ(menu->_fadeTime, 800);  // the menu file's own value first
    EXPECT_EQ(menu->_numStartButtons, 1);
    EXPECT_EQ(menu->_startButtons.size(), 1u);
    EXPECT_NE(menu->_quitButton._img, nullptr);
    EXPECT_EQ(menu->_quitButton._pri, 6);
    // The theme's separator is class-wide, so 1234567 is grouped as 1'234'567.
    EXPECT_EQ(StringUtils::FormatNum(1234567), "1'234'567");
}

TEST_F(MenuFileTest, TheSeparatorOfTheMenuFileGroupsFormattedNumbers) {
    EXPECT_EQ(ConfigFileMenu::GetNumSeparator(), ",");
    EXPECT_EQ(StringUtils::FormatNum(1005), "1,005");
    WriteMenu("[background]\nnumstartbuttons=0\n[unicode]\nnumseparator=.\n");
    // The menu is destroyed at the end of this statement, yet the separator it set stays in force.
    ReadMenu();
    EXPECT_EQ(StringUtils::FormatNum(1005), "1.005");
    EXPECT_EQ(StringUtils::GetNumSeparator(), ".");
    // It stays after the file is gone: it is class-wide.
    EXPECT_EQ(StringUtils::FormatNum(-2000000), "-2.000.000");
}

TEST_F(MenuFileTest, SetPromoWritesTheFileAtOnceInTheFormTheSwitchAsksFor) {
    // Both encryption modes run in turn. WriteMenu removes the scrambled copy each round, so the
    // second round starts from the plain file again.
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        ConfigFile::TurnEncryption(scrambled);
        WriteMenu("[background]\nnumstartbuttons=0\n");
        {
            std::unique_ptr<ConfigFileMenu> menu = ReadMenu();
            ASSERT_TRUE(menu->SetPromo("ood*https://example.org/v2*Version 2*"));
            EXPECT_EQ(menu->_promoURL, "ood*https://example.org/v2*Version 2*");
            // Written before the object goes, as a crash later must not lose it.
            const std::string written =
                TestFolders::ReadFile(scrambled ? "cfg/menu.cfge" : "cfg/menu.cfg");
            // Scrambled output goes to cfg/menu.cfge without the readable section name, and the
            // plain file then never gains the promolink key.
            EXPECT_EQ(Contains(written, "[promolink]"), !scrambled);
            EXPECT_EQ(Contains(TestFolders::ReadFile("cfg/menu.cfg"), "promolink"), !scrambled);
        }
        // The value is read back from whichever copy was written, and the start-button count of 0
        // survives the rewrite.
        std::unique_ptr<ConfigFileMenu> reread = ReadMenu();
        EXPECT_EQ(reread->_promoURL, "ood*https://example.org/v2*Version 2*");
        EXPECT_EQ(reread->_numStartButtons, 0);
    }
}

TEST_F(MenuFileTest, SetNewsKeepsTheTextForThisRunOnly) {
    WriteMenu("[background]\nnumstartbuttons=0\n");
    {
        std::unique_ptr<ConfigFileMenu> menu = ReadMenu();
        menu->SetNews("Tournament on Friday");
        EXPECT_EQ(menu->_newsText, "Tournament on Friday");
    }
    // A fresh read starts with empty news text, because SetNews writes nothing to the file.
    EXPECT_EQ(ReadMenu()->_newsText, "");
}

// One link case. name becomes the test name, so it may hold only letters, digits and underscores.
// menuLines follow the background section, themeLines form cfg/skin.cfg, host and dist say which
// buttons must exist, and logged is a text the log must contain; an empty logged means no error
// text at all.
struct LinkCase {
    const char* name;
    const char* menuLines;
    const char* themeLines;
    bool host;
    bool dist;
    const char* logged;
};

class MenuFileLinkTest : public MenuFileTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(MenuFileLinkTest, LinkButtonsNeedBothAnImageAndAnAddress) {
    const LinkCase& c = GetParam();
    ASSERT_TRUE(TestFolders::WriteFile("cfg/skin.cfg", c.themeLines));
    WriteMenu(std::string("[background]\nnumstartbuttons=0\n") + c.menuLines);
    ConfigFile theme("cfg/skin.cfg");
    std::unique_ptr<ConfigFileMenu> menu = ReadMenu(&theme);
    ASSERT_EQ(menu->_hostLink != nullptr, c.host);
    ASSERT_EQ(menu->_distLink != nullptr, c.dist);
    const std::string log = NewLog();
    // An empty logged string, whose first character is the terminator, means the case expects no
    // error line.
    if (*c.logged) {
        EXPECT_TRUE(Contains(log, c.logged)) << log;
    } else {
        EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
    }
    if (menu->_hostLink) {
        EXPECT_EQ(menu->_hostLink->_url, "https://host.example.org/");
        ASSERT_NE(menu->_hostLink->_img, nullptr);
        // The frames key must agree with the frame count of the image that was built, for example
        // 6 for anim.bmp.
        EXPECT_EQ(menu->_hostLink->_img->GetNumFrames(), menu->_hostLink->_frames);
    }
    if (menu->_distLink) {
        EXPECT_EQ(menu->_distLink->_url, "https://dist.example.org/");
        ExpectPoint(menu->_distLink->_pos, 500, 550);
        EXPECT_EQ(menu->_distLink->_pri, 1);
        EXPECT_EQ(menu->_distLink->_alpha, 255);
    }
}

// In FromTheThemePlacedByTheMenu, img and url come from the theme, and the menu's pos of 500,550
// replaces the theme's 1,1. An image that does not load logs its path and builds no button.
INSTANTIATE_TEST_SUITE_P(
    Settings, MenuFileLinkTest,
    ::testing::Values(
        LinkCase{"None", "", "", false, false, ""},
        LinkCase{"BothInTheMenu",
                 "[hostlink]\nimg=gfx/anim.bmp\nframes=6\nurl=https://host.example.org/\n"
                 "[distlink]\nimg=gfx/button.bmp\nurl=https://dist.example.org/\npos=500,550\n",
                 "", true, true, ""},
        LinkCase{"FromTheThemePlacedByTheMenu", "[distlink]\npos=500,550\n",
                 "[distlink]\nimg=gfx/button.bmp\nurl=https://dist.example.org/\npos=1,1\n", false,
                 true, ""},
        LinkCase{"AddressWithoutImage", "[hostlink]\nurl=https://host.example.org/\n", "", false,
                 false, "ConfigFileMenu hostlink needs both img and url - no link button"},
        LinkCase{"ImageThatDoesNotLoad",
                 "[hostlink]\nimg=gfx/none.bmp\nurl=https://host.example.org/\n", "", false, false,
                 "gfx/none.bmp"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// The font is registered under a name and picked up by welcome through RegisteredFont, giving the
// same pointer. Destroying the menu must leave it registered and open; TearDown's
// DestroyRegisteredFonts then deals with it. News gets its own font so HasNews holds.
TEST_F(MenuFileTest, ARegisteredFontOutlivesTheMenuFileThatUsedIt) {
    auto* registered = new Font(kSans, 20, 0);
    ConfigFile::RegisterFont(registered, "menufont");
    WriteMenu("[background]\nnumstartbuttons=0\n[welcome]\nRegisteredFont=menufont\n[news]\nfont=" +
              kSans + "\nfontsize=11\n");
    {
        std::unique_ptr<ConfigFileMenu> menu = ReadMenu();
        EXPECT_EQ(menu->_welcome._font, registered);
        EXPECT_TRUE(menu->HasNews());
    }
    EXPECT_EQ(ConfigFile::GetRegisteredFont("menufont"), registered);
    EXPECT_TRUE(registered->IsOpen());
}

}  // namespace
