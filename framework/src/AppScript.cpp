/*
 * Runs the game shell as a state machine: DoState acts on states 0 to 22 (settings, splash, menu
 * loading, web updater, menu, news, entering and leaving a game, quitting) and leaves 3-5 and 100
 * and up to the game. Each state either does its work and moves on with ChangeState, polls with
 * SameState, or starts a screen fade and waits for the manager's fade cue, which Cue turns into
 * the next state. The script owns the menu cast and keeps a pointer to the cast the animation
 * manager showed when it was built; ShowCurrentCast switches between the two. Menu and game
 * resources load on LoadingThread workers when the framework allows it, or on this thread
 * otherwise, and DoScript releases each worker once it has stopped. Dialogs and menu sprites live
 * in the casts and are always deleted through DeleteDialog and DeleteMember. OpenWebAddress hands
 * http, https and mailto addresses to xdg-open.
 */
#include "AppScript.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "AnimationManager.h"
#include "Application.h"
#include "CastMember.h"
#include "CastMemberButton.h"
#include "CastMemberDialog.h"
#include "CastMemberDialogResizable.h"
#include "CastMemberImage.h"
#include "CastMemberText.h"
#include "CastMemberTextImage.h"
#include "Color.h"
#include "ConfigFile.h"
#include "ConfigFileDeleteNameDialog.h"
#include "ConfigFileEnterNameDialog.h"
#include "ConfigFileGame.h"
#include "ConfigFileHighDetailDialog.h"
#include "ConfigFileLoginDialog.h"
#include "ConfigFileMenu.h"
#include "ConfigFilePlayAsDialog.h"
#include "ConfigFilePlayers.h"
#include "ConfigFileRulesDialog.h"
#include "ConfigFileSplash.h"
#include "ConfigFileTellAFriendDialog.h"
#include "Control.h"
#include "ControlButton.h"
#include "Font.h"
#include "Framework.h"
#include "LoadingThread.h"
#include "Music.h"
#include "OptionsDialog.h"
#include "PlayAsDialog.h"
#include "RulesDialog.h"
#include "Sound.h"
#include "StringUtils.h"
#include "Tracker.h"
#include "WebUpdater.h"

// The process environment, passed to posix_spawnp so the opener inherits this program's
// environment.
extern char** environ;

