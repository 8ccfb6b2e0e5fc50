#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "AppScript.h"
#include "Cast.h"
#include "CastMember.h"
#include "CastMemberDialog.h"
#include "CastMemberTextImage.h"
#include "ConfigFileMenu.h"
#include "ConfigFilePlayers.h"
#include "DialogItem.h"
#include "Framework.h"
#include "GameTime.h"
#include "SdlEvents.h"
#include "ShellFixture.h"
#include "TestClock.h"
#include "TestFolders.h"
#include "TestWav.h"

using ShellFiles::Contains;

namespace {

using SdlEvents::Button;
using SdlEvents::InputFocus;
using SdlEvents::Push;

// Where the test's menu file puts its start and quit buttons (10 x 10 each).
constexpr int kStartX = 100;
constexpr int kQuitX = 300;
constexpr int kButtonY = 100;
constexpr int kFrameMs = 20;
constexpr int kGiveUpFrames = 20000;

// A sheet of four 10 x 10 cells, one per button state; the top-left pixel of each cell holds
// the colour key, so the rest of the cell answers clicks.
bool WriteButtonSheet(const std::string& path) {
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 10, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (!surface) {
        return false;
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 120, 40));
    for (Sint16 x = 0; x < 40; x += 10) {
        SDL_Rect key{x, 0, 1, 1};
        SDL_FillRect(surface, &key, SDL_MapRGB(surface->format, 255, 0, 255));
    }
    const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return saved;
}

// The game's files: splash, menu, loading indicator, the dialog files the menu loads, art and
// sounds. noMenu makes the splash go straight into the game.
bool WriteShellFiles(bool noMenu, const std::string& gameSettings) {
    if (!ShellFiles::WriteGameFolder() || !ShellFiles::WriteGameSettings(gameSettings)) {
        return false;
    }
    mkdir("gfx", 0755);
    mkdir("sfx", 0755);
    const std::string font = ShellFiles::FontPath("DejaVuSans.ttf");
    bool ok = WriteButtonSheet("gfx/button.bmp") && WriteButtonSheet("gfx/back.bmp") &&
              TestWav::WriteTone("sfx/splash.wav", 300) &&
              TestWav::WriteTone("sfx/menu.wav", 300) && TestWav::WriteTone("sfx/loop.wav", 200);
    ok = ok && TestFolders::WriteFile("cfg/images.cfg", "[images]\nbutton=gfx/button.bmp,4,1\n");
    ok = ok &&
         TestFolders::WriteFile(
             "cfg/splash.cfg",
             std::string("[background]\nimg=gfx/back.bmp\nfadetime=100\nmusic=sfx/splash.wav\n") +
                 (noMenu ? "nomenu=1\n" : "") + "defaultfont=" + font +
                 "\n[arrowcursor]\nimg=gfx/button.bmp\nframes=4\n"
                 "[handcursor]\nimg=gfx/button.bmp\nframes=4\n"
                 "[waitcursor]\nimg=gfx/button.bmp\nframes=4\n");
    ok = ok && TestFolders::WriteFile(
                   "cfg/menu.cfg",
                   "[background]\nimg=gfx/back.bmp\nfadetime=60\nmusic=sfx/menu.wav\n"
                   "numstartbuttons=1\n"
                   "[startbutton1]\nimg=gfx/button.bmp\npos=100,100\npri=5\n"
                   "[quitbutton]\nimg=gfx/button.bmp\npos=300,100\npri=5\nalpha=255\n");
    ok = ok &&
         TestFolders::WriteFile("cfg/loading.cfg", "[Init]\nText=Loading\nFont=" + font +
                                                       "\nFontSize=12\nMove=5,5\nPriority=-5\n"
                                                       "[State0]\nShow=1\n[State100]\nHide=1\n");
    for (const char* dialog :
         {"cfg/dentername.cfg", "cfg/ddelname.cfg", "cfg/doptions.cfg", "cfg/dtellfriend.cfg"}) {
        ok = ok && TestFolders::WriteFile(dialog, "[dialog]\n");
    }
    // The rules and detail files name their buttons.
    const std::string button = "type=button\nimg=gfx/button.bmp\n";
    ok = ok && TestFolders::WriteFile("cfg/drules.cfg",
                                      "[dialog]\n[background]\npages=0\n[donebutton]\n" + button +
                                          "[nextbutton]\n" + button + "[prevbutton]\n" + button);
    ok = ok && TestFolders::WriteFile("cfg/dhighdetail.cfg",
                                      "[dialog]\n[bodytext]\ntype=textbox\nstr=Detail\n"
                                      "[okbutton]\n" +
                                          button);
    ok = ok && TestFolders::WriteFile("cfg/dplayas.cfg", "[text]\nwelcome=Welcome\n");
    return ok;
}

