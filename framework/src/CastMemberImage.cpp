#include "CastMemberImage.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AnimationManager.h"
#include "ButtonListener.h"
#include "Canvas.h"
#include "Cast.h"
#include "Channel.h"
#include "ConfigFile.h"
#include "Font.h"
#include "Framework.h"
#include "Image.h"
#include "ImageResource.h"
#include "ImageResources.h"
#include "Music.h"
#include "RemoveListener.h"
#include "Sound.h"
#include "StringUtils.h"
#include "SurfaceLock.h"

namespace {

// Passed to DebugSet together with a line number, so that every report from this file names the
// place it came from.
const char* const kSource = "framework/src/CastMemberImage";

// The member type returned by GetClassMemberType, and the cue codes this file raises or checks for
// a finished sound, a finished frame cycle and script events (cue points and the end of a script).
constexpr int kImageMemberType = 1;
constexpr int kCueSoundEnded = 11;
constexpr int kCueFrameCycle = 12;
constexpr int kCueScript = 13;
// A release at this x marks a cancelled gesture.
constexpr int kCancelledX = 10000;
// Default for keys that are optional, so the Read helpers can tell a missing key apart from any
// value a script could write.
constexpr int kNotGiven = CastMemberImage::kNotGiven;

// Keys the script language knows, per kind of section, each followed by a blank.
const char* const kInitKeys =
    " Break BreakAllStates Trace Name Number FirstState Show Image Text Frame Row "
    "TextWidth Font FontSize FontStyle FontCol ShadowCol ShadowDist ShadowAlpha "
    "Justify Spacing Move MoveRel Alpha ScaleX ScaleY Scale Rotation Priority "
    "UseSmoothing Pauseable RegisteredFont RemoveOnDone DeleteOnDone ";

// CheckKeys reports a key of an Init section that is missing from kInitKeys, or a key of a State
// section that is missing from this list. Values are still read by key, so these lists only decide
// what gets reported.
const char* const kStateKeys =
    " Trace Break Hide Show MusicStop MusicFadeOut MusicFadeTime SoundInit SoundPlay "
    "SoundCueState SoundLoops SoundCue SoundPlayOneOf Image Frame Row Text FontCol "
    "Spacing Priority Move MoveRel MoveTo MoveToCue MoveToTime MoveToTimeTransform "
    "MoveToTimeTransformMultiplier MoveToRel Cycle CycleStopFrame CycleCue CycleTime "
    "CycleDirection Alpha FadeTo FadeToCue FadeToTime Scale ScaleX ScaleY ScaleTo "
    "ScaleToX ScaleToY ScaleToCue ScaleToTime ScaleToTimeTransform "
    "ScaleToTimeTransformMultiplier Rotation Rotate RotateTime RotateStop "
    "RotateStopUpright RotateTo RotateToCue RotateToTime RotateToTimeTransform "
    "RotateToTimeTransformMultiplier BlinkStop Blink BlinkTimeOn BlinkTimeOff "
    "BlinkCue ChangeNextState ChangeState LoopState LoopCounter LoopTime CuePoint "
    "Done ";

// Whether the key is one of the blank-separated names of the list.
bool Listed(const char* keys, const std::string& key) {
    // The key is wrapped in blanks, so "Move" matches " Move " but not the "Move" inside " MoveRel
    // " or " MoveTo ", and "Scale" does not match "ScaleX".
    return std::strstr(keys, (" " + key + " ").c_str()) != nullptr;
}

// A number written alone, blanks around it allowed; false for anything else.
bool ParseNumber(const std::string& text, double& value) {
    // strtod skips leading blanks, so " 12" and "12 " both give 12, while "12x", "x" and a text
    // with no digits give false and leave value untouched.
    const char* start = text.c_str();
    char* end = nullptr;
    errno = 0;
    const double parsed = std::strtod(start, &end);
    // end == start means no digits were read; ERANGE or a non-finite result turns down texts such
    // as "1e999", "inf" and "nan".
    if (end == start || errno == ERANGE || !std::isfinite(parsed)) {
        return false;
    }
    // Trailing blanks, tabs and a carriage return left over from a line ending are allowed before
    // the end of the text; anything else after the number rejects it.
    while (*end == ' ' || *end == '\t' || *end == '\r') {
        ++end;
    }
    if (*end != '\0') {
        return false;
    }
    value = parsed;
    return true;
}

int ToInt(double value) {
    // Truncates toward zero and saturates: 3.9 gives 3, -3.9 gives -3, and 1e12 gives 2147483647
    // instead of overflowing the cast.
    return static_cast<int>(std::clamp(std::trunc(value), -2147483647.0, 2147483647.0));
}

std::string StateSectionName(const char* format, int n) {
    // Formats one integer into a section name, such as "State%d" with 7 giving "State7". The
    // 32-byte buffer holds any int with these short prefixes.
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// One pixel of a surface as stored (the caller holds any lock SDL requires).
Uint32 RawPixel(SDL_Surface* surface, int x, int y) {
    // The address is the row start (y times pitch) plus x times the bytes per pixel. Pixels of 1,
    // 2 and 4 bytes are read as a whole value; 3-byte pixels are rebuilt byte by byte.
    const int bytes = surface->format->BytesPerPixel;
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    switch (bytes) {
        case 1:
            return *p;
        case 2:
            return *reinterpret_cast<const Uint16*>(p);
        case 3:
            // A 3-byte pixel has no native integer type, so its bytes are assembled in the
            // platform's byte order. The result then compares with the colour key as SDL stores
            // it.
            if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
                return static_cast<Uint32>(p[0] << 16 | p[1] << 8 | p[2]);
            }
            return static_cast<Uint32>(p[0] | p[1] << 8 | p[2] << 16);
        default:
            return *reinterpret_cast<const Uint32*>(p);
    }
}

// Whether the surface shows nothing at (x, y): the colour key of a keyed surface, or a pixel
// without alpha on a surface with an alpha channel.
bool TransparentAt(SDL_Surface* surface, int x, int y, Uint32 key, bool keyed) {
    // Points outside the surface, and a missing surface, count as transparent, so they never
    // register a hit.
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) {
        return true;
    }
    SurfaceLock lock(surface);
    // When the lock gives no pixel memory the point counts as opaque, so a hit inside the bounding
    // box still registers.
    if (!surface->pixels) {
        return false;
    }
    const Uint32 pixel = RawPixel(surface, x, y);
    const Uint32 amask = surface->format->Amask;
    // Alpha bits are masked out on both sides, so a keyed pixel matches its key whatever alpha it
    // carries.
    if (keyed) {
        return (pixel & ~amask) == (key & ~amask);
    }
    // Only surfaces with an alpha channel have see-through pixels here; on a surface without Amask
    // and without a key every pixel is solid.
    return amask != 0 && (pixel & amask) == 0;
}

}  // namespace

// ---- Construction ----

CastMemberImage::CastMemberImage() : CastMember() {
    DebugVar(1, "Constructor - 1");
    Init();
    // Without an app or animation manager, or when the manager has no cast yet, the sprite starts
    // outside any cast.
    Framework* app = Framework::GetApp();
    AnimationManager* manager = app ? app->GetAnimationManager() : nullptr;
    if (manager && manager->GetCast()) {
        SetCast(manager->GetCast());
    }
    SetNameFromImage();
    DebugVar(1, "Leaving Constructor - 1");
}

// _adoptImage is set before SetImage, which decides from it whether to take the pointer itself or
// to make its own copy.
CastMemberImage::CastMemberImage(Cast* cast, Image* image, int x, int y, int priority, bool adopt)
    : CastMember(cast, x, y, priority) {
    DebugVar(1, "Constructor - 2");
    Init();
    _adoptImage = adopt;
    SetImage(image);
    SetNameFromImage();
    DebugVar(1, "Leaving Constructor - 2");
}

// Shows one frame of an already loaded sheet; the column and row choose the starting frame.
CastMemberImage::CastMemberImage(Cast* cast, int x, int y, int priority, ImageResource* sheet,
                                 int column, int row)
    : CastMember(cast, x, y, priority) {
    Init();
    SetImageResource(sheet, column, row);
    SetNameFromImage();
}

CastMemberImage::CastMemberImage(Cast* cast, const std::string& sheetName, int x, int y,
                                 int priority, bool adopt)
    : CastMember(cast, x, y, priority) {
    Init();
    _adoptImage = adopt;
    // SetImageResource turns adoption off while it builds the image from the cached sheet, so
    // adopt only affects images passed to SetImage later.
    SetImageResource(sheetName);
    SetNameFromImage();
}

// The two trailing int parameters are unused; the sheet starts at its first frame.
CastMemberImage::CastMemberImage(Cast* cast, int x, int y, int priority,
                                 const std::string& sheetName, int, int)
    : CastMember(cast, x, y, priority) {
    Init();
    SetImageResource(sheetName);
    SetNameFromImage();
}