namespace {

// The source name paired with __LINE__ in DebugSet when an error is logged.
constexpr const char* kSource = "framework/src/AppScript";
// Read once by ShowLoadingText; if it has errors the loading indicator is off for the rest of the
// run.
constexpr const char* kLoadingFile = "cfg/loading.cfg";
// Played by PlaySelectSound on every menu button and dialog button click.
constexpr const char* kSelectSound = "AU_DIALOG_SELECT";

// The speed the automatic detail check assumes for every machine.
constexpr int kAssumedCpuMHz = 900;
// The wait in ms before state 1 when the game starts full screen, which gives the mode switch time
// to happen; in a window state 1 follows after 1 ms.
constexpr int kFullScreenSplashDelay = 2000;
constexpr int kMusicFadeInMs = 500;
// The poll interval of state 8 while the menu resources are still loading.
constexpr int kMenuPollMs = 50;
// The poll interval of state 15 while the game loading thread still runs.
constexpr int kGamePollMs = 50;
// The poll interval of state 7 while the web updater runs, also the delay into states 7 and 10.
constexpr int kUpdaterPollMs = 100;
// The SDL_Delay step of the busy waits on loading threads in WaitOnThreads and MenuFileNow.
constexpr int kThreadPollMs = 20;
// Where the shell's own message dialogs sit among the members.
constexpr int kMessageDialogPriority = 200;
// The play-as dialog's priority, the same value as the other shell dialogs use.
constexpr int kPlayAsPriority = 200;
// The loading file's closing state.
constexpr int kLoadingTextEndState = 100;

// The animation manager's fade cues: 7 when a fade reached 255 and 8 when it reached 0.
constexpr int kCueFadedIn = 7;
constexpr int kCueFadedOut = 8;
// Opacity of the black drop shadow under the menu's sprites.
constexpr int kMenuShadowAlpha = 64;

// Fade time in ms; a negative setting counts as none.
unsigned FadeMs(int ms) {
    // For example FadeMs(-1) and FadeMs(0) give 0 and FadeMs(500) gives 500, so a negative setting
    // never turns into a huge unsigned duration.
    return ms > 0 ? static_cast<unsigned>(ms) : 0;
}

// A missing file setting reads as empty or, for a required key, as "0".
bool NamesAFile(const std::string& setting) {
    // Both "" and "0" count as no file; any other text is taken as a file name.
    return !setting.empty() && setting != "0";
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    // Checked first so std::equal never reads past the end of text.
    if (text.size() < prefix.size()) {
        return false;
    }
    // Compares prefix.size() characters after lowering both sides as unsigned char, so "HTTPS:"
    // matches the prefix "https:".
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

// Static, so every AppScript shares it; LoadMenuResources sets both from the menu file and
// GetMultilineSplit and GetMultilineEnd read them.
bool AppScript::_multilineSplit = false;
std::string AppScript::_multilineEnd;

namespace {
// Null-safe: without a framework there is no manager, and every caller checks for null.
AnimationManager* ManagerOf(Framework* framework) {
    return framework ? framework->GetAnimationManager() : nullptr;
}
}  // namespace

// Each member that needs the manager gets null when there is no framework; the game cast is
// whatever cast the manager showed at this moment, and the menu cast draws its fades on the
// manager's fade canvas.
AppScript::AppScript(Framework* framework, GameTime* gameTime)
    : Script(gameTime),
      _framework(framework),
      _menuCast(ManagerOf(framework),
                ManagerOf(framework) ? ManagerOf(framework)->GetFadeCanvas() : nullptr),
      _gameCast(ManagerOf(framework) ? ManagerOf(framework)->GetCast() : nullptr),
      _currentCast(&_menuCast) {
    SetName("AppScript");
    _menuCast.SetName("MenuCast");
    // The menu cast becomes the shown one at the start of the next frame.
    if (AnimationManager* manager = GetAnimationManager()) {
        manager->SetCast(&_menuCast);
    }
}

AppScript::~AppScript() {
    // The threads call back into this object; they must end before anything goes.
    WaitOnThreads();
    // Deleted through their casts while the casts still exist.
    DeleteShellMembers();
    ConfigFile::SafeFontDelete(_updateDialogFont);
    ConfigFile::SafeFontDelete(_updateDialogFont2);
    // Unhooked from the framework and the manager so that neither calls this script after it is
    // gone.
    if (_framework && _framework->GetScript() == this) {
        _framework->SetScript(nullptr);
    }
    if (AnimationManager* manager = GetAnimationManager()) {
        if (manager->GetScript() == this) {
            manager->SetScript(nullptr);
        }
        // The menu cast is a member of this object; when it is current, the manager falls back to
        // its default cast at once instead of keeping a dangling pointer.
        manager->ForgetCast(&_menuCast);
    }
    // Music is stopped only if this script loaded splash or menu music.
    if (_splashMusic || _menuMusic) {
        Music::Stop();
    }
}

// Dialogs, indicators and menu sprites go through the cast that holds them.
void AppScript::DeleteShellMembers() {
    // Pointers to the fields, so that DeleteDialog can set each field to null after deleting its
    // dialog.
    CastMemberDialog** dialogs[] = {&_playAsDialog,     &_rulesDialog,      &_optionsDialog,
                                    &_updaterDialog,    &_connectDialog,    &_connectProblemDialog,
                                    &_enterNameDialog,  &_deleteNameDialog, &_highDetailDialog,
                                    &_tellAFriendDialog};
    for (CastMemberDialog** dialog : dialogs) {
        DeleteDialog(*dialog);
    }
    DeleteMember(_menuLoadingText);
    DeleteMember(_gameLoadingText);
    // DeleteMember takes the pointer by value, so the fields are cleared here.
    _menuLoadingText = _gameLoadingText = nullptr;
    for (CastMemberImage* animation : _menuAnimations) {
        DeleteMember(animation);
    }
    _menuAnimations.clear();
    for (CastMember* button : _menuExtraButtons) {
        DeleteMember(button);
    }
    _menuExtraButtons.clear();
    for (CastMember* line : _newsLines) {
        DeleteMember(line);
    }
    _newsLines.clear();
    // By reference, so each sprite slot is left null for a later CreateMenuObjects or
    // ResetWelcomeLine.
    for (CastMember*& sprite : _menuSprites) {
        DeleteMember(sprite);
        sprite = nullptr;
    }
}

// Null is ignored. The member's own cast is tried first, then the menu cast, then the game cast;
// the first one that holds it, live or in its removed list, deletes it with SafeDelete, and only a
// member in no cast is deleted directly.
void AppScript::DeleteMember(CastMember* member) {
    if (!member) {
        return;
    }
    Cast* casts[] = {member->GetCast(), &_menuCast, _gameCast};
    for (Cast* cast : casts) {
        if (cast && (cast->Contains(member) || cast->RemovedMembersContains(member))) {
            cast->SafeDelete(member);
            return;
        }
    }
    delete member;
}

// A dialog still in a cast's dialog slot leaves it first, so that no slot keeps it.
void AppScript::DeleteDialog(CastMemberDialog*& dialog) {
    if (!dialog) {
        return;
    }
    // The dialog can sit in the dialog slot of either cast; it leaves every slot that holds it
    // before deletion.
    for (Cast* cast : {&_menuCast, _gameCast}) {
        if (cast && cast->IsDialogAttached(dialog)) {
            cast->DetachDialog(dialog);
        }
    }
    DeleteMember(dialog);
    dialog = nullptr;
}

AnimationManager* AppScript::GetAnimationManager() {
    return ManagerOf(_framework);
}

bool AppScript::NoMenu() {
    // False before state 0 has read the splash file.
    return _splashConfig && _splashConfig->_noMenu;
}

unsigned AppScript::SplashFadeTime() {
    // With no splash file yet the fades take no time.
    return _splashConfig ? FadeMs(_splashConfig->_fadeTime) : 0;
}

unsigned AppScript::MenuFadeTime() {
    // Until the menu file is read its fade time is unknown, so the splash's is used; a menu file
    // with fadetime -5 gives 0 ms.
    if (_menuConfig && _menuResourcesLoaded) {
        return FadeMs(_menuConfig->_fadeTime);
    }
    return SplashFadeTime();
}

// ---- The state machine ----

void AppScript::DoScript(unsigned now) {
    // The base script's step runs first, then any worker that has stopped is reaped.
    Script::DoScript(now);
    if (_menuLoadingThread && !_menuLoadingThread->IsRunning()) {
        // A positive result counts loaded resources, a negative one reports failures, and 0 logs
        // nothing.
        const int result = _menuLoadingThread->GetReturnValue();
        if (result > 0) {
            DebugVar(1, "MENU Screen loaded resources: %d", result);
        } else if (result < 0) {
            DebugVar(1, "MENU Screen failed to load some resources: %d", result);
        }
        // Releasing the finished worker stops the polling, and StartMenuLoading's flag keeps it
        // from starting again.
        _menuLoadingThread.reset();
    }
    if (_gameLoadingThread && !_gameLoadingThread->IsRunning()) {
        const int result = _gameLoadingThread->GetReturnValue();
        if (result > 0) {
            DebugVar(1, "GAME loaded resources: %d", result);
        } else if (result < 0) {
            DebugVar(1, "GAME failed to load some resources: %d", result);
        }
        _gameLoadingThread.reset();
    }
}

// Called with the state just entered. States 3-5 and 100 and up belong to the game and fall
// through to default here.
void AppScript::DoState(int state) {
    AnimationManager* manager = GetAnimationManager();
    switch (state) {
        case 0:
            SetUpFromGameSettings();
            // The mode switch waits for the end of the frame: the setting tells what comes.
            ChangeState(1, StartsFullScreen() ? kFullScreenSplashDelay : 1);
            break;
        case 1:
            StartSplash();
            break;
        case 2:
            StartMenuLoading();
            break;
        // Reached when the game has finished its splash states; single-player games fade the
        // splash out now, and the faded-out cue in state 6 or 7 calls SplashFadedOut.
        case 6:
            if (MultiplayerGame()) {
                ChangeState(7);
            } else {
                FadeOutSplash();
            }
            break;
        case 7:
            PollWebUpdater();
            break;
        case 8:
            ShowMenu();
            break;
        // Entered by the faded-in cue of the menu; input returns, since the splash turned it off
        // before its fade-out.
        case 9:
            StartGameLoading();
            if (manager) {
                manager->SetMasterInput(true);
            }
            ChangeState(10, kUpdaterPollMs);
            break;
        case 10:
            // Picks up the updater's answer if it has finished; a running updater leaves the
            // response as it was.
            TakeUpdaterResponse();
            if (!NoMenu() && !_updaterResponse.empty()) {
                ActOnUpdaterResponse(_updaterResponse);
            }
            // Acted on once: the way back from a game passes here again.
            _updaterResponse.clear();
            ChangeState(11);
            break;
        case 11:
            ShowNews();
            break;
        case 12:
            // A replay skips the menu's fade-out in state 13 and shows the game cast at once.
            ChangeState(_replayRequested ? 14 : 13);
            break;
        // Input is off during the fade; the faded-out cue in state 13 moves to 14.
        case 13:
            if (manager) {
                manager->SetMasterInput(false);
                manager->FadeOut(MenuFadeTime(), this);
            }
            if (Music::IsPlaying()) {
                Music::FadeOut(static_cast<int>(MenuFadeTime()));
            }
            break;
        case 14:
            _replayRequested = false;
            // The game cast becomes current at the next frame, before EnterGame sets it up.
            ShowCurrentCast(_gameCast);
            ChangeState(15);
            break;
        case 15:
            EnterGame();
            break;
        case 16:
            // A replay goes through the same fade-out as a return to the menu, then state 19
            // starts a new game.
            _replayRequested = true;
            ChangeState(17);
            break;
        case 17:
            LeaveGame();
            break;
        case 18:
            // Reached by the faded-out cue in state 17; the menu cast is shown again before the
            // game is destroyed.
            ShowCurrentCast(&_menuCast);
            ChangeState(19);
            break;
        case 19:
            // Without a replay the menu comes back with _returningFromGame set, so ShowMenu reuses
            // the menu it built before instead of building it again.
            DestroyGame();
            if (_replayRequested) {
                ChangeState(kStateStartGame);
            } else {
                _returningFromGame = true;
                ChangeState(kStateMenu);
            }
            break;
        case 20:
            // The quit path: 20 leads to 21, which fades the screen out; the faded-out cue in
            // state 21 moves to 22, and without a manager 22 follows at once.
            ChangeState(21);
            break;
        case 21:
            if (manager) {
                manager->FadeOut(MenuFadeTime(), this);
            } else {
                ChangeState(22);
            }
            break;
        case 22:
            // Ends the application with exit code 0.
            Application::Quit(0);
            break;
        default:
            // 3-5 and 100 and up belong to the game.
            break;
    }
}

bool AppScript::StartsFullScreen() {
    ConfigFileGame* game = _framework ? _framework->GetGameConfig() : nullptr;
    // False when there is no framework or no game settings.
    return game && game->_fullScreen;
}

// State 0: the splash file and everything the game settings decide before the first screen.
Tracker* AppScript::GetTracker() {
    // Built on the first call only when the game settings ask for the beta tracker; otherwise
    // every call returns null and checks again.
    if (!_tracker) {
        ConfigFileGame* game = _framework ? _framework->GetGameConfig() : nullptr;
        if (game && game->_betaTracker) {
            _tracker = std::make_unique<Tracker>(_framework, this);
        }
    }
    return _tracker.get();
}

void AppScript::SetUpFromGameSettings() {
    if (_framework) {
        // Registered with the framework before anything else, so the framework can reach this
        // script from here on.
        _framework->SetScript(this);
    }
    _splashConfig = std::make_unique<ConfigFileSplash>();
    // Splash music loads only when the splash file names a file.
    if (NamesAFile(_splashConfig->_music)) {
        _splashMusic.reset(Music::LoadMusic(_splashConfig->_music));
    }
    ConfigFileGame* game = _framework ? _framework->GetGameConfig() : nullptr;
    AnimationManager* manager = GetAnimationManager();
    // Without game settings or a manager the screen, sound and cursor setup is skipped.
    if (!game || !manager) {
        return;
    }
    // The CPU check uses the fixed 900 MHz: a CPU threshold of 800 turns high detail on, and a
    // double-buffer threshold above 900 turns double buffering off in the settings.
    if (game->_checkCPU) {
        DebugVar(0, "System MHz = %d", kAssumedCpuMHz);
        const bool highDetail = _framework->GetCPUThreshold() < kAssumedCpuMHz;
        _framework->SetHighDetail(highDetail);
        game->SetHighDetail(highDetail, true);
        if (game->_cpuSBThreshold > kAssumedCpuMHz) {
            game->SetAllowDoubleBuffered(false, true);
        }
    }
    _framework->ShowFPS(game->_fps);
    _framework->CreateCursors(_splashConfig.get(), &_menuCast);
    Application::AllowDialogDropShadows(true);
    // The settings' high-detail value, which the CPU check may just have written, decides the
    // framework's detail.
    _framework->SetHighDetail(game->_highDetail);
    manager->SetMinimumVideoMemory(game->_videoMemThreshold);
    // The mode switch is only requested here; the manager applies it at the end of the frame.
    manager->SetScreenMode(game->_fullScreen);
    _framework->SetVolumeMusic(game->_musicVol);
    _framework->SetVolumeSounds(game->_soundsVol);
    _framework->SetDefaultFontName(_splashConfig->_defaultFont);
    // The screen starts fully covered by the fade colour, so the splash fades in from it.
    manager->SetMasterAlpha(0);
    manager->SetFadePriority(-2);
}

// State 1: the game moves on to 2 when its splash has shown long enough.
void AppScript::StartSplash() {
    CreateSplashObjects();
    // The fade-in runs on the game clock for the splash's fade time.
    if (AnimationManager* manager = GetAnimationManager()) {
        manager->FadeIn(SplashFadeTime(), this);
    }
    if (_framework) {
        _framework->ShowCursor();
    }
    if (_splashMusic) {
        Music::FadeIn(_splashMusic.get(), kMusicFadeInMs, -1, 0);
    }
}

// State 2: the game goes on through its own 3-5 and finally to 6.
void AppScript::StartMenuLoading() {
    // Runs at most once, and only when the framework allows a loading thread; otherwise
    // SplashFadedOut loads the menu on this thread later.
    if (!_framework || !_framework->AllowLoadingThread() || _menuLoadStarted) {
        return;
    }
    // Loaded here, on this thread: the menu files read it as their parent, and the first use
    // creates it.
    _framework->GetThemeConfig();
    _menuLoadStarted = true;
    // The worker finishes on its own; DoScript reaps it and the destructor waits for it.
    _menuLoadingThread =
        std::make_unique<LoadingThread>(_framework, LoadingThread::kMenuResources, true, "", "");
}

void AppScript::FadeOutSplash() {
    // The music and the screen use the same duration, so both fade out together.
    const unsigned ms = SplashFadeTime();
    if (Music::IsPlaying()) {
        Music::FadeOut(static_cast<int>(ms));
    }
    if (AnimationManager* manager = GetAnimationManager()) {
        manager->FadeOut(ms, this);
    } else {
        // Without a manager no faded-out cue would ever come, so the next step runs directly.
        SplashFadedOut();
    }
}

// Cue 8 in state 6 or 7.
void AppScript::SplashFadedOut() {
    if (NoMenu()) {
        // With no menu the game cast is shown straight away (state 14).
        ChangeState(14);
        return;
    }
    if (!_menuLoadStarted && _framework) {
        // No worker loaded the menu, so it loads here on this thread before state 8 asks for it.
        _menuLoadStarted = true;
        _framework->LoadMenuResources(false);
    }
    ChangeState(kStateMenu);
}

// State 7 (multiplayer): waits for the web updater, then ends the splash or reports the
// connection problem.
void AppScript::PollWebUpdater() {
    WebUpdater* updater = _framework ? _framework->GetWebUpdater() : nullptr;
    // While the updater runs, the connecting dialog is shown once and the state polls every 100
    // ms.
    if (updater && updater->IsRunning()) {
        if (!_connectDialogShown) {
            _connectDialogShown = true;
            ShowConnectDialog();
        }
        SameState(kUpdaterPollMs);
        return;
    }
    if (updater) {
        const std::string message = updater->_message;
        TakeUpdaterResponse();
        // A finished updater with result code 0 failed: the dialogs are cleared and the problem
        // dialog waits for the user's choice.
        if (_updaterResult == 0) {
            DebugVar(0, "NETWORK CONNECTION FAILURE = %s", message.c_str());
            _currentCast->ForceDialogsDispose();
            ShowConnectProblemDialog();
            return;
        }
    }
    // Success, or no updater at all: the connecting dialog is disposed and the splash ends.
    _currentCast->ForceDialogsDispose();
    if (AnimationManager* manager = GetAnimationManager()) {
        // Input stays off during the fade-out so no click lands on the fading screen.
        manager->SetMasterInput(false);
    }
    FadeOutSplash();
}

// A finished worker's answer is kept and the worker released; a running one is left alone.
void AppScript::TakeUpdaterResponse() {
    WebUpdater* updater = _framework ? _framework->GetWebUpdater() : nullptr;
    // Nothing is taken while the updater still runs or when there is none.
    if (!updater || updater->IsRunning()) {
        return;
    }
    _updaterResult = updater->_resultCode;
    _updaterResponse = updater->GetUpdaterResponse();
    // Deleted after its answer is copied, so later calls find no updater and leave the kept answer
    // alone.
    _framework->DeleteWebUpdater();
}

// State 8: waits for the menu resources, then builds and fades in the menu (or, back from a
// game, shows it again).
void AppScript::ShowMenu() {
    if (NoMenu()) {
        // There is no menu to come back to: the way back from a game ends the run.
        _returningFromGame = false;
        ChangeState(kStateQuit);
        return;
    }
    if (!_menuResourcesLoaded) {
        // The loading indicator shows while the menu resources load; the state polls every 50 ms
        // until they are ready.
        ShowLoadingText();
        SameState(kMenuPollMs);
        return;
    }
    EndLoadingText();
    // Only the first visit replaces the splash with the menu; a return from a game keeps the built
    // menu.
    if (!_returningFromGame) {
        DeleteSplashObjects();
    }
    AnimationManager* manager = GetAnimationManager();
    if (!_playersConfig) {
        _playersConfig = std::make_unique<ConfigFilePlayers>();
    }
    if (!_returningFromGame) {
        CreateMenuObjects();
        if (_menuConfig && _menuConfig->_backgroundImg) {
            _menuCast.SetBackground(_menuConfig->_backgroundImg.get());
        }
    }
    // Menu music and the volume sound load once and stay for later returns to the menu.
    if (_menuConfig && !_menuMusic && NamesAFile(_menuConfig->_music)) {
        _menuMusic.reset(Music::LoadMusic(_menuConfig->_music));
    }
    if (_menuConfig && !_menuSound && NamesAFile(_menuConfig->_volumeSound)) {
        _menuSound.reset(Sound::LoadSound(_menuConfig->_volumeSound, false));
    }
    if (_menuMusic) {
        Music::FadeIn(_menuMusic.get(), kMusicFadeInMs, -1, 0);
    }
    if (manager) {
        // The faded-in cue in this state moves to state 9.
        manager->FadeIn(MenuFadeTime(), this);
    }
    if (_framework) {
        _framework->ShowCursor();
    }
    _returningFromGame = false;
}

// State 9: game resources load once a run, on a worker when allowed.
void AppScript::StartGameLoading() {
    // Game resources load at most once a run, and only on a worker when the framework allows one.
    if (!_framework || !_framework->AllowLoadingThread() || _gameLoadStarted) {
        return;
    }
    _gameLoadStarted = true;
    _gameLoadingThread =
        std::make_unique<LoadingThread>(_framework, LoadingThread::kGameResources, true, "", "");
}

void AppScript::ShowCurrentCast(Cast* cast) {
    // A null cast is ignored; otherwise the manager shows the cast from the next frame on.
    if (!cast) {
        return;
    }
    _currentCast = cast;
    if (AnimationManager* manager = GetAnimationManager()) {
        manager->SetCast(cast);
    }
}

// State 15: the game's cast is current. A game loading thread still at work is waited for
// with the loading indicator, and without one the game's resources load here, so InitGame
// always finds them; then the game takes over from state 100.
void AppScript::EnterGame() {
    AnimationManager* manager = GetAnimationManager();
    // The screen is covered only on the first pass, not again on each poll while waiting.
    if (manager && !_waitingForGameResources) {
        manager->SetMasterAlpha(0);
        manager->SetFadePriority(-2);
    }
    if (_gameLoadingThread && _gameLoadingThread->IsRunning()) {
        _waitingForGameResources = true;
        ShowLoadingText();
        SameState(kGamePollMs);
        return;
    }
    if (_waitingForGameResources) {
        _waitingForGameResources = false;
        EndLoadingText();
    }
    // No worker ever started, so the resources load here on this thread.
    if (!_gameLoadStarted && _framework) {
        _gameLoadStarted = true;
        _framework->LoadGameResources(false);
    }
    if (manager) {
        manager->SetMasterInput(true);
    }
    InitGame();
    if (NoMenu()) {
        DeleteSplashObjects();
    }
    _gameStarted = true;
    // The game now runs its own states from kFirstGameState.
    ChangeState(kFirstGameState);
}

// State 17: the game's screen fades out on the way back to the menu (or into a new game).
void AppScript::LeaveGame() {
    if (!_replayRequested) {
        // The chosen variant is kept only for a replay.
        _gameVariant = -1;
    }
    AnimationManager* manager = GetAnimationManager();
    if (!manager) {
        // Without a manager there is no fade and so no cue: state 18 follows at once.
        ChangeState(18);
        return;
    }
    manager->SetMasterInput(false);
    manager->SetFadePriority(-2);
    // The fade-out starts from a fully shown screen; its faded-out cue in state 17 moves to 18.
    manager->SetMasterAlpha(255);
    manager->FadeOut(MenuFadeTime(), this);
}

// ---- Resources and threads ----

bool AppScript::LoadMenuResources(bool onThread) {
    // Runs once: later calls, from the thread or from this thread, return at once.
    if (_menuResourcesLoaded) {
        return true;
    }
    // A game without a menu reads no menu files but still counts as loaded, so nothing waits for
    // them.
    if (!NoMenu()) {
        ConfigFile* theme = _framework ? _framework->GetThemeConfig() : nullptr;
        // Every file is read with the theme file as parent and with onThread passed on, so each
        // reader knows which thread it runs on.
        _menuConfig = std::make_unique<ConfigFileMenu>(ConfigFileMenu::kFileName, theme, onThread);
        _multilineSplit = _menuConfig->_multilineSplit != 0;
        _multilineEnd = _menuConfig->_multilineEnd;
        auto load = [&](const char* fileName) {
            return std::make_unique<ConfigFile>(fileName, theme, onThread);
        };
        _enterNameConfig = load("cfg/dentername.cfg");
        _deleteNameConfig = load("cfg/ddelname.cfg");
        _rulesConfig = std::make_unique<ConfigFileRulesDialog>(ConfigFileRulesDialog::kFileName,
                                                               theme, onThread);
        _optionsConfig = load("cfg/doptions.cfg");
        _playAsConfig = load("cfg/dplayas.cfg");
        // The welcome prefix comes from the play-as file's "welcome" key, empty when it is
        // missing.
        _playAsPrefix = std::string(_playAsConfig->Value("text", "welcome", ""));
        _highDetailConfig = std::make_unique<ConfigFileHighDetailDialog>(
            ConfigFileHighDetailDialog::kFileName, theme, onThread);
        _tellAFriendConfig = std::make_unique<ConfigFileTellAFriendDialog>(
            ConfigFileTellAFriendDialog::kFileName, theme, onThread);
        // The login dialog's file is read only for multiplayer games.
        if (MultiplayerGame()) {
            _loginConfig = std::make_unique<ConfigFileLoginDialog>(ConfigFileLoginDialog::kFileName,
                                                                   theme, onThread);
        }
    }
    _menuResourcesLoaded = true;
    return true;
}

void AppScript::WaitOnThreads() {
    // Each worker is polled every 20 ms until it stops and is then freed; a null slot is only
    // reset.
    for (std::unique_ptr<LoadingThread>* thread : {&_menuLoadingThread, &_gameLoadingThread}) {
        while (*thread && (*thread)->IsRunning()) {
            SDL_Delay(kThreadPollMs);
        }
        thread->reset();
    }
}

bool AppScript::GetMultilineSplit() {
    return _multilineSplit;
}

std::string AppScript::GetMultilineEnd() {
    return _multilineEnd;
}

// ---- Cues, buttons and dialogs ----

void AppScript::Cue(CastMember* /*member*/, int code, int /*value*/) {
    // Only the faded-in and faded-out cues matter; the state tells which fade ended.
    const int state = GetState();
    // Only the menu's fade-in moves on; other fade-ins, such as the splash's, change no state
    // here.
    if (code == kCueFadedIn && state == kStateMenu) {
        ChangeState(9);
    } else if (code == kCueFadedOut) {
        if (state == 6 || state == 7) {
            SplashFadedOut();
        } else if (state == 13) {
            ChangeState(14);
        } else if (state == 17) {
            ChangeState(18);
        } else if (state == 21) {
            ChangeState(22);
        }
    }
}

// Text cues are ignored.
void AppScript::Cue(CastMember* /*member*/, int /*code*/, std::string /*text*/) {}

void AppScript::PlaySelectSound() {
    Sound::Play(kSelectSound, 0, nullptr);
}

void AppScript::ButtonClicked(int id, int /*button*/) {
    PlaySelectSound();
    // Start button i of the menu file has id i+1, so the first start button picks variant 1.
    if (id >= 1 && id <= ConfigFileMenu::kMaxStartButtons) {
        _gameVariant = id;
        // With a player chosen the names go to the framework and the game starts; otherwise the
        // play-as dialog asks first.
        if (PlayerIsSelected(id)) {
            SetPlayAsNames();
            ChangeState(kStateStartGame);
        } else {
            ShowPlayAsDialog(_gameVariant);
        }
        return;
    }
    switch (id) {
        case kQuitButton:
            ChangeState(kStateQuit);
            break;
        case kOptionsButton:
            ShowOptions();
            break;
        case kRulesButton:
            ShowRules();
            break;
        case kHostLinkButton:
        case kDistLinkButton:
            ShowURL(LinkURL(id));
            break;
        case kPlayerButton:
            ShowPlayAsDialog(_gameVariant);
            break;
        case kUpdateButton:
            // The update button reopens the stored offer; with no menu file the dialog gets an
            // empty message.
            ShowUpdaterDialog(_menuConfig ? _menuConfig->_promoURL : "");
            break;
        default:
            // Games handle their own ids.
            break;
    }
}

std::string AppScript::LinkURL(int buttonId) {
    // Empty without a menu file or without the asked link in it.
    if (!_menuConfig) {
        return "";
    }
    const auto& link =
        buttonId == kHostLinkButton ? _menuConfig->_hostLink : _menuConfig->_distLink;
    return link ? link->_url : "";
}

void AppScript::DialogButtonClicked(int dialogId, int itemId, int /*button*/) {
    PlaySelectSound();
    // Items 1 and 5 are the ones that open the dialog's address.
    const bool opensLink = itemId == 1 || itemId == 5;
    switch (dialogId) {
        case kUpdateOfferedDialog:
            if (opensLink) {
                ShowURL(_updateURL);
            } else if (_updateRequired) {
                ChangeState(kStateQuit);
            } else if (CastMember* button = _menuSprites[kUpdateSlot]) {
                button->Show();
            }
            break;
        case kPromotionDialog:
            if (opensLink) {
                ShowURL(_updateURL);
            }
            break;
        case kConnectingDialog:
            ChangeState(kStateQuit);
            break;
        case kConnectionProblemDialog:
            // Item 1 retries: a new updater starts and the flag is reset, so state 7 shows the
            // connecting dialog again.
            if (itemId == 1 && _framework) {
                _framework->CreateNewWebUpdater(0, "", "");
                _connectDialogShown = false;
                ChangeState(7, kUpdaterPollMs);
            } else {
                ChangeState(kStateQuit);
            }
            break;
        default:
            break;
    }
}

void AppScript::DialogTimesUp(int /*dialogId*/) {}

void AppScript::DialogItemSet(int /*dialogId*/, int /*itemId*/, int /*value*/, bool /*state*/) {}

void AppScript::DialogDetached(int /*dialogId*/) {}

// ---- Hooks and steps ----

void AppScript::InitGame() {}

void AppScript::DestroyGame() {}

void AppScript::SetFullScreen(bool on) {
    if (AnimationManager* manager = GetAnimationManager()) {
        manager->SetScreenMode(on);
    }
}

void AppScript::CreateSplashObjects() {}

void AppScript::DeleteSplashObjects() {}

// The menu screen from the menu file; the news block waits for the web updater (state 11).
void AppScript::CreateMenuObjects() {
    // Built once: the flag, a quit button already made, or a missing menu file each stop a second
    // build.
    if (_menuObjectsCreated || _menuSprites[kQuitSlot] || !_menuConfig) {
        return;
    }
    ConfigFileMenu& menu = *_menuConfig;
    // At most kMaxStartButtons start buttons are made, in slots 0 onward with ids 1 onward.
    const int starts =
        std::min(static_cast<int>(menu._startButtons.size()), ConfigFileMenu::kMaxStartButtons);
    for (int i = 0; i < starts; ++i) {
        _menuSprites[i] =
            MakeMenuButton(menu._startButtons[i], i + 1, "startButton " + std::to_string(i));
    }
    _menuSprites[kRulesSlot] = MakeMenuButton(menu._rulesButton, kRulesButton, "RulesButton");
    _menuSprites[kOptionsSlot] =
        MakeMenuButton(menu._optionsButton, kOptionsButton, "OptionsButton");
    _menuSprites[kQuitSlot] = MakeMenuButton(menu._quitButton, kQuitButton, "QuitButton");
    if (menu._hostLink) {
        _menuSprites[kHostLinkSlot] =
            MakeLinkButton(*menu._hostLink, kHostLinkButton, "host button");
    }
    if (menu._distLink) {
        _menuSprites[kDistLinkSlot] =
            MakeLinkButton(*menu._distLink, kDistLinkButton, "dist button");
    }
    // The update button starts hidden; an updater answer or a dialog choice shows it.
    _menuSprites[kUpdateSlot] = MakeMenuButton(menu._update, kUpdateButton, "UpdateButton");
    if (_menuSprites[kUpdateSlot]) {
        _menuSprites[kUpdateSlot]->Hide();
    }
    _menuSprites[kPlayerButtonSlot] =
        MakeMenuButton(menu._playerButton, kPlayerButton, "PlayerButton");
    // Run before the welcome line is made, so a player missing from the list is not welcomed.
    ForgetVanishedCurrentPlayer();
    if (menu.HasWelcomeLine()) {
        CreateWelcomeLine();
    }
    CreateMenuAnimations();
    CreateMenuExtras();
    _menuObjectsCreated = true;
}

// A text line of the menu in the look the menu file gives the welcome or news lines.
CastMember* AppScript::MakeMenuText(const ConfigFileMenu::TextLine& look, const std::string& text,
                                    int y, const std::string& name) {
    // The line joins the menu cast at the given y, with the look's font, colours, width, x and
    // priority.
    auto* line = new CastMemberText(&_menuCast, text, look._font, look._col, look._col,
                                    look._shadowCol, look._width, look._pos.x, y, look._pri);
    line->Justify(look._justify);
    line->SetText(text);
    line->SetDropShadow(look._shadow.x, look._shadow.y, Color(0, 0, 0), kMenuShadowAlpha);
    line->SetName(name);
    return line;
}

std::string AppScript::WelcomeText() {
    // With no players file or no current player the line is the prefix alone.
    const std::string name = _playersConfig ? _playersConfig->_currentPlayer : "";
    if (name.empty()) {
        return _playAsPrefix;
    }
    // A placement of 0 puts the name first: "name prefix"; any other value, or no play-as file,
    // gives "prefix name".
    const bool prefixFirst =
        !_playAsConfig || static_cast<double>(_playAsConfig->Value("text", "placement", 1.0)) != 0;
    return prefixFirst ? _playAsPrefix + " " + name : name + " " + _playAsPrefix;
}

void AppScript::CreateWelcomeLine() {
    const ConfigFileMenu::TextLine& look = _menuConfig->_welcome;
    _menuSprites[kWelcomeSlot] =
        MakeMenuText(look, WelcomeText(), look._pos.y, "PlayerNameCastMember");
}

// Decorations: run by their animation script, or looping through their frames.
void AppScript::CreateMenuAnimations() {
    const std::vector<ConfigFileMenu::Animation>& animations = _menuConfig->_animations;
    for (size_t i = 0; i < animations.size(); ++i) {
        const ConfigFileMenu::Animation& definition = animations[i];
        const std::string name = "anAnimation " + std::to_string(i);
        CastMemberImage* animation = nullptr;
        // A definition naming an animation file is run by that file's script; otherwise its
        // picture loops.
        if (NamesAFile(definition._config)) {
            // The script's sprite joins the current cast, which is the menu cast here.
            animation = new CastMemberImage(definition._config, nullptr, nullptr, nullptr);
            if (animation->GetCast() != &_menuCast) {
                animation->SetCast(&_menuCast);
            }
            // The script starts at state 0.
            animation->StartAnimation(0, false);
            // A (0,0) position leaves the sprite where its script puts it.
            if (definition._pos.x != 0 || definition._pos.y != 0) {
                animation->Move(definition._pos.x, definition._pos.y, true);
            }
        } else {
            // A definition with neither a file nor a picture is skipped.
            if (!definition._img) {
                continue;
            }
            animation = new CastMemberImage(&_menuCast, definition._img.get(), definition._pos.x,
                                            definition._pos.y, definition._pri, false);
            animation->SetDropShadow(definition._shadow.x, definition._shadow.y, Color(0, 0, 0),
                                     kMenuShadowAlpha);
            if (definition._transparency) {
                animation->UseTransparency(true);
            }
            // A loop count of 0 or less loops without end (-1).
            animation->Loop(definition._speed, definition._loops > 0 ? definition._loops : -1,
                            definition._beginDelay, definition._loopDelay);
        }
        animation->SetName(name);
        _menuAnimations.push_back(animation);
    }
}

// Extra controls named by the "extras" keys in key order; buttons among them become menu
// buttons reporting their control's id.
void AppScript::CreateMenuExtras() {
    ConfigFileMenu& menu = *_menuConfig;
    // Sorted, so the extras are made in the order of their key names whatever order the file holds
    // them in.
    std::vector<std::string> keys = menu.GetKeysInSection("extras");
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) {
        // Each key's value names the section that describes the control.
        const std::string section(menu.Value("extras", key, "_end_"));
        std::unique_ptr<Control> control(Control::CreateControlFromConfig(&menu, section));
        // A control that cannot be made or loaded is logged and freed by its unique_ptr, and the
        // rest go on.
        if (!control || !control->Load(&menu, section)) {
            DebugSet(kSource, __LINE__);
            DebugVar(-1, "The menu's extra control %s could not be made", section.c_str());
            continue;
        }
        auto* button = dynamic_cast<ControlButton*>(control.get());
        // Only buttons with a picture become sprites; they take the rules button's priority and
        // report the control's id to ButtonClicked.
        if (button && button->GetImage()) {
            const FrPoint pos = button->GetPos();
            auto* sprite = new CastMemberButton(&_menuCast, button->GetImage(), button->GetID(),
                                                pos.x, pos.y, menu._rulesButton._pri);
            sprite->SetButtonListener(this);
            sprite->UseTransparency(true);
            sprite->SetName("menu extra button");
            _menuExtraButtons.push_back(sprite);
        }
        // Every loaded control is kept for the run, including those made into sprites that use the
        // control's image.
        _menuControls.push_back(std::move(control));
    }
}

CastMember* AppScript::MakeMenuButton(const ConfigFileMenu::Button& definition, int id,
                                      const std::string& name) {
    return MakeButton(definition._img.get(), definition._pos, definition._shadow, definition._pri,
                      definition._alpha, definition._perPixelAccuracy, id, name);
}

CastMember* AppScript::MakeLinkButton(const ConfigFileMenu::LinkButton& definition, int id,
                                      const std::string& name) {
    return MakeButton(definition._img.get(), definition._pos, definition._shadow, definition._pri,
                      definition._alpha, definition._perPixelAccuracy, id, name);
}

// A menu file without the button's picture has no such button.
CastMember* AppScript::MakeButton(Image* image, FrPoint pos, FrPoint shadow, int priority,
                                  int alpha, int perPixelAccuracy, int id,
                                  const std::string& name) {
    // Without the picture the slot stays null, and later code checks each slot before use.
    if (!image) {
        return nullptr;
    }
    auto* button = new CastMemberButton(&_menuCast, image, id, pos.x, pos.y, priority);
    // Black drop shadow at the menu's shadow opacity, offset by the file's shadow point.
    button->SetDropShadow(shadow.x, shadow.y, Color(0, 0, 0), kMenuShadowAlpha);
    button->SetButtonListener(this);
    button->SetAlpha(alpha);
    button->UseTransparency(true);
    button->UsePerPixelAccuracy(perPixelAccuracy != 0);
    button->SetName(name);
    return button;
}

// A current player no longer in the list (deleted by hand, say) is forgotten.
void AppScript::ForgetVanishedCurrentPlayer() {
    if (!_playersConfig || _playersConfig->_currentPlayer.empty()) {
        return;
    }
    // The current player stays unless the sorted list lacks the name.
    const std::vector<std::string>& players = _playersConfig->GetSortedPlayers();
    if (std::find(players.begin(), players.end(), _playersConfig->_currentPlayer) !=
        players.end()) {
        return;
    }
    // Cleared in memory and in the file, and written out at once.
    _playersConfig->_currentPlayer.clear();
    _playersConfig->_currentPlayerId = 0;
    _playersConfig->DeleteKey(ConfigFilePlayers::kInfoSection, "curplayer");
    _playersConfig->DeleteKey(ConfigFilePlayers::kInfoSection, "curplayerid");
    _playersConfig->Flush();
}

void AppScript::ShowURL(const std::string& url) {
    AnimationManager* manager = GetAnimationManager();
    // Nothing opens in full screen or without a manager.
    if (!manager || manager->IsFullScreen()) {
        return;
    }
    // An empty address is logged and not opened.
    if (url.empty()) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Assertion failed: %s", "url.size()");
        return;
    }
    // Really minimised, so that restoring the window later restarts the clock OnMinimize stops.
    _framework->OnMinimize();
    // OpenWebAddress's result is ignored: a refused address still leaves the window iconified.
    _framework->IconifyWindow();
    OpenWebAddress(url);
}