// A game's shell: shows its splash for a while, plays a looping sound while the game runs, and
// records what the shell does.
class FlowScript : public AppScript {
public:
    using AppScript::AppScript;

    void DoState(int state) override {
        states.push_back(state);
        AppScript::DoState(state);
        if (state == 1) {
            ChangeState(2, 200);
        } else if (state == 2) {
            ChangeState(6, 200);
        } else if (state == 100) {
            ++gameEntries;
        }
    }

    void CreateMenuObjects() override {
        AppScript::CreateMenuObjects();
        ++menusBuilt;
    }

    void InitGame() override {
        ++initGames;
        _loop = Mix_LoadWAV("sfx/loop.wav");
        channel = _loop ? Mix_PlayChannel(-1, _loop, -1) : -1;
    }

    void DestroyGame() override {
        ++destroyGames;
        StopLoop();
    }

    // A game quit from its own states gets no DestroyGame: the sound goes with the script.
    ~FlowScript() override { StopLoop(); }

    bool LoadMenuResources(bool onThread) override {
        ++menuLoads;
        return holdMenu ? false : AppScript::LoadMenuResources(onThread);
    }

    std::vector<int> states;
    int gameEntries = 0;
    int menusBuilt = 0;
    int initGames = 0;
    int destroyGames = 0;
    int menuLoads = 0;
    int channel = -1;
    // While set, the menu resources are not ready.
    bool holdMenu = false;

private:
    void StopLoop() {
        if (channel >= 0) {
            Mix_HaltChannel(channel);
        }
        if (_loop) {
            Mix_FreeChunk(_loop);
            _loop = nullptr;
        }
        channel = -1;
    }

    Mix_Chunk* _loop = nullptr;
};

void Click(int x, int y) {
    Push(Button(SDL_MOUSEBUTTONDOWN, x + 5, y + 5));
    Push(Button(SDL_MOUSEBUTTONUP, x + 5, y + 5));
}

// The game: its framework builds the script after start-up, and each frame moves the test
// clock on and plays the user's part once the shell reaches the screen it waits for.
class FlowGame : public SteppedShellGame<FlowScript, kFrameMs, kGiveUpFrames> {
public:
    explicit FlowGame(bool playAgainOnce) : _playAgainOnce(playAgainOnce) {}

    bool LoadGameResources(bool onThread) override {
        ++gameLoads;
        return Framework::LoadGameResources(onThread);
    }

    int gameLoads = 0;
    bool menuClockStopped = false;
    bool gameClockRan = false;
    bool gameSoundPaused = false;
    bool gameSoundResumed = false;
    std::string playerName;
    std::string playerFile;

private:
    GameTime* Clock() { return GetAnimationManager()->GetGameTime(); }

    void PlayUser() override {
        const int state = script->GetState();
        switch (_step) {
            case 0:  // on the menu: a focus loss stops the clock there
                if (state == 100) {
                    _step = 3;  // no menu: straight into the game
                    PlayUser();
                } else if (state == 11) {
                    Push(InputFocus(false));
                    ++_step;
                }
                break;
            case 1:
                menuClockStopped = Clock()->Stopped();
                Push(InputFocus(true));
                ++_step;
                break;
            case 2:
                Click(kStartX, kButtonY);
                ++_step;
                break;
            case 3:  // in the game: a focus loss pauses the sound only
                if (state == 100 && script->gameEntries > 0) {
                    playerName = GetPlayerName();
                    playerFile = GetPlayerFileName();
                    Push(InputFocus(false));
                    ++_step;
                }
                break;
            case 4: {
                const unsigned before = Clock()->Time();
                gameClockRan = !Clock()->Stopped();
                clock.Advance(5);
                gameClockRan = gameClockRan && Clock()->Time() > before;
                gameSoundPaused = script->channel >= 0 && Mix_Paused(script->channel) == 1;
                Push(InputFocus(true));
                ++_step;
                break;
            }
            case 5:
                gameSoundResumed = script->channel >= 0 && Mix_Paused(script->channel) == 0;
                script->ChangeState(_playAgainOnce ? AppScript::kStatePlayAgain
                                                   : AppScript::kStateReturnToMenu);
                ++_step;
                break;
            case 6:  // a second game after playing again, then back to the menu
                if (_playAgainOnce && state == 100 && script->gameEntries == 2) {
                    script->ChangeState(AppScript::kStateReturnToMenu);
                    ++_step;
                } else if (!_playAgainOnce) {
                    ++_step;
                }
                break;
            case 7:
                if (state == 11 && script->destroyGames > 0) {
                    Click(kQuitX, kButtonY);
                    ++_step;
                }
                break;
            default:
                break;
        }
    }

