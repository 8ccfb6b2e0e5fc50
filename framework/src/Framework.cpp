/*
 * Runs the game shell on SDL 1.2 and its mixer and TrueType add-ons. The single Framework,
 * reachable through _theApp, reads the game settings when constructed. OnInit then opens the
 * window, audio, TrueType and fonts, and SDL events are forwarded to the AnimationManager that
 * OnInit creates. The destructor tears these down in a fixed order. The object also owns the fonts
 * read from the fonts file, the software cursor, the optional web updater and a frame-rate
 * history. Free functions supply the per-user support folder, a flock-based single-instance check,
 * window hiding and a debugger break.
 */
#include "Framework.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numeric>

#include "AnimationManager.h"
#include "AppScript.h"
#include "Audio.h"
#include "Canvas.h"
#include "Cast.h"
#include "CastMemberCursor.h"
#include "Channel.h"
#include "ConfigFile.h"
#include "ConfigFileGame.h"
#include "ConfigFileSplash.h"
#include "File.h"
#include "Font.h"
#include "GameTime.h"
#include "Image.h"
#include "ImageResource.h"
#include "Music.h"
#include "Rectangle.h"
#include "Script.h"
#include "Sound.h"
#include "TRandomMersenne.h"
#include "WebUpdater.h"

namespace {

// Passed to DebugSet with __LINE__ so log entries name where they came from.
constexpr const char* kSource = "framework/src/Framework";

constexpr const char* kImagesFile = "cfg/images.cfg";
constexpr const char* kImagesSection = "images";
constexpr const char* kSkinFile = "cfg/skin.cfg";
constexpr const char* kFontsFile = "cfg/fonts.cfg";
constexpr const char* kFontSection = "font";
constexpr const char* kRegisteredFontsSection = "registeredfonts";
constexpr const char* kMarkerFile = "exist.yes";

// 22050 Hz, signed 16-bit big-endian samples, two output channels, and ten mixer channels for
// sound effects.
constexpr int kAudioFrequency = 22050;
constexpr Uint16 kAudioFormat = AUDIO_S16MSB;
constexpr int kAudioChannels = 2;
constexpr int kMixerChannels = 10;
// The game's own script states start here; below are the shell's screens.
constexpr int kFirstGameState = 100;

// How long the destructor waits for the web updater, in polls of 20 ms (5 seconds).
constexpr Uint32 kUpdaterPollMs = 20;
constexpr int kUpdaterPolls = 250;

// Style flags for the framework font table, taken straight from SDL_ttf.
constexpr int kStyleNormal = TTF_STYLE_NORMAL;
constexpr int kStyleBold = TTF_STYLE_BOLD;
constexpr int kStyleItalic = TTF_STYLE_ITALIC;
constexpr int kStyleUnderline = TTF_STYLE_UNDERLINE;

// Either Control or Meta counts as the command modifier for the Q and H shortcuts.
constexpr int kCommandModifiers = KMOD_CTRL | KMOD_META;

std::string EnvironmentValue(const char* name) {
    // An unset variable reads as "".
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder() {
    // HOME wins. The password database is asked only when HOME is unset or empty, and the result
    // is "" when both fail.
    std::string home = EnvironmentValue("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid())) {
            home = entry->pw_dir ? entry->pw_dir : "";
        }
    }
    return home;
}

std::string WithTrailingSlash(std::string path) {
    // An empty path becomes "/".
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

// Creates every missing folder along the path; errors are ignored, as the log has no other
// place to go and the callers cope with files that cannot be opened.
void CreateFolders(const std::string& path) {
    // The search starts at index 1 to skip a leading root slash. For "/a/b/" this runs mkdir on
    // "/a", then "/a/b", and finally on the whole path.
    for (std::string::size_type slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        mkdir(path.substr(0, slash).c_str(), 0755);
    }
    mkdir(path.c_str(), 0755);
}

std::string ProcessName() {
    // A GNU libc variable holding the program name without its folder. "Game" stands in when it is
    // empty.
    std::string name = program_invocation_short_name ? program_invocation_short_name : "";
    return name.empty() ? "Game" : name;
}

// A size read from the fonts file; a missing or unusable one keeps the built-in size.
// NaN, infinity or a size below 1 keeps the built-in size; one above the largest the largest.
int FontSize(ConfigFile& fonts, Debug& log, const char* key, int fallback) {
    const double size = static_cast<double>(fonts.Value(kFontSection, key, ConfigFile::kNoDefault));
    if (std::isfinite(size) && size >= Font::kMinSize && size <= Font::kMaxSize) {
        // Casting truncates, so 12.7 becomes 12.
        return static_cast<int>(size);
    }
    // Example: a size above Font::kMaxSize yields kMaxSize, while NaN, infinity or a size below
    // kMinSize yields the caller's fallback.
    const int used = std::isfinite(size) && size > Font::kMaxSize ? Font::kMaxSize : fallback;
    // The value is read a second time as text, only so the log shows what the file held.
    const std::string text =
        static_cast<std::string>(fonts.Value(kFontSection, key, ConfigFile::kNoDefault));
    log.DebugSet(kSource, __LINE__);
    log.DebugVar(-1, "%s: font/%s is not a usable size (%s); using %d", kFontsFile, key,
                 text.c_str(), used);
    return used;
}

}  // namespace

// Set by the constructor, and cleared by the destructor only while it still points at the object
// being destroyed.
Framework* Framework::_theApp = nullptr;
// Descriptor of the locked marker file, or -1 while OkToRun has not locked it.
int Framework::_exist = -1;

Framework::Framework() : _imageResources(kImagesFile, kImagesSection) {
    SetName("Framework");
    _theApp = this;
    // No pixel format exists until a window is open; OnInit and CreateAnimationManager set the
    // real one.
    Canvas::SetDefaultPixelFormat(nullptr);
    // The log banner names the library's own distributor ("arvo", the log's default) unless the
    // game sets another with Debug::SetProductDistributor before Execute writes the banner.
    _gameConfig = std::make_unique<ConfigFileGame>(ConfigFileGame::DefaultFileName());
    // Sound draws its random integers through RandInt, which uses the C rand() sequence that
    // SetSeed controls.
    Sound::SetRandomIntFunction(&Framework::RandInt);
    // The range 0 to INT_MAX keeps the unsigned result inside int.
    _sessionId = static_cast<int>(RandInt32(0, 2147483647));
}

Framework::~Framework() {
    // Fonts are closed here, well before TTF_Quit below.
    CloseFrameworkFonts();
    _skin.reset();
    ConfigFile::DeleteGlobalConfigs();
    // May block for up to 5 seconds while the updater finishes.
    DeleteWebUpdater();
    // Channels are released before the audio device closes.
    Channel::Allocate(0);
    Audio::Close();
    // Must run while _animationManager still exists, because ReleaseCursor clears the cursor from
    // the manager's cast.
    ReleaseCursor();
    _animationManager.reset();
    // The manager asks for the settings until it is gone.
    _gameConfig.reset();
    ConfigFile::DestroyRegisteredFonts();
    if (TTF_WasInit()) {
        TTF_Quit();
    }
    SDL_Quit();
    if (_theApp == this) {
        _theApp = nullptr;
    }
}

// ---- Start-up ----

bool Framework::OnInit(int argc, char** argv) {
    // The base handler runs first, before any window or audio exists.
    EventHandler::OnInit(argc, argv);
    // The software cursor replaces the system pointer.
    SDL_ShowCursor(SDL_DISABLE);

    // The updater is created before the window, and only when the game settings allow it.
    if (_gameConfig->_allowWebUpdater) {
        CreateNewWebUpdater(0, "", "");
    }
    // The argument is ignored: CreateAnimationManager always opens a window with no flags.
    _animationManager.reset(CreateAnimationManager(false));
    if (!_animationManager) {
        // Nothing can be shown without a window; going on would only fail later.
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "No window: the game cannot start");
        return false;
    }
    _animationManager->SetMasterInput(false);
    // Replaces the screen format with the paint canvas's format for all later canvases.
    Canvas::SetDefaultPixelFormat(GetSWPixelFormat());

