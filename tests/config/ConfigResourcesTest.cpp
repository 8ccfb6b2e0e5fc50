/*
 * Tests how a configuration file turns its entries into resources: frame sheets and images from
 * picture entries, fonts from section keys, and sounds registered by name from sound sections. It
 * also covers the global font registry. Registered fonts are handed out instead of new ones, kept
 * alive when replaced or removed, and deleted once when the registry is destroyed. Each test opens
 * SDL video and audio, TrueType and the mixer, works in its own folder with a small picture and
 * short tones written in, and closes everything again in reverse order.
 */
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Audio.h"
#include "Canvas.h"
#include "Channel.h"
#include "ConfigFile.h"
#include "Font.h"
#include "Image.h"
#include "ImageResource.h"
#include "Sound.h"
#include "TestFolders.h"
#include "TestWav.h"

namespace {

// The font folder comes from the build as a string literal, joined with the file name at compile
// time.
const std::string kSans = ARVO_TEST_FONT_DIR "/DejaVuSans.ttf";
const std::string kSerif = ARVO_TEST_FONT_DIR "/DejaVuSerif.ttf";

using TestFolders::Contains;
using TestFolders::LogText;

// A 16 x 4 picture in one colour, saved as a BMP.
void WriteBmp(const std::string& path) {
    // 32-bit pixels with red, green and blue masks and no alpha mask.
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 16, 4, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    ASSERT_NE(surface, nullptr);
    // One colour fills the whole picture.
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 40, 40));
    ASSERT_EQ(SDL_SaveBMP(surface, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(surface);
}

// Works in the test's own folder with a 32-bit screen, TrueType and the mixer open as the
// application opens them, and the files gfx/coins.bmp, sfx/click.wav, sfx/theme.wav,
// sfx/pop1.ogg and sfx/pop3.ogg.
class ConfigResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // NOPARACHUTE keeps SDL from installing its own handlers for fatal signals.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_NOPARACHUTE), 0);
        SDL_Surface* screen = SDL_SetVideoMode(64, 48, 32, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        // The screen's format becomes the default Canvas format before any picture is loaded.
        Canvas::SetDefaultPixelFormat(screen->format);
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        // The mixer and channels must be open before a configuration loads its sounds.
        ASSERT_TRUE(Audio::Open(512, 22050, AUDIO_S16MSB, 2));
        ASSERT_TRUE(Channel::Allocate(10));

        char* previous = getcwd(nullptr, 0);
        _previousFolder = previous ? previous : ".";
        std::free(previous);
        ASSERT_EQ(chdir(TestFolders::Work().c_str()), 0);
        // Relative paths in the entries resolve under these folders.
        for (const char* folder : {"cfg", "gfx", "sfx"}) {
            std::filesystem::create_directories(folder);
        }
        WriteBmp("gfx/coins.bmp");
        // pop1 and pop3 exist but pop2 does not, so a group entry for sfx/pop finds only those
        // two.
        for (const char* sound :
             {"sfx/click.wav", "sfx/theme.wav", "sfx/pop1.ogg", "sfx/pop3.ogg"}) {
            ASSERT_TRUE(TestWav::WriteTone(sound, 20));
        }
    }

    void TearDown() override {
        // Registered fonts are deleted before TrueType shuts down, and channels are freed before
        // the mixer closes.
        ConfigFile::DestroyRegisteredFonts();
        Channel::Allocate(0);
        Audio::Close();
        TTF_Quit();
        Canvas::SetDefaultPixelFormat(nullptr);
        SDL_Quit();
        ASSERT_EQ(chdir(_previousFolder.c_str()), 0);
    }

    // A configuration file with this text, read at once.
    static std::unique_ptr<ConfigFile> Config(const std::string& name, const std::string& text,
                                              bool pause = false) {
        // EXPECT is used rather than ASSERT because a fatal assertion cannot sit in a function
        // that returns a value.
        const std::string path = "cfg/" + name;
        EXPECT_TRUE(TestFolders::WriteFile(path, text));
        return std::make_unique<ConfigFile>(path, pause, true);
    }

    std::string _previousFolder;
};