    bool _playAgainOnce;
    int _step = 0;
};

std::vector<int> Expected(std::initializer_list<int> states) {
    return std::vector<int>(states);
}

}  // namespace

TEST(AppScriptFlow, SplashMenuGameReplayAndBackToTheMenuThenQuit) {
    ASSERT_TRUE(WriteShellFiles(false, "checkcpu=0\n"));
    ASSERT_TRUE(TestFolders::WriteFile(TestFolders::Support() + "players.cfg",
                                       "[info]\nn=2\ncurplayer=Ann\ncurplayerid=7\n"
                                       "[players]\nAnn=1\n[playerid]\nAnn=7\n"));
    const std::string support = TestFolders::Support();
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new FlowGame(true);
    const int code = Application::Execute(0, nullptr);
    EXPECT_EQ(code, 0);
    FlowScript& script = *game->script;

    const std::vector<int> expected = {0,  1,   2,  6,  8,  9,  10, 11, 12, 13,  14,
                                       15, 100, 16, 17, 18, 19, 12, 14, 15, 100, 17,
                                       18, 19,  8,  9,  10, 11, 20, 21, 22};
    // States 8 and 15 may poll while the menu or game thread still loads.
    std::vector<int> passed;
    for (int state : script.states) {
        const bool polling =
            (state == 8 || state == 15) && !passed.empty() && passed.back() == state;
        if (!polling) {
            passed.push_back(state);
        }
    }
    EXPECT_EQ(passed, expected);
    EXPECT_EQ(script.initGames, 2);
    EXPECT_EQ(script.destroyGames, 2);
    EXPECT_EQ(script.menusBuilt, 1);
    // The menu file's buttons (the loading indicator may be there too, depending on how soon
    // the menu thread was done).
    std::vector<std::string> names;
    for (CastMember* member : script.GetMenuCast()->GetCastMembers()) {
        names.push_back(member->GetName());
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "startButton 0"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "QuitButton"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "UpdateButton"), 0);
    // Finished loading threads are gone, and neither kind of resources loaded twice.
    EXPECT_EQ(script.GetMenuLoadingThread(), nullptr);
    EXPECT_EQ(script.GetGameLoadingThread(), nullptr);
    EXPECT_EQ(script.menuLoads, 1);
    EXPECT_EQ(game->gameLoads, 1);
    EXPECT_NE(script.GetMenuConfig(), nullptr);
    EXPECT_TRUE(game->menuClockStopped);
    EXPECT_TRUE(game->gameClockRan);
    EXPECT_TRUE(game->gameSoundPaused);
    EXPECT_TRUE(game->gameSoundResumed);
    EXPECT_EQ(game->playerName, "Ann");
    EXPECT_EQ(game->playerFile, support + "Ann.plr");
    EXPECT_LT(game->frames, kGiveUpFrames);

    delete game;
    Framework::ExitChecks();
    const std::string log = TestFolders::ReadFile(support + "debug.txt");
    EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
    EXPECT_FALSE(Contains(log, "Object Not Cleaned UP")) << log;
    EXPECT_TRUE(Contains(log, "Exiting with code  0")) << log;
}

