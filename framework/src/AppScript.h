#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "ButtonListener.h"
#include "Cast.h"
#include "ConfigFileMenu.h"
#include "CueListener.h"
#include "DialogListener.h"
#include "FrPoint.h"
#include "Script.h"

class AnimationManager;
class CastMember;
class CastMemberDialog;
class CastMemberImage;
class CastMemberTextImage;
class ConfigFile;
class ConfigFileHighDetailDialog;
class ConfigFileLoginDialog;
class ConfigFileRulesDialog;
class ConfigFileTellAFriendDialog;
class ConfigFileDeleteNameDialog;
class ConfigFileEnterNameDialog;
class ConfigFilePlayAsDialog;
class ConfigFilePlayers;
class Control;
class Font;
class ConfigFileSplash;
class Framework;
class GameTime;
class Image;
class LoadingThread;
class Music;
class Sound;
class Tracker;

// The shell every game runs: splash screen, loading of menu and game resources (on worker threads
// when allowed), the main menu, the standard dialogs, the hand-over to the game's own states
// (100 and up) and back, and quitting. A game derives from it, fills the hooks and runs its own
// states; it leaves them with ChangeState(16) to play again, 17 to return to the menu or 20 to
// quit.
//
// States: 0-7 splash (3-5 and the moves from 1 to 2 and from 2 to 6 belong to the game), 8-11
// menu, 12-15 into the game, 16-19 back to the menu, 20-22 quitting.
class AppScript : public Script, public ButtonListener, public CueListener, public DialogListener {
public:
    // Slots of the menu's sprites.
    static constexpr int kMenuSpriteSlots = 25;
    static constexpr int kRulesSlot = 13;
    static constexpr int kOptionsSlot = 14;
    static constexpr int kQuitSlot = 15;
    static constexpr int kHostLinkSlot = 16;
    static constexpr int kDistLinkSlot = 17;
    static constexpr int kUpdateSlot = 18;
    static constexpr int kPlayerButtonSlot = 22;
    static constexpr int kWelcomeSlot = 23;

    // Ids of the menu's buttons; start buttons are 1 ... 10.
    static constexpr int kQuitButton = 11;
    static constexpr int kOptionsButton = 12;
    static constexpr int kRulesButton = 13;
    static constexpr int kHostLinkButton = 14;
    static constexpr int kPlayerButton = 15;
    static constexpr int kUpdateButton = 16;
    static constexpr int kDistLinkButton = 17;

    // Ids of the shell's dialogs.
    static constexpr int kPlayAsDialog = 1;
    static constexpr int kEnterNameDialog = 2;
    static constexpr int kDeleteNameDialog = 3;
    static constexpr int kOptionsDialog = 4;
    static constexpr int kRulesDialog = 5;
    static constexpr int kHighDetailDialog = 6;
    static constexpr int kTellAFriendDialog = 7;
    static constexpr int kUpdateOfferedDialog = 60;
    static constexpr int kPromotionDialog = 61;
    static constexpr int kConnectingDialog = 62;
    static constexpr int kConnectionProblemDialog = 63;

    // States a game asks for, and where its own states begin.
    static constexpr int kStateSplashFadeOut = 6;
    static constexpr int kStateMenu = 8;
    static constexpr int kStateStartGame = 12;
    static constexpr int kStatePlayAgain = 16;
    static constexpr int kStateReturnToMenu = 17;
    static constexpr int kStateQuit = 20;
    static constexpr int kFirstGameState = 100;

    // Builds the menu cast "MenuCast" over the animation manager's fade canvas and makes it
    // current; the manager's cast until then becomes the game's cast. The game hands the script
    // to the manager (AnimationManager::SetScript); state 0 registers it with the framework.
    AppScript(Framework* framework, GameTime* gameTime);
    AppScript(const AppScript&) = delete;
    AppScript& operator=(const AppScript&) = delete;
    // Waits for the loading threads, then deletes everything the shell made. The game deletes
    // its script before its framework.
    ~AppScript() override;

    void DoState(int state) override;
    // Runs the state machine, then deletes the loading threads that have finished.
    void DoScript(unsigned now) override;
    // Reads the menu file and the standard dialogs' files (on the menu loading thread when one
    // runs). Never twice: a second call answers true at once.
    bool LoadMenuResources(bool onThread) override;