// ---- Frame sheets and images ----

TEST_F(ConfigResourcesTest, FrameSheetEntriesGiveTheirGridAndTransparency) {
    struct Case {
        const char* value;
        int columns, rows;
        bool transparent, perPixel;
    };
    // An entry is the file, then columns, rows and optional flags. Without flags the sheet is
    // transparent; "opaque" turns that off and "perpixel" asks for the per-pixel format. Frame
    // width is 16 divided by columns, so 8 columns give 2.
    const Case cases[] = {
        {"gfx/coins.bmp", 1, 1, true, false},
        {"gfx/coins.bmp,4", 4, 1, true, false},
        {"gfx/coins.bmp,8,2,opaque,perpixel", 8, 2, false, true},
        {"gfx/coins.bmp,8,2,opaque", 8, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto config = Config("sheets.cfg", std::string("[images]\ncoins=") + c.value + "\n");
        std::unique_ptr<ImageResource> sheet(config->NewImageResource("images", "coins"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->GetNumFrames(), c.columns);
        EXPECT_EQ(sheet->GetNumRows(), c.rows);
        EXPECT_EQ(sheet->GetFrameW(), 16 / c.columns);
        EXPECT_EQ(sheet->IsTransparent(), c.transparent);
        EXPECT_EQ(sheet->IsPerPixelFormat(), c.perPixel);
        // The sheet refuses deletion by images, and the caller owns it here.
        EXPECT_FALSE(sheet->AllowImageDelete());
    }
}

TEST_F(ConfigResourcesTest, ABadFrameSheetEntryIsReportedAndGivesNull) {
    struct Case {
        const char* key;
        const char* reason;
    };
    // Each reason is the text of the failed check: no value at all, a column or row count below 1,
    // and a picture that cannot load.
    const Case cases[] = {
        {"empty", "numTokens > 0"},
        {"nocolumns", "cols >= 1"},
        {"norows", "rows >= 1"},
        {"lost", "ir->_valid - cannot load gfx/none.bmp"},
    };
    auto config = Config("sheets.cfg",
                         "[images]\nempty=\nnocolumns=gfx/coins.bmp,0,2\n"
                         "norows=gfx/coins.bmp,2,-1\nlost=gfx/none.bmp,2,2\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(config->NewImageResource("images", c.key), nullptr);
        // The whole log is searched, so a reason logged by an earlier case would also match.
        const std::string log = LogText();
        EXPECT_TRUE(Contains(log, c.reason));
        EXPECT_TRUE(Contains(log, "framework/src/ConfigFile"));
    }
    // Log size before the lookup; an absent key must add nothing.
    const size_t logged = LogText().size();
    EXPECT_EQ(config->NewImageResource("images", "missing"), nullptr);
    EXPECT_EQ(LogText().size(), logged) << "a key that is not there is not an error";
}

TEST_F(ConfigResourcesTest, NewImageFramesTheFileOnlyFromTwoColumnsOn) {
    auto config = Config("images.cfg", "[s]\ncoins=gfx/coins.bmp\n");
    struct Case {
        bool perPixel;
        int columns, rows;
        int frames, width;
    };
    // Apart from the single image at full width, frame width is 16 divided by columns, so 4 and 8.
    const Case cases[] = {
        {false, 1, 5, 1, 16},  // the rows are ignored for a single image
        {false, 4, 2, 4, 4},
        {true, 2, 1, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        std::unique_ptr<Image> image(config->NewImage("s", "coins", c.perPixel, c.columns, c.rows));
        ASSERT_NE(image, nullptr);
        ASSERT_NE(image->GetResource(), nullptr);
        EXPECT_EQ(image->GetNumFrames(), c.frames);
        EXPECT_EQ(image->GetW(), c.width);
        EXPECT_EQ(image->GetResource()->IsPerPixelFormat(), c.perPixel);
        // The image owns the sheet it made, so destroying it frees the sheet.
        EXPECT_TRUE(image->GetResource()->AllowImageDelete());
    }
}

TEST_F(ConfigResourcesTest, NewImageGivesNullForAMissingValueOrPicture) {
    auto config = Config("images.cfg", "[s]\nempty=\nlost=gfx/none.bmp\n");
    EXPECT_EQ(config->NewImage("s", "missing"), nullptr);
    EXPECT_EQ(config->NewImage("s", "empty"), nullptr);
    EXPECT_EQ(config->NewImage("s", "lost"), nullptr);
    EXPECT_TRUE(Contains(LogText(), "Image Init Failed - gfx/none.bmp"));
    // With columns given, another path loads the file and logs its own message.
    EXPECT_EQ(config->NewImage("s", "lost", false, 3, 1), nullptr);
    EXPECT_TRUE(Contains(LogText(), "NewImage cannot load gfx/none.bmp"));
}

// ---- Fonts ----

TEST_F(ConfigResourcesTest, AFontSectionGivesANewFontOfItsSizeAndStyle) {
    auto config = Config("fonts.cfg", "[big]\nfont=" + kSans +
                                          "\nfontsize=30\nfontstyle=1\n"
                                          "[plain]\nfont=" +
                                          kSans + "\n");
    // Sizes are checked through line height against fonts opened directly at 30 and 16; a section
    // without fontsize gets 16.
    Font reference30(kSans, 30);
    Font reference16(kSans, 16);
    std::unique_ptr<Font> big(config->GetFont("big"));
    std::unique_ptr<Font> plain(config->GetFont("plain"));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(big->GetH(), reference30.GetH());
    // Style 1 gives TTF_STYLE_BOLD, and no fontstyle key gives normal.
    EXPECT_EQ(TTF_GetFontStyle(big->GetRawFont()), TTF_STYLE_BOLD);
    EXPECT_EQ(plain->GetH(), reference16.GetH());
    EXPECT_EQ(TTF_GetFontStyle(plain->GetRawFont()), TTF_STYLE_NORMAL);
}

TEST_F(ConfigResourcesTest, ARegisteredFontIsPreferredWhileItIsRegistered) {
    // RegisteredFont names a registry entry that is taken before the font and size keys.
    auto config =
        Config("fonts.cfg", "[title]\nRegisteredFont=heading\nfont=" + kSans + "\nfontsize=10\n");
    auto* heading = new Font(kSerif, 24);
    ConfigFile::RegisterFont(heading, "heading");
    EXPECT_EQ(config->RegisteredFont("title"), heading);
    // The registered font itself is returned, so the caller must not delete it.
    EXPECT_EQ(config->GetFont("title"), heading);

    // Removal only forgets the font; GetFont then builds a new one from font and fontsize, owned
    // by the caller.
    ConfigFile::RemoveRegisteredFont("heading");
    std::unique_ptr<Font> own(config->GetFont("title"));
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own.get(), heading);
    EXPECT_EQ(own->GetH(), Font(kSans, 10).GetH());
    // Forgotten, not deleted.
    EXPECT_GT(heading->GetH(), 0);
    delete heading;
}

TEST_F(ConfigResourcesTest, SafeFontDeleteNeverDeletesARegisteredFont) {
    auto* registered = new Font(kSans, 12);
    ConfigFile::RegisterFont(registered, "body");
    // A registered font is refused and stays usable; an unregistered one is deleted with true, and
    // null also gives true.
    EXPECT_FALSE(ConfigFile::SafeFontDelete(registered));
    EXPECT_GT(registered->GetH(), 0);
    EXPECT_TRUE(ConfigFile::SafeFontDelete(new Font(kSans, 12)));
    EXPECT_TRUE(ConfigFile::SafeFontDelete(nullptr));
}

TEST_F(ConfigResourcesTest, ReplacingARegistrationKeepsTheOldFontAlive) {
    auto* first = new Font(kSans, 12);
    auto* second = new Font(kSerif, 12);
    ConfigFile::RegisterFont(first, "body");
    // Registering under a taken name replaces the entry without deleting the earlier font.
    ConfigFile::RegisterFont(second, "body");
    EXPECT_EQ(ConfigFile::GetRegisteredFont("body"), second);
    EXPECT_GT(first->GetH(), 0);
    // No longer registered, the first font is deleted by SafeFontDelete.
    EXPECT_TRUE(ConfigFile::SafeFontDelete(first));
}

// One font may serve under several names; destroying the registry deletes it once.
TEST_F(ConfigResourcesTest, DestroyingTheRegistryDeletesAFontOfTwoNamesOnce) {
    auto* shared = new Font(kSans, 14);
    ConfigFile::RegisterFont(shared, "dialog");
    ConfigFile::RegisterFont(shared, "menu");
    // Both names are cleared afterwards, so lookups give null rather than a deleted font.
    ConfigFile::DestroyRegisteredFonts();
    EXPECT_EQ(ConfigFile::GetRegisteredFont("dialog"), nullptr);
    EXPECT_EQ(ConfigFile::GetRegisteredFont("menu"), nullptr);
}

TEST_F(ConfigResourcesTest, AFontThatCannotBeMadeGivesNull) {
    struct Case {
        const char* section;
        const char* logged;  // null: nothing to report
    };
    // The first two have no usable file name and fail silently; a missing file and a size of 0 are
    // logged.
    const Case cases[] = {
        {"nofile", nullptr},
        {"empty", nullptr},
        {"lost", "Cannot create fonts/none.ttf font of size:"},
        {"zero", "Font size 0 below 1"},
    };
    auto config = Config("fonts.cfg",
                         "[nofile]\nfontsize=12\n[empty]\nfont=\n"
                         "[lost]\nfont=fonts/none.ttf\n[zero]\nfont=" +
                             kSans + "\nfontsize=0\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        // A size of 0 gives null here, unlike the bad sizes in the next test, which are replaced.
        EXPECT_EQ(config->GetFont(c.section), nullptr);
        if (c.logged) {
            EXPECT_TRUE(Contains(LogText(), c.logged));
        }
    }
}

TEST_F(ConfigResourcesTest, FontSizesAndStylesAreBoundedAndTheValueUsedIsLogged) {
    struct Case {
        const char* size;
        const char* style;
        int expectedSize;
        int expectedStyle;
        const char* logged;  // null: nothing to report
    };
    // Sizes too large are cut to 500, and sizes that are not a finite number become 16. Styles
    // outside 0 to 7 fall back to 0, so 9 gives 0 rather than 7. Style 3 is bold plus italic. The
    // log names the key, its text and the value used.
    const Case cases[] = {
        {"20", "3", 20, 3, nullptr},
        {"nan", "0", 16, 0, "fontsize=nan is not a size from 1 to 500 - using 16"},
        {"inf", "0", 16, 0, "fontsize=inf is not a size from 1 to 500 - using 16"},
        {"10000", "0", 500, 0, "fontsize=10000 is not a size from 1 to 500 - using 500"},
        {"1e300", "0", 500, 0, "fontsize=1e300 is not a size from 1 to 500 - using 500"},
        {"20", "nan", 20, 0, "fontstyle=nan is not a style from 0 to 7 - using 0"},
        {"20", "-1e300", 20, 0, "fontstyle=-1e300 is not a style from 0 to 7 - using 0"},
        {"20", "9", 20, 0, "fontstyle=9 is not a style from 0 to 7 - using 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + ", " + c.style);
        auto config = Config("fonts.cfg", "[f]\nfont=" + kSans + "\nfontsize=" + c.size +
                                              "\nfontstyle=" + c.style + "\n");
        const size_t logBefore = LogText().size();
        std::unique_ptr<Font> font(config->NewFont("f"));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetH(), Font(kSans, c.expectedSize).GetH());
        EXPECT_EQ(TTF_GetFontStyle(font->GetRawFont()), c.expectedStyle);
        // Only the log from this font's creation is checked.
        const std::string log = LogText().substr(logBefore);
        if (c.logged) {
            EXPECT_TRUE(Contains(log, std::string("Font f/") + c.logged)) << log;
        } else {
            EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
        }
    }
}

// ---- Sounds ----

TEST_F(ConfigResourcesTest, SoundsAreRegisteredByNameWhileTheFileLives) {
    // DELAY_ entries register at once but load on first use; GROUP_ entries register each numbered
    // file found under its own name.
    auto config = Config("sounds.cfg",
                         "[sounds]\nclick=sfx/click.wav\nDELAY_music=sfx/theme.wav\n"
                         "GROUP_pop=sfx/pop\n"
                         "[soundsextra]\nzap=sfx/click.wav\n",
                         true);
    ASSERT_NE(Sound::GetSound("click"), nullptr);
    EXPECT_TRUE(Sound::GetSound("click")->IsValid());
    ASSERT_NE(Sound::GetSound("music"), nullptr);
    EXPECT_FALSE(Sound::GetSound("music")->IsValid()) << "a delayed sound loads on first use";
    EXPECT_NE(Sound::GetSound("pop1"), nullptr);
    EXPECT_NE(Sound::GetSound("pop3"), nullptr);
    // Prefixed names and the group base are not registered, pop2 has no file, and zap from
    // [soundsextra] is not loaded.
    for (const char* absent : {"pop", "pop2", "DELAY_music", "GROUP_pop", "zap"}) {
        EXPECT_EQ(Sound::GetSound(absent), nullptr) << absent;
    }
    // A loaded sound can be played by name.
    EXPECT_GE(Sound::Play("click", nullptr), 0);

    // Destroying the file unregisters every sound it made.
    config.reset();
    for (const char* gone : {"click", "music", "pop1", "pop3"}) {
        EXPECT_EQ(Sound::GetSound(gone), nullptr) << gone;
    }
}

TEST_F(ConfigResourcesTest, MissingSoundFilesAreReportedAndTheOthersStillLoad) {
    auto config = Config("sounds.cfg",
                         "[sounds]\nghost=sfx/ghost.wav\nGROUP_none=sfx/none\n"
                         "click=sfx/click.wav\n");
    // Each missing file is logged and the load goes on to the rest.
    const std::string log = LogText();
    EXPECT_TRUE(Contains(log, "Missing Sound file sfx/ghost.wav"));
    EXPECT_TRUE(Contains(log, "Missing 'Group' Sound file(s) sfx/none"));
    EXPECT_EQ(Sound::GetSound("ghost"), nullptr);
    EXPECT_NE(Sound::GetSound("click"), nullptr);
}

// Sound paths are used as stored; a lookup would replace ">>b" by an undefined value.
TEST_F(ConfigResourcesTest, SoundPathsAreNotSubstituted) {
    ASSERT_TRUE(TestWav::WriteTone("sfx/a>>b.wav", 20));
    auto config = Config("sounds.cfg", "[sounds]\nodd=sfx/a>>b.wav\n");
    // The looked-up value differs from the stored path, so the checks below show the sound uses
    // the raw text.
    ASSERT_NE(std::string(config->Value("sounds", "odd", "")), "sfx/a>>b.wav");
    ASSERT_NE(Sound::GetSound("odd"), nullptr);
    EXPECT_TRUE(Sound::GetSound("odd")->IsValid());
}

TEST_F(ConfigResourcesTest, DestroyingOneFileLeavesAnotherFilesSoundOfTheSameName) {
    ASSERT_TRUE(TestWav::WriteTone("sfx/other.wav", 20));
    auto first = Config("first.cfg", "[sounds]\nclick=sfx/click.wav\n");
    auto second = Config("second.cfg", "[sounds]\nclick=sfx/other.wav\n");
    ASSERT_NE(Sound::GetSound("click"), nullptr);
    // While both files live, the name gives the first file's sound.
    EXPECT_STREQ(Sound::GetSound("click")->GetFileName(), "sfx/click.wav");
    first.reset();
    // Destroying the first file leaves the second file's sound under that name.
    ASSERT_NE(Sound::GetSound("click"), nullptr);
    EXPECT_STREQ(Sound::GetSound("click")->GetFileName(), "sfx/other.wav");
    second.reset();
    EXPECT_EQ(Sound::GetSound("click"), nullptr);
}

}  // namespace