// Without a menu the splash leads straight into the game, no menu file is read, and the way
// back from the game ends the run.
TEST(AppScriptFlow, NoMenuGoesFromTheSplashIntoTheGameAndBackToQuitting) {
    ASSERT_TRUE(WriteShellFiles(true, "checkcpu=0\nallowloadingthread=0\n"));
    ASSERT_TRUE(TestFolders::WriteFile("cfg/menu.cfg", "this file must not be read"));
    const std::string support = TestFolders::Support();
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new FlowGame(false);
    const int code = Application::Execute(0, nullptr);
    EXPECT_EQ(code, 0);
    FlowScript& script = *game->script;
    EXPECT_EQ(script.states, Expected({0, 1, 2, 6, 14, 15, 100, 17, 18, 19, 8, 20, 21, 22}));
    EXPECT_EQ(script.initGames, 1);
    EXPECT_EQ(script.destroyGames, 1);
    EXPECT_EQ(script.menusBuilt, 0);
    EXPECT_EQ(script.GetMenuConfig(), nullptr);
    EXPECT_EQ(game->gameLoads, 1);
    delete game;
    Framework::ExitChecks();
    const std::string log = TestFolders::ReadFile(support + "debug.txt");
    EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
}

namespace {

// A game whose menu resources take a while: the shell waits in state 8 with the loading
// indicator of "cfg/loading.cfg" in the menu cast, and closes it (its state 100 hides it) once
// they are ready.
class SlowMenuGame : public SteppedShellGame<FlowScript, kFrameMs, kGiveUpFrames> {
public:
    std::unique_ptr<FlowScript> MakeScript() override {
        auto made = std::make_unique<FlowScript>(this, GetAnimationManager()->GetGameTime());
        made->holdMenu = true;
        return made;
    }

    void PlayUser() override {
        CastMemberTextImage* indicator = script->GetLoadingText(script->GetMenuCast());
        if (script->GetState() == 8 && script->holdMenu && ++framesWaiting == 10) {
            shownWhileWaiting = indicator && script->GetMenuCast()->Contains(indicator) &&
                                indicator->IsVisible() && indicator->GetText() == "Loading";
            script->holdMenu = false;
            script->AppScript::LoadMenuResources(false);
        } else if (script->GetState() == 11 && !quitting) {
            hiddenOnTheMenu = indicator && !indicator->IsVisible();
            quitting = true;
            script->ChangeState(AppScript::kStateQuit);
        }
    }

    int framesWaiting = 0;
    bool shownWhileWaiting = false;
    bool hiddenOnTheMenu = false;
    bool quitting = false;
};

}  // namespace

TEST(AppScriptFlow, TheLoadingIndicatorShowsWhileTheMenuIsNotReadyAndClosesWhenItIs) {
    ASSERT_TRUE(WriteShellFiles(false, "checkcpu=0\nallowloadingthread=0\n"));
    const std::string support = TestFolders::Support();
    // A current player missing from the list is forgotten when the menu is built.
    ASSERT_TRUE(TestFolders::WriteFile(support + "players.cfg",
                                       "[info]\nn=2\ncurplayer=Zed\ncurplayerid=3\n"
                                       "[players]\nAnn=1\n[playerid]\nAnn=7\n"));
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new SlowMenuGame();
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_TRUE(game->shownWhileWaiting);
    EXPECT_TRUE(game->hiddenOnTheMenu);
    EXPECT_EQ(game->script->states.back(), 22);
    EXPECT_EQ(game->script->GetPlayersConfig()->_currentPlayer, "");
    // and the file says so too.
    EXPECT_EQ(ConfigFilePlayers()._currentPlayer, "");
    delete game;
    Framework::ExitChecks();
    const std::string log = TestFolders::ReadFile(support + "debug.txt");
    EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
    EXPECT_FALSE(Contains(log, "Object Not Cleaned UP")) << log;
}

namespace {

// A shell whose InitGame notes, each time, whether the game's resources were there.
class ResourceCheckingScript : public FlowScript {
public:
    ResourceCheckingScript(Framework* framework, GameTime* gameTime,
                           const std::atomic<bool>& loaded)
        : FlowScript(framework, gameTime), _loaded(loaded) {}

    void InitGame() override {
        resourcesAtInit.push_back(_loaded.load());
        FlowScript::InitGame();
    }