CastMemberImage::CastMemberImage(const std::string& scriptName, ConfigFile* scriptFile,
                                 CueListener* animationListener, RemoveListener* removeListener)
    : CastMember() {
    Init();
    if (!scriptName.empty()) {
        // A named script is loaded here and owned by the sprite, so the destructor and
        // UseBorrowedScript delete it; a passed scriptFile stays the caller's.
        _animConfig = new ConfigFile(scriptName, false, true);
        _ownsAnimConfig = true;
    } else {
        _animConfig = scriptFile;
    }
    SetNameFromImage();
    if (!_animConfig) {
        // With neither a name nor a file there is nothing to run, which is reported; the
        // constructor still finishes and stops before the Init keys are read.
        ReportError(__LINE__, "Assertion failed: %s", "_animConfig");
    }
    Framework* app = Framework::GetApp();
    AnimationManager* manager = app ? app->GetAnimationManager() : nullptr;
    _homeCast = manager ? manager->GetCast() : nullptr;
    // Being its own cue listener lets the sprite's own sound, cycle and tween cues reach the Cue
    // methods below, which advance the script.
    SetCueListener(this);
    _animListener = animationListener;
    SetRemoveListener(removeListener);
    if (!_animConfig) {
        return;
    }
    // The registered font of Init is preferred over a font built from the Font keys when a text
    // script starts.
    _registeredFont = _animConfig->RegisteredFont("Init");
    _removeOnDone = ReadInt("Init", "RemoveOnDone", 0) != 0;
    _deleteOnDone = ReadInt("Init", "DeleteOnDone", 0) != 0;
    // Deleting on removal only happens if the sprite is actually removed, so DeleteOnDone also
    // turns RemoveOnDone on.
    if (_deleteOnDone) {
        DeleteOnRemovedFromCast(true);
        _removeOnDone = true;
    }
}

CastMemberImage::~CastMemberImage() {
    // A sound still playing must not report its end to a deleted sprite.
    Channel::DetachCueListener(this);
    _frameSequence.clear();
    _looping = false;
    // The image goes before the sheet is unlocked: it may show the cached sheet itself.
    DeleteImage();
    ImageResources::Unlock(_imageResourceName);
    // Only a script file this sprite loaded itself is deleted; a borrowed one belongs to the
    // caller.
    if (_ownsAnimConfig) {
        delete _animConfig;
    }
    _animConfig = nullptr;
    // Only the font built from the script's Font keys is deleted here; a registered font is not,
    // since the sprite never created it.
    if (_scriptFont) {
        ConfigFile::SafeFontDelete(_scriptFont);
        _scriptFont = nullptr;
    }
}

// Every constructor calls this first, so each field has a defined value before SetImage, SetScale
// or script reading touch it.
void CastMemberImage::Init() {
    _image = nullptr;
    _buttonListener = nullptr;
    _looping = false;
    _loopTimes = -1;
    _loopSpeed = 1;
    _lastFrameTime = 0;
    _loopStartDelay = _loopDelay = _pendingDelay = 0;
    _frameSequence.clear();
    _sequenceIndex = _sequenceCount = 0;
    _adoptImage = false;
    _cycleCue = _cycleEnded = false;
    _cycleStartTime = 0;
    // _cycleDuration starts at 1, and Cycle accepts only positive durations, so the division in
    // HandleCycle never has a zero divisor.
    _cycleDuration = 1;
    _cycleStartFrame = _cycleStopFrame = _cycleSteps = 0;
    _cycleLoops = 1;
    _cycleType = CycleForward;
    SetUnscaled();
    _scaledRectAllowed = true;

    _animName = "None";
    _removeOnDone = _deleteOnDone = false;
    // State0 is the section a script runs first unless FirstState names another.
    _stateSection = "State0";
    _loopCounter = _loopTime = 0;
    _isImageAnim = true;
    _firstState = 0;
    _trace = _breakAllStates = false;
    _animText.clear();
    _animImageName.clear();
    _registeredFont = nullptr;
    _scriptFont = nullptr;
    _homeCast = nullptr;
    _ownsAnimConfig = false;
    _animConfig = nullptr;
    _animListener = nullptr;
    // kNotGiven means no SoundCueState is pending, so a sound's end simply advances to the next
    // state.
    _soundCueState = kNotGiven;
}

void CastMemberImage::SetNameFromImage() {
    // Named after the shown image's full name until a script sets its own Name.
    SetName(_image ? "CastMemberImage " + _image->GetFullName() : "CastMemberImage NULL Image");
}

// Points the debug log at the given line of this file and writes the formatted message at level
// -1, the level every error in this file uses.
void CastMemberImage::ReportError(int line, const char* format, const char* detail) {
    DebugSet(kSource, line);
    DebugVar(-1, format, detail);
}

// ---- Overrides of CastMember ----

int CastMemberImage::GetClassMemberType() {
    return kImageMemberType;
}

bool CastMemberImage::Dragged(Receiver* receiver) {
    CastMember::Dragged(receiver);
    // Without a cast or manager there is no stage size to clamp against, so any drag position is
    // accepted.
    AnimationManager* manager = _cast ? _cast->GetAnimationManager() : nullptr;
    if (!manager) {
        return true;
    }
    const int width = manager->GetW();
    const int height = manager->GetH();
    int x = GetX();
    int y = GetY();
    const int w = GetW();
    const int h = GetH();
    bool corrected = false;
    if (x < 0) {
        x = 0;
        corrected = true;
    }
    if (y < 0) {
        y = 0;
        corrected = true;
    }
    // Keeps the sprite inside the manager's area. With width 800 and a 100-wide sprite dropped at
    // x 750, 750 + 100 >= 800 sets x to 700.
    if (x + w >= width) {
        x = width - w;
        corrected = true;
    }
    if (y + h >= height) {
        y = height - h;
        corrected = true;
    }
    if (corrected) {
        Move(x, y, true);
    }
    Repaint();
    // Returns false when the position had to be corrected, true when the drag stood as the user
    // left it.
    return !corrected;
}

bool CastMemberImage::Clicked(Receiver* receiver, int button) {
    DebugVar(3, "Clicked");
    CastMember::Clicked(receiver, button);
    if (_buttonListener) {
        // The listener gets this member's ID and the mouse button. Returning false always leaves
        // the click to be handled further.
        _buttonListener->ButtonClicked(GetID(), button);
    }
    return false;
}

bool CastMemberImage::MouseUp(int x, int y, int button) {
    // The press may leave and be released in one pass of the loop, before any drag reported
    // that the pointer left: the release point decides.
    if (_tracking && x != kCancelledX && !OnPixel(x, y)) {
        _inside = 2;
    }
    return CastMember::MouseUp(x, y, button);
}

void CastMemberImage::Paint(Canvas* canvas, Rectangle* area) {
    Canvas* frame = _image ? _image->GetCanvas() : nullptr;
    if (!frame || !canvas) {
        return;
    }
    // The clip is narrowed to the dirty area for this paint only and restored at the end, so other
    // members paint with the canvas's own clip.
    const Rectangle savedClip = canvas->GetClipRect();
    canvas->SetClipRect(area);
    // Builds the shadow lazily on the first paint that needs it, from the scaled copy when there
    // is one.
    CheckDropShadow();
    const int justify = JustifyOffset();
    const Rectangle scaled(GetScaledRect());
    // The shadow is blitted first, so the sprite covers it, offset by _shadowDx and _shadowDy from
    // the scaled rectangle.
    if (ShowDropShadow() && frame->GetDropShadow()) {
        canvas->Blit(frame->GetDropShadow(), scaled.x + justify + _shadowDx, scaled.y + _shadowDy);
    }
    // A scaled or rotated copy is drawn whole at its centred position; otherwise the current frame
    // is copied from the frame canvas into the sprite's rectangle.
    if (_scaledSurface) {
        canvas->Blit(_scaledSurface, GetScaledX() + justify, GetScaledY());
    } else {
        Rectangle to(scaled);
        to.Offset(justify, 0);
        canvas->Blit(&to, frame, GetFromRect());
    }
    canvas->SetClipRect(savedClip);
}

Rectangle* CastMemberImage::GetFromRect() {
    // The source rectangle always starts at 0, 0 with the unscaled size; the Image's own frame
    // position decides which part of its canvas is shown.
    _fromRect.Set(0, 0, _rect.w, _rect.h);
    return &_fromRect;
}

void CastMemberImage::HandleCycle() {
    const int frames = GetNumFrames();
    // An image without frames cannot cycle, so cycling stops without a cue.
    if (frames <= 0) {
        _cycling = false;
        return;
    }
    // _cycleEnded is set by the call that reached the stop frame, so cycling stops and the cue is
    // raised one call later.
    if (_cycleEnded) {
        _cycling = false;
        SetFrame(_cycleStopFrame, 0);
        CyclingEnded();
        return;
    }
    float progress = 0.0f;
    if (_curTime < _cycleStartTime) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "ERROR: _curTime is < _cycleStartTime - THIS SHOULD NEVER HAPPEN");
        DebugFlush();
    } else {
        // Progress is the elapsed fraction of the duration: with _cycleStartTime 1000, duration
        // 500 and _curTime 1250 it is 0.5.
        progress =
            static_cast<float>(_curTime - _cycleStartTime) / static_cast<float>(_cycleDuration);
    }
    // At progress 1 or more the stop frame is shown now; the next call then ends the cycle.
    _cycleEnded = progress >= 1.0f;
    if (_cycleEnded) {
        SetFrame(_cycleStopFrame, 0);
    } else {
        // Steps are spread over the duration. For 4 frames, start 1, stop 3 and 1 loop,
        // _cycleSteps is 3, so progress 0.5 gives step 1 and frame 2.
        const int step = static_cast<int>(static_cast<float>(_cycleSteps) * progress) % frames;
        if (_cycleType == CycleForward) {
            SetFrame((_cycleStartFrame + step) % frames, 0);
        } else if (_cycleType == CycleBackward) {
            // Counts backward and wraps: with 4 frames, start 1 and step 2, (1 - 2) % 4 is -1,
            // which becomes frame 3.
            int frame = (_cycleStartFrame - step) % frames;
            if (frame < 0) {
                frame += frames;
            }
            SetFrame(frame, 0);
        }
    }
    // A hook for derived classes; the base version ignores the progress.
    OnCycle(progress);
}