    // A failed audio open is not fatal: music is switched off and start-up goes on. Only a
    // TrueType failure below ends OnInit.
    OpenAudio();
    if (!StartTrueType()) {
        return false;
    }
    // The font sizes must be read before CreateFonts uses them.
    ReadFontsFile();
    CreateFonts();
    SetDialogAttributes();
    return true;
}

void Framework::OpenAudio() {
    if (!Audio::Open(GetAudioBufferSize(), kAudioFrequency, kAudioFormat, kAudioChannels)) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Failed to Open Audio");
        Music::MusicOff();
    }
    if (!Channel::Allocate(kMixerChannels)) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Could not Allocate all requested sound channels. Some may have initialized");
    }
}

bool Framework::StartTrueType() {
    // An already running TrueType system is reused. Only a failing TTF_Init returns false.
    if (!TTF_WasInit() && TTF_Init() < 0) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Could not initialize TTF system");
        return false;
    }
    return true;
}

void Framework::ReadFontsFile() {
    // A local ConfigFile: everything needed from it, including the registered fonts, is taken
    // before it goes out of scope.
    ConfigFile fonts(kFontsFile);
    _defaultFontName =
        static_cast<std::string>(fonts.Value(kFontSection, "name", ConfigFile::kNoDefault));
    // Each member's current value is the fallback, so a bad entry leaves the built-in size in
    // place.
    _defaultFontSize = FontSize(fonts, *this, "size", _defaultFontSize);
    _smallFontSize = FontSize(fonts, *this, "smallsize", _smallFontSize);
    _defaultDialogSize = FontSize(fonts, *this, "dialogsize", _defaultDialogSize);
    CreateRegisteredFonts(&fonts);
}