// With a welcome line the name is the line's text after the prefix; without one, the players
// file's current player, so that a game without a welcome line still gets its player.
void AppScript::SetPlayAsNames() {
    if (!_framework) {
        return;
    }
    // The players file knows the chosen name; the welcome line may put it before or after the
    // prefix, so cutting it out of that text would be wrong for one of the placements.
    const std::string name = _playersConfig ? _playersConfig->_currentPlayer : "";
    _framework->SetPlayerName(name);
    // The profile file name is set only when a player is chosen; otherwise the framework keeps its
    // previous one.
    if (_playersConfig && !_playersConfig->_currentPlayer.empty()) {
        // Profiles live beside the players file, in the application-support folder.
        _framework->SetPlayerFileName(GetApplicationSupportFolder() +
                                      _playersConfig->_currentPlayer + ".plr");
    }
}

void AppScript::ShowHighScoresDialog() {}

void AppScript::ShowOptions() {
    // The detail and tell-a-friend dialogs report to the options dialog: they go with it.
    DeleteDialog(_highDetailDialog);
    DeleteDialog(_tellAFriendDialog);
    DeleteDialog(_optionsDialog);
    if (!_optionsConfig) {
        DebugVar(0, "No options file: the options dialog cannot open");
        return;
    }
    ConfigFileGame* game = _framework ? _framework->GetGameConfig() : nullptr;
    // The dialog is remembered in _optionsDialog so that DeleteDialog can remove it later.
    auto* dialog =
        new OptionsDialog(_framework, this, game, _optionsConfig.get(), _highDetailConfig.get(),
                          _tellAFriendConfig.get(), _currentCast, kOptionsDialog, nullptr, this);
    _optionsDialog = dialog;
    dialog->Init(_optionsConfig.get(), "dialog");
    // Shown at priority 200.
    dialog->Show(0, 0, -1, -1, false, 200);
}