// Also drops a pending cycle cue, so a cancelled cycle never advances the script.
void CastMemberImage::CancelAllCues() {
    CastMember::CancelAllCues();
    _cycleCue = false;
}

void CastMemberImage::Animate(unsigned time) {
    _curTime = time;
    // The loop advances once the speed plus any pending delay has passed. With _lastFrameTime
    // 1000, speed 100 and no delay, the frame changes at 1100. The sum is done in long long so
    // large times cannot wrap.
    if (_looping && GetNumFrames() > 1 &&
        static_cast<long long>(time) >=
            static_cast<long long>(_lastFrameTime) + _loopSpeed + _pendingDelay) {
        AdvanceLoop();
    }
    CastMember::Animate(time);
}

// One step of the frame loop: the next frame (or sequence entry) on row 0.
void CastMemberImage::AdvanceLoop() {
    // Timing restarts from now, and a start delay or loop delay applies only once.
    _lastFrameTime = _curTime;
    _pendingDelay = 0;
    bool passComplete = false;
    int next = 0;
    // Without a sequence the loop walks frames 0 to the last and wraps to 0; with one it walks the
    // sequence entries and wraps to entry 0.
    if (_frameSequence.empty()) {
        next = GetFrame() + 1;
        if (next >= GetNumFrames()) {
            passComplete = true;
            next = 0;
        }
    } else {
        if (++_sequenceIndex >= _sequenceCount) {
            passComplete = true;
            _sequenceIndex = 0;
        }
        next = _frameSequence[_sequenceIndex];
    }
    if (passComplete) {
        // Wrapping holds the first frame of the next pass for loopDelay extra, and counts one pass
        // off a positive _loopTimes; -1 loops for ever.
        _pendingDelay = _loopDelay;
        if (_loopTimes > 0) {
            --_loopTimes;
        }
    }
    SetFrame(next, 0);
    // With times 2 and 3 frames the sprite shows 0, 1, 2, 0, 1, 2, 0 and then stops; StopLooping
    // also sets frame 0.
    if (_loopTimes == 0) {
        StopLooping();
    }
}

void CastMemberImage::UseTransparentBackground() {
    DebugVar(3, "UseTransparentBackground");
    // The flag is stored even without an image; an existing image switches to transparency now.
    _transparentBackground = true;
    if (_image) {
        _image->UseTransparency(true, false);
    }
}

void CastMemberImage::SetAlpha(int alpha) {
    DebugVar(3, "SetAlpha - %d", alpha);
    CastMember::SetAlpha(alpha);
    if (_image) {
        _image->SetAlpha(_alpha);
    }
    // The shadow is dropped so the next paint rebuilds it with the new alpha, since
    // CheckDropShadow derives its alpha from _alpha.
    RefactorDropShadow();
    // A scaled copy is rebuilt, and CreateScaledSurface applies the new alpha to it.
    if (!ScaleIsFullSize()) {
        SetScale(_scaleX, _scaleY);
    }
    if (_scaledSurface) {
        // Keeps the copy's RLE acceleration flag while setting per-surface alpha.
        const Uint32 rle = _scaledSurface->flags & SDL_RLEACCEL;
        SDL_SetAlpha(_scaledSurface, SDL_SRCALPHA | rle, static_cast<Uint8>(_alpha));
    }
    Repaint();
}

bool CastMemberImage::OnPixel(int x, int y) {
    DebugVar(3, "OnPixel %d, %d", x, y);
    Canvas* frame = _image ? _image->GetCanvas() : nullptr;
    if (!frame || !frame->GetSurface()) {
        return false;
    }
    SDL_Surface* surface = nullptr;
    int px = 0;
    int py = 0;
    // A scaled or rotated copy is tested in its own centred bounds with its own pixels; otherwise
    // the frame surface is tested in _rect.
    if (_scaledSurface) {
        const int left = GetScaledX();
        const int top = GetScaledY();
        if (x < left || y < top || x >= left + GetScaledWidth() || y >= top + GetScaledHeight()) {
            return false;
        }
        surface = _scaledSurface;
        px = x - left;
        py = y - top;
    } else {
        if (x < _rect.x || y < _rect.y || x >= _rect.x + _rect.w || y >= _rect.y + _rect.h) {
            return false;
        }
        surface = frame->GetSurface();
        px = x - _rect.x;
        py = y - _rect.y;
    }
    // Without per-pixel accuracy, any point inside the bounding box is a hit.
    if (!_perPixelAccuracy) {
        return true;
    }
    const bool keyed = (surface->flags & SDL_SRCCOLORKEY) != 0;
    Uint32 key = surface->format->colorkey;
    // When testing the frame surface itself, the canvas's own colour key is used if it has one, in
    // place of the key stored in the surface format.
    if (keyed && surface == frame->GetSurface() && frame->IsColorKeySet()) {
        key = frame->GetColorKeyPixel();
    }
    return !TransparentAt(surface, px, py, key, keyed);
}

int CastMemberImage::GetScaledX() {
    const int width = _image ? _image->GetW() : 0;
    // The scaled copy is centred on the unscaled image: a 100-wide image scaled to 150 starts at
    // GetX() + (100 - 150) / 2, which is 25 to the left.
    return GetX() + (width - GetScaledWidth()) / 2;
}

int CastMemberImage::GetScaledY() {
    const int height = _image ? _image->GetH() : 0;
    return GetY() + (height - GetScaledHeight()) / 2;
}

int CastMemberImage::GetScaledWidth() {
    // The size of the copy as it is drawn, including any growth from rotation; the unscaled image
    // size otherwise, and 0 without an image.
    if (_scaledSurface) {
        return _scaledSurface->w;
    }
    return _image ? _image->GetW() : 0;
}

int CastMemberImage::GetScaledHeight() {
    if (_scaledSurface) {
        return _scaledSurface->h;
    }
    return _image ? _image->GetH() : 0;
}

void CastMemberImage::Rotate(float increment, int ms) {
    DebugVar(3, "Rotate");
    // Only logs and passes on to CastMember::Rotate.
    CastMember::Rotate(increment, ms);
}

// Builds the zoomed and rotated copy of the current frame; returns null without an image canvas.
SDL_Surface* CastMemberImage::CreateScaledSurface(float rotation, float sx, float sy, bool smooth) {
    Canvas* frame = _image ? _image->GetCanvas() : nullptr;
    if (!frame) {
        return nullptr;
    }
    // The old copy is gone: a shadow must not be rebuilt from it.
    frame->SetDropShadowSourceSurface(nullptr);
    SDL_Surface* copy = frame->SuperZoomSurface(rotation, sx, sy, smooth);
    // A faded sprite stays faded when it is scaled or rotated afterwards.
    if (copy && _alpha < 255) {
        SDL_SetAlpha(copy, SDL_SRCALPHA, static_cast<Uint8>(_alpha));
    }
    return copy;
}

void CastMemberImage::RefactorDropShadow() {
    // Drops the frame's shadow and points its source at the current scaled copy, or at none, so
    // the next CheckDropShadow builds a matching one.
    Canvas* frame = _image ? _image->GetCanvas() : nullptr;
    if (!frame) {
        return;
    }
    frame->DeleteDropShadow();
    frame->SetDropShadowSourceSurface(_scaledSurface);
}

void CastMemberImage::AdjustPauseTimes(unsigned ms) {
    CastMember::AdjustPauseTimes(ms);
    // Only pauseable sprites shift their frame timers. Moving the start times forward by the pause
    // keeps elapsed time free of it, so a cycle or loop resumes where it stopped.
    if (!_pauseable) {
        return;
    }
    if (_cycling) {
        _cycleStartTime += ms;
    }
    if (_looping) {
        _lastFrameTime += ms;
    }
}

// ---- Image and frames ----

ConfigFile* CastMemberImage::AnimConfig() {
    return _animConfig;
}

void CastMemberImage::DeleteImage() {
    if (!_image) {
        return;
    }
    if (Canvas* frame = _image->GetCanvas()) {
        // The frame canvas may be a shared sheet: it must not keep our scaled copy.
        frame->SetDropShadowSourceSurface(nullptr);
    }
    // Deletion is guarded so an exception from the image's destructor is logged, and _image is
    // still cleared afterwards.
    try {
        delete _image;
    } catch (...) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "WARNING: Caught Exception trying to delete this Image");
    }
    _image = nullptr;
}

Image* CastMemberImage::GetImage() {
    DebugVar(3, "GetImage");
    return _image;
}

void CastMemberImage::SetImage(Image* image) {
    DebugVar(3, "SetImage");
    // The old area is marked dirty before the image goes, so what it covered is repainted even if
    // the new image is smaller.
    SetDirtyRect();
    DeleteImage();
    // The scaled copy was made from the old image and is freed; the SetScale below rebuilds it
    // from the new one when the sprite is not full size.
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
    }
    // A null image leaves the sprite hidden with no picture.
    if (!image) {
        Hide();
        return;
    }
    // Three ownership cases: an adopted image is taken as given; an image with a resource is
    // copied; any other image gets a new Image that views the same canvas and source rectangle.
    if (_adoptImage) {
        _image = image;
    } else if (image->GetResource()) {
        _image = new Image(*image);
        _image->MarkAsCastMemberCopy();
    } else {
        // A view of the same canvas and rectangle that never frees the canvas.
        _image = new Image(static_cast<Canvas*>(nullptr), image->SrcRect());
        _image->Init(nullptr, 0, 0);
        _image->SetCanvas(image->GetCanvas());
        _image->SrcRect() = image->SrcRect();
        _image->DestRect().Set(0, 0, image->SrcRect().w, image->SrcRect().h);
        _image->MarkAsCastMemberCopy();
    }
    // The sprite takes the size of the new image before any rescale, which is computed from that
    // size.
    SetDimensions(_image->GetW(), _image->GetH());
    if (!ScaleIsFullSize()) {
        SetScale(_scaleX, _scaleY);
    }
    Repaint();
}