void Framework::CreateRegisteredFonts(ConfigFile* fontsFile) {
    if (!fontsFile) {
        return;
    }
    // Each key in the registeredfonts section names another section, whose "font" key holds the
    // font file. A key with an empty section or file is logged and skipped.
    for (const std::string& key : fontsFile->GetKeysInSection(kRegisteredFontsSection)) {
        const std::string section =
            static_cast<std::string>(fontsFile->Value(kRegisteredFontsSection, key, ""));
        const std::string file =
            section.empty() ? std::string()
                            : static_cast<std::string>(fontsFile->Value(section, "font", ""));
        Font* font = file.empty() ? nullptr : fontsFile->NewFont(section);
        if (!font) {
            // NewFont has logged why a named file could not be opened at its size.
            DebugSet(kSource, __LINE__);
            if (file.empty()) {
                DebugVar(-1,
                         "Configuration error in %s: registered font \"%s\" has no font file "
                         "(section \"%s\", key \"font\")",
                         fontsFile->GetFileName().c_str(), key.c_str(), section.c_str());
            } else if (static_cast<double>(fontsFile->Value(section, "fontsize", 16.0)) < 1) {
                DebugVar(-1,
                         "Configuration error in %s: registered font \"%s\" has an unusable size "
                         "(section \"%s\", key \"fontsize\")",
                         fontsFile->GetFileName().c_str(), key.c_str(), section.c_str());
            } else {
                DebugVar(-1,
                         "Configuration error in %s: registered font \"%s\" could not open its "
                         "font file %s: missing, refused or not a font (section \"%s\")",
                         fontsFile->GetFileName().c_str(), key.c_str(), file.c_str(),
                         section.c_str());
            }
            continue;
        }
        // Only fonts that NewFont actually created are registered, under their section name.
        ConfigFile::RegisterFont(font, section);
    }
}

AnimationManager* Framework::CreateAnimationManager(bool /*fullScreen*/) {
    // Video capabilities are logged before the mode is set, to compare with the values after.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info) {
        LogVideoInfo("Hardware Surfaces available: ", info->hw_available);
        LogVideoInfo("Video memory available: ", info->video_mem);
        LogVideoInfo("Best supported Display Mode: BitsPP: ",
                     info->vfmt ? info->vfmt->BitsPerPixel : 0);
    }
    LogVideoInfo("Session ID", _sessionId);
    // Rectangle gets the configured screen size before any window exists.
    Rectangle::SetScreenWH(GetAppWidth(), GetAppHeight());

    // The window always opens at 32 bits first, so a pixel format exists even when the later
    // 16-bit attempt is made.
    SDL_Surface* screen = OpenWindow(32);
    if (screen) {
        Canvas::SetDefaultPixelFormat(screen->format);
        // A configured value of 16 reopens the window at 16 bits; any other value keeps the 32-bit
        // window.
        if (GetAppBytesPerPixel() == 16) {
            // SDL replaces the screen surface; the format taken from the old one goes with it.
            screen = OpenWindow(16);
            Canvas::SetDefaultPixelFormat(screen ? screen->format : nullptr);
        }
    }
    if (!screen) {
        DebugOut("Could not create primary Video Surface.");
        DebugFlush();
        return nullptr;
    }
    // Asked again, because setting the mode uses video memory.
    info = SDL_GetVideoInfo();
    LogVideoInfo("Video memory available after screen surface created: ",
                 info ? info->video_mem : 0);
    LogVideoInfo("fullScreen set: ", (screen->flags & SDL_FULLSCREEN) != 0);
    LogVideoInfo("doublebuf set: ", (screen->flags & SDL_DOUBLEBUF) != 0);
    LogVideoInfo("hwsurface set: ", (screen->flags & SDL_HWSURFACE) != 0);
    LogDisplayFormat(screen);
    DebugFlush();
    // The returned manager is owned by _animationManager in OnInit. Its full-screen flag comes
    // from the surface SDL actually gave.
    return new AnimationManager(this, screen, (screen->flags & SDL_FULLSCREEN) != 0);
}

SDL_Surface* Framework::OpenWindow(int bitsPerPixel) {
    // Flags 0 asks SDL for a windowed software surface of the configured size.
    SDL_Surface* screen = SDL_SetVideoMode(GetAppWidth(), GetAppHeight(), bitsPerPixel, 0);
    if (!screen) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Can't open a %dx%d window at %d bits: %s", GetAppWidth(), GetAppHeight(),
                 bitsPerPixel, SDL_GetError());
    }
    return screen;
}

// "label value", as the log's DebugOut of a number writes it, for values of any width.
void Framework::LogVideoInfo(const char* label, long long value) {
    // Taking long long lets 32-bit masks such as Rmask print as positive numbers.
    DebugVar(0, "%s %lld", label, value);
}