void AppScript::ReplaceHighDetailDialog(CastMemberDialog* dialog) {
    // The old dialog is deleted before the new one is stored, so at most one is kept.
    DeleteDialog(_highDetailDialog);
    _highDetailDialog = dialog;
}

void AppScript::ReplaceTellAFriendDialog(CastMemberDialog* dialog) {
    DeleteDialog(_tellAFriendDialog);
    _tellAFriendDialog = dialog;
}

void AppScript::ShowPlayAsDialog(int /*variant*/) {
    // The dialog goes into the manager's current cast, not necessarily _currentCast.
    Cast* cast = GetCast();
    ConfigFilePlayAsDialog* config = GetPlayAsDialogConfig();
    if (!cast || !config) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "The play-as dialog cannot be shown - %s",
                 cast ? "its file was not read" : "there is no cast");
        return;
    }
    if (!_playersConfig) {
        _playersConfig = std::make_unique<ConfigFilePlayers>();
    }
    // The name dialogs opened from the play-as dialog go before it.
    DeleteDialog(_enterNameDialog);
    DeleteDialog(_deleteNameDialog);
    DeleteDialog(_playAsDialog);
    auto* dialog = new PlayAsDialog(_playersConfig.get(), config, this, cast, kPlayAsDialog,
                                    nullptr, _framework, nullptr);
    _playAsDialog = dialog;
    dialog->Init(config, "dialog");
    dialog->Show(0, 0, -1, -1, false, kPlayAsPriority);
}

