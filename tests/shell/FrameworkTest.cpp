/*
 * Checks Framework when it is started the way Application::Execute starts it, but without running
 * the main loop. Start writes the game folder, the optional settings and the fonts file,
 * constructs a Framework, calls OnInit with no arguments and keeps its animation manager. The
 * tests then call OnEvent, OnKeyDown, DoIt and the setters directly and read SDL, SDL_mixer and
 * SDL_ttf state to see the effect. PlayAudio starts a looping sound and looping music from a WAV
 * it writes, so that pausing can be observed. TearDown stops and frees that audio before the
 * framework is destroyed, because destroying it closes the mixer, as the last test shows.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <list>
#include <memory>
#include <ostream>
#include <string>

#include "AnimationManager.h"
#include "Application.h"
#include "Audio.h"
#include "Canvas.h"
#include "Cast.h"
#include "Channel.h"
#include "ConfigFile.h"
#include "ConfigFileGame.h"
#include "Debug.h"
#include "Font.h"
#include "Framework.h"
#include "GameTime.h"
#include "ImageResources.h"
#include "Music.h"
#include "Rectangle.h"
#include "ShellFixture.h"
#include "TestClock.h"
#include "TestFolders.h"
#include "TestWav.h"

using ShellFiles::Contains;

namespace {

// A framework started as Application::Execute starts it, without running the loop.
class FrameworkTest : public ::testing::Test {
protected:
    // fonts defaults to the standard fonts file, and a test passes its own text to try broken or
    // unusual font entries.
    void Start(const std::string& settings = "",
               const std::string& fonts = ShellFiles::DefaultFontsFile()) {
        ASSERT_TRUE(ShellFiles::WriteGameFolder(fonts));
        if (!settings.empty()) {
            // Settings are written only when given, so the folder's defaults hold otherwise.
            ASSERT_TRUE(ShellFiles::WriteGameSettings(settings));
        }
        // The framework registers itself as the application on construction (GetApp returns it in
        // the shutdown test) and undoes it on destruction.
        _game = std::make_unique<Framework>();
        ASSERT_TRUE(_game->OnInit(0, nullptr));
        _manager = _game->GetAnimationManager();
        ASSERT_NE(_manager, nullptr);
    }

    // Builds an SDL 1.2 active event and hands it straight to OnEvent, skipping the event queue so
    // that its effect can be checked at once.
    void SendActive(Uint8 state, bool gained) {
        SDL_Event event{};
        event.type = SDL_ACTIVEEVENT;
        event.active.state = state;
        event.active.gain = gained ? 1 : 0;
        _game->OnEvent(&event);
    }

    // A looping sound on channel 0 and looping music, so there is something to pause.
    void PlayAudio() {
        // The mixer marks a pause with the tick of the pause, and tick 0 reads as not paused.
        while (SDL_GetTicks() == 0) {
            SDL_Delay(1);
        }
        const std::string wav = TestFolders::Work() + "/hum.wav";
        ASSERT_TRUE(TestWav::WriteTone(wav, 300, 220));
        _chunk = Mix_LoadWAV(wav.c_str());
        ASSERT_NE(_chunk, nullptr);
        // A loop count of -1 repeats the chunk until halted. Mix_PlayChannel returns the channel
        // used, which must be 0 because the pause checks read channel 0.
        ASSERT_EQ(Mix_PlayChannel(0, _chunk, -1), 0);
        // The same WAV serves as music, so that the music pause can be checked as well as the
        // channel pause.
        _music.reset(Music::LoadMusic(wav));
        ASSERT_TRUE(_music && _music->IsValid());
        ASSERT_TRUE(Music::Play(_music.get(), -1));
    }

    void TearDown() override {
        // Mixer calls are made only while the mixer is open, which is not the case if Start failed
        // or the framework already shut it.
        if (Audio::IsOpen()) {
            Mix_HaltChannel(-1);
            Music::Stop();
        }
        _music.reset();
        if (_chunk) {
            Mix_FreeChunk(_chunk);
        }
        // The framework goes last, after the chunk and music that depend on its open mixer.
        _game.reset();
    }

    std::unique_ptr<Framework> _game;
    AnimationManager* _manager = nullptr;
    Mix_Chunk* _chunk = nullptr;
    std::unique_ptr<Music> _music;
};

// The height SDL_ttf gives the font file at that size, to tell sizes apart.
int HeightOf(const std::string& file, int size) {
    // -1 is returned when the file cannot be opened, so a missing font fails the height comparison
    // instead of matching by chance.
    TTF_Font* font = TTF_OpenFont(ShellFiles::FontPath(file).c_str(), size);
    const int height = font ? TTF_FontHeight(font) : -1;
    if (font) {
        TTF_CloseFont(font);
    }
    return height;
}

}  // namespace

// ---- Start-up ----

TEST_F(FrameworkTest, StartUpOpensTheMixerAtTheGameFormatWithTenChannels) {
    Start();
    EXPECT_TRUE(Audio::IsOpen());
    // The mixer runs at 22050 Hz with signed 16-bit big-endian samples in stereo, and a negative
    // count passed to Mix_AllocateChannels only reads the current count.
    EXPECT_EQ(Audio::GetFrequency(), 22050);
    EXPECT_EQ(Audio::GetFormat(), AUDIO_S16MSB);
    EXPECT_EQ(Audio::GetChannels(), 2);
    EXPECT_EQ(Channel::ChannelCount(), 10);
    EXPECT_EQ(Mix_AllocateChannels(-1), 10);
    EXPECT_FALSE(Music::IsMusicOff());
}

TEST_F(FrameworkTest, StartUpBuildsTheNineFrameworkFontsFromTheFontsFile) {
    Start();
    // These values come from the default fonts file: 18 for the normal faces, 11 for the small
    // ones, 15 for the dialog face.
    EXPECT_EQ(_game->GetDefaultFontName(), ShellFiles::FontPath("DejaVuSans.ttf"));
    EXPECT_EQ(_game->GetDefaultFontSize(), 18);
    EXPECT_EQ(_game->GetDefaultSmallFontSize(), 11);
    EXPECT_EQ(_game->GetDefaultDialogSize(), 15);
    struct Face {
        int index;
        int size;
        int style;
    };
    const Face faces[] = {
        {Framework::kDefaultFont, 18, TTF_STYLE_NORMAL},
        {Framework::kDefaultBoldFont, 18, TTF_STYLE_BOLD},
        {Framework::kDefaultItalicFont, 18, TTF_STYLE_ITALIC},
        {Framework::kDefaultUnderlineFont, 18, TTF_STYLE_UNDERLINE},
        {Framework::kSmallFont, 11, TTF_STYLE_NORMAL},
        {Framework::kSmallBoldFont, 11, TTF_STYLE_BOLD},
        {Framework::kSmallItalicFont, 11, TTF_STYLE_ITALIC},
        {Framework::kSmallUnderlineFont, 11, TTF_STYLE_UNDERLINE},
        {Framework::kDialogFont, 15, TTF_STYLE_BOLD},
    };
    for (const Face& face : faces) {
        SCOPED_TRACE(face.index);
        Font* font = _game->GetFrameworkFont(face.index);
        ASSERT_NE(font, nullptr);
        ASSERT_TRUE(font->IsOpen());
        EXPECT_EQ(TTF_GetFontStyle(font->GetRawFont()), face.style);
        // The height is compared with SDL_ttf's own height for the same file at the expected size,
        // which shows the size was applied without hard-coding pixel heights.
        EXPECT_EQ(font->GetH(), HeightOf("DejaVuSans.ttf", face.size));
    }
    EXPECT_EQ(_game->GetFPSFont(), _game->GetFrameworkFont(Framework::kSmallBoldFont));
    // Indices outside the table, here 9 and -1, give nullptr instead of a font.
    EXPECT_EQ(_game->GetFrameworkFont(9), nullptr);
    EXPECT_EQ(_game->GetFrameworkFont(-1), nullptr);
}

TEST_F(FrameworkTest, RegisteredFontsAreBuiltFromTheSectionsTheyName) {
    Start();
    Font* title = ConfigFile::GetRegisteredFont("titlefont");
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(title->IsOpen());
    // The title font combines two styles, so the style value is the bitwise OR of bold and italic.
    EXPECT_EQ(TTF_GetFontStyle(title->GetRawFont()), TTF_STYLE_BOLD | TTF_STYLE_ITALIC);
    EXPECT_EQ(title->GetH(), HeightOf("DejaVuSans-Bold.ttf", 24));
}

TEST_F(FrameworkTest, RegisteredFontWithoutAFontFileIsAConfigurationError) {
    // [registeredfonts] maps the name "broken" to the section "nofile". Lookups use the section
    // name, while the log names the key.
    const std::string fonts = ShellFiles::DefaultFontsFile() +
                              "[registeredfonts]\nbroken=nofile\n[nofile]\nfontsize=20\n";
    Start("", fonts);
    EXPECT_EQ(ConfigFile::GetRegisteredFont("nofile"), nullptr);
    // One bad entry does not stop the other registered fonts from being built.
    EXPECT_NE(ConfigFile::GetRegisteredFont("titlefont"), nullptr);
    const std::string log = ShellFiles::Log();
    EXPECT_TRUE(Contains(log, "***ERROR***")) << log;
    EXPECT_TRUE(Contains(log, "registered font \"broken\" has no font file")) << log;
}

TEST_F(FrameworkTest, ARegisteredFontThatCannotBeOpenedSaysWhy) {
    const std::string corrupt = TestFolders::Work() + "/corrupt.ttf";
    ASSERT_TRUE(TestFolders::WriteFile(corrupt, "not a TrueType font"));
    // Two different failures: a file that exists but is not a font, and a real font asked for at
    // size 0. Each gets its own log line.
    const std::string fonts =
        ShellFiles::DefaultFontsFile() +
        "[registeredfonts]\nbroken=badfile\ntiny=badsize\n"
        "[badfile]\nfont=" +
        corrupt + "\n[badsize]\nfont=" + ShellFiles::FontPath("DejaVuSans.ttf") + "\nfontsize=0\n";
    Start("", fonts);
    EXPECT_EQ(ConfigFile::GetRegisteredFont("badfile"), nullptr);
    EXPECT_EQ(ConfigFile::GetRegisteredFont("badsize"), nullptr);
    const std::string log = ShellFiles::Log();
    EXPECT_TRUE(Contains(log, "registered font \"broken\" could not open its font file " + corrupt +
                                  ": missing, refused or not a font"))
        << log;
    EXPECT_TRUE(Contains(log, "registered font \"tiny\" has an unusable size")) << log;
    // Both entries name a file, so neither may be reported as having none.
    EXPECT_FALSE(Contains(log, "has no font file")) << log;
}

TEST_F(FrameworkTest, FontSizesThatAreNotNumbersOrTooLargeAreBounded) {
    // A value that is not a number falls back to the built-in size, 16 for the default and dialog
    // sizes. A number above the limit is clamped to Font::kMaxSize, which the log shows as 500.
    const std::string fonts = "[font]\nname=" + ShellFiles::FontPath("DejaVuSans.ttf") +
                              "\nsize=nan\nsmallsize=100000\ndialogsize=inf\n";
    Start("", fonts);
    EXPECT_EQ(_game->GetDefaultFontSize(), 16);
    EXPECT_EQ(_game->GetDefaultSmallFontSize(), Font::kMaxSize);
    EXPECT_EQ(_game->GetDefaultDialogSize(), 16);
    const std::string log = ShellFiles::Log();
    EXPECT_TRUE(Contains(log, "font/size is not a usable size (nan); using 16")) << log;
    EXPECT_TRUE(Contains(log, "font/smallsize is not a usable size (100000); using 500")) << log;
    EXPECT_TRUE(Contains(log, "font/dialogsize is not a usable size (inf); using 16")) << log;
}

TEST_F(FrameworkTest, UnusableFontSizesKeepTheBuiltInSizes) {
    // smallsize is absent here, yet the log below reports it as 0. An absent key reads as 0 and
    // gets the same fallback as an unusable one, here the built-in 12.
    const std::string fonts =
        "[font]\nname=" + ShellFiles::FontPath("DejaVuSans.ttf") + "\nsize=0\ndialogsize=-3\n";
    Start("", fonts);
    EXPECT_EQ(_game->GetDefaultFontSize(), 16);
    EXPECT_EQ(_game->GetDefaultSmallFontSize(), 12);
    EXPECT_EQ(_game->GetDefaultDialogSize(), 16);
    // Even with fallback sizes, every framework font opens.
    for (int index = 0; index < Framework::kFrameworkFontCount; ++index) {
        EXPECT_TRUE(_game->GetFrameworkFont(index)->IsOpen()) << index;
    }
    const std::string log = ShellFiles::Log();
    EXPECT_TRUE(Contains(log, "font/size is not a usable size (0); using 16")) << log;
    EXPECT_TRUE(Contains(log, "font/smallsize is not a usable size (0); using 12")) << log;
    EXPECT_TRUE(Contains(log, "font/dialogsize is not a usable size (-3); using 16")) << log;
}

TEST_F(FrameworkTest, StartUpLogsTheVideoInformationWithItsValues) {
    Start();
    const SDL_PixelFormat* format = _manager->GetSurface()->format;
    struct Line {
        const char* label;
        long long value;
    };
    // Each line is logged as the label, a space and the value. Labels ending in ": " therefore
    // show two spaces, as in "BitsPerPixel:  32", while "Session ID" shows one.
    const Line lines[] = {
        {"Session ID", _game->GetSessionId()},
        {"fullScreen set: ", 0},
        {"doublebuf set: ", 0},
        {"hwsurface set: ", 0},
        {"Display format: BitsPerPixel: ", format->BitsPerPixel},
        {"Display format: Rmask: ", format->Rmask},
        {"Display format: Gmask: ", format->Gmask},
        {"Display format: Bmask: ", format->Bmask},
        {"Display format: Amask: ", format->Amask},
        {"Display format: Rloss: ", format->Rloss},
        {"Display format: Gloss: ", format->Gloss},
        {"Display format: Bloss: ", format->Bloss},
        {"Display format: Aloss: ", format->Aloss},
        {"Display format: Rshift: ", format->Rshift},
        {"Display format: Gshift: ", format->Gshift},
        {"Display format: Bshift: ", format->Bshift},
        {"Display format: Ashift: ", format->Ashift},
    };
    const std::string log = ShellFiles::Log();
    for (const Line& line : lines) {
        const std::string expected =
            std::string(line.label) + " " + std::to_string(line.value) + "\n";
        EXPECT_TRUE(Contains(log, expected)) << expected << log;
    }
    // These values depend on the machine, so only the labels, with their two trailing spaces, are
    // checked.
    const char* labelsOnly[] = {
        "Hardware Surfaces available:  ",
        "Video memory available:  ",
        "Best supported Display Mode: BitsPP:  ",
        "Video memory available after screen surface created:  ",
    };
    for (const char* label : labelsOnly) {
        EXPECT_TRUE(Contains(log, label)) << label << "\n" << log;
    }
    EXPECT_FALSE(Contains(log, "Could not create primary Video Surface.")) << log;
}

// One window case holds the settings text to write and the screen width, height and bits per pixel
// expected from it.
struct WindowCase {
    const char* settings;
    int width;
    int height;
    int bits;
};

// gtest prints a parameter through PrintTo, so a failing case shows as, for example, 800x600x32.
void PrintTo(const WindowCase& c, std::ostream* out) {
    *out << c.width << "x" << c.height << "x" << c.bits;
}

class FrameworkWindowTest : public FrameworkTest,
                            public ::testing::WithParamInterface<WindowCase> {};

TEST_P(FrameworkWindowTest, TheWindowTakesTheSizeAndDepthOfTheSettings) {
    const WindowCase& c = GetParam();
    Start(c.settings);
    SDL_Surface* screen = _manager->GetSurface();
    ASSERT_NE(screen, nullptr);
    // The manager's surface is SDL's video surface itself, and the framework's software format and
    // Canvas's default format both point at that surface's format.
    EXPECT_EQ(screen, SDL_GetVideoSurface());
    EXPECT_EQ(screen->w, c.width);
    EXPECT_EQ(screen->h, c.height);
    EXPECT_EQ(screen->format->BitsPerPixel, c.bits);
    EXPECT_EQ(_game->GetSWPixelFormat(), screen->format);
    EXPECT_EQ(Canvas::GetDefaultPixelFormat(), screen->format);
    EXPECT_FALSE(_manager->MasterInput());
    EXPECT_EQ(_manager->GetCast()->GetName(), "GameCast");
    EXPECT_TRUE(
        Contains(ShellFiles::Log(), "Display format: BitsPerPixel:  " + std::to_string(c.bits)));
}

// The first case sets only the width and gets 600 rows and 32 bits from the defaults. The second
// sets all three. Each case is named by its depth, and the depths differ, so the names are unique.
INSTANTIATE_TEST_SUITE_P(Depths, FrameworkWindowTest,
                         ::testing::Values(WindowCase{"appwidth=800\n", 800, 600, 32},
                                           WindowCase{
                                               "appwidth=320\nappheight=200\nappbytesperpixel=16\n",
                                               320, 200, 16}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) {
                             return "Bits" + std::to_string(info.param.bits);
                         });

// ---- Frame-rate bookkeeping ----

TEST_F(FrameworkTest, TheMovingAverageNeedsTwentyMeasurementsAndFollowsTheLastTwenty) {
    Start();
    // Nineteen readings, 10 to 190, are one short of the twenty the average needs, so it stays 0
    // while GetFPS already reports the last reading.
    for (int i = 1; i <= 19; ++i) {
        _game->SetFPS(i * 10);
    }
    EXPECT_EQ(_game->GetFPS(), 190);
    EXPECT_EQ(_game->GetMovingAverageFPS(), 0);
    // The twentieth reading fills the window: 10+20+...+200 = 2100, and 2100 / 20 = 105.
    _game->SetFPS(200);  // 10 ... 200: mean 105
    EXPECT_EQ(_game->GetMovingAverageFPS(), 105);
    // The next reading pushes out the oldest: 2100 - 10 + 410 = 2500, and 2500 / 20 = 125.
    _game->SetFPS(410);  // 20 ... 200 and 410: the 10 left, mean 125
    EXPECT_EQ(_game->GetMovingAverageFPS(), 125);
    EXPECT_EQ(_game->GetFPS(), 410);
}

TEST_F(FrameworkTest, TheFrameLoopReportsItsFrameRateToTheFramework) {
    Start();
    // Once made, the clock holds time still, and each Advance(100) moves it on by 100 ms between
    // frames.
    TestClock clock;
    for (int frame = 0; frame < 8; ++frame) {
        _game->DoIt();
        clock.Advance(100);
    }
    // The cast's half-second window closes on the seventh frame, 600 ms in: 7 frames, doubled.
    EXPECT_EQ(_game->GetFPS(), 14);
}

// ---- Focus, minimising and pause ----

TEST_F(FrameworkTest, LosingInputFocusOnTheShellScreensStopsTheClockAndPausesAudio) {
    Start();
    PlayAudio();
    GameTime* clock = _manager->GetGameTime();

    // Losing input focus stops the game clock, pauses channel 0 (Mix_Paused returns 1) and pauses
    // the music. Regaining it undoes all three.
    SendActive(SDL_APPINPUTFOCUS, false);
    EXPECT_FALSE(_game->HasInputFocus());
    EXPECT_TRUE(clock->Stopped());
    EXPECT_EQ(Mix_Paused(0), 1);
    EXPECT_TRUE(Music::IsPaused());

    SendActive(SDL_APPINPUTFOCUS, true);
    EXPECT_TRUE(_game->HasInputFocus());
    EXPECT_FALSE(clock->Stopped());
    EXPECT_EQ(Mix_Paused(0), 0);
    EXPECT_FALSE(Music::IsPaused());
}

TEST_F(FrameworkTest, AHeldClockStaysStoppedWhenFocusOrTheWindowComesBack) {
    Start();
    GameTime* clock = _manager->GetGameTime();
    // A held clock ignores focus and window gains. Only after the hold is released does a window
    // gain start the clock again.
    _game->SetClockHeld(true);
    SendActive(SDL_APPINPUTFOCUS, false);
    ASSERT_TRUE(clock->Stopped());
    SendActive(SDL_APPINPUTFOCUS, true);
    EXPECT_TRUE(clock->Stopped());
    SendActive(SDL_APPACTIVE, true);
    EXPECT_TRUE(clock->Stopped());

    _game->SetClockHeld(false);
    SendActive(SDL_APPACTIVE, true);
    EXPECT_FALSE(clock->Stopped());
}

TEST_F(FrameworkTest, MinimisingWithoutAScriptLeavesTheClockRunning) {
    Start();
    GameTime* clock = _manager->GetGameTime();
    // Minimising (losing SDL_APPACTIVE) leaves the clock running. Getting the window back starts a
    // clock that was stopped some other way.
    SendActive(SDL_APPACTIVE, false);
    EXPECT_FALSE(clock->Stopped());
    clock->Stop();
    SendActive(SDL_APPACTIVE, true);
    EXPECT_FALSE(clock->Stopped());
}

TEST_F(FrameworkTest, PauseGameEntersPauseModeAndPausesAudioOnlyWhenAsked) {
    struct Case {
        bool audio;
        bool pauseButton;
    };
    // Both switches are on together in one case and off together in the other, to show that audio
    // pauses only when asked and that the pause-button flag follows its argument.
    const Case cases[] = {{true, true}, {false, false}};
    Start();
    PlayAudio();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.audio);
        _game->PauseGame(c.audio, c.pauseButton);
        EXPECT_TRUE(_manager->PauseMode());
        EXPECT_EQ(_manager->PauseButtonPressed(), c.pauseButton);
        EXPECT_EQ(Mix_Paused(0), c.audio ? 1 : 0);
        EXPECT_EQ(Music::IsPaused(), c.audio);

        // Unpausing clears pause mode and the pause-button flag, and after either case no audio is
        // left paused.
        _game->UnPauseGame(c.audio);
        EXPECT_FALSE(_manager->PauseMode());
        EXPECT_FALSE(_manager->PauseButtonPressed());
        EXPECT_EQ(Mix_Paused(0), 0);
        EXPECT_FALSE(Music::IsPaused());
    }
}

// ---- Services ----

TEST_F(FrameworkTest, VolumesReachEveryMixerChannelAndTheMusic) {
    Start();
    // The sound volume goes to all ten mixer channels. Passing -1 to Mix_Volume and
    // Mix_VolumeMusic only reads the current value.
    _game->SetVolumeSounds(40);
    for (int channel = 0; channel < 10; ++channel) {
        EXPECT_EQ(Mix_Volume(channel, -1), 40) << channel;
    }
    _game->SetVolumeMusic(70);
    EXPECT_EQ(Mix_VolumeMusic(-1), 70);
}

TEST_F(FrameworkTest, CommandQPushesAQuitEventAndOnlyWithCommandHeld) {
    struct Case {
        SDLKey key;
        int mod;
        bool quits;
    };
    const Case cases[] = {
        {SDLK_q, KMOD_LCTRL, true},  {SDLK_q, KMOD_RCTRL, true},   {SDLK_q, KMOD_LMETA, true},
        {SDLK_q, KMOD_NONE, false},  {SDLK_q, KMOD_LSHIFT, false}, {SDLK_h, KMOD_LCTRL, false},
        {SDLK_w, KMOD_LCTRL, false},
    };
    Start();
    // Events left over from start-up are drained first, so only a quit caused by the key below is
    // counted.
    SDL_PumpEvents();
    SDL_Event drained;
    while (SDL_PollEvent(&drained)) {
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " mod " << c.mod);
        _game->OnKeyDown(c.key, static_cast<SDLMod>(c.mod), 0);
        SDL_Event event;
        // SDL_GETEVENT with the quit mask takes out quit events only and returns how many it took:
        // 1 if the key quit, 0 otherwise.
        const int quits = SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUITMASK);
        EXPECT_EQ(quits, c.quits ? 1 : 0);
    }
}

TEST_F(FrameworkTest, DigitKeysZeroToTwoSelectTheProfileBank) {
    struct Case {
        SDLKey key;
        int bank;
    };
    // 1 selects bank 1 and 2 selects bank 2. Other digits above 2 leave the bank as it was, so 3
    // keeps 1 and 9 keeps 2. 0 goes back to bank 0.
    const Case cases[] = {{SDLK_1, 1}, {SDLK_3, 1}, {SDLK_2, 2}, {SDLK_9, 2}, {SDLK_0, 0}};
    Start();
    for (const Case& c : cases) {
        // The key's own value doubles as its unicode character.
        _game->OnKeyDown(c.key, KMOD_NONE, static_cast<Uint16>(c.key));
        EXPECT_EQ(Debug::GetNowIdx(), c.bank) << c.key;
    }
}

TEST_F(FrameworkTest, TheSkinFileIsLoadedOnceAndKept) {
    Start();
    ConfigFile* skin = _game->GetThemeConfig();
    ASSERT_NE(skin, nullptr);
    // A second call returns the same object, so the skin file is not read again.
    EXPECT_EQ(_game->GetThemeConfig(), skin);
    EXPECT_EQ(static_cast<std::string>(skin->Value("controllabel", "justify", "0")), "1");
}

TEST_F(FrameworkTest, ToggleDropShadowsFlipsTheSwitchAndReturnsTheOldSetting) {
    Start();
    Application::AllowDropShadows(true);
    // The first frame paints the start-up repaint, so the dirty list starts empty and any later
    // entry comes from the toggle.
    _game->DoIt();  // paints the start-up repaint
    ASSERT_TRUE(_manager->GetPaintCanvas()->GetDirtyRects().empty());
    const Rectangle wholeScreen(0, 0, static_cast<Sint16>(_manager->GetW()),
                                static_cast<Sint16>(_manager->GetH()));
    const auto repaintsTheScreen = [&] {
        const std::list<Rectangle*>& dirty = _manager->GetPaintCanvas()->GetDirtyRects();
        return dirty.size() == 1 && *dirty.front() == wholeScreen;
    };
    // The toggle returns the previous setting (on here) and marks the whole screen as one dirty
    // rectangle.
    EXPECT_TRUE(_game->ToggleDropShadows(false));
    EXPECT_FALSE(Application::DropShadowsAllowed());
    EXPECT_TRUE(repaintsTheScreen()) << "the shadows go from every member at once";
    _game->DoIt();
    // Setting the value it already has returns the old value (off) and adds no dirty rectangle.
    EXPECT_FALSE(_game->ToggleDropShadows(false));
    EXPECT_FALSE(Application::DropShadowsAllowed());
    EXPECT_TRUE(_manager->GetPaintCanvas()->GetDirtyRects().empty()) << "nothing changed";
    // Turning shadows back on returns the old value (off) and again marks the whole screen.
    EXPECT_FALSE(_game->ToggleDropShadows(true));
    EXPECT_TRUE(Application::DropShadowsAllowed());
    EXPECT_TRUE(repaintsTheScreen());
}

TEST_F(FrameworkTest, SettingsAnswerFromTheGameFile) {
    Start("cputhreshold=650\naudiobuffersize=2048\nallowloadingthread=0\nallowdoublebuffered=0\n");
    EXPECT_EQ(_game->GetCPUThreshold(), 650);
    EXPECT_EQ(_game->GetAudioBufferSize(), 2048);
    EXPECT_FALSE(_game->AllowLoadingThread());
    EXPECT_FALSE(_game->AllowDoubleBufferMode());
    // Without game-specific code, the name is "None" and each resource load returns false.
    EXPECT_EQ(_game->GetGameName(), "None");
    EXPECT_FALSE(_game->LoadMenuResources(false));
    EXPECT_FALSE(_game->LoadGameResources(false));
    EXPECT_FALSE(_game->LoadOtherResources(100, false));
}

// ---- Shutdown ----

TEST_F(FrameworkTest, DestroyingTheFrameworkReleasesEverythingItStarted) {
    Start("musicvol=10\n");
    // The second argument false keeps the change in memory only. The file holds musicvol=10 until
    // the framework is destroyed.
    _game->GetGameConfig()->SetMusicVolume(33, false);
    ASSERT_EQ(Framework::GetApp(), _game.get());
    ASSERT_TRUE(ImageResources::Exists());
    // Destruction closes the mixer, the channels, the registered fonts, SDL_ttf, SDL video and the
    // image resources, and clears the application pointer, as the checks below show.
    _game.reset();

    EXPECT_EQ(Framework::GetApp(), nullptr);
    EXPECT_EQ(Channel::ChannelCount(), 0);
    EXPECT_FALSE(Audio::IsOpen());
    EXPECT_EQ(ConfigFile::GetRegisteredFont("titlefont"), nullptr);
    EXPECT_EQ(TTF_WasInit(), 0);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_FALSE(ImageResources::Exists());
    // The game settings changed in memory reach the disk on the way out.
    EXPECT_TRUE(
        Contains(TestFolders::ReadFile(TestFolders::Support() + "game.cfg"), "musicvol=33"));
}