void Framework::LogDisplayFormat(SDL_Surface* screen) {
    // The caller passes only a screen it has already checked for null.
    const SDL_PixelFormat* format = screen->format;
    LogVideoInfo("Display format: BitsPerPixel: ", format->BitsPerPixel);
    LogVideoInfo("Display format: Rmask: ", format->Rmask);
    LogVideoInfo("Display format: Gmask: ", format->Gmask);
    LogVideoInfo("Display format: Bmask: ", format->Bmask);
    LogVideoInfo("Display format: Amask: ", format->Amask);
    LogVideoInfo("Display format: Rloss: ", format->Rloss);
    LogVideoInfo("Display format: Gloss: ", format->Gloss);
    LogVideoInfo("Display format: Bloss: ", format->Bloss);
    LogVideoInfo("Display format: Aloss: ", format->Aloss);
    LogVideoInfo("Display format: Rshift: ", format->Rshift);
    LogVideoInfo("Display format: Gshift: ", format->Gshift);
    LogVideoInfo("Display format: Bshift: ", format->Bshift);
    LogVideoInfo("Display format: Ashift: ", format->Ashift);
}

// ---- Fonts ----

void Framework::CreateFonts() {
    // Closing first makes CreateFonts safe to call again after the sizes or name change.
    CloseFrameworkFonts();
    CreateFrameworkFonts();
}

void Framework::CloseFrameworkFonts() {
    // Empties every slot; the array itself stays for the next CreateFrameworkFonts.
    for (std::unique_ptr<Font>& font : _frameworkFonts) {
        font.reset();
    }
}

void Framework::CreateFrameworkFonts() {
    struct Face {
        int index;
        int size;
        int style;
    };
    // Default and small sizes each get normal, bold, italic and underline faces. The dialog font
    // is bold at the dialog size.
    const Face faces[] = {
        {kDefaultFont, _defaultFontSize, kStyleNormal},
        {kDefaultBoldFont, _defaultFontSize, kStyleBold},
        {kDefaultItalicFont, _defaultFontSize, kStyleItalic},
        {kDefaultUnderlineFont, _defaultFontSize, kStyleUnderline},
        {kSmallFont, _smallFontSize, kStyleNormal},
        {kSmallBoldFont, _smallFontSize, kStyleBold},
        {kSmallItalicFont, _smallFontSize, kStyleItalic},
        {kSmallUnderlineFont, _smallFontSize, kStyleUnderline},
        {kDialogFont, _defaultDialogSize, kStyleBold},
    };
    for (const Face& face : faces) {
        _frameworkFonts[face.index] =
            std::make_unique<Font>(_defaultFontName, face.size, face.style);
    }
}

Font* Framework::GetFrameworkFont(int index) {
    // An index outside the table gives null instead of reading past it.
    if (index < 0 || index >= kFrameworkFontCount) {
        return nullptr;
    }
    return _frameworkFonts[index].get();
}

void Framework::SetDialogAttributes() {}

// ---- Services ----

ConfigFile* Framework::GetThemeConfig() {
    // The skin is loaded once, on first request, and kept even when it had errors, so a missing
    // file is not reread on every call.
    if (!_skin) {
        // The skin is optional: without one, each dialog file stands on its own.
        _skin = std::make_unique<ConfigFile>(kSkinFile, false, false, false, true);
        if (_skin->NumErrors() > 0) {
            DebugVar(0, "No %s: the dialog files stand on their own", kSkinFile);
        }
    }
    return _skin.get();
}

std::string Framework::GetGameName() {
    return "None";
}

void Framework::SetTitle(const char* title, const char* iconTitle) {
    // A null title or icon title becomes "".
    const std::string caption = title ? title : "";
    const std::string icon = iconTitle ? iconTitle : "";
    SDL_WM_SetCaption(caption.c_str(), icon.c_str());
}

void Framework::AudioFocus(bool on) {
    if (on) {
        // Music resumes only if it was paused, and pauses only if it was playing, so a stopped
        // track stays stopped.
        if (Music::IsPaused()) {
            Music::Resume();
        }
        Sound::Resume();
    } else {
        if (Music::IsPlaying()) {
            Music::Pause();
        }
        Sound::Pause();
    }
}

SDL_PixelFormat* Framework::GetSWPixelFormat() {
    SDL_Surface* surface = nullptr;
    // Uses the paint canvas's surface when the manager exists, otherwise SDL's current video
    // surface, and returns null when there is neither.
    if (_animationManager) {
        surface = _animationManager->GetPaintCanvas()->GetSurface();
    } else {
        surface = SDL_GetVideoSurface();
    }
    return surface ? surface->format : nullptr;
}

void Framework::ShowCursor() {
    _cursorVisible = true;
    if (!_cursor) {
        return;
    }
    Cast* cast = _animationManager ? _animationManager->GetCast() : nullptr;
    // Only the manager's cast is joined, and only when it neither uses this cursor nor contains it
    // already.
    if (cast && cast->GetCursor() != _cursor.get() && !cast->Contains(_cursor.get())) {
        if (_cursor->GetCast()) {
            cast->Add(_cursor.get());
        } else {
            // A cursor whose cast is gone joins this one for good.
            _cursor->SetCast(cast);
        }
    }
    _cursor->Show();
}

void Framework::HideCursor() {
    _cursorVisible = false;
    if (_cursor) {
        _cursor->Hide();
    }
}