void AppScript::SetEnterNameDialog(CastMemberDialog* dialog) {
    DeleteDialog(_enterNameDialog);
    _enterNameDialog = dialog;
}

void AppScript::SetDeleteNameDialog(CastMemberDialog* dialog) {
    DeleteDialog(_deleteNameDialog);
    _deleteNameDialog = dialog;
}

// The player dialogs' layouts (fonts, pictures, controls) are read when first needed, so that
// a game that never shows them never loads them.
template <class Kind>
Kind* AppScript::PlayerDialogConfig(std::unique_ptr<Kind>& config) {
    // Read only once the menu resources are loaded and the game has a menu; until then the getter
    // returns null and tries again on the next call.
    if (!config && _menuResourcesLoaded && !NoMenu()) {
        config = std::make_unique<Kind>(Kind::kFileName,
                                        _framework ? _framework->GetThemeConfig() : nullptr);
    }
    return config.get();
}

ConfigFilePlayAsDialog* AppScript::GetPlayAsDialogConfig() {
    return PlayerDialogConfig(_playAsDialogConfig);
}

ConfigFileEnterNameDialog* AppScript::GetEnterNameDialogConfig() {
    return PlayerDialogConfig(_enterNameDialogConfig);
}

ConfigFileDeleteNameDialog* AppScript::GetDeleteNameDialogConfig() {
    return PlayerDialogConfig(_deleteNameDialogConfig);
}