    // Blocks until both loading threads have ended, then deletes them.
    virtual void WaitOnThreads();
    // Hooks a game fills: entering and leaving the game. InitGame runs once the game's
    // resources (Framework::LoadGameResources) are loaded.
    virtual void InitGame();
    // Called when the game is left (state 19, after the fade out) to delete what InitGame made.
    virtual void DestroyGame();
    // Switches between full screen and a window.
    virtual void SetFullScreen(bool on);
    // The menu's buttons.
    void ButtonClicked(int id, int button) override;
    // Screen fades report here: 7 ends state 8, 8 ends states 6, 7, 13, 17 and 21.
    void Cue(CastMember* member, int code, int value) override;
    // Text cues (a sound's end); nothing here, for the game to use.
    void Cue(CastMember* member, int code, std::string text) override;
    void DialogTimesUp(int dialogId) override;
    // The shell's message dialogs: update, promotion, connecting, connection problem.
    void DialogButtonClicked(int dialogId, int itemId, int button) override;
    void DialogItemSet(int dialogId, int itemId, int value, bool state) override;
    void DialogDetached(int dialogId) override;
    // Called in state 1, as the splash fades in: make the splash screen's sprites here, in
    // GetCast(). The game then moves the script on to state 2 (with ChangeState) when its splash
    // has shown long enough.
    virtual void CreateSplashObjects();
    // Called once the splash has faded out and the menu is ready (or when the game starts without a
    // menu): delete the splash sprites here.
    virtual void DeleteSplashObjects();
    // Builds the menu screen once: the start, rules, options, quit, link, update (hidden) and
    // player buttons, the welcome line, the decorations and the extra controls of the menu file.
    virtual void CreateMenuObjects();
    // Minimises the game and opens an http:, https: or mailto: address in the browser; nothing
    // in full screen.
    virtual void ShowURL(const std::string& url);
    // The chosen player's name and profile file, handed to the framework when a game starts.
    virtual void SetPlayAsNames();
    // Override to show the game's high scores; nothing here.
    virtual void ShowHighScoresDialog();
    // Opens the options dialog of "cfg/doptions.cfg" (the menu's options button).
    virtual void ShowOptions();
    // Opens the play-as dialog of "cfg/dplayas.cfg" for the given start button (the menu's player
    // button, or a start button pressed with no player chosen).
    virtual void ShowPlayAsDialog(int variant);
    // Override to show or hide a game's replay-any-board choice; nothing here.
    virtual void ShowReplayAnyBoard(bool show);
    // Opens the rules dialog of "cfg/drules.cfg" (the menu's rules button).
    virtual void ShowRules();
    // Called when the play-as dialog closes, with OK or Cancel and the chosen name: on OK the
    // name becomes the current player and the welcome line shows it. True when done.
    virtual bool PlayAsDialogClosed(bool ok, const std::string& name);
    // Called after a player's profile was deleted through the delete-name dialog; nothing here.
    virtual void DeletedPlayer(const std::string& name);
    // The animation manager's current cast.
    virtual Cast* GetCast();
    // The start button (1-10) that started the game, -1 when none.
    virtual int GetGameVariant();
    // Forgets the start button pressed.
    virtual void UnsetGameVariant();
    // Whether a player is chosen, so that the start button may start the game.
    virtual bool PlayerIsSelected(int variant);
    // Override to answer true for a game played over the network: the shell then loads
    // "cfg/dlogin.cfg" and waits for the web updater before the menu. False here.
    virtual bool MultiplayerGame();
    // Shows the web updater's update offer with its message.
    virtual void ShowUpdaterDialog(const std::string& message);
    // The loading indicator of "cfg/loading.cfg" in the current cast.
    virtual void ShowLoadingText();
    // Ends the loading indicator of the current cast with its closing state.
    virtual void EndLoadingText();

    // State 7 shows the connecting dialog (menu file section "connectdialog") while the
    // updater works and the connection problem dialog ("connectproblemdialog") when it failed;
    // the menu file is read for them when the loading thread has not read it yet. Without a
    // menu file the splash ends as without updater.
    virtual void ShowConnectDialog();
    // Shows the connection-problem dialog after the web updater failed.
    virtual void ShowConnectProblemDialog();
    // State 10: an update offer, promotion or news received from the web updater.
    virtual void ActOnUpdaterResponse(const std::string& response);
    // State 11: the news text received this run, once, as word-wrapped lines.
    virtual void ShowNews();

    // The text-box wrapping settings of the menu file.
    static bool GetMultilineSplit();
    static std::string GetMultilineEnd();