bool Framework::CursorVisible() {
    return _cursorVisible;
}

bool Framework::ToggleDropShadows(bool on) {
    const bool previous = Application::DropShadowsAllowed();
    // Repaints only on a real change. The return value lets the caller restore the previous
    // setting.
    if (on != previous) {
        Application::AllowDropShadows(on);
        RepaintAll();
    }
    return previous;
}

void Framework::PauseGame(bool audio, bool pauseButton) {
    if (_animationManager) {
        _animationManager->PauseMode(true, pauseButton);
    }
    if (audio) {
        // Audio is paused only when asked, so a caller can pause the animation alone.
        AudioFocus(false);
    }
}

void Framework::UnPauseGame(bool audio) {
    if (_animationManager) {
        _animationManager->PauseMode(false, false);
    }
    if (audio) {
        AudioFocus(true);
    }
}

void Framework::SetVolumeSounds(int volume) {
    // The mixer's channels are gone while the device is closed; touching them would crash.
    if (!Audio::IsOpen()) {
        return;
    }
    // Channel -1 sets the volume of every mixer channel at once.
    Audio::Guarded(0, [volume] { return Mix_Volume(-1, volume); });
}

void Framework::SetVolumeMusic(int volume) {
    Music::SetVolume(volume);
}

void Framework::SetHighDetail(bool on) {
    _highDetail = on;
}

bool Framework::GetHighDetail() {
    return _highDetail;
}

std::string Framework::GetPlayerFileName() {
    return _playerFileName;
}

std::string Framework::GetPlayerName() {
    return _playerName;
}

bool Framework::HasInputFocus() {
    return _inputFocus;
}

namespace {

// Frame 0 of a cursor sheet, the sheet freed with the picture; null (reported by the sheet)
// when the picture cannot be loaded.
Image* NewCursorPicture(const ConfigFileSplash::Cursor& cursor, bool perPixel) {
    // A cursor entry without a picture name gives null without touching the disk.
    if (cursor._img.empty()) {
        return nullptr;
    }
    // A frame count below 1 is treated as 1.
    auto* sheet = new ImageResource(cursor._img, std::max(cursor._frames, 1), 1,
                                    perPixel ? PER_PIXEL_FORMAT : nullptr, true);
    if (!sheet->IsValid()) {
        delete sheet;
        return nullptr;
    }
    return new Image(sheet, 0, 0, true);
}

}  // namespace

void Framework::CreateCursors(ConfigFileSplash* splashFile, Cast* cast) {
    if (!splashFile) {
        return;
    }
    // Without a cast argument, the manager's cast is used when the manager exists.
    if (!cast && _animationManager) {
        cast = _animationManager->GetCast();
    }
    const bool perPixel = splashFile->_cursorsUsePerPixelAlpha;
    Image* arrow = NewCursorPicture(splashFile->_arrowCursor, perPixel);
    // The arrow is required. Without it the old cursor, if any, is kept unchanged.
    if (!arrow) {
        DebugSet("framework/src/Framework", __LINE__);
        DebugVar(-1, "CreateCursors: the arrow cursor %s cannot be loaded; no cursor is made",
                 splashFile->_arrowCursor._img.c_str());
        return;
    }
    // A missing hand or wait picture shows the arrow instead of nothing.
    Image* hand = NewCursorPicture(splashFile->_handCursor, perPixel);
    Image* wait = NewCursorPicture(splashFile->_waitCursor, perPixel);
    // The old cursor is released only after the new arrow loaded, and before the new one is made,
    // so no cast points at a deleted cursor.
    ReleaseCursor();
    _cursor = std::make_unique<CastMemberCursor>(
        cast, arrow, splashFile->_arrowCursor._hotspot, hand ? hand : new Image(*arrow),
        splashFile->_handCursor._hotspot, wait ? wait : new Image(*arrow),
        splashFile->_waitCursor._hotspot, splashFile->_arrowCursor._loopDelay,
        splashFile->_handCursor._loopDelay, splashFile->_waitCursor._loopDelay);
    _cursor->UseTransparentBackground();
    _cursor->SetName("cursor");
    // A drop shadow is added only for cursors without per-pixel alpha.
    if (!perPixel) {
        _cursor->SetDropShadow(splashFile->_cursorShadow.x, splashFile->_cursorShadow.y,
                               Color(0, 0, 0), 48);
    }
    int x = 0;
    int y = 0;
    // The cursor starts where the mouse already is, not at the origin.
    SDL_GetMouseState(&x, &y);
    _cursor->Move(x, y, false);
    // Keeps a HideCursor made before the cursor existed.
    if (!_cursorVisible) {
        _cursor->Hide();
    }
}

bool Framework::ShowFPS() {
    return _showFPS;
}

void Framework::ShowFPS(bool on) {
    _showFPS = on;
}