void CastMemberImage::SetImageResource(const std::string& name) {
    if (name.empty()) {
        return;
    }
    ImageResource* sheet = ImageResources::Get(name);
    if (!sheet) {
        // Reported by the cache; the sprite keeps what it shows.
        return;
    }
    // The new sheet is locked before the old one is unlocked, so showing the same name again never
    // drops its lock count to zero in between.
    ImageResources::Lock(name);
    ImageResources::Unlock(_imageResourceName);
    _imageResourceName = name;
    // The cache owns the sheet: no image may delete it, whatever the sprite adopts.
    const bool adopt = _adoptImage;
    _adoptImage = false;
    SetImageResource(sheet, 0, 0);
    _adoptImage = adopt;
}

void CastMemberImage::SetImageResource(ImageResource* sheet, int column, int row) {
    // The Image gets the current adoption flag, which the named overload forces off. _adoptImage
    // is then forced on so SetImage takes this new Image instead of copying it, and restored
    // afterwards.
    auto* image = new Image(sheet, column, row, _adoptImage);
    const bool adopt = _adoptImage;
    _adoptImage = true;
    SetImage(image);
    _adoptImage = adopt;
    if (sheet) {
        // Transparency follows the sheet; a null sheet leaves it as the image has it.
        UseTransparency(sheet->IsTransparent());
    }
}

int CastMemberImage::GetNumFrames() {
    return _image ? _image->GetNumFrames() : 0;
}

int CastMemberImage::GetFrame() {
    return _image ? _image->GetFrame() : 0;
}

int CastMemberImage::GetRow() {
    return _image ? _image->GetRow() : 0;
}

void CastMemberImage::SetNewFrameOnly(int column, int row) {
    DebugVar(3, "SetNewFrameOnly %d, %d", column, row);
    // Skips the repaint and shadow rebuild when the frame is already shown.
    if (_image && !_image->IsCurrentFrame(column, row)) {
        SetFrame(column, row);
    }
}

void CastMemberImage::SetFrame(int column, int row) {
    DebugVar(3, "SetFrame %d, %d", column, row);
    if (!_image) {
        return;
    }
    // Checked before the Image changes frame, since afterwards it would always be current.
    const bool changed = !_image->IsCurrentFrame(column, row);
    _image->SetFrame(column, row);
    // Kept until the scaled copy is rebuilt from the new frame.
    _pictureChanged = _pictureChanged || changed;
    RefactorDropShadow();
    Repaint();
}

void CastMemberImage::Loop() {
    Loop(1, -1, 0, 0);
}

void CastMemberImage::Loop(int speed) {
    Loop(speed, -1, 0, 0);
}

// Images with one frame or none do not loop. The first advance comes after speed plus startDelay;
// times counts passes, with -1 for ever.
void CastMemberImage::Loop(int speed, int times, int startDelay, int loopDelay) {
    if (GetNumFrames() <= 1) {
        return;
    }
    _loopSpeed = speed;
    _loopTimes = times;
    _loopStartDelay = startDelay;
    _loopDelay = loopDelay;
    _pendingDelay = startDelay;
    _lastFrameTime = _curTime;
    _looping = true;
}

void CastMemberImage::StopLooping() {
    // Looping stops on the first frame, not on the frame where it happened to be.
    _looping = false;
    SetFrame(0, 0);
}

void CastMemberImage::UseTransparency(bool transparent) {
    DebugVar(3, "UseTransparency");
    if (_image) {
        _image->UseTransparency(transparent, false);
    }
}

void CastMemberImage::UseTransparency(Color color) {
    DebugVar(3, "UseTransparency");
    if (_image) {
        _image->UseTransparency(color, false);
    }
}

bool CastMemberImage::GetLooping() {
    return _looping;
}

int CastMemberImage::GetLoopTimes() {
    return _loopTimes;
}

int CastMemberImage::GetLoopSpeed() {
    return _loopSpeed;
}

void CastMemberImage::MirrorHorizontal(bool mirror) {
    if (_image) {
        _image->MirrorHorizontal(mirror);
        Repaint();
    }
}

void CastMemberImage::MirrorVertical(bool mirror) {
    if (_image) {
        _image->MirrorVertical(mirror);
        Repaint();
    }
}

void CastMemberImage::CheckDropShadow() {
    Canvas* frame = _image ? _image->GetCanvas() : nullptr;
    if (!frame || !ShowDropShadow() || frame->GetDropShadow()) {
        return;
    }
    frame->SetDropShadowSourceSurface(_scaledSurface);
    // The shadow alpha is scaled by the sprite alpha: a sprite at 128 with _shadowAlpha 255 gets
    // 128, and at 128 with 128 gets 64.
    frame->CreateDropShadow(_shadowColor, _alpha * _shadowAlpha / 255);
}

void CastMemberImage::SetButtonListener(ButtonListener* listener) {
    DebugVar(3, "SetButtonListener");
    _buttonListener = listener;
    // A button listener only hears clicks if input and clicks are allowed, so both are turned on
    // here.
    AllowInput(true);
    AllowClicks(true);
}

int* CastMemberImage::GetFrameSequence() {
    DebugVar(0, "Getting FrameSequence - %d", _sequenceCount);
    // The pointer points into the sequence's storage and is valid until the sequence is replaced;
    // it is null when there is none.
    return _frameSequence.empty() ? nullptr : _frameSequence.data();
}

void CastMemberImage::NewFrameSequence(int* frames, int count, bool copy) {
    _frameSequence.clear();
    if (frames && count > 0) {
        // The entries are always copied. When copy is false the array is also taken over and freed
        // with delete[], so the caller must pass one from new[].
        _frameSequence.assign(frames, frames + count);
    }
    if (frames && !copy) {
        delete[] frames;
    }
    _sequenceCount = static_cast<int>(_frameSequence.size());
    _sequenceIndex = 0;
}

// Comma-separated frames, where "N-F" repeats frame F N times: "1,2,3-5" gives 1, 2, 5, 5, 5.
// Blank elements are skipped, and a text with no entries clears the sequence.
void CastMemberImage::NewFrameSequence(const std::string& text) {
    std::vector<int> frames;
    size_t start = 0;
    // The loop runs to one past the text, so the last element is read even without a trailing
    // comma.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) {
            comma = text.size();
        }
        const std::string element = text.substr(start, comma - start);
        start = comma + 1;
        const size_t first = element.find_first_not_of(" \t");
        if (first == std::string::npos) {
            continue;
        }
        // The dash is looked for after the first visible character, so "-4" is frame -4 and not a
        // count.
        const size_t dash = element.find('-', first + 1);
        if (dash == std::string::npos) {
            frames.push_back(_wtoi(element.c_str()));
            continue;
        }
        const int count = _wtoi(element.substr(0, dash).c_str());
        const int frame = _wtoi(element.c_str() + dash + 1);
        // A count of 0 or less is reported and that element is left out; the rest of the text is
        // still read.
        if (count <= 0) {
            ReportError(__LINE__, "Assertion failed: count > 0 in the frame sequence %s",
                        text.c_str());
            continue;
        }
        // Appends count copies of the frame.
        frames.insert(frames.end(), static_cast<size_t>(count), frame);
    }
    _frameSequence = std::move(frames);
    _sequenceCount = static_cast<int>(_frameSequence.size());
    _sequenceIndex = 0;
}

void CastMemberImage::NewFrameSequence(ConfigFile* file, const std::string& section,
                                       const std::string& key) {
    if (file) {
        NewFrameSequence(
            static_cast<std::string>(file->Value(section, key, ConfigFile::kNoDefault)));
    }
}

std::string CastMemberImage::GetFrameSequenceString() {
    if (_frameSequence.empty()) {
        // "None" for an empty sequence; otherwise the entries joined by commas, such as "1,2,5".
        return "None";
    }
    std::string text;
    for (size_t i = 0; i < _frameSequence.size(); ++i) {
        if (i > 0) {
            text += ",";
        }
        text += std::to_string(_frameSequence[i]);
    }
    return text;
}

void CastMemberImage::BlitInto(Image* image, int x, int y) {
    if (_image) {
        _image->BlitInto(image, x, y);
        Repaint();
    }
}

void CastMemberImage::ResetFrame() {
    if (_image) {
        _image->ResetFrame();
        Repaint();
    }
}

// ---- Cycles ----

void CastMemberImage::Cycle(int duration, int loops, CycleType type, CycleStopType stopType,
                            int stopFrame) {
    // A duration of 0 or less, or fewer than one loop, is reported and the cycle does not start,
    // so the current frame and cycle state stay as they were.
    if (duration <= 0) {
        ReportError(__LINE__, "Assertion failed: %s - the cycle is not started",
                    "_cycleDuration > 0");
        return;
    }
    if (loops < 1) {
        ReportError(__LINE__, "Assertion failed: %s - the cycle is not started", "loops >= 1");
        return;
    }
    _cycleEnded = false;
    _cycleDuration = static_cast<unsigned>(duration);
    _cycleStartTime = _curTime;
    _cycleLoops = loops;
    _cycleType = type;
    const int frames = GetNumFrames();
    // Any other stop type keeps the stop frame of the previous cycle.
    switch (stopType) {
        case CycleStopFirst:
            _cycleStopFrame = 0;
            break;
        case CycleStopLast:
            _cycleStopFrame = frames - 1;
            break;
        case CycleStopFrame:
            // A stop frame past the last is clamped to the last; a negative one is kept as given.
            _cycleStopFrame = stopFrame >= frames ? frames - 1 : stopFrame;
            break;
        default:
            break;
    }
    _cycleStartFrame = GetFrame();
    const int start = _cycleStartFrame;
    const int stop = _cycleStopFrame;
    // Steps from start to stop. For 4 frames and 2 loops: start 2 and stop 2 gives 8 steps; start
    // 1 and stop 3 gives 8 - 1 = 7; start 3 and stop 1 gives 2.
    if (start == stop) {
        _cycleSteps = frames * loops;
    } else if (start < stop) {
        _cycleSteps = frames * loops - start;
    } else {
        _cycleSteps = start - stop;
    }
    _cycling = true;
}

