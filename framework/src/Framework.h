#pragma once

#include <SDL.h>

#include <array>
#include <memory>
#include <string>

#include "EventHandler.h"
#include "ImageResources.h"

class AnimationManager;
class Cast;
class CastMemberCursor;
class ConfigFile;
class ConfigFileGame;
class ConfigFileSplash;
class Font;
class Script;
class WebUpdater;

// The application object of every game: reads the per-user settings, opens the window, audio
// and fonts at start-up, forwards input and window events to the animation manager, and offers
// the shared services the library asks the application for (screen size and depth, detail
// level, volumes, pause, frame-rate bookkeeping, cursor, random numbers, skin file, fonts).
class Framework : public EventHandler {
public:
    // The nine framework fonts, by index.
    enum FontIndex {
        kDefaultFont,
        kDefaultBoldFont,
        kDefaultItalicFont,
        kDefaultUnderlineFont,
        kSmallFont,
        kSmallBoldFont,
        kSmallItalicFont,
        kSmallUnderlineFont,
        kDialogFont,
        kFrameworkFontCount
    };
    // The frame-rate display is drawn in the small bold font.
    static constexpr int kFPSFont = kSmallBoldFont;
    static constexpr int kFPSHistorySize = 20;

    // Reads the game settings and the image registry; the window and the rest come in OnInit.
    Framework();
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;
    // Releases fonts, configuration globals, the updater worker, audio, the animation manager
    // and SDL, in that order.
    ~Framework() override;

    // Log banner, window, audio, TrueType, "cfg/fonts.cfg" and the fonts. False (start-up
    // stops) when TrueType cannot start or no window can be opened.
    bool OnInit(int argc, char** argv) override;
    void OnIdle(unsigned idleMilliseconds) override;
    // Waits for the script's loading threads.
    void OnExit() override;
    // One frame of the animation manager.
    void DoIt() override;

    void OnInputFocus() override;
    void OnInputBlur() override;
    void OnMouseFocus() override;
    void OnMouseBlur() override;
    void ResetScreenMode() override;
    void OnMinimize() override;
    void OnRestore() override;
    // Command (Ctrl or Meta) + Q quits, Command + H hides; "0", "1" and "2" select the
    // profile bank. Every key then goes to the animation manager.
    void OnKeyDown(SDLKey key, SDLMod mod, Uint16 unicode) override;
    void OnKeyUp(SDLKey key, SDLMod mod, Uint16 unicode) override;
    void OnMouseMove(Uint16 x, Uint16 y, Sint16 xrel, Sint16 yrel, bool left, bool right,
                     bool middle) override;
    void OnLButtonDown(Uint16 x, Uint16 y) override;
    void OnLButtonUp(Uint16 x, Uint16 y) override;
    void OnRButtonDown(Uint16 x, Uint16 y) override;
    void OnRButtonUp(Uint16 x, Uint16 y) override;
    void OnMButtonDown(Uint16 x, Uint16 y) override;
    void OnMButtonUp(Uint16 x, Uint16 y) override;
    void OnExpose() override;