void Framework::SetFPS(int fps) {
    _fps = fps;
    ++_fpsCount;
    // The history shifts left by one and the newest value goes last. Example with a four-entry
    // history: 30, 30, 30, 31 sums to 121, and integer division gives 30.
    std::rotate(_fpsHistory.begin(), _fpsHistory.begin() + 1, _fpsHistory.end());
    _fpsHistory.back() = fps;
    _movingAverageFPS =
        std::accumulate(_fpsHistory.begin(), _fpsHistory.end(), 0) / kFPSHistorySize;
}

int Framework::GetFPS() {
    return _fps;
}

int Framework::GetMovingAverageFPS() {
    // Reports 0 until the history has been filled once, so early averages that include zeros are
    // never shown.
    return _fpsCount < kFPSHistorySize ? 0 : _movingAverageFPS;
}

void Framework::ForceMousePosition(int /*x*/, int /*y*/) {}

void Framework::IconifyWindow() {
    SDL_WM_IconifyWindow();
}

bool Framework::LoadMenuResources(bool onThread) {
    // Without a script there is nothing to load, and the result is false.
    return _script ? _script->LoadMenuResources(onThread) : false;
}

bool Framework::LoadGameResources(bool /*onThread*/) {
    return false;
}

bool Framework::LoadOtherResources(int /*kind*/, bool /*onThread*/) {
    return false;
}

void Framework::SetScript(Script* script) {
    _script = script;
}

bool Framework::AllowDoubleBufferMode() {
    return _gameConfig->_allowDoubleBuffered;
}

bool Framework::AllowLoadingThread() {
    return _gameConfig->_allowLoadingThread;
}

int Framework::GetAppWidth() {
    return _gameConfig->_appWidth;
}

int Framework::GetAppHeight() {
    return _gameConfig->_appHeight;
}

int Framework::GetAppBytesPerPixel() {
    return _gameConfig->_appBytesPerPixel;
}

int Framework::GetAudioBufferSize() {
    return _gameConfig->_audioBufferSize;
}

int Framework::GetCPUThreshold() {
    return _gameConfig->_cpuThreshold;
}

void Framework::CreateNewWebUpdater(int kind, const std::string& first, const std::string& second) {
    DeleteWebUpdater();
    _webUpdater = std::make_unique<WebUpdater>(this, kind, first, second);
}

int Framework::GetSessionId() {
    return _sessionId;
}

// ---- Events ----

void Framework::OnIdle(unsigned /*idleMilliseconds*/) {}

void Framework::DoIt() {
    if (_animationManager) {
        _animationManager->DoIt();
    }
}

void Framework::OnExit() {
    EventHandler::OnExit();
    // Only an AppScript has loading threads to wait for. Any other script, or none, exits at once.
    if (auto* shell = dynamic_cast<AppScript*>(_script)) {
        shell->WaitOnThreads();
    }
}

void Framework::OnKeyDown(SDLKey key, SDLMod mod, Uint16 unicode) {
    const bool command = (mod & kCommandModifiers) != 0;
    // Ctrl-Q or Meta-Q queues an SDL_QUIT event instead of exiting here, so quitting goes through
    // the normal event loop.
    if (key == SDLK_q && command) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    } else if (key == SDLK_h && command) {
        HideApplication();
    } else if (key >= SDLK_0 && key <= SDLK_2) {
        Debug::SetNowIdx(key - SDLK_0);
    }
    // Every key, shortcuts included, is still passed on to the manager.
    if (_animationManager) {
        _animationManager->KeyDown(key, mod, unicode);
    }
}

void Framework::OnKeyUp(SDLKey key, SDLMod mod, Uint16 unicode) {
    if (_animationManager) {
        _animationManager->KeyUp(key, mod, unicode);
    }
}

void Framework::OnMouseMove(Uint16 x, Uint16 y, Sint16 /*xrel*/, Sint16 /*yrel*/, bool left,
                            bool right, bool middle) {
    // The cursor follows the mouse even before the manager exists.
    if (_cursor) {
        _cursor->Move(x, y, false);
    }
    if (!_animationManager) {
        return;
    }
    // Any held button turns the move into a drag.
    if (left || right || middle) {
        _animationManager->MouseDrag(x, y);
    } else {
        _animationManager->MouseMove(x, y);
    }
}

void Framework::OnLButtonDown(Uint16 x, Uint16 y) {
    if (_animationManager) {
        // The manager receives the button as a number: 1 left, 2 middle, 3 right.
        _animationManager->MouseDown(x, y, 1);
    }
}

void Framework::OnLButtonUp(Uint16 x, Uint16 y) {
    if (_animationManager) {
        _animationManager->MouseUp(x, y, 1);
    }
}

void Framework::OnMButtonDown(Uint16 x, Uint16 y) {
    if (_animationManager) {
        _animationManager->MouseDown(x, y, 2);
    }
}

void Framework::OnMButtonUp(Uint16 x, Uint16 y) {
    if (_animationManager) {
        _animationManager->MouseUp(x, y, 2);
    }
}

void Framework::OnRButtonDown(Uint16 x, Uint16 y) {
    if (_animationManager) {
        _animationManager->MouseDown(x, y, 3);
    }
}