float CastMemberImage::OnCycle(float progress) {
    // Hook called with each cycle step's progress; the base version only returns it.
    return progress;
}

void CastMemberImage::CyclingEnded() {
    // The cue is raised once per SetCycleCue, and only to the cue listener, which for script
    // sprites is the sprite itself.
    if (_cycleCue) {
        _cycleCue = false;
        if (_cueListener) {
            _cueListener->Cue(this, kCueFrameCycle, 0);
        }
    }
}

void CastMemberImage::SetCycleCue() {
    _cycleCue = true;
}

// ---- Cues ----

void CastMemberImage::Cue(CastMember* /*member*/, int /*code*/, int /*value*/) {
    // Any cue with a number advances the script to the next state, whatever its code or sender.
    ChangeState(GetState() + 1);
}

void CastMemberImage::Cue(CastMember* /*member*/, int code, std::string /*text*/) {
    // Only a finished sound counts. A pending SoundCueState is consumed and jumps there with the
    // loop counter cleared; without one the script goes to the next state.
    if (code != kCueSoundEnded) {
        return;
    }
    if (_soundCueState == kNotGiven) {
        ChangeState(GetState() + 1);
        return;
    }
    _loopCounter = 0;
    const int state = _soundCueState;
    _soundCueState = kNotGiven;
    ChangeState(state);
}

void CastMemberImage::CuePoint(int value) {
    // Passes a script's CuePoint value to the animation listener under the script cue code.
    if (_animListener) {
        _animListener->CuePoint(this, kCueScript, value);
    }
}

// ---- Hooks of text images ----

int CastMemberImage::JustifyOffset() {
    // Text sprites override these; an image sprite shifts nothing and ignores text, justification
    // and spacing, so text keys in its scripts have no effect.
    return 0;
}

void CastMemberImage::Init(const std::string& /*text*/, Font* /*font*/, Color /*color*/,
                           int /*width*/, int /*spacing*/) {}

void CastMemberImage::Justify(int /*justification*/) {}

void CastMemberImage::TrySetText() {}

void CastMemberImage::TrySetSpacing() {}

// ---- Animation scripts: starting ----

void CastMemberImage::StartAnimation(int n, bool skipFirstState) {
    // Skipping the first state, or a negative FirstState, leaves the script set up but idle until
    // ChangeState is called.
    InitAnimation(n);
    if (!skipFirstState && _firstState >= 0) {
        ChangeState(_firstState);
    } else {
        // Nothing runs until the owner asks for a state.
        _stateDelay = 0;
    }
}

// Takes a script file the caller keeps, dropping one the sprite owned; false without a file.
bool CastMemberImage::UseBorrowedScript(ConfigFile* scriptFile, CueListener* listener) {
    // A null file is reported and leaves the current script untouched.
    if (!scriptFile) {
        ReportError(__LINE__, "Assertion failed: %s", "_animConfig");
        return false;
    }
    // The old file is deleted only if the sprite owned it and it is not the file being passed in
    // again.
    if (_ownsAnimConfig && _animConfig != scriptFile) {
        delete _animConfig;
    }
    _ownsAnimConfig = false;
    _animConfig = scriptFile;
    _animListener = listener;
    // Sections are checked again against the new file.
    _checkedSections.clear();
    return true;
}

// Restarts the script from InitN and its first state.
void CastMemberImage::StartNewAnimation(ConfigFile* scriptFile, CueListener* listener, int n) {
    if (UseBorrowedScript(scriptFile, listener)) {
        StartAnimation(n, false);
    }
}

void CastMemberImage::ContinueAnimation(ConfigFile* scriptFile, CueListener* listener) {
    if (UseBorrowedScript(scriptFile, listener)) {
        // Keeps the sprite's present look and runs State0 without reading any Init section.
        PreInitAnimation();
        ChangeState(0);
    }
}

void CastMemberImage::PreInitAnimation() {
    _soundCueState = kNotGiven;
    // Home is the cast the script was last started in, so that a sprite that left its cast
    // when its script ended comes back there, even if another cast is current by then.
    if (_cast) {
        _homeCast = _cast;
    } else if (_homeCast) {
        SetCast(_homeCast);
    }
}

void CastMemberImage::InitAnimation(int n) {
    _animName = "None";
    PreInitAnimation();
    if (!_animConfig) {
        ReportError(__LINE__, "Assertion failed: %s", "_animConfig");
        return;
    }
    // n of 0 or less reads "Init" alone; n of 3 reads "Init3", and any key missing there is taken
    // from "Init".
    const std::string section = n <= 0 ? "Init" : StateSectionName("Init%d", n);
    const std::string fallback = n <= 0 ? "" : "Init";
    CheckKeys(section, true);
    if (ReadInt(section, fallback, "Break", 0) != 0) {
        Break(section.c_str());
    }
    _breakAllStates = ReadInt(section, fallback, "BreakAllStates", 0) != 0;
    _trace = ReadInt(section, fallback, "Trace", 0) != 0;
    _animName = ReadString(section, fallback, "Name", "CastMember Animation");
    SetName(_animName);
    SetNumber(ReadInt(section, fallback, "Number", 0));
    _firstState = ReadInt(section, fallback, "FirstState", 0);
    Show(ReadInt(section, fallback, "Show", 1) != 0);
    _animImageName = ReadString(section, fallback, "Image", "");
    // An Image key makes this an image script. Otherwise it is a text script, which needs a Text
    // key; missing both is reported and the sprite keeps its current picture.
    _isImageAnim = !_animImageName.empty();
    _animText.clear();
    if (!_isImageAnim) {
        _animText = ReadString(section, fallback, "Text", "");
    }
    int frame = 0;
    int row = 0;
    if (_isImageAnim) {
        frame = ReadInt(section, fallback, "Frame", 0);
        row = ReadInt(section, fallback, "Row", 0);
    } else if (_animText.empty()) {
        ReportError(__LINE__, "Assertion failed: %s",
                    "(_animImageName.size() > 0) || (_animText.size() > 0)");
    } else {
        ReadTextKeys(section, fallback);
    }
    const FrPoint move = ReadPoint(section, fallback, "Move", FrPoint(kNotGiven, kNotGiven));
    const FrPoint moveRel = ReadPoint(section, fallback, "MoveRel", FrPoint(kNotGiven, kNotGiven));
    const int alpha = ReadInt(section, fallback, "Alpha", 255);
    double scaleX = ReadDouble(section, fallback, "ScaleX", 1.0);
    double scaleY = ReadDouble(section, fallback, "ScaleY", 1.0);
    // A given Scale overrides ScaleX and ScaleY, setting both.
    const double scale = ReadDouble(section, fallback, "Scale", kNotGiven);
    if (scale != kNotGiven) {
        scaleX = scaleY = scale;
    }
    const double rotation = ReadDouble(section, fallback, "Rotation", 0.0);
    const int priority = ReadInt(section, fallback, "Priority", 1);
    UseSmoothing(ReadInt(section, fallback, "UseSmoothing", 1) != 0);

    _stateSection = "State0";
    _loopCounter = 0;
    // State bookkeeping is reset before the picture and look are applied, so the first state
    // starts clean.
    ResetScript();
    if (_isImageAnim) {
        // Loading the sheet shows its frame 0, 0, which is why Frame and Row are applied only at
        // the end.
        SetImageResource(_animImageName);
    }
    SetAlpha(alpha);
    Move(move.x + (moveRel.x == kNotGiven ? 0 : moveRel.x),
         move.y + (moveRel.y == kNotGiven ? 0 : moveRel.y), true);
    SetPriority(priority, true);
    if (scaleX != 1.0 || scaleY != 1.0) {
        SetScale(static_cast<float>(scaleX), static_cast<float>(scaleY));
    }
    SetRotation(static_cast<float>(rotation));
    // Any starting rotation is applied by rebuilding the scaled copy, even at full scale.
    if (rotation != 0.0) {
        SetScale(_scaleX, _scaleY);
    }
    SetPauseable(ReadInt(section, fallback, "Pauseable", 1) != 0);
    if (_isImageAnim && (frame != 0 || row != 0)) {
        SetFrame(frame, row);
    }
}