void AppScript::ResetWelcomeLine() {
    // The welcome line shows the prefix alone, which PlayerIsSelected takes as no player chosen.
    if (auto* welcome = dynamic_cast<CastMemberText*>(_menuSprites[kWelcomeSlot])) {
        welcome->SetText(_playAsPrefix);
    }
}

void AppScript::ShowReplayAnyBoard(bool /*show*/) {}

void AppScript::ShowRules() {
    DeleteDialog(_rulesDialog);
    if (!_rulesConfig) {
        DebugVar(0, "No rules file: the rules dialog cannot open");
        return;
    }
    // The dialog goes into _currentCast and is remembered for deletion.
    auto* dialog = new RulesDialog(_rulesConfig.get(), _currentCast, kRulesDialog, nullptr, this);
    _rulesDialog = dialog;
    dialog->Init(_rulesConfig.get(), "dialog");
    dialog->Show(0, 0, -1, -1, false, 200);
}

// The chosen player becomes the current one even without a welcome line, so that a game
// without one still hands its player's name and profile to the framework.
bool AppScript::PlayAsDialogClosed(bool ok, const std::string& name) {
    // A cancelled dialog changes nothing.
    if (!ok) {
        return true;
    }
    if (auto* welcome = dynamic_cast<CastMemberText*>(_menuSprites[kWelcomeSlot])) {
        auto* config = GetPlayAsDialogConfig();
        // This uses the play-as dialog file's placement, while WelcomeText reads the play-as
        // file's "placement" key; both give "prefix name" when the file is missing.
        const bool prefixFirst = !config || config->_placement != 0;
        welcome->SetText(prefixFirst ? _playAsPrefix + " " + name : name + " " + _playAsPrefix);
    }
    if (_playersConfig) {
        // Also made the current player in the players file.
        _playersConfig->SetCurrentPlayer(name);
    }
    return true;
}