void Framework::OnRButtonUp(Uint16 x, Uint16 y) {
    if (_animationManager) {
        _animationManager->MouseUp(x, y, 3);
    }
}

void Framework::OnMouseFocus() {
    // Brings back a cursor that OnMouseBlur hid, unless HideCursor had hidden it on purpose.
    if (_cursorVisible) {
        ShowCursor();
    }
    RepaintAll();
}

// Hides the cursor sprite only: the cursor comes back when the mouse returns.
void Framework::OnMouseBlur() {
    if (_cursor) {
        _cursor->Hide();
    }
}

void Framework::OnInputFocus() {
    _inputFocus = true;
    // The game clock and repaint change only on shell screens. Audio follows the focus on every
    // screen.
    if (ShowsShellScreen()) {
        RestartGameClock();
        RepaintAll();
    }
    AudioFocus(true);
}

void Framework::OnInputBlur() {
    _inputFocus = false;
    if (ShowsShellScreen()) {
        StopGameClock();
        RepaintAll();
    }
    AudioFocus(false);
}

void Framework::OnMinimize() {
    // The clock stops only when both a manager and a script exist.
    if (_animationManager && _script) {
        StopGameClock();
    }
}

void Framework::OnRestore() {
    RestartGameClock();
    RepaintAll();
}

void Framework::ResetScreenMode() {
    if (_animationManager) {
        _animationManager->ResetScreenMode();
    }
}

void Framework::OnExpose() {
    RepaintAll();
}

// The shell's own screens use states below 100; the game's states are 100 and up. Without a
// script the shell is showing.
bool Framework::ShowsShellScreen() {
    return !_script || _script->GetState() < kFirstGameState;
}

void Framework::RestartGameClock() {
    // While _clockHeld is set, focus and restore events do not restart the clock.
    if (_animationManager && !_clockHeld) {
        _animationManager->GetGameTime()->Start();
    }
}

void Framework::StopGameClock() {
    if (_animationManager) {
        _animationManager->GetGameTime()->Stop();
    }
}

void Framework::RepaintAll() {
    if (_animationManager) {
        _animationManager->RepaintAll(true);
    }
}

// ---- Shutdown ----

void Framework::DeleteWebUpdater() {
    if (!_webUpdater) {
        return;
    }
    int polls = 0;
    // Example: an updater still running after 250 polls of 20 ms is given up on after 5 seconds.
    while (_webUpdater->IsRunning() && polls < kUpdaterPolls) {
        SDL_Delay(kUpdaterPollMs);
        ++polls;
    }
    if (_webUpdater->IsRunning()) {
        DebugVar(0,
                 "Web Updater Did not Quit Properly! Please check the readme.rtf for information "
                 "about disabling your personal firewall.");
    }
    // Deleted even if it is still running, after logging.
    _webUpdater.reset();
}

// A cast keeps a plain pointer to its cursor; none may keep one to a deleted cursor.
void Framework::ReleaseCursor() {
    if (!_cursor) {
        return;
    }
    // Both the cursor's own cast and the manager's cast are checked, since ShowCursor may have
    // attached it to either.
    Cast* casts[] = {_cursor->GetCast(),
                     _animationManager ? _animationManager->GetCast() : nullptr};
    for (Cast* cast : casts) {
        if (cast && cast->GetCursor() == _cursor.get()) {
            cast->SetCursor(nullptr);
        }
    }
    _cursor.reset();
}

// ---- Single instance ----

namespace {

// Opens the marker without waiting (a FIFO would wait for another process), and only when it is
// a regular file; -1 otherwise. With create, a missing marker is made.
int OpenRegularMarker(const std::string& marker, bool create) {
    // O_CLOEXEC keeps the descriptor, and with it the lock, out of any child process started with
    // exec.
    const int fd =
        open(marker.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0), 0644);
    if (fd < 0) {
        return -1;
    }
    struct stat info;
    // Anything other than a regular file, such as a folder, device or FIFO, is refused.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool IsFolder(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool AnotherCopyIsRunning() {
    // The marker is not created here, so with no marker the answer is false.
    const std::string marker = GetApplicationSupportFolder() + kMarkerFile;
    const int fd = OpenRegularMarker(marker, false);
    if (fd < 0) {
        return false;
    }
    // Only EWOULDBLOCK counts as another holder. Any other flock failure reads as nothing running.
    const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(fd);  // also drops the lock when this test took it
    return held;
}