    // "cfg/skin.cfg", loaded on first use and kept.
    virtual ConfigFile* GetThemeConfig();
    // Deletes the nine framework fonts (CreateFonts calls it first).
    virtual void CloseFrameworkFonts();
    // Builds the nine framework fonts from the default font file and sizes of "cfg/fonts.cfg".
    virtual void CreateFrameworkFonts();
    // The game's name; "None" unless the game overrides it.
    virtual std::string GetGameName();
    // Opens the window at the game's size and depth and builds the animation manager over it;
    // null when no window can be opened.
    virtual AnimationManager* CreateAnimationManager(bool fullScreen);
    // Called at the end of start-up to (re)build the fonts; a game that needs fonts of its own
    // overrides it and calls this first.
    virtual void CreateFonts();
    // Games build their dialog looks here.
    virtual void SetDialogAttributes();
    // The window caption and the title of its icon.
    virtual void SetTitle(const char* title, const char* iconTitle);
    // Pauses (off) or resumes (on) the music and every sound.
    virtual void AudioFocus(bool on);
    // The pixel format of the surface frames are painted into.
    virtual SDL_PixelFormat* GetSWPixelFormat();
    // Shows the software pointer, putting it into the current cast when it is not there.
    virtual void ShowCursor();
    // Hides the software pointer.
    virtual void HideCursor();
    // Whether the software pointer should be shown.
    virtual bool CursorVisible();
    // Returns the previous setting.
    virtual bool ToggleDropShadows(bool on);
    // Puts the animation manager into pause mode: the cast's pausable members stop and the time
    // spent paused does not count; with audio, the music and sounds pause too. pauseButton
    // records that the player paused with the game's pause button.
    virtual void PauseGame(bool audio, bool pauseButton);
    // Ends pause mode; with audio, resumes the music and sounds.
    virtual void UnPauseGame(bool audio);
    // Mixer volumes, 0-128.
    virtual void SetVolumeSounds(int volume);
    // The music volume, 0-128.
    virtual void SetVolumeMusic(int volume);
    // The detail level the game should draw at (the "highdetail" setting and the high-detail dialog
    // set it).
    virtual void SetHighDetail(bool on);
    // Whether the game should draw in high detail.
    virtual bool GetHighDetail();
    // The profile file of the player chosen in the play-as dialog; empty before one is chosen.
    virtual std::string GetPlayerFileName();
    // The name of the player chosen in the play-as dialog; empty before one is chosen.
    virtual std::string GetPlayerName();
    // Whether the window has the keyboard focus.
    virtual bool HasInputFocus();
    // The arrow, hand and wait pointer from the splash file's cursor entries, in the cast (the
    // current one when null), placed at the mouse; it replaces any cursor made before.
    virtual void CreateCursors(ConfigFileSplash* splashFile, Cast* cast);
    // Whether the frame-rate display is shown.
    virtual bool ShowFPS();
    // Shows or hides "FPS: n, Ave: m" at the top left of the current cast.
    virtual void ShowFPS(bool on);
    // Records one frame-rate measurement (the frame loop reports about two a second).
    virtual void SetFPS(int fps);
    // The last frame rate measured.
    virtual int GetFPS();
    // The mean of the last 20 measurements; 0 until there are 20.
    virtual int GetMovingAverageFPS();
    // Does nothing here: the pointer is never moved for the user.
    virtual void ForceMousePosition(int x, int y);
    // Iconifies the window.
    virtual void IconifyWindow();
    // Resource loaders, called by the loading threads (onThread true) or by the shell.
    virtual bool LoadMenuResources(bool onThread);
    // Override to load the game's own pictures and sounds while the menu shows: called on the game
    // loading thread (onThread true) when loading threads are allowed, otherwise on entering the
    // game. False here.
    virtual bool LoadGameResources(bool onThread);
    // Override to load further resources of the given kind on a loading thread; false here.
    virtual bool LoadOtherResources(int kind, bool onThread);
    // Called by the shell script in its first state to register itself.
    virtual void SetScript(Script* script);
    // Settings of "game.cfg": "allowdoublebuffered", "allowloadingthread", "appwidth" and
    // "appheight".
    virtual bool AllowDoubleBufferMode();
    // Whether resources may load on worker threads ("allowloadingthread").
    virtual bool AllowLoadingThread();
    // The window width in pixels ("appwidth").
    virtual int GetAppWidth();
    // The window height in pixels ("appheight").
    virtual int GetAppHeight();
    // The colour depth in bits: 32 or 16.
    virtual int GetAppBytesPerPixel();
    // The mixer's buffer size in samples ("audiobuffersize").
    virtual int GetAudioBufferSize();
    // The "cputhreshold" setting: below the assumed processor speed the shell chooses high detail.
    virtual int GetCPUThreshold();
    // Replaces the web-updater worker: the previous one is deleted (see DeleteWebUpdater).
    virtual void CreateNewWebUpdater(int kind, const std::string& first, const std::string& second);
    // A random number drawn when the application object was made; reported by the usage tracker.
    virtual int GetSessionId();

    // Every key of "registeredfonts" names a font section of the file; its font is built and
    // registered under the section's name.
    void CreateRegisteredFonts(ConfigFile* fontsFile);
    void SetDefaultFontName(const std::string& name) { _defaultFontName = name; }
    const std::string& GetDefaultFontName() const { return _defaultFontName; }
    int GetDefaultFontSize() const { return _defaultFontSize; }
    int GetDefaultSmallFontSize() const { return _smallFontSize; }
    int GetDefaultDialogSize() const { return _defaultDialogSize; }
    // One of the nine framework fonts; null before they are made or for a bad index.
    Font* GetFrameworkFont(int index);
    Font* GetFPSFont() { return GetFrameworkFont(kFPSFont); }