// The text of a text script: font, colours, shadow, justification and spacing.
void CastMemberImage::ReadTextKeys(const std::string& section, const std::string& fallback) {
    const int width = ReadInt(section, fallback, "TextWidth", 0);
    // The script font is built only once per sprite, from the section and then from the fallback.
    // A registered font makes it unnecessary.
    if (!_registeredFont && !_scriptFont) {
        _scriptFont = _animConfig->NewFont(section, "Font", "FontSize", "FontStyle");
        if (!_scriptFont && !fallback.empty()) {
            _scriptFont = _animConfig->NewFont(fallback, "Font", "FontSize", "FontStyle");
        }
    }
    const Color color = ReadColor(section, fallback, "FontCol", Color(255, 255, 255, 255));
    const Color shadowColor = ReadColor(section, fallback, "ShadowCol", Color(0, 0, 0, 255));
    const FrPoint shadow = ReadPoint(section, fallback, "ShadowDist", FrPoint(0, 0));
    const int shadowAlpha = ReadInt(section, fallback, "ShadowAlpha", 255);
    const int justification = ReadInt(section, fallback, "Justify", 1);
    const int spacing = ReadInt(section, fallback, "Spacing", 0);
    // Init builds the text before it is justified, so Justify comes last.
    Init(_animText, _registeredFont ? _registeredFont : _scriptFont, color, width, spacing);
    if (shadow.x != 0 || shadow.y != 0) {
        SetDropShadow(shadow.x, shadow.y, shadowColor, shadowAlpha);
    }
    DebugFlush();
    Justify(justification);
}

void CastMemberImage::SetCurrentStateStr(int state) {
    _stateSection = StateSectionName("State%d", state);
}

// ---- Animation scripts: running a state ----

void CastMemberImage::DoState(int state) {
    // States beyond kEndState are ignored, as is any state without a script.
    if (!_animConfig || state > kEndState) {
        return;
    }
    // The end of a script removes the sprite from its cast if RemoveOnDone is set, and tells the
    // animation listener, giving the script's Number as the value.
    if (state == kEndState) {
        if (_removeOnDone) {
            SetCast(nullptr);
        }
        if (_animListener) {
            _animListener->Cue(this, kCueScript, GetNumber());
        }
        return;
    }
    SetCurrentStateStr(state);
    // A state with no keys stops the script: it is reported, and no next state is asked for.
    if (_animConfig->GetKeysInSection(_stateSection).empty()) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "ANIMATION ERROR: Name:%s, Number:%d, %s is missing; the script stops here",
                 _animName.c_str(), GetNumber(), _stateSection.c_str());
        return;
    }
    // Unknown keys are reported only the first time the section runs.
    CheckKeys(_stateSection, false);
    RunStateKeys(state);
}

void CastMemberImage::RunStateKeys(int state) {
    // Trace, Break, Hide and Show come first, so tracing and visibility apply to everything below.
    // ChangeState, LoopState and Done come last, after the state's actions are set up.
    TryTrace();
    TryBreak();
    TryHide();
    TryShow();
    // A running LoopState repeats the state it reached. With a counter of 2, state 5 runs, the
    // counter drops to 1 and state 5 is asked for again; next time it drops to 0 and state 6
    // follows, each after _loopTime.
    if (_loopCounter > 0) {
        --_loopCounter;
        ChangeState(state + (_loopCounter == 0 ? 1 : 0), _loopTime);
    }
    TryMusicStop();
    TryMusicFadeOut();
    TrySoundInit();
    TrySoundPlay();
    TrySoundPlayOneOf();
    TrySetImage();
    TrySetFrame();
    TrySetText();
    TrySetSpacing();
    TrySetPriority();
    TryMove();
    TryMoveRel();
    TryMoveTo();
    TryMoveToRel();
    TryCycle();
    TrySetAlpha();
    TryFadeTo();
    TrySetScale();
    TryScaleTo();
    TrySetRotation();
    TryRotate();
    TryRotateStop();
    TryRotateTo();
    TryBlinkStop();
    TryBlink();
    TryChangeNextState();
    TryChangeState();
    TryLoopState();
    TryCuePoint();
    TryDone();
}

void CastMemberImage::CheckKeys(const std::string& section, bool initSection) {
    // Each section is checked once per script file; UseBorrowedScript clears the list when the
    // file changes.
    if (std::find(_checkedSections.begin(), _checkedSections.end(), section) !=
        _checkedSections.end()) {
        return;
    }
    _checkedSections.push_back(section);
    for (const std::string& key : _animConfig->GetKeysInSection(section)) {
        const bool known = initSection ? Listed(kInitKeys, key) : Listed(kStateKeys, key);
        if (!known) {
            DebugSet(kSource, __LINE__);
            DebugVar(-1, "ANIMATION ERROR: Name:%s, Section:%s, unknown key %s is ignored",
                     _animName.c_str(), section.c_str(), key.c_str());
        }
    }
}

void CastMemberImage::Break(const char* where) {
    // Named by its file: a break in Init comes before the script's name is read.
    const std::string file = _animConfig ? _animConfig->GetFileName() : _animName;
    const std::string message = "Animation script break: " + file + ", " + where;
    BreakIntoDebugger(message);
}

void CastMemberImage::TryBreak() {
    // BreakAllStates from Init breaks into the debugger in every state, as if each state had Break
    // set.
    if (ReadInt(_stateSection, "Break", 0) != 0 || _breakAllStates) {
        Break(_stateSection.c_str());
    }
}

void CastMemberImage::TryTrace() {
    // Trace can be turned on or off per state, and it stays that way for later states.
    const int trace = ReadInt(_stateSection, "Trace", kNotGiven);
    if (trace != kNotGiven) {
        _trace = trace != 0;
    }
}

void CastMemberImage::TryHide() {
    const int hide = ReadInt(_stateSection, "Hide", kNotGiven);
    // Hide acts only on a nonzero value, while Show with 0 also hides.
    if (hide != kNotGiven && hide != 0) {
        Hide();
    }
}

void CastMemberImage::TryShow() {
    const int show = ReadInt(_stateSection, "Show", kNotGiven);
    if (show != kNotGiven) {
        Show(show != 0);
    }
}

void CastMemberImage::TryMusicStop() {
    if (ReadInt(_stateSection, "MusicStop", 0) != 0) {
        Music::Stop();
    }
}

void CastMemberImage::TryMusicFadeOut() {
    if (ReadInt(_stateSection, "MusicFadeOut", 0) != 0) {
        // The fade time defaults to 1000 when MusicFadeTime is absent.
        Music::FadeOut(ReadInt(_stateSection, "MusicFadeTime", 1000));
    }
}

void CastMemberImage::TrySoundInit() {
    // The "0" default and the length test mean a name of one character does nothing.
    const std::string name = ReadString(_stateSection, "SoundInit", "0");
    if (name.size() > 1) {
        Sound::Init(name);
    }
}

void CastMemberImage::TrySoundPlay() {
    const std::string name = ReadString(_stateSection, "SoundPlay", "0");
    if (name.size() > 1) {
        PlayScriptSound(name, false);
    }
}

void CastMemberImage::TrySoundPlayOneOf() {
    const std::string name = ReadString(_stateSection, "SoundPlayOneOf", "0");
    if (name.size() > 1) {
        PlayScriptSound(name, true);
    }
}

void CastMemberImage::PlayScriptSound(const std::string& name, bool oneOf) {
    const int cueState = ReadInt(_stateSection, "SoundCueState", kNotGiven);
    // SoundLoops counts plays, so 1 or less gives 0 repeats and 3 gives 2.
    const int repeats = std::max(ReadInt(_stateSection, "SoundLoops", 1) - 1, 0);
    const bool cue = ReadInt(_stateSection, "SoundCue", 0) != 0;
    CueListener* listener = nullptr;
    // SoundCueState wins: its state is stored for Cue to jump to when the sound ends. A plain
    // SoundCue just advances, and is ignored while a cue state is still pending.
    if (cueState != kNotGiven) {
        _soundCueState = cueState;
        listener = this;
    } else if (cue && _soundCueState != kNotGiven) {
        if (_trace) {
            DebugVar(0,
                     "ANIMATION TRACE: Name:%s, Number:%7d, NOTICE: A SoundCue was ignored "
                     "because there is a pending SoundCueState in effect.",
                     _animName.c_str(), GetNumber());
        }
    } else if (cue) {
        listener = this;
    }
    // A single sound is played only if it is known; PlayOneOf is always attempted.
    const bool known = oneOf || Sound::GetSound(name) != nullptr;
    const int channel = !known  ? -1
                        : oneOf ? Sound::PlayOneOf(name, repeats, listener, -1, 1, false)
                                : Sound::Play(name, repeats, listener, -1, 1);
    if (channel < 0 && listener) {
        // A sound that cannot play never ends: the script goes on as if it had.
        DebugVar(0, "ANIMATION: Name:%s, %s could not play %s; its cue is raised at once",
                 _animName.c_str(), _stateSection.c_str(), name.c_str());
        Cue(nullptr, kCueSoundEnded, name);
    }
}

void CastMemberImage::TrySetImage() {
    // Image, Frame and Cycle keys apply only to image scripts; text scripts ignore them.
    if (!_isImageAnim) {
        return;
    }
    const std::string name = ReadString(_stateSection, "Image", "");
    if (!name.empty()) {
        _animImageName = name;
        SetImageResource(name);
    }
}

void CastMemberImage::TrySetFrame() {
    if (!_isImageAnim) {
        return;
    }
    const int frame = ReadInt(_stateSection, "Frame", kNotGiven);
    const int row = ReadInt(_stateSection, "Row", kNotGiven);
    if (frame != kNotGiven || row != kNotGiven) {
        // A missing half keeps the current value: Frame=3 alone while row 2 is shown gives
        // SetFrame(3, 2).
        SetFrame(frame != kNotGiven ? frame : GetFrame(), row != kNotGiven ? row : GetRow());
    }
}

void CastMemberImage::TrySetPriority() {
    const int priority = ReadInt(_stateSection, "Priority", kNotGiven);
    if (priority != kNotGiven) {
        SetPriority(priority, true);
    }
}