// The marker is a file locked with flock for the life of the process. The kernel drops the
// lock when the process ends, however it ends, so the marker left behind by a crashed run
// never keeps the game from starting; only a running copy that holds the lock does. The file
// itself stays: deleting a locked file would let a third copy lock a new file of the same name.
bool Framework::OkToRun() {
    // A repeat call after a successful lock returns at once, without reloading globals.
    if (_exist >= 0) {
        return true;
    }
    const std::string marker = GetApplicationSupportFolder() + kMarkerFile;
    if (File::IsForeignEntry(marker)) {
        // Not a marker any copy of the game made: replaced by a fresh one.
        Debug log("Framework");
        log.DebugVar(0, "%s is not a regular file - replacing it", marker.c_str());
        // unlink cannot remove a folder, so a folder stays and is caught by the check below.
        unlink(marker.c_str());
    }
    if (IsFolder(marker)) {
        // Nothing can be locked under that name, so no copy can hold it: the game runs, unable
        // to tell whether another copy runs too.
        Debug log("Framework");
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "%s is a folder - running without the single-instance check",
                     marker.c_str());
        // Globals are loaded on each path where a first call returns true.
        ConfigFile::LoadGlobals();
        return true;
    }
    const int fd = OpenRegularMarker(marker, true);
    if (fd < 0) {
        return false;
    }
    // Fails at once, without waiting, when another process holds the lock.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    // The holder's process id, for whoever looks at the file; the lock is what counts.
    const std::string pid = std::to_string(getpid()) + "\n";
    // The file is emptied first, so a shorter id leaves no digits of an older one behind.
    if (ftruncate(fd, 0) == 0) {
        const ssize_t written = write(fd, pid.data(), pid.size());
        static_cast<void>(written);
    }
    // The descriptor stays open for the life of the process; closing it in ExitChecks drops the
    // lock.
    _exist = fd;
    ConfigFile::LoadGlobals();
    return true;
}

void Framework::ExitChecks() {
    if (_exist >= 0) {
        // Closing the descriptor releases the flock lock.
        close(_exist);
        _exist = -1;
    }
    Debug::CloseDebugFile();
}

// ---- Random numbers ----

void Framework::SetSeed(unsigned seed) {
    // Seeds the C rand() sequence used by RandInt and RandFloat, but not RandInt32.
    std::srand(seed);
}

int Framework::RandInt(int a, int b) {
    const std::int64_t low = std::min(a, b);
    const std::int64_t high = std::max(a, b);
    // rand() gives 0 ... 2^31 - 1; the product stays below 2^63.
    const std::int64_t r = std::rand();
    // Example: RandInt(1, 6) with r = 2^30 gives (6 * 2^30) >> 31 = 3, so the result is 4. Swapped
    // bounds give the same range.
    return static_cast<int>(low + (((high - low + 1) * r) >> 31));
}

double Framework::RandFloat(double a, double b) {
    const double low = std::min(a, b);
    const double high = std::max(a, b);
    // rand() / 2^31 lies in [0, 1). The added 0.000001 lets results come within that much past the
    // upper bound instead of always stopping short of it.
    return low + (high - low + 0.000001) * (std::rand() / 2147483648.0);
}

unsigned Framework::RandInt32(int a, int b) {
    // A new generator is seeded from the current second on every call.
    TRandomMersenne generator(static_cast<std::uint32_t>(std::time(nullptr)));
    return static_cast<unsigned>(generator.IRandom(std::min(a, b), std::max(a, b)));
}

// ---- Platform services ----

std::string GetApplicationSupportFolder() {
    // The environment variable overrides every other choice.
    std::string folder = EnvironmentValue("ARVO_SUPPORT_DIR");
    if (folder.empty()) {
        std::string data = EnvironmentValue("XDG_DATA_HOME");
        if (data.empty()) {
            const std::string home = HomeFolder();
            if (home.empty()) {
                // Without any home folder the result is "", and callers then use paths relative to
                // the current folder.
                return "";
            }
            data = WithTrailingSlash(home) + ".local/share";
        }
        // Example: with HOME=/home/u and no XDG_DATA_HOME this gives /home/u/.local/share/, a
        // vendor folder, then the process name.
        folder = WithTrailingSlash(data) + "Arvo/" + ProcessName();
    }
    folder = WithTrailingSlash(folder);
    // The folder is created on every call, so callers can open files in it straight away.
    CreateFolders(folder);
    return folder;
}

void HideApplication() {
    Framework* app = Framework::GetApp();
    AnimationManager* manager = app ? app->GetAnimationManager() : nullptr;
    // Iconifies only in windowed mode. Full screen, or no manager at all, leaves the window as it
    // is.
    if (manager && !manager->IsFullScreen()) {
        SDL_WM_IconifyWindow();
    }
}

// ---- Debugger ----

namespace {

// Linux names the tracing process in /proc/self/status; 0 when nothing traces this one.
bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("TracerPid:", 0) == 0) {
            // The 10 characters of "TracerPid:" are skipped, and atoi skips the whitespace after
            // them. A nonzero id means some process is tracing this one.
            return std::atoi(line.c_str() + 10) != 0;
        }
    }
    return false;
}

}  // namespace

bool BreakIntoDebugger(const std::string& message) {
    Debug log("Debugger");
    log.DebugVar(0, "BREAK: %s", message.c_str());
    // The message is logged either way. SIGTRAP is raised only under a tracer, because an untraced
    // process would be terminated by its default action.
    if (!DebuggerAttached()) {
        return false;
    }
    // Flushes the log before stopping, so the message is on disk when the debugger takes over.
    log.DebugFlush();
    raise(SIGTRAP);
    return true;
}