    std::vector<bool> resourcesAtInit;

private:
    const std::atomic<bool>& _loaded;
};

// A game whose resources take a while: its loading hook holds until the test lets it go. The
// user starts a game from the menu at once, plays again, then quits.
class SlowResourcesGame
    : public SteppedShellGame<ResourceCheckingScript, kFrameMs, kGiveUpFrames> {
public:
    explicit SlowResourcesGame(bool holdResources) : hold(holdResources) {}

    std::unique_ptr<ResourceCheckingScript> MakeScript() override {
        return std::make_unique<ResourceCheckingScript>(
            this, GetAnimationManager()->GetGameTime(), loaded);
    }

    bool LoadGameResources(bool onThread) override {
        ++gameLoads;
        loadedOnThread = onThread;
        while (hold) {
            SDL_Delay(2);
        }
        loaded = true;
        return true;
    }

    // A run that gives up must not leave the loading thread held.
    void GiveUp() override { hold = false; }

    std::atomic<bool> hold;
    std::atomic<bool> loaded{false};
    std::atomic<int> gameLoads{0};
    std::atomic<bool> loadedOnThread{false};
    int framesWaiting = 0;
    bool initRanWhileWaiting = false;
    bool shownWhileWaiting = false;
    bool hiddenInTheGame = false;

private:
    CastMemberTextImage* Indicator() { return script->GetLoadingText(script->GetGameCast()); }

    void PlayUser() override {
        const int state = script->GetState();
        if (state == 11 && !_clicked) {
            Click(kStartX, kButtonY);
            _clicked = true;
        } else if (state == 15 && hold && ++framesWaiting == 10) {
            CastMemberTextImage* indicator = Indicator();
            shownWhileWaiting = indicator && script->GetGameCast()->Contains(indicator) &&
                                indicator->IsVisible() && indicator->GetText() == "Loading";
            initRanWhileWaiting = script->initGames > 0;
            hold = false;
        } else if (state == AppScript::kFirstGameState && script->initGames == 1 && !_replayed) {
            // A shell that did not wait must not leave the worker held.
            hold = false;
            script->ChangeState(AppScript::kStatePlayAgain);
            _replayed = true;
        } else if (state == AppScript::kFirstGameState && script->initGames == 2 && !_quitting) {
            CastMemberTextImage* indicator = Indicator();
            hiddenInTheGame = !indicator || !indicator->IsVisible();
            script->ChangeState(AppScript::kStateQuit);
            _quitting = true;
        }
    }

    bool _clicked = false;
    bool _replayed = false;
    bool _quitting = false;
};

struct GameLoadingCase {
    const char* name;
    const char* settings;
    bool noMenu;
    bool onThread;
};

void PrintTo(const GameLoadingCase& c, std::ostream* out) {
    *out << c.name;
}

class GameResourcesBeforeInitGame : public testing::TestWithParam<GameLoadingCase> {};

}  // namespace

// However the game's resources load, InitGame finds them there, and they load only once over
// two games. A loading thread still at work when the user starts a game is waited for with the
// loading indicator on the game's cast.
TEST_P(GameResourcesBeforeInitGame, AndLoadOnceAcrossAReplay) {
    const GameLoadingCase& param = GetParam();
    ASSERT_TRUE(WriteShellFiles(param.noMenu, param.settings));
    const std::string support = TestFolders::Support();
    ASSERT_TRUE(TestFolders::WriteFile(support + "players.cfg",
                                       "[info]\nn=2\ncurplayer=Ann\ncurplayerid=7\n"
                                       "[players]\nAnn=1\n[playerid]\nAnn=7\n"));
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new SlowResourcesGame(param.onThread);
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_LT(game->frames, kGiveUpFrames);
    ResourceCheckingScript& script = *game->script;
    EXPECT_EQ(script.resourcesAtInit, (std::vector<bool>{true, true}));
    EXPECT_EQ(game->gameLoads.load(), 1);
    EXPECT_EQ(game->loadedOnThread.load(), param.onThread);
    EXPECT_EQ(script.GetGameLoadingThread(), nullptr);
    if (param.onThread) {
        EXPECT_EQ(game->framesWaiting, 10) << "state 15 waited for the thread";
        EXPECT_FALSE(game->initRanWhileWaiting);
        EXPECT_TRUE(game->shownWhileWaiting);
        EXPECT_TRUE(game->hiddenInTheGame);
    }
    EXPECT_EQ(script.states.back(), 22);
    delete game;
    Framework::ExitChecks();
    const std::string log = TestFolders::ReadFile(support + "debug.txt");
    EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
    EXPECT_FALSE(Contains(log, "Object Not Cleaned UP")) << log;
}

