#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "AnimationManager.h"
#include "Audio.h"
#include "Channel.h"
#include "ConfigFile.h"
#include "ConfigFileGame.h"
#include "Font.h"
#include "Framework.h"
#include "GameTime.h"
#include "ShellFixture.h"
#include "TestFolders.h"

using ShellFiles::Contains;

namespace {

// A game as a game is written: its own Framework subclass, with a look at what the framework
// gives it while frames run. After a few frames the user loses and regains focus and then
// presses Ctrl+Q, all through SDL's event queue.
class StartupGame : public Framework {
public:
    bool OnInit(int argc, char** argv) override {
        if (!Framework::OnInit(argc, argv)) {
            return false;
        }
        SetTitle("Startup Game", "Startup");
        // The options dialog would do this: a setting changed and written at once.
        GetGameConfig()->SetMusicVolume(40, true);
        return true;
    }

    void DoIt() override {
        Framework::DoIt();
        ++frames;
        if (frames == 1) {
            audioFrequency = Audio::GetFrequency();
            mixerChannels = Channel::ChannelCount();
            Font* font = GetFrameworkFont(kDefaultFont);
            fontsOpen = font && font->IsOpen() && GetFPSFont() && GetFPSFont()->IsOpen();
            registeredFont = ConfigFile::GetRegisteredFont("titlefont") != nullptr;
            Push(ActiveEvent(SDL_APPINPUTFOCUS, false));
        } else if (frames == 2) {
            clockStoppedWithoutFocus = GetAnimationManager()->GetGameTime()->Stopped();
            Push(ActiveEvent(SDL_APPINPUTFOCUS, true));
        } else if (frames == 3) {
            clockRunningWithFocus = !GetAnimationManager()->GetGameTime()->Stopped();
            Push(CtrlQ());
        } else if (frames > 100) {
            // Never reached when Ctrl+Q works; keeps a broken build from looping for ever.
            Application::Quit(99);
        }
    }

    int frames = 0;
    int audioFrequency = 0;
    int mixerChannels = 0;
    bool fontsOpen = false;
    bool registeredFont = false;
    bool clockStoppedWithoutFocus = false;
    bool clockRunningWithFocus = false;

private:
    static SDL_Event ActiveEvent(Uint8 state, bool gained) {
        SDL_Event event{};
        event.type = SDL_ACTIVEEVENT;
        event.active.state = state;
        event.active.gain = gained ? 1 : 0;
        return event;
    }

    static SDL_Event CtrlQ() {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_q;
        event.key.keysym.mod = KMOD_LCTRL;
        event.key.keysym.unicode = 17;
        return event;
    }

    static void Push(SDL_Event event) { SDL_PushEvent(&event); }
};

}  // namespace

TEST(FrameworkStartup, AGameStartsRunsFramesAndQuitsWithCtrlQ) {
    ASSERT_TRUE(ShellFiles::WriteGameFolder());
    const std::string support = TestFolders::Support();

    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new StartupGame();
    const int code = Application::Execute(0, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_GE(game->frames, 3);
    EXPECT_LT(game->frames, 100);
    EXPECT_EQ(game->audioFrequency, 22050);
    EXPECT_EQ(game->mixerChannels, 10);
    EXPECT_TRUE(game->fontsOpen);
    EXPECT_TRUE(game->registeredFont);
    EXPECT_TRUE(game->clockStoppedWithoutFocus);
    EXPECT_TRUE(game->clockRunningWithFocus);
    delete game;
    Framework::ExitChecks();

    // Read straight from the disk: the log is closed, and a new diagnostic object would open
    // it again.
    const std::string log = TestFolders::ReadFile(support + "debug.txt");
    EXPECT_TRUE(Contains(log, "--------------------------------------------------\n")) << log;
    EXPECT_TRUE(Contains(log, "Framework version: 1.22")) << log;
    EXPECT_TRUE(Contains(log, "Hardware Surfaces available: ")) << log;
    EXPECT_TRUE(Contains(log, "Video memory available after screen surface created: ")) << log;
    EXPECT_TRUE(Contains(log, "Display format: BitsPerPixel:  32")) << log;
    EXPECT_TRUE(Contains(log, "Display format: Ashift: ")) << log;
    EXPECT_TRUE(Contains(log, "Exiting with code  0")) << log;
    EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
    EXPECT_FALSE(Contains(log, "Object Not Cleaned UP")) << log;
    EXPECT_FALSE(TestFolders::Exists(support + "crash.txt"));
    EXPECT_TRUE(Contains(TestFolders::ReadFile(support + "game.cfg"), "musicvol=40"));
}