void CastMemberImage::TryMove() {
    const FrPoint to = ReadPoint(_stateSection, "Move", FrPoint(kNotGiven, kNotGiven));
    // Both coordinates must be given and readable; otherwise the key does nothing.
    if (to.x != kNotGiven && to.y != kNotGiven) {
        Move(to.x, to.y, true);
    }
}

void CastMemberImage::TryMoveRel() {
    const FrPoint by = ReadPoint(_stateSection, "MoveRel", FrPoint(kNotGiven, kNotGiven));
    if (by.x != kNotGiven && by.y != kNotGiven) {
        Move(GetX() + by.x, GetY() + by.y, true);
    }
}

namespace {

// An easing kind as written in a script; unknown numbers ease linearly.
TimeTransform TransformFromScript(int value) {
    // Values between TransformLinear and TransformOvershoot are used as given; anything else eases
    // linearly.
    return value >= TransformLinear && value <= TransformOvershoot
               ? static_cast<TimeTransform>(value)
               : TransformLinear;
}

}  // namespace

void CastMemberImage::TryMoveTo() {
    const FrPoint to = ReadPoint(_stateSection, "MoveTo", FrPoint(kNotGiven, kNotGiven));
    if (to.x == kNotGiven || to.y == kNotGiven) {
        return;
    }
    ScriptedMoveTo(to.x, to.y);
}

void CastMemberImage::TryMoveToRel() {
    const FrPoint by = ReadPoint(_stateSection, "MoveToRel", FrPoint(kNotGiven, kNotGiven));
    if (by.x == kNotGiven || by.y == kNotGiven) {
        return;
    }
    ScriptedMoveTo(GetX() + by.x, GetY() + by.y);
}

// A timed move to (x, y) with the state's MoveTo time, easing and cue keys.
void CastMemberImage::ScriptedMoveTo(int x, int y) {
    // The cue only takes effect through the cue listener, which for script sprites advances the
    // script when the move ends.
    if (ReadInt(_stateSection, "MoveToCue", 0) != 0) {
        SetMoveCue();
    }
    const int time = ReadInt(_stateSection, "MoveToTime", 1000);
    const int transform = ReadInt(_stateSection, "MoveToTimeTransform", 0);
    const double multiplier = ReadDouble(_stateSection, "MoveToTimeTransformMultiplier", 1.0);
    // A negative MoveToTime becomes 0.
    MoveTo(x, y, static_cast<unsigned>(std::max(time, 0)), TransformFromScript(transform),
           static_cast<float>(multiplier));
}

void CastMemberImage::TryCycle() {
    if (!_isImageAnim) {
        return;
    }
    // The Cycle value is the number of loops.
    const int loops = ReadInt(_stateSection, "Cycle", kNotGiven);
    if (loops == kNotGiven) {
        return;
    }
    const int stopFrame = ReadInt(_stateSection, "CycleStopFrame", 0);
    const bool cue = ReadInt(_stateSection, "CycleCue", 0) != 0;
    const int time = ReadInt(_stateSection, "CycleTime", 1000);
    // CycleDirection -1 cycles backward; any other value cycles forward.
    const int direction = ReadInt(_stateSection, "CycleDirection", 1);
    // Invalid loops or time would be refused by Cycle, so the problem is reported here. A cued
    // cycle raises its cue at once, so the script still moves on.
    if (loops < 1 || time <= 0) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1,
                 "ANIMATION ERROR: Name:%s, %s: Cycle=%d with CycleTime=%d cannot run; the cycle "
                 "is skipped",
                 _animName.c_str(), _stateSection.c_str(), loops, time);
        if (cue) {
            // Its end was to advance the script, which must not wait for ever.
            Cue(this, kCueFrameCycle, 0);
        }
        return;
    }
    if (cue) {
        SetCycleCue();
    }
    // The stop frame is always given explicitly. Cycle clamps a value past the last frame to the
    // last frame.
    Cycle(time, loops, direction == -1 ? CycleBackward : CycleForward, CycleStopFrame,
          ClampedStopFrame(stopFrame));
}

int CastMemberImage::ClampedStopFrame(int stopFrame) {
    // Limits the stop frame to 0..frame count: with 4 frames, 9 becomes 4, which Cycle then makes
    // 3, and -2 becomes 0.
    return std::clamp(stopFrame, 0, std::max(GetNumFrames(), 0));
}

void CastMemberImage::TrySetAlpha() {
    const int alpha = ReadInt(_stateSection, "Alpha", kNotGiven);
    if (alpha != kNotGiven) {
        SetAlpha(alpha);
    }
}

void CastMemberImage::TryFadeTo() {
    const int target = ReadInt(_stateSection, "FadeTo", kNotGiven);
    if (target == kNotGiven) {
        return;
    }
    // With FadeToCue the fade's end is reported to the sprite, which advances the script.
    CueListener* listener = ReadInt(_stateSection, "FadeToCue", 0) != 0 ? this : nullptr;
    const int time = std::max(ReadInt(_stateSection, "FadeToTime", 1000), 0);
    if (!IsVisible()) {
        // A hidden sprite does not fade: it takes the target at once, and a script waiting
        // for the fade goes on instead of waiting for ever.
        SetAlpha(target);
        if (listener) {
            // Calling Cue directly moves the script to its next state, as the end of the fade
            // would have.
            Cue(this, 6, 0);
        }
        return;
    }
    // The direction follows the current alpha; a target equal to it fades out.
    if (target > GetAlpha()) {
        FadeIn(target, static_cast<unsigned>(time), listener);
    } else {
        FadeOut(target, static_cast<unsigned>(time), listener);
    }
}

void CastMemberImage::TrySetScale() {
    // Scale takes precedence: when given, ScaleX and ScaleY are not read.
    const double scale = ReadDouble(_stateSection, "Scale", kNotGiven);
    if (scale != kNotGiven) {
        SetScale(static_cast<float>(scale), 0.0f);
        return;
    }
    const double x = ReadDouble(_stateSection, "ScaleX", kNotGiven);
    const double y = ReadDouble(_stateSection, "ScaleY", kNotGiven);
    // A missing axis keeps its current scale.
    if (x != kNotGiven || y != kNotGiven) {
        SetScale(x != kNotGiven ? static_cast<float>(x) : GetScaleX(),
                 y != kNotGiven ? static_cast<float>(y) : GetScaleY());
    }
}

void CastMemberImage::TryScaleTo() {
    // ScaleTo sets both axes; only without it are ScaleToX and ScaleToY read, and a missing one
    // keeps its current scale.
    double x = ReadDouble(_stateSection, "ScaleTo", kNotGiven);
    double y = x;
    if (x == kNotGiven) {
        x = ReadDouble(_stateSection, "ScaleToX", kNotGiven);
        y = ReadDouble(_stateSection, "ScaleToY", kNotGiven);
    }
    if (x == kNotGiven && y == kNotGiven) {
        return;
    }
    if (x == kNotGiven) {
        x = GetScaleX();
    }
    if (y == kNotGiven) {
        y = GetScaleY();
    }
    CueListener* listener = ReadInt(_stateSection, "ScaleToCue", 0) != 0 ? this : nullptr;
    const int time = ReadInt(_stateSection, "ScaleToTime", 1000);
    const int transform = ReadInt(_stateSection, "ScaleToTimeTransform", 0);
    const double multiplier = ReadDouble(_stateSection, "ScaleToTimeTransformMultiplier", 1.0);
    ScaleTo(static_cast<float>(x), time, listener, TransformFromScript(transform),
            static_cast<float>(multiplier), static_cast<float>(y));
}

void CastMemberImage::TrySetRotation() {
    const double rotation = ReadDouble(_stateSection, "Rotation", kNotGiven);
    if (rotation != kNotGiven) {
        SetRotation(static_cast<float>(rotation));
        // Rebuilds the scaled copy so the new angle shows at the present scale.
        SetScale(_scaleX, _scaleY);
    }
}

void CastMemberImage::TryRotate() {
    const double increment = ReadDouble(_stateSection, "Rotate", kNotGiven);
    if (increment != kNotGiven) {
        // RotateTime defaults to 1 when absent.
        Rotate(static_cast<float>(increment), ReadInt(_stateSection, "RotateTime", 1));
    }
}

void CastMemberImage::TryRotateStop() {
    if (ReadInt(_stateSection, "RotateStop", 0) != 0) {
        // RotateStopUpright defaults to on, so a stop also turns the sprite upright unless the
        // script sets it to 0.
        StopRotating(ReadInt(_stateSection, "RotateStopUpright", 1) != 0);
    }
}

void CastMemberImage::TryRotateTo() {
    const double angle = ReadDouble(_stateSection, "RotateTo", kNotGiven);
    if (angle == kNotGiven) {
        return;
    }
    // RotateToCue lets the end of the turn advance the script.
    CueListener* listener = ReadInt(_stateSection, "RotateToCue", 0) != 0 ? this : nullptr;
    const int time = ReadInt(_stateSection, "RotateToTime", 1000);
    const int transform = ReadInt(_stateSection, "RotateToTimeTransform", 0);
    const double multiplier = ReadDouble(_stateSection, "RotateToTimeTransformMultiplier", 1.0);
    RotateTo(static_cast<float>(angle), time, listener, TransformFromScript(transform),
             static_cast<float>(multiplier));
}

void CastMemberImage::TryBlinkStop() {
    if (ReadInt(_stateSection, "BlinkStop", 0) != 0) {
        StopBlinking();
    }
}