INSTANTIATE_TEST_SUITE_P(
    AppScriptFlow, GameResourcesBeforeInitGame,
    testing::Values(
        GameLoadingCase{"StillLoadingOnAThread", "checkcpu=0\n", false, true},
        GameLoadingCase{"WithoutAThread", "checkcpu=0\nallowloadingthread=0\n", false, false},
        GameLoadingCase{"WithoutAThreadOrMenu", "checkcpu=0\nallowloadingthread=0\n", true, false}),
    [](const testing::TestParamInfo<GameLoadingCase>& info) { return info.param.name; });

namespace {

// A multiplayer shell whose web updater cannot connect (the worker transfers nothing): the
// connection problem dialog's first button tries again, any other quits.
class MultiplayerScript : public FlowScript {
public:
    using FlowScript::FlowScript;

    bool MultiplayerGame() override { return true; }

    void ShowConnectProblemDialog() override {
        ++problemsShown;
        DialogButtonClicked(kConnectionProblemDialog, problemsShown == 1 ? 1 : 2, 1);
    }

    int problemsShown = 0;
};

class MultiplayerFlowGame : public SteppedShellGame<MultiplayerScript, kFrameMs, kGiveUpFrames> {
public:
    std::unique_ptr<MultiplayerScript> MakeScript() override {
        updaterAtStart = GetWebUpdater() != nullptr;
        return std::make_unique<MultiplayerScript>(this, GetAnimationManager()->GetGameTime());
    }

    bool updaterAtStart = false;
};

}  // namespace

TEST(AppScriptFlow, AFailedConnectionCanBeRetriedAndAnyOtherAnswerQuits) {
    ASSERT_TRUE(WriteShellFiles(false, "checkcpu=0\n"));
    ASSERT_TRUE(TestFolders::WriteFile("cfg/dlogin.cfg", "[dialog]\n"));
    const std::string support = TestFolders::Support();
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new MultiplayerFlowGame();
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_TRUE(game->updaterAtStart);
    EXPECT_EQ(game->script->problemsShown, 2);
    // The released worker is gone; the shell never reached the menu.
    EXPECT_EQ(game->GetWebUpdater(), nullptr);
    const std::vector<int>& states = game->script->states;
    EXPECT_EQ(std::vector<int>(states.begin(), states.begin() + 4), Expected({0, 1, 2, 6}));
    EXPECT_EQ(std::count(states.begin(), states.end(), 8), 0);
    EXPECT_EQ(std::vector<int>(states.end() - 3, states.end()), Expected({20, 21, 22}));
    delete game;
    Framework::ExitChecks();
    const std::string log = TestFolders::ReadFile(support + "debug.txt");
    EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
}

namespace {

// A multiplayer game whose user answers the real connection problem dialog of the menu file:
// "try again" the first time, "quit" the second.
class MultiplayerFlowScript : public FlowScript {
public:
    using FlowScript::FlowScript;
    bool MultiplayerGame() override { return true; }
    // Counted here: the second dialog may well be made at the address the first one had.
    void ShowConnectProblemDialog() override {
        ++problemsShown;
        FlowScript::ShowConnectProblemDialog();
    }

    size_t problemsShown = 0;
};

class ConnectionProblemGame
    : public SteppedShellGame<MultiplayerFlowScript, kFrameMs, kGiveUpFrames> {
public:
    std::vector<int> answered;
    std::vector<bool> dialogsWereFixed;

private:
    // Waits until the dialog has faded in and settled, then clicks its button.
    void PlayUser() override {
        CastMemberDialog* dialog = script->GetConnectProblemDialog();
        if (!dialog || answered.size() >= script->problemsShown || !dialog->IsShown() ||
            dialog->Fading()) {
            _settled = 0;
            return;
        }
        if (++_settled < 20) {
            return;
        }
        const int item = answered.empty() ? 1 : 2;
        DialogItem* button = dialog->GetItemByID(item);
        if (!button) {
            ADD_FAILURE() << "no button " << item;
            Application::Quit(98);
            return;
        }
        dialogsWereFixed.push_back(!dialog->AllowDragging());
        const int x = dialog->GetX() + button->GetX() + 5;
        const int y = dialog->GetY() + button->GetY() + 5;
        Push(Button(SDL_MOUSEBUTTONDOWN, x, y));
        Push(Button(SDL_MOUSEBUTTONUP, x, y));
        answered.push_back(item);
    }

    int _settled = 0;
};

}  // namespace