void AppScript::DeletedPlayer(const std::string& /*name*/) {}

Cast* AppScript::GetCast() {
    AnimationManager* manager = GetAnimationManager();
    return manager ? manager->GetCast() : nullptr;
}

int AppScript::GetGameVariant() {
    return _gameVariant;
}

void AppScript::UnsetGameVariant() {
    _gameVariant = -1;
}

bool AppScript::PlayerIsSelected(int /*variant*/) {
    auto* welcome = dynamic_cast<CastMemberText*>(_menuSprites[kWelcomeSlot]);
    // Without a welcome line every start counts as having a player.
    if (!welcome) {
        return true;
    }
    const std::string text = welcome->GetText();
    // A player is chosen when the line holds more than the bare prefix.
    return !text.empty() && text != _playAsPrefix;
}

bool AppScript::MultiplayerGame() {
    // Single player here: state 6 fades the splash out and no login file is read.
    return false;
}

namespace {

// The text between two positions of "*" (npos for a missing one): empty unless both exist.
std::string FieldBetween(const std::string& text, size_t open, size_t close) {
    // Empty when either star is missing or they are out of order. For "ood*u*t*" the stars sit at
    // 3, 5 and 7, so FieldBetween(text, 3, 5) gives "u".
    if (open == std::string::npos || close == std::string::npos || close <= open) {
        return "";
    }
    return text.substr(open + 1, close - open - 1);
}

bool Has(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

bool AppScript::LoadUpdateDialogFonts() {
    // Both fonts come from the menu file's "update" font and are read only once.
    if (!_updateDialogFont && _menuConfig) {
        _updateDialogFont = _menuConfig->GetFont("update");
        _updateDialogFont2 = _menuConfig->GetFont("update");
    }
    // Fails with a log when there is no menu file or no such font.
    if (!_updateDialogFont) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Assertion failed: %s", "_updateDialogFont");
        return false;
    }
    return true;
}

// An update offer ("ood*" or "oof*": *url*text*) or a promotion (*text*url*).
void AppScript::ShowUpdaterDialog(const std::string& message) {
    if (!_menuConfig) {
        return;
    }
    // "oof*" marks a required update, which quits on any answer but the link.
    _updateRequired = Has(message, "oof*");
    const size_t p1 = message.find('*');
    // A missing star leaves the later positions at npos too, so FieldBetween then gives empty
    // text.
    const size_t p2 = p1 == std::string::npos ? p1 : message.find('*', p1 + 1);
    const size_t p3 = p2 == std::string::npos ? p2 : message.find('*', p2 + 1);
    std::string text;
    int dialogId = kUpdateOfferedDialog;
    // Neither marker means a promotion, whose text comes before its address.
    if (!Has(message, "ood*") && !_updateRequired) {
        text = FieldBetween(message, p1, p2);
        _updateURL = FieldBetween(message, p2, p3);
        dialogId = kPromotionDialog;
    } else {
        _updateURL = FieldBetween(message, p1, p2);
        text = FieldBetween(message, p2, p3);
        // An offer whose own text is 4 characters or fewer, such as empty in "ood*url**", uses the
        // menu file's wording.
        if (text.size() <= 4) {
            text =
                _updateRequired ? _menuConfig->_newerVersionRequired : _menuConfig->_newerVersion;
        }
    }
    // Without its font the dialog could show no text: nothing opens.
    if (!LoadUpdateDialogFonts() || !_currentCast) {
        return;
    }
    // Other open dialogs are disposed and an old updater dialog deleted before the new one opens.
    _currentCast->ForceDialogsDispose();
    DeleteDialog(_updaterDialog);
    auto* dialog =
        new CastMemberDialogResizable(_menuConfig.get(), _currentCast, dialogId, nullptr, this);
    _updaterDialog = dialog;
    dialog->SetName("updateDialog");
    // A required update uses its own section of the menu file.
    dialog->Init(_menuConfig.get(), _updateRequired ? "updaterequireddialog" : "updatedialog");
    const Color color = _menuConfig->ValueAsColor("update", "textcolor", Color(0, 0, 0));
    const FrPoint shadow = _menuConfig->ValueAsPoint("update", "textshadow", FrPoint(0, 0));
    dialog->SetHTMLText(text, "", color, shadow, _updateDialogFont, _updateDialogFont2);
    dialog->Show(0, 0, -1, -1, false, 200);
}

// The menu file, read now when the menu loading thread has not read it yet: the connection
// dialogs of the splash are described there.
ConfigFileMenu* AppScript::MenuFileNow() {
    // The menu thread is waited for, so the menu file is not read on two threads at once.
    while (_menuLoadingThread && _menuLoadingThread->IsRunning()) {
        SDL_Delay(kThreadPollMs);
    }
    // Without a worker, or with one that loaded nothing, the files are read here.
    if (!_menuResourcesLoaded) {
        LoadMenuResources(false);
    }
    return _menuConfig.get();
}

// A message dialog of the menu file's section in the current cast, centred and held in place.
CastMemberDialog* AppScript::ShowMenuFileDialog(int id, const char* section) {
    ConfigFileMenu* menu = MenuFileNow();
    // No dialog without a menu file or a current cast; callers get null.
    if (!menu || !_currentCast) {
        return nullptr;
    }
    auto* dialog = new CastMemberDialogResizable(menu, _currentCast, id, nullptr, this);
    dialog->Init(menu, section);
    // Held in place: the user cannot drag these dialogs.
    dialog->AllowDragging(false);
    dialog->Show(0, 0, -1, -1, false, kMessageDialogPriority);
    // The splash takes no input, but these dialogs wait for the user's answer.
    if (AnimationManager* manager = GetAnimationManager()) {
        manager->SetMasterInput(true);
    }
    return dialog;
}

void AppScript::ShowConnectDialog() {
    DebugVar(0, "Connecting...");
    DeleteDialog(_connectDialog);
    // Deleted before a new one is made, so a retry leaves no older connecting dialog.
    _connectDialog = ShowMenuFileDialog(kConnectingDialog, "connectdialog");
}

void AppScript::ShowConnectProblemDialog() {
    DeleteDialog(_connectProblemDialog);
    _connectProblemDialog = ShowMenuFileDialog(kConnectionProblemDialog, "connectproblemdialog");
    if (!_connectProblemDialog) {
        // Without a menu file nothing could answer the dialog: the splash ends as without an
        // updater.
        DebugVar(0, "No menu file for the connection problem dialog; going on without it");
        FadeOutSplash();
    }
}

// Fields are separated by "*", the first naming the kind of answer.
void AppScript::ActOnUpdaterResponse(const std::string& response) {
    if (!_menuConfig) {
        return;
    }
    ConfigFileMenu& menu = *_menuConfig;
    // Shows the hidden update button and blinks it to catch the eye.
    auto showUpdateButton = [&] {
        if (CastMember* button = _menuSprites[kUpdateSlot]) {
            button->Show();
            button->Blink(25);
        }
    };
    // The checks run in this order; a response holding none of the markers still shows the button
    // when the stored promotion is an "ood*" offer.
    if (Has(response, "promo*")) {
        // A promotion is offered once: the stored one is not shown again.
        if (response != menu._promoURL) {
            menu.SetPromo(response);
            ShowUpdaterDialog(response);
        }
    } else if (Has(response, "news*")) {
        // The news text lies between the first two stars; with no second star, everything after
        // the first 5 characters is taken, so "news*hello" gives "hello".
        const size_t p1 = response.find('*');
        const size_t p2 = response.find('*', p1 + 1);
        menu.SetNews(p2 == std::string::npos ? (response.size() > 5 ? response.substr(5) : "")
                                             : FieldBetween(response, p1, p2));
    } else if (Has(response, "oof*")) {
        ShowUpdaterDialog(response);
    } else if (Has(response, "ood*")) {
        // An optional update is stored and signalled by the button, without opening a dialog.
        menu.SetPromo(response);
        showUpdateButton();
    } else if (Has(menu._promoURL, "ood*")) {
        showUpdateButton();
    }
}

// Built once; the lines stay on the menu for the rest of the run.
void AppScript::ShowNews() {
    // Built once; a menu without a news file, text or look gets no lines.
    if (!_menuConfig || !_newsLines.empty()) {
        return;
    }
    const ConfigFileMenu& menu = *_menuConfig;
    if (menu._newsText.empty() || !menu.HasNews()) {
        return;
    }
    const ConfigFileMenu::TextLine& look = menu._news;
    std::vector<std::string> lines;
    // Wrapped to the look's line length measured with its font.
    StringUtils::WordWrap(menu._newsText, lines, look._lineLength, look._font);
    int y = look._pos.y;
    for (size_t i = 0; i < lines.size(); ++i) {
        CastMember* line = MakeMenuText(look, lines[i], y, "newsCastMember " + std::to_string(i));
        _newsLines.push_back(line);
        // Each line starts below the previous one by that line's height.
        y += line->GetH();
    }
}

// ---- The loading indicator ----

CastMemberTextImage* AppScript::GetLoadingText(Cast* cast) {
    // Each cast has its own indicator; any cast other than the menu cast gets the game's.
    return cast == &_menuCast ? _menuLoadingText : _gameLoadingText;
}

void AppScript::ShowLoadingText() {
    // Shown once until EndLoadingText; a broken loading file turns it off for good.
    if (_loadingTextDisabled || _loadingTextShown || !_currentCast) {
        return;
    }
    if (!_loadingConfig) {
        // Read on first use; a file with errors is dropped and the indicator disabled.
        _loadingConfig = std::make_unique<ConfigFile>(kLoadingFile, false, false, false, true);
        if (_loadingConfig->NumErrors() > 0) {
            _loadingConfig.reset();
            _loadingTextDisabled = true;
            return;
        }
    }
    // A reference to the field, so a new indicator is kept in the right cast's slot.
    CastMemberTextImage*& text = _currentCast == &_menuCast ? _menuLoadingText : _gameLoadingText;
    if (!text) {
        text = new CastMemberTextImage("", _loadingConfig.get(), nullptr, nullptr);
        // The shell owns its indicators: a script that removes itself when done must not
        // delete one.
        text->DeleteOnRemovedFromCast(false);
    }
    // Added to the current cast only when it is not already there.
    if (!_currentCast->Contains(text)) {
        text->SetCast(_currentCast);
    }
    // Restarted from state 0 each time it is shown.
    text->StartAnimation(0, false);
    _loadingTextShown = true;
}

void AppScript::EndLoadingText() {
    CastMemberTextImage* text = GetLoadingText(_currentCast);
    if (text && _currentCast && _currentCast->Contains(text)) {
        // Only moved to its closing state; the indicator stays in its cast and is deleted with the
        // shell's members.
        text->ChangeState(kLoadingTextEndState);
    }
    _loadingTextShown = false;
}

// ---- Opening web addresses ----

bool OpenWebAddress(const std::string& url) {
    Debug log("OpenWebAddress");
    // Only these three schemes are opened, matched without regard to case; any other address is
    // refused and logged.
    const bool allowed = StartsWithIgnoringCase(url, "http:") ||
                         StartsWithIgnoringCase(url, "https:") ||
                         StartsWithIgnoringCase(url, "mailto:");
    if (!allowed) {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1,
                     "Refused to open the address %s: only http:, https: and mailto: are opened",
                     url.c_str());
        return false;
    }
    std::string program = "xdg-open";
    std::string address = url;
    // A null-terminated argument list; data() gives the writable char pointers posix_spawnp takes.
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp searches PATH for xdg-open and returns an error number instead of setting
    // errno.
    const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "Could not start xdg-open for %s: error %d", url.c_str(), error);
        return false;
    }
    // The opener ends on its own; waiting for it elsewhere leaves no zombie and never blocks
    // the frame loop.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}