void CastMemberImage::TryBlink() {
    const int count = ReadInt(_stateSection, "Blink", kNotGiven);
    // A count below 1 does nothing.
    if (count == kNotGiven || count < 1) {
        return;
    }
    const int on = ReadInt(_stateSection, "BlinkTimeOn", 1000);
    const int off = ReadInt(_stateSection, "BlinkTimeOff", 1000);
    if (ReadInt(_stateSection, "BlinkCue", 0) != 0) {
        SetBlinkCue();
    }
    SetBlinkRate(on, off);
    Blink(count);
}

void CastMemberImage::TryChangeNextState() {
    const int delay = ReadInt(_stateSection, "ChangeNextState", kNotGiven);
    if (delay != kNotGiven) {
        _loopCounter = 0;
        // Clears any running LoopState. A delay of 0 or less becomes 1, so the next state never
        // runs within this one.
        ChangeState(GetState() + 1, delay > 0 ? delay : 1);
    }
}

void CastMemberImage::TryChangeState() {
    // "ChangeState = 4, 500" asks for state 4 after 500; both numbers are needed.
    const FrPoint change = ReadPoint(_stateSection, "ChangeState", FrPoint(kNotGiven, kNotGiven));
    if (change.x == kNotGiven || change.y == kNotGiven) {
        return;
    }
    _loopCounter = 0;
    // A jump to this same state without delay is reported, and is still requested.
    if (change.y <= 0 && _stateSection == StateSectionName("State%d", change.x)) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1,
                 "ANIMATION ERROR: Name:%s, %s jumps to itself with no delay; the script stops "
                 "here",
                 _animName.c_str(), _stateSection.c_str());
    }
    ChangeState(change.x, change.y);
}

void CastMemberImage::TryLoopState() {
    const FrPoint loop = ReadPoint(_stateSection, "LoopState", FrPoint(kNotGiven, kNotGiven));
    if (loop.x == kNotGiven || loop.y == kNotGiven) {
        return;
    }
    // LoopCounter is at least 1 and LoopTime defaults to 100; RunStateKeys uses them each time the
    // target state runs.
    _loopCounter = std::max(ReadInt(_stateSection, "LoopCounter", 1), 1);
    _loopTime = ReadInt(_stateSection, "LoopTime", 100);
    if (loop.y <= 0 && _stateSection == StateSectionName("State%d", loop.x)) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1,
                 "ANIMATION ERROR: Name:%s, %s loops to itself with no delay; the script stops "
                 "here",
                 _animName.c_str(), _stateSection.c_str());
    }
    ChangeState(loop.x, loop.y);
}

void CastMemberImage::TryCuePoint() {
    const int value = ReadInt(_stateSection, "CuePoint", kNotGiven);
    if (value != kNotGiven) {
        CuePoint(value);
    }
}

void CastMemberImage::TryDone() {
    // Any readable value ends the script, 0 included.
    if (ReadInt(_stateSection, "Done", kNotGiven) != kNotGiven) {
        ChangeState(kEndState);
    }
}

// ---- Animation scripts: reading values ----

std::string CastMemberImage::RawValue(const std::string& section, const std::string& key) {
    // With no file, or an empty section name such as an absent fallback, the key counts as
    // missing.
    if (!_animConfig || section.empty()) {
        return ConfigFile::kDoesNotExist;
    }
    return _animConfig->Find(section, key);
}

std::string CastMemberImage::SectionHolding(const std::string& section, const std::string& fallback,
                                            const std::string& key) {
    // The section wins when it has the key, even with an unreadable value; otherwise the fallback
    // is used, whether or not it holds the key.
    if (RawValue(section, key) != ConfigFile::kDoesNotExist) {
        return section;
    }
    return fallback;
}

void CastMemberImage::TraceValue(const std::string& section, const std::string& key,
                                 const char* format, ...) {
    // The formatted value is cut to 255 characters.
    char value[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(value, sizeof value, format, args);
    va_end(args);
    DebugVar(0, "ANIMATION TRACE: Name:%s, Number:%7d, Section:%8s, Setting:%15s, Value:%s",
             _animName.c_str(), GetNumber(), section.c_str(), key.c_str(), value);
}

bool CastMemberImage::NumberOrReport(const std::string& section, const std::string& key,
                                     const std::string& text, double& value) {
    if (ParseNumber(text, value)) {
        return true;
    }
    const std::string where = section + "/" + key;
    // Each section and key pair is reported once per sprite, so a bad key in a repeated state does
    // not flood the log.
    if (std::find(_reportedValues.begin(), _reportedValues.end(), where) == _reportedValues.end()) {
        _reportedValues.push_back(where);
        DebugSet(kSource, __LINE__);
        DebugVar(-1,
                 "ANIMATION ERROR: Name:%s, Section:%s, Setting:%s, Value:%s is not a number; "
                 "the key is ignored",
                 _animName.c_str(), section.c_str(), key.c_str(), text.c_str());
    }
    return false;
}

std::string CastMemberImage::ReadString(const std::string& section, const std::string& fallback,
                                        const std::string& key, const std::string& defaultValue) {
    const std::string use = SectionHolding(section, fallback, key);
    const std::string text = RawValue(use, key);
    if (text == ConfigFile::kDoesNotExist) {
        return defaultValue;
    }
    // Values of one character are not traced.
    if (_trace && text.size() > 1) {
        TraceValue(use, key, "%s", text.c_str());
    }
    return text;
}

std::string CastMemberImage::ReadString(const std::string& section, const std::string& key,
                                        const std::string& defaultValue) {
    return ReadString(section, "", key, defaultValue);
}

int CastMemberImage::ReadInt(const std::string& section, const std::string& fallback,
                             const std::string& key, int defaultValue) {
    const std::string use = SectionHolding(section, fallback, key);
    const std::string text = RawValue(use, key);
    double number = 0;
    if (text == ConfigFile::kDoesNotExist || !NumberOrReport(use, key, text, number)) {
        return defaultValue;
    }
    const int value = ToInt(number);
    // A value equal to kNotGiven is returned but not traced.
    if (_trace && value != kNotGiven) {
        TraceValue(use, key, "%d", value);
    }
    return value;
}

int CastMemberImage::ReadInt(const std::string& section, const std::string& key, int defaultValue) {
    return ReadInt(section, "", key, defaultValue);
}

double CastMemberImage::ReadDouble(const std::string& section, const std::string& fallback,
                                   const std::string& key, double defaultValue) {
    const std::string use = SectionHolding(section, fallback, key);
    const std::string text = RawValue(use, key);
    double value = 0;
    if (text == ConfigFile::kDoesNotExist || !NumberOrReport(use, key, text, value)) {
        return defaultValue;
    }
    // As with ReadInt, a kNotGiven value is returned without a trace.
    if (_trace && value != kNotGiven) {
        TraceValue(use, key, "%f", value);
    }
    return value;
}

double CastMemberImage::ReadDouble(const std::string& section, const std::string& key,
                                   double defaultValue) {
    return ReadDouble(section, "", key, defaultValue);
}

FrPoint CastMemberImage::ReadPoint(const std::string& section, const std::string& fallback,
                                   const std::string& key, const FrPoint& defaultValue) {
    const std::string use = SectionHolding(section, fallback, key);
    const std::string text = RawValue(use, key);
    if (text == ConfigFile::kDoesNotExist) {
        return defaultValue;
    }
    // "10, 20" gives (10, 20). Text without a comma, or with a half that is not a number, gives
    // the default.
    const size_t comma = text.find(',');
    double x = 0;
    double y = 0;
    if (comma == std::string::npos || !ParseNumber(text.substr(0, comma), x) ||
        !ParseNumber(text.substr(comma + 1), y)) {
        // The whole text is passed only to report the key through the same once-per-key path.
        NumberOrReport(use, key, text, x);
        return defaultValue;
    }
    // Positions and distances stay within a screen's coordinates, so moves cannot overflow.
    const FrPoint point(ClampToInt(x, -kMaxScreenCoordinate, kMaxScreenCoordinate),
                        ClampToInt(y, -kMaxScreenCoordinate, kMaxScreenCoordinate));
    if (_trace && (point.x != kNotGiven || point.y != kNotGiven)) {
        TraceValue(use, key, "%d, %d", point.x, point.y);
    }
    return point;
}

FrPoint CastMemberImage::ReadPoint(const std::string& section, const std::string& key,
                                   const FrPoint& defaultValue) {
    return ReadPoint(section, "", key, defaultValue);
}

Color CastMemberImage::ReadColor(const std::string& section, const std::string& fallback,
                                 const std::string& key, const Color& defaultValue) {
    const std::string use = SectionHolding(section, fallback, key);
    const std::string text = RawValue(use, key);
    if (text == ConfigFile::kDoesNotExist) {
        return defaultValue;
    }
    // Needs exactly three numbers, such as "255, 128, 0"; the colour is always fully opaque, and a
    // missing part or extra text gives the default.
    double parts[3] = {0, 0, 0};
    size_t start = 0;
    bool good = true;
    for (int i = 0; i < 3 && good; ++i) {
        const size_t comma = i < 2 ? text.find(',', start) : text.size();
        good =
            comma != std::string::npos && ParseNumber(text.substr(start, comma - start), parts[i]);
        start = comma + 1;
    }
    if (!good) {
        double ignored = 0;
        NumberOrReport(use, key, text, ignored);
        return defaultValue;
    }
    const Color color(ToInt(parts[0]), ToInt(parts[1]), ToInt(parts[2]), 255);
    if (_trace) {
        TraceValue(use, key, "%d, %d, %d", color.GetR(), color.GetG(), color.GetB());
    }
    return color;
}

Color CastMemberImage::ReadColor(const std::string& section, const std::string& key,
                                 const Color& defaultValue) {
    return ReadColor(section, "", key, defaultValue);
}