    Cast* GetMenuCast() { return &_menuCast; }
    Cast* GetGameCast() { return _gameCast; }
    bool MenuResourcesLoaded() const { return _menuResourcesLoaded; }
    bool GameStarted() const { return _gameStarted; }
    bool ReplayRequested() const { return _replayRequested; }
    ConfigFileSplash* GetSplashConfig() { return _splashConfig.get(); }
    ConfigFileMenu* GetMenuConfig() { return _menuConfig.get(); }
    ConfigFilePlayers* GetPlayersConfig() { return _playersConfig.get(); }
    ConfigFile* GetOptionsConfig() { return _optionsConfig.get(); }
    ConfigFileRulesDialog* GetRulesConfig() { return _rulesConfig.get(); }
    ConfigFileHighDetailDialog* GetHighDetailConfig() { return _highDetailConfig.get(); }
    CastMemberDialog* GetOptionsDialog() { return _optionsDialog; }
    CastMemberDialog* GetRulesDialog() { return _rulesDialog; }
    CastMemberDialog* GetHighDetailDialog() { return _highDetailDialog; }
    CastMemberDialog* GetConnectDialog() { return _connectDialog; }
    CastMemberDialog* GetConnectProblemDialog() { return _connectProblemDialog; }
    // The options dialog's previews play the menu's music and volume sound.
    Music* GetMenuMusic() { return _menuMusic.get(); }
    Sound* GetMenuSound() { return _menuSound.get(); }
    // Deletes the high-detail dialog shown before and keeps this one.
    void ReplaceHighDetailDialog(CastMemberDialog* dialog);
    // The same for the tell-a-friend dialog the options open.
    void ReplaceTellAFriendDialog(CastMemberDialog* dialog);
    CastMemberDialog* GetTellAFriendDialog() { return _tellAFriendDialog; }
    ConfigFileTellAFriendDialog* GetTellAFriendConfig() { return _tellAFriendConfig.get(); }
    // The login dialog's file, read for a multiplayer game; the game opens the dialog.
    ConfigFileLoginDialog* GetLoginConfig() { return _loginConfig.get(); }
    LoadingThread* GetMenuLoadingThread() { return _menuLoadingThread.get(); }
    LoadingThread* GetGameLoadingThread() { return _gameLoadingThread.get(); }
    CastMemberTextImage* GetLoadingText(Cast* cast);
    int GetUpdaterResult() const { return _updaterResult; }
    // The usage tracker, made on first use; null unless the game file's "betatracker" is on.
    virtual Tracker* GetTracker();

    // The player dialogs: the play-as dialog keeps one enter-name and one delete-name dialog at
    // a time through these; setting one deletes the previous one.
    CastMemberDialog* GetPlayAsDialog() { return _playAsDialog; }
    CastMemberDialog* GetEnterNameDialog() { return _enterNameDialog; }
    CastMemberDialog* GetDeleteNameDialog() { return _deleteNameDialog; }
    void SetEnterNameDialog(CastMemberDialog* dialog);
    void SetDeleteNameDialog(CastMemberDialog* dialog);
    ConfigFilePlayAsDialog* GetPlayAsDialogConfig();
    ConfigFileEnterNameDialog* GetEnterNameDialogConfig();
    ConfigFileDeleteNameDialog* GetDeleteNameDialogConfig();
    // The menu's welcome line shows the play-as prefix alone again (no player chosen).
    void ResetWelcomeLine();

protected:
    AnimationManager* GetAnimationManager();
    bool NoMenu();
    // The menu file's fade time; without a menu file ("nomenu") the splash file's.
    unsigned MenuFadeTime();
    unsigned SplashFadeTime();