    AnimationManager* GetAnimationManager() { return _animationManager.get(); }
    ConfigFileGame* GetGameConfig() { return _gameConfig.get(); }
    Script* GetScript() { return _script; }
    CastMemberCursor* GetCursor() { return _cursor.get(); }
    // The framework is the worker's one owner: the shell reads a finished worker through
    // GetWebUpdater and lets it go with DeleteWebUpdater, never with delete.
    WebUpdater* GetWebUpdater() { return _webUpdater.get(); }
    // Waits for the worker (20 ms polls, 5 s at most) and deletes it; nothing without one.
    void DeleteWebUpdater();
    void SetPlayerName(const std::string& name) { _playerName = name; }
    void SetPlayerFileName(const std::string& name) { _playerFileName = name; }
    // While held, regaining focus or being restored leaves the game clock stopped.
    void SetClockHeld(bool held) { _clockHeld = held; }
    bool ClockHeld() const { return _clockHeld; }

    static Framework* GetApp() { return _theApp; }

    // Single instance: takes the marker "exist.yes" in the application-support folder, then
    // loads the global configuration. False while another copy of the game runs.
    static bool OkToRun();
    // Releases the single-instance marker and closes the log; the game's last call.
    static void ExitChecks();

    // The C library generator: SetSeed seeds it, RandInt and RandFloat scale it to a range
    // given in either order. RandInt covers both bounds.
    static void SetSeed(unsigned seed);
    static int RandInt(int a, int b);
    static double RandFloat(double a, double b);
    // A Mersenne Twister seeded with the current second: two calls within one second with the
    // same bounds give the same number.
    static unsigned RandInt32(int a, int b);

private:
    void OpenAudio();
    bool StartTrueType();
    void ReadFontsFile();
    SDL_Surface* OpenWindow(int bitsPerPixel);
    void LogVideoInfo(const char* label, long long value);
    void LogDisplayFormat(SDL_Surface* screen);
    void RestartGameClock();
    void StopGameClock();
    void RepaintAll();
    void ReleaseCursor();

    // Losing focus stops the game clock only on the shell's screens.
    bool ShowsShellScreen();

    std::unique_ptr<CastMemberCursor> _cursor;
    std::unique_ptr<AnimationManager> _animationManager;
    std::unique_ptr<ConfigFileGame> _gameConfig;
    std::array<std::unique_ptr<Font>, kFrameworkFontCount> _frameworkFonts;
    std::unique_ptr<WebUpdater> _webUpdater;
    bool _clockHeld = false;
    bool _inputFocus = true;
    std::string _playerFileName;
    std::string _playerName;
    std::string _defaultFontName;
    int _smallFontSize = 12;
    int _defaultDialogSize = 16;
    int _defaultFontSize = 16;
    std::unique_ptr<ConfigFile> _skin;
    ImageResources _imageResources;
    int _movingAverageFPS = 0;
    bool _highDetail = true;
    bool _cursorVisible = true;
    int _fpsCount = 0;
    int _fps = 0;
    bool _showFPS = false;
    std::array<int, kFPSHistorySize> _fpsHistory{};
    int _sessionId = 0;
    Script* _script = nullptr;

    static Framework* _theApp;
    // The open single-instance marker (a locked file descriptor); -1 when none is held.
    static int _exist;
};

// The per-user folder for the log, crash files, settings and players, ending in "/":
// $ARVO_SUPPORT_DIR when set, else $XDG_DATA_HOME (or ~/.local/share) + "/Arvo/<process>/".
// Missing folders are created. Empty when no home folder can be found.
std::string GetApplicationSupportFolder();

// Hides the application (iconifies its window) when it runs windowed with a screen.
void HideApplication();

// Logs the message and, when a debugger is attached to the process, stops in it (SIGTRAP).
// True when it stopped.
bool BreakIntoDebugger(const std::string& message);

// True when another running copy of the game holds the single-instance marker "exist.yes" in
// the application-support folder (see Framework::OkToRun).
bool AnotherCopyIsRunning();