TEST(AppScriptFlow,
     TheConnectionProblemDialogOfTheMenuFileRetriesOnItsFirstButtonAndQuitsOnAnother) {
    ASSERT_TRUE(WriteShellFiles(false, "checkcpu=0\n"));
    ASSERT_TRUE(TestFolders::WriteFile("cfg/dlogin.cfg", "[dialog]\n"));
    const std::string menu = TestFolders::ReadFile("cfg/menu.cfg");
    const std::string font = "font=" + ShellFiles::FontPath("DejaVuSans.ttf") + "\nfontsize=12\n";
    ASSERT_TRUE(TestFolders::WriteFile(
        "cfg/menu.cfg",
        menu + "[connectproblemdialog]\ncontrols=problemctl\nminsize=200,100\n" + font +
            "str=No connection\n[problemctl]\n1=bg\n2=retry\n3=quit\n"
            "[bg]\ntype=background\nheaderheight=0\ntileimage=gfx/back.bmp\n"
            "[retry]\ntype=button\nid=1\nexitcode=1\npos=20,60\nimg=gfx/button.bmp\n"
            "[quit]\ntype=button\nid=2\nexitcode=2\npos=100,60\nimg=gfx/button.bmp\n"
            "[connectdialog]\ncontrols=problemctl\nminsize=200,100\n" +
            font + "str=Connecting\n"));
    const std::string support = TestFolders::Support();
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new ConnectionProblemGame();
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_LT(game->frames, kGiveUpFrames);
    EXPECT_EQ(game->answered, (std::vector<int>{1, 2}));
    EXPECT_EQ(game->dialogsWereFixed, (std::vector<bool>{true, true}));
    const std::vector<int>& states = game->script->states;
    EXPECT_EQ(std::count(states.begin(), states.end(), 8), 0) << "the menu never showed";
    EXPECT_EQ(std::vector<int>(states.end() - 3, states.end()), Expected({20, 21, 22}));
    delete game;
    Framework::ExitChecks();
    const std::string log = TestFolders::ReadFile(support + "debug.txt");
    const size_t first = log.find("NETWORK CONNECTION FAILURE = ");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("NETWORK CONNECTION FAILURE = ", first + 1), std::string::npos)
        << "one failure for each attempt";
    EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
}

// The optional parts of a game's files: no skin file, no loading indicator file, no splash or
// menu music. A game without them runs through its menu and a game, and nothing about them is
// reported as an error, even with the global file that reports every missing required key.
TEST(AppScriptFlow, AGameWithoutItsOptionalFilesAndKeysLogsNoErrorAboutThem) {
    ASSERT_TRUE(WriteShellFiles(false, "checkcpu=0\n"));
    ASSERT_TRUE(TestFolders::WriteFile("cfg/globals.cfg", "[globals]\n"));
    ASSERT_EQ(std::remove("cfg/skin.cfg"), 0);
    ASSERT_EQ(std::remove("cfg/loading.cfg"), 0);
    for (const char* file : {"cfg/splash.cfg", "cfg/menu.cfg"}) {
        std::string text = TestFolders::ReadFile(file);
        const size_t music = text.find("music=");
        ASSERT_NE(music, std::string::npos);
        text.erase(music, text.find('\n', music) + 1 - music);
        ASSERT_TRUE(TestFolders::WriteFile(file, text));
    }
    ASSERT_TRUE(TestFolders::WriteFile(TestFolders::Support() + "players.cfg",
                                       "[info]\nn=2\ncurplayer=Ann\ncurplayerid=7\n"
                                       "[players]\nAnn=1\n[playerid]\nAnn=7\n"));
    const std::string support = TestFolders::Support();
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new FlowGame(false);
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_LT(game->frames, kGiveUpFrames);
    EXPECT_EQ(game->script->initGames, 1);
    EXPECT_EQ(game->script->GetMenuConfig()->_music, "0");
    delete game;
    Framework::ExitChecks();
    const std::string log = TestFolders::ReadFile(support + "debug.txt");
    for (const char* fault : {"NOT FOUND", "]music", "]volumesound", "Could not load"}) {
        EXPECT_FALSE(Contains(log, fault)) << fault << "\n" << log;
    }
    EXPECT_TRUE(Contains(log, "No cfg/skin.cfg")) << log;
}