    Framework* _framework;
    // Written by the menu loading thread, polled by state 8.
    std::atomic<bool> _menuResourcesLoaded{false};
    std::unique_ptr<LoadingThread> _menuLoadingThread;
    std::unique_ptr<LoadingThread> _gameLoadingThread;
    int _updaterResult = 0;
    std::unique_ptr<ConfigFileSplash> _splashConfig;
    std::unique_ptr<ConfigFileMenu> _menuConfig;
    std::unique_ptr<ConfigFilePlayers> _playersConfig;
    std::unique_ptr<Music> _splashMusic;
    std::unique_ptr<Music> _menuMusic;
    std::unique_ptr<Sound> _menuSound;
    std::unique_ptr<ConfigFile> _playAsConfig;
    std::unique_ptr<ConfigFile> _optionsConfig;
    std::unique_ptr<ConfigFileRulesDialog> _rulesConfig;
    std::unique_ptr<ConfigFile> _enterNameConfig;
    std::unique_ptr<ConfigFile> _deleteNameConfig;
    std::unique_ptr<ConfigFileHighDetailDialog> _highDetailConfig;
    std::unique_ptr<ConfigFileTellAFriendDialog> _tellAFriendConfig;
    std::unique_ptr<ConfigFileLoginDialog> _loginConfig;
    bool _menuObjectsCreated = false;
    // The menu objects still exist: state 8 must not build them again.
    bool _returningFromGame = false;
    // Members of the menu cast the shell made; deleted through the cast.
    std::vector<CastMemberImage*> _menuAnimations;
    std::array<CastMember*, kMenuSpriteSlots> _menuSprites{};
    std::vector<CastMember*> _menuExtraButtons;
    // The controls of the menu file's "extras" section, in key order. They own the extra
    // buttons' pictures, so they go after the menu cast (declared below) has deleted the buttons.
    std::vector<std::unique_ptr<Control>> _menuControls;
    std::vector<CastMember*> _newsLines;
    Cast _menuCast;
    // The game's cast: the manager's cast when the script was made (not owned).
    Cast* _gameCast;
    CastMemberDialog* _playAsDialog = nullptr;
    CastMemberDialog* _rulesDialog = nullptr;
    CastMemberDialog* _optionsDialog = nullptr;
    CastMemberDialog* _updaterDialog = nullptr;
    CastMemberDialog* _connectDialog = nullptr;
    CastMemberDialog* _connectProblemDialog = nullptr;
    CastMemberDialog* _enterNameDialog = nullptr;
    CastMemberDialog* _deleteNameDialog = nullptr;
    CastMemberDialog* _highDetailDialog = nullptr;
    CastMemberDialog* _tellAFriendDialog = nullptr;
    std::string _playAsPrefix;
    bool _gameStarted = false;
    CastMemberTextImage* _menuLoadingText = nullptr;
    CastMemberTextImage* _gameLoadingText = nullptr;
    std::unique_ptr<ConfigFile> _loadingConfig;
    bool _loadingTextDisabled = false;
    std::string _updateURL;
    bool _updateRequired = false;
    // The update dialog's text fonts, read from the menu file when a dialog is first shown.
    Font* _updateDialogFont = nullptr;
    Font* _updateDialogFont2 = nullptr;
    Cast* _currentCast;
    int _gameVariant = -1;
    bool _replayRequested = false;
    bool _loadingTextShown = false;

private:
    bool StartsFullScreen();
    ConfigFileMenu* MenuFileNow();
    CastMemberDialog* ShowMenuFileDialog(int id, const char* section);
    void SetUpFromGameSettings();
    CastMember* MakeMenuButton(const ConfigFileMenu::Button& definition, int id,
                               const std::string& name);
    CastMember* MakeLinkButton(const ConfigFileMenu::LinkButton& definition, int id,
                               const std::string& name);
    CastMember* MakeButton(Image* image, FrPoint pos, FrPoint shadow, int priority, int alpha,
                           int perPixelAccuracy, int id, const std::string& name);
    void ForgetVanishedCurrentPlayer();
    void CreateWelcomeLine();
    std::string WelcomeText();
    void CreateMenuAnimations();
    void CreateMenuExtras();
    CastMember* MakeMenuText(const ConfigFileMenu::TextLine& look, const std::string& text, int y,
                             const std::string& name);
    bool LoadUpdateDialogFonts();
    void StartSplash();
    void StartMenuLoading();
    void FadeOutSplash();
    void SplashFadedOut();
    void ShowMenu();
    void StartGameLoading();
    void TakeUpdaterResponse();
    void EnterGame();
    void LeaveGame();
    void PollWebUpdater();
    void ShowCurrentCast(Cast* cast);
    void PlaySelectSound();
    std::string LinkURL(int buttonId);
    void DeleteMember(CastMember* member);
    void DeleteDialog(CastMemberDialog*& dialog);
    void DeleteShellMembers();

    // Each kind of resources is loaded once a run: a loading thread that has finished (and was
    // deleted) must not make the shell load them again.
    bool _menuLoadStarted = false;
    bool _gameLoadStarted = false;
    // State 15 polls a game loading thread that is still at work.
    bool _waitingForGameResources = false;
    // The web updater's answer, kept from state 7 until state 10 acts on it once.
    std::string _updaterResponse;
    bool _connectDialogShown = false;
    std::unique_ptr<Tracker> _tracker;

    template <class Kind>
    Kind* PlayerDialogConfig(std::unique_ptr<Kind>& config);
    std::unique_ptr<ConfigFilePlayAsDialog> _playAsDialogConfig;
    std::unique_ptr<ConfigFileEnterNameDialog> _enterNameDialogConfig;
    std::unique_ptr<ConfigFileDeleteNameDialog> _deleteNameDialogConfig;

    static bool _multilineSplit;
    static std::string _multilineEnd;
};

// Hands an http:, https: or mailto: address to the desktop's opener (xdg-open, started without
// a shell). Any other address is refused and logged. True when the opener was started.
bool OpenWebAddress(const std::string& url);
