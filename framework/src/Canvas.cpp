/*
 * Wraps one SDL surface with the drawing, blitting, transparency and drop-shadow operations a game
 * needs, and loads image files into surfaces. LoadImageFile reads images from disk, preferring a
 * scrambled twin file beside the plain one and writing that twin on the first load. The decoded
 * image is then converted to a requested or default pixel format. Callers record changed areas as
 * dirty rectangles, which UpdateRects clips and presents when the canvas is the screen. Drop
 * shadows are built from a 32-bit or 16-bit source and follow the canvas alpha through SetAlpha. A
 * process-wide video mutex and the first default format, kept as the 32-bit format, are shared by
 * every canvas.
 */
#include "Canvas.h"

#include <SDL_image.h>
#include <SDL_rotozoom.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Application.h"
#include "AtomicFileWriter.h"
#include "File.h"
#include "ImageHeader.h"
#include "StringUtils.h"
#include "SurfaceLock.h"

namespace {

const char* const kSource = "framework/src/Canvas";
// How many times DecodeImage calls the decoder before giving up, each time on a fresh stream over
// the same buffer.
constexpr int kDecodeAttempts = 5;

// The format images are converted to when no format is given; none until set.
SDL_PixelFormat* defaultPixelFormat = nullptr;
// A copy of the first format ever given (the 32-bit screen format at start-up).
SDL_PixelFormat ThirtyTwo;

// Serialises surface creation in the screen's format against screen-mode changes. SDL's
// mutexes are recursive, so a thread holding it through LockAll may still create surfaces.
struct VideoMutex {
    // Created during static initialisation, so the mutex exists before any canvas is made; LockAll
    // and UnlockAll take and release this same mutex.
    SDL_mutex* mutex = SDL_CreateMutex();
    ~VideoMutex() { SDL_DestroyMutex(mutex); }
};
VideoMutex video_mutex;

// Holds the video mutex for one scope; CreateRGBCompatible uses it so the screen format it reads
// cannot change underneath it.
struct VideoLock {
    VideoLock() { SDL_mutexP(video_mutex.mutex); }
    ~VideoLock() { SDL_mutexV(video_mutex.mutex); }
    VideoLock(const VideoLock&) = delete;
    VideoLock& operator=(const VideoLock&) = delete;
};

// Lets the image loaders return early on any failure and still close the file.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenFile(const std::string& name, const char* mode) {
    return FilePtr(std::fopen(name.c_str(), mode));
}

// Keeps any alpha within the byte range, so -20 becomes 0 and 300 becomes 255.
int LimitAlpha(int alpha) {
    return std::clamp(alpha, 0, 255);
}

// A null surface counts as not 32-bit, so callers can test a possibly missing shadow or target in
// one call.
bool Is32Bit(const SDL_Surface* surface) {
    return surface && surface->format->BitsPerPixel == 32;
}

Uint32 RgbMask(const SDL_PixelFormat* format) {
    return format->Rmask | format->Gmask | format->Bmask;
}

// One row of a 32-bit surface.
Uint32* Row32(SDL_Surface* surface, int y) {
    // Pitch is used rather than width because SDL rows may be padded beyond w pixels.
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

// Reads one pixel as a value of the surface's bytes per pixel, in the machine's byte order.
Uint32 ReadPixel(const SDL_Surface* surface, int x, int y) {
    const int bytes = surface->format->BytesPerPixel;
    const Uint8* at = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    switch (bytes) {
        case 1:
            return *at;
        case 2: {
            // memcpy avoids reading through a pointer that may be misaligned or of another type
            // than the pixel bytes.
            Uint16 value;
            std::memcpy(&value, at, sizeof value);
            return value;
        }
        case 3:
            // Three-byte pixels have no native integer type, so the bytes are assembled in the
            // order SDL uses on this machine.
            if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
                return static_cast<Uint32>(at[0] << 16 | at[1] << 8 | at[2]);
            }
            return static_cast<Uint32>(at[0] | at[1] << 8 | at[2] << 16);
        default: {
            Uint32 value;
            std::memcpy(&value, at, sizeof value);
            return value;
        }
    }
}

// The inverse of ReadPixel: only as many low bytes of pixel as the surface's pixel size holds are
// stored.
void WritePixel(SDL_Surface* surface, int x, int y, Uint32 pixel) {
    const int bytes = surface->format->BytesPerPixel;
    Uint8* at = static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * bytes;
    switch (bytes) {
        case 1:
            *at = static_cast<Uint8>(pixel);
            break;
        case 2: {
            const Uint16 value = static_cast<Uint16>(pixel);
            std::memcpy(at, &value, sizeof value);
            break;
        }
        case 3:
            if (SDL_BYTEORDER == SDL_BIG_ENDIAN) {
                at[0] = static_cast<Uint8>(pixel >> 16);
                at[1] = static_cast<Uint8>(pixel >> 8);
                at[2] = static_cast<Uint8>(pixel);
            } else {
                at[0] = static_cast<Uint8>(pixel);
                at[1] = static_cast<Uint8>(pixel >> 8);
                at[2] = static_cast<Uint8>(pixel >> 16);
            }
            break;
        default:
            std::memcpy(at, &pixel, sizeof pixel);
            break;
    }
}

// The alpha byte for a shadow of a surface without alpha channel: the byte of the 32-bit word
// that red, green and blue leave free. Formats ordered R, G, B, A get 0xFF; the usual
// little-endian screen format (0x00RRGGBB) gets the top byte, so the shadow's alpha never
// lands on its blue channel. 0 when no byte is free.
Uint32 FreeAlphaByte(Uint32 rgbMask) {
    for (int shift = 0; shift < 32; shift += 8) {
        const Uint32 byte = 0xFFu << shift;
        if ((rgbMask & byte) == 0) {
            return byte;
        }
    }
    return 0;
}

// The position of the lowest set bit of the mask, which is how far an alpha value must be shifted
// to land in it: a mask of 0xFF000000 gives 24, and a zero mask gives 0.
int AlphaShift(Uint32 alphaMask) {
    int shift = 0;
    while (alphaMask && (alphaMask & 1u) == 0) {
        alphaMask >>= 1;
        ++shift;
    }
    return shift;
}

// The same bytes scramble and unscramble. The key counter starts at 1, is incremented after
// each byte and set back to 1 whenever it is then 49 or less, so every byte is exclusive-or'ed
// with 1.
void ScrambleBytes(Uint8* bytes, size_t count) {
    constexpr Uint8 kKey = 1;
    for (size_t i = 0; i < count; ++i) {
        bytes[i] ^= kKey;
    }
}

// SDL_image's type name: the text after the last "." of the plain name, or none.
bool ImageType(const std::string& name, std::string& type) {
    // For "tiles/grass.png" the type is "png". A name with no dot gives false, and DecodeImage
    // then passes no type.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    type = name.substr(dot + 1);
    return true;
}

// SDL_SetAlpha replaces the surface's acceleration flags, so a surface that is run-length encoded,
// or marked for it, asks for encoding again instead of losing it.
void RetainRleFlag(const SDL_Surface* surface, Uint32& flags) {
    if (surface->flags & (SDL_RLEACCEL | SDL_RLEACCELOK)) {
        flags |= SDL_RLEACCEL;
    }
}

// Whole-surface alpha that keeps run-length acceleration when the surface already uses it.
void SetSurfaceAlpha(SDL_Surface* surface, int alpha) {
    Uint32 flags = SDL_SRCALPHA;
    RetainRleFlag(surface, flags);
    SDL_SetAlpha(surface, flags, static_cast<Uint8>(alpha));
}

}  // namespace

// Adopts the surface, which the canvas frees when it is destroyed. A null surface leaves the
// canvas invalid.
Canvas::Canvas(SDL_Surface* surface) : Debug("Canvas") {
    Init(surface);
}

// The format chooses the loader. The PER_PIXEL_FORMAT marker, or no format while no default is
// set, loads the image as decoded. Otherwise the image is converted to the given format, or to the
// default one when none is given. An empty name or a failed load leaves the canvas without a
// surface.
Canvas::Canvas(const std::string& name, SDL_PixelFormat* format) : Debug("Canvas") {
    SDL_Surface* surface = nullptr;
    if (!name.empty()) {
        if (format == PER_PIXEL_FORMAT) {
            surface = LoadImageFile(*this, name);
        } else if (format) {
            surface = LoadCompatible(*this, name, format);
        } else if (defaultPixelFormat) {
            surface = LoadCompatible(*this, name, defaultPixelFormat);
        } else {
            surface = LoadImageFile(*this, name);
        }
    }
    Init(surface);
}

// A negative size, or no format given while no default is set, leaves the canvas without a
// surface.
Canvas::Canvas(int w, int h, SDL_PixelFormat* format) : Debug("Canvas") {
    Init(CreateSurface(*this, SDL_SWSURFACE, w, h, format ? format : defaultPixelFormat));
}

// The canvas owns its surface, its drop shadow, its dirty rectangles and the 32-bit copy made by
// Get32Surface. The drop-shadow source belongs to the caller and is only forgotten.
Canvas::~Canvas() {
    if (_surface) {
        SDL_FreeSurface(_surface);
    }
    DeleteAllDirtyRects();
    DeleteDropShadow();
    _dropShadowSource = nullptr;
    _surface32.reset();
}

// Resets every per-surface setting to its default before adopting the new surface, so shadow,
// colour key and alpha from an earlier surface never carry over.
void Canvas::Init(SDL_Surface* surface) {
    DeleteDropShadow();
    _dropShadowSource = nullptr;
    _dropShadowAlpha = 0;
    _shadowSkipPixel = 0;
    _surface32.reset();
    _colorKeySet = false;
    _alpha = 255;
    _perPixelAlpha = 255;
    _surface = nullptr;
    _valid = false;
    if (surface) {
        SetSurface(surface);
        _valid = true;
    }
}

void Canvas::DeleteDropShadow() {
    if (_dropShadow) {
        SDL_FreeSurface(_dropShadow);
        _dropShadow = nullptr;
    }
}

// Shadows are then cut from this surface instead of the canvas's own. It is not owned, and null
// goes back to the canvas surface.
void Canvas::SetDropShadowSourceSurface(SDL_Surface* surface) {
    _dropShadowSource = surface;
}

SDL_Surface* Canvas::GetSurface() {
    return _surface;
}

// Only 16-bit canvases are converted; any other depth, or no surface, returns the canvas's own
// surface. The copy is rebuilt on each call and kept in _surface32, so the pointer returned stays
// valid until the next call or until the canvas is destroyed.
SDL_Surface* Canvas::Get32Surface() {
    if (!_surface || _surface->format->BitsPerPixel != 16) {
        return _surface;
    }
    _surface32.reset();
    SDL_PixelFormat* format32 = Get32PixelFormat();
    if (!format32) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "No 32-bit pixel format known for Get32Surface");
        return nullptr;
    }
    auto copy = std::make_unique<Canvas>(_surface->w, _surface->h, format32);
    if (!copy->GetSurface()) {
        return nullptr;
    }
    // The blit below must copy raw pixels. The colour key is cleared for good, while the surface
    // alpha is lifted to 255 only for the blit and then restored, on the copy as well.
    ClearColorKey();
    if (_alpha != 255) {
        SetSurfaceAlpha(_surface, 255);
    }
    copy->Blit(_surface, 0, 0);
    copy->Lock();
    if (_alpha != 255) {
        copy->SetAlpha(_alpha);
        SetSurfaceAlpha(_surface, _alpha);
    }
    // The copy's top-left pixel becomes its colour key, the same convention UseTransparency
    // follows.
    const Color key = copy->GetPixel(0, 0);
    copy->Unlock();
    copy->SetColorKey(key, false);
    _surface32 = std::move(copy);
    return _surface32->GetSurface();
}

// Dirty rectangles describe the old surface, so they are dropped.
void Canvas::SetSurface(SDL_Surface* surface) {
    _surface = surface;
    DeleteAllDirtyRects();
}

bool Canvas::Lock() {
    return Lock(_surface);
}

void Canvas::Unlock() {
    Unlock(_surface);
}

// True only when a lock was actually taken. A surface that needs no locking also gives false, so
// false does not mean the pixels are unreachable.
bool Canvas::Lock(SDL_Surface* surface) {
    return surface && SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) == 0;
}

// Mirrors Lock: only surfaces that need locking are unlocked, so Unlock does nothing after a Lock
// on such a surface.
void Canvas::Unlock(SDL_Surface* surface) {
    if (surface && SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
}

Color Canvas::GetPixel(int x, int y) {
    return GetPixel(_surface, x, y);
}

void Canvas::SetPixel(int x, int y, const Color& color) {
    SetPixel(_surface, x, y, color);
}

// The caller locks the surface when SDL requires it. Outside the surface, or without pixels, the
// result is transparent black with all four channels 0, and an error is logged.
Color Canvas::GetPixel(SDL_Surface* surface, int x, int y) {
    if (!BlockFits(surface, x, y, 1, 1, nullptr, 0)) {
        return Color(0, 0, 0, 0);
    }
    Uint8 r, g, b, a;
    SDL_GetRGBA(ReadPixel(surface, x, y), surface->format, &r, &g, &b, &a);
    return Color(r, g, b, a);
}

// Writes the colour mapped to the surface's format, including alpha when the format has it.
// Out-of-range positions are logged and ignored.
void Canvas::SetPixel(SDL_Surface* surface, int x, int y, const Color& color) {
    if (!BlockFits(surface, x, y, 1, 1, nullptr, 0)) {
        return;
    }
    WritePixel(
        surface, x, y,
        SDL_MapRGBA(surface->format, color.GetR(), color.GetG(), color.GetB(), color.GetA()));
}

// Rounds color to a value the surface's format can hold, both in place and as the result, so
// colours the format cannot tell apart come back equal. Without a surface color is unchanged.
Color Canvas::MatchColor(Color& color) {
    if (_surface) {
        const Uint32 pixel = SDL_MapRGB(_surface->format, color.GetR(), color.GetG(), color.GetB());
        SDL_GetRGB(pixel, _surface->format, &color.R(), &color.G(), &color.B());
    }
    return color;
}

int Canvas::GetW() {
    return _surface ? _surface->w : 0;
}

int Canvas::GetH() {
    return _surface ? _surface->h : 0;
}

// The short fields of Rectangle truncate values beyond 16 bits. The new rectangle is deleted
// whenever the list did not adopt it, whether it was merged or empty.
bool Canvas::AddDirtyRect(int x, int y, int w, int h) {
    auto* rect = new Rectangle(static_cast<Sint16>(x), static_cast<Sint16>(y),
                               static_cast<Sint16>(w), static_cast<Sint16>(h));
    if (AddDirtyRect(rect)) {
        return true;
    }
    delete rect;
    return false;
}

// True means the list now owns rect. False means it was empty or was merged into the last
// rectangle, and the caller still owns it.
bool Canvas::AddDirtyRect(Rectangle* rect) {
    if (!rect) {
        return false;
    }
    if (rect->OnScreen()) {
        // A rectangle reported on screen that starts left of or above the canvas loses the part
        // outside: x -5, w 20 becomes x 0, w 15.
        if (rect->x < 0) {
            rect->w = static_cast<Sint16>(rect->w + rect->x);
            rect->x = 0;
        }
        if (rect->y < 0) {
            rect->h = static_cast<Sint16>(rect->h + rect->y);
            rect->y = 0;
        }
    }
    if (rect->IsEmpty()) {
        return false;
    }
    // Only the last rectangle is tested, which keeps insertion constant-time; the animation
    // manager merges the whole list once per frame.
    if (!_dirtyRects.empty() && _dirtyRects.back() && _dirtyRects.back()->QuickIntersects(*rect)) {
        // The last rectangle takes in rect, and rect itself is not stored.
        _dirtyRects.back()->Union(*rect);
        return false;
    }
    // Spare list nodes are reused, so adding a rectangle after a clear allocates no list node. A
    // reused node's old pointer is overwritten before the node rejoins the list.
    if (_spareDirtyNodes.empty()) {
        _dirtyRects.push_back(rect);
    } else {
        _spareDirtyNodes.front() = rect;
        _dirtyRects.splice(_dirtyRects.end(), _spareDirtyNodes, _spareDirtyNodes.begin());
    }
    return true;
}

void Canvas::ClearDirtyRects() {
    DeleteAllDirtyRects();
}

// Moves every node to the spare list instead of freeing it. The pointers left in those nodes are
// already deleted and are never read before being overwritten.
void Canvas::DeleteAllDirtyRects() {
    for (Rectangle* rect : _dirtyRects) {
        delete rect;
    }
    _spareDirtyNodes.splice(_spareDirtyNodes.end(), _dirtyRects);
}

// Searched from the back: the frame's merge takes away the rectangles it merged from there.
void Canvas::ClearDirtyRect(Rectangle* rect, bool deleteIt) {
    for (auto it = _dirtyRects.end(); it != _dirtyRects.begin();) {
        --it;
        if (*it == rect) {
            _spareDirtyNodes.splice(_spareDirtyNodes.end(), _dirtyRects, it);
            break;
        }
    }
    // The rectangle is deleted when asked, even if it was not in the list.
    if (deleteIt) {
        delete rect;
    }
}

// Clips each dirty rectangle in place to the canvas, collects the non-empty ones and presents
// them. The list is then cleared whether or not anything was presented.
void Canvas::UpdateRects() {
    const int width = GetW();
    const int height = GetH();
    // The area buffer is a member, so its storage is kept from one frame to the next.
    std::vector<SDL_Rect>& areas = _updateAreas;
    areas.clear();
    if (width > 0 && height > 0) {
        for (Rectangle* rect : _dirtyRects) {
            if (!rect) {
                // A null entry stands for the whole canvas.
                const SDL_Rect whole = {0, 0, static_cast<Uint16>(width),
                                        static_cast<Uint16>(height)};
                areas.assign(1, whole);
                break;
            }
            // On a canvas 640 wide, x 630, w 20 is cut to w 10, and x 700, w 20 becomes x 639, w
            // 1.
            rect->x = static_cast<Sint16>(std::clamp<int>(rect->x, 0, width - 1));
            rect->y = static_cast<Sint16>(std::clamp<int>(rect->y, 0, height - 1));
            if (rect->x + rect->w >= width) {
                rect->w = static_cast<Sint16>(width - rect->x);
            }
            if (rect->y + rect->h >= height) {
                rect->h = static_cast<Sint16>(height - rect->y);
            }
            if (!rect->IsEmpty()) {
                areas.push_back(*rect->SdlRect());
            }
        }
    }
    // Only the screen surface is presented; one call for all areas lets the video driver
    // synchronise once.
    if (!areas.empty() && _surface == SDL_GetVideoSurface()) {
        SDL_UpdateRects(_surface, static_cast<int>(areas.size()), areas.data());
    }
    ClearDirtyRects();
}

bool Canvas::Flip() {
    // SDL_Flip needs the video subsystem; without a screen there is nothing to present.
    if (!_surface || !SDL_GetVideoSurface()) {
        return false;
    }
    return SDL_Flip(_surface) == 0;
}

// rle asks SDL to run-length encode the keyed surface for faster blits. The mapped key is also
// kept in _colorKeyPixel.
bool Canvas::SetColorKey(const Color& color, bool rle) {
    if (!_surface) {
        return false;
    }
    _colorKeyPixel = SDL_MapRGB(_surface->format, color.GetR(), color.GetG(), color.GetB());
    _colorKeySet = true;
    const Uint32 flags = SDL_SRCCOLORKEY | (rle ? SDL_RLEACCEL : 0);
    return SDL_SetColorKey(_surface, flags, _colorKeyPixel) == 0;
}

// Reads the key stored in the surface's format whether or not keying is switched on; alpha is
// always 255.
Color Canvas::GetColorKey() {
    Color key(0, 0, 0, 255);
    if (_surface) {
        SDL_GetRGB(_surface->format->colorkey, _surface->format, &key.R(), &key.G(), &key.B());
    }
    return key;
}

// Clears the flag even without a surface, so the result only reports whether SDL accepted the
// change.
bool Canvas::ClearColorKey() {
    _colorKeySet = false;
    return _surface && SDL_SetColorKey(_surface, 0, 0) == 0;
}

void Canvas::SetClipRect(const Rectangle* rect) {
    if (!_surface) {
        return;
    }
    // Null resets clipping to the whole surface.
    if (!rect) {
        SDL_SetClipRect(_surface, nullptr);
        return;
    }
    Rectangle clip(*rect);
    SDL_SetClipRect(_surface, clip.SdlRect());
}

void Canvas::SetClipRect(const Rectangle& rect) {
    SetClipRect(&rect);
}

Rectangle Canvas::GetClipRect() {
    if (!_surface) {
        return Rectangle();
    }
    SDL_Rect clip;
    SDL_GetClipRect(_surface, &clip);
    return Rectangle(clip);
}

// Fills with the opaque colour; the colour's alpha is not used. An empty rectangle succeeds
// without touching the surface, and SDL clips the fill to the surface's clip rectangle.
bool Canvas::FillRect(const Rectangle& rect, const Color& color) {
    if (!_surface) {
        return false;
    }
    if (rect.IsEmpty()) {
        return true;
    }
    Rectangle area(rect);
    const Uint32 pixel = SDL_MapRGB(_surface->format, color.GetR(), color.GetG(), color.GetB());
    return SDL_FillRect(_surface, area.SdlRect(), pixel) == 0;
}

bool Canvas::DrawRect(const Rectangle& rect, const Color& color) {
    if (!_surface) {
        return false;
    }
    if (rect.IsEmpty()) {
        return true;
    }
    // Unlike FillRect and Clear, DrawRect maps the colour's alpha too.
    const Uint32 pixel =
        SDL_MapRGBA(_surface->format, color.GetR(), color.GetG(), color.GetB(), color.GetA());
    // Edges are one pixel thick and lie inside rect: for x 10, w 5 the right edge is column 14.
    // The corners are filled twice.
    const Sint16 right = static_cast<Sint16>(rect.x + rect.w - 1);
    const Sint16 bottom = static_cast<Sint16>(rect.y + rect.h - 1);
    // SDL_FillRect clips each edge to the canvas.
    std::array<Rectangle, 4> edges = {
        Rectangle(rect.x, rect.y, rect.w, 1), Rectangle(rect.x, bottom, rect.w, 1),
        Rectangle(rect.x, rect.y, 1, rect.h), Rectangle(right, rect.y, 1, rect.h)};
    bool drawn = true;
    for (Rectangle& edge : edges) {
        // The fill comes first in the expression, so a failed edge does not stop the remaining
        // edges from being drawn.
        drawn = SDL_FillRect(_surface, edge.SdlRect(), pixel) == 0 && drawn;
    }
    return drawn;
}

bool Canvas::Clear(const Color& color) {
    if (!_surface) {
        return false;
    }
    const Uint32 pixel = SDL_MapRGB(_surface->format, color.GetR(), color.GetG(), color.GetB());
    return SDL_FillRect(_surface, nullptr, pixel) == 0;
}

bool Canvas::Blit(Rectangle* destination, Canvas* source, Rectangle* sourceRect) {
    return source && Blit(destination, source->GetSurface(), sourceRect);
}

bool Canvas::Blit(Rectangle* destination, SDL_Surface* source, Rectangle* sourceRect) {
    if (!_surface || !source) {
        return false;
    }
    // SDL_BlitSurface writes the clipped result back into its rectangles; working on copies keeps
    // the caller's rectangles as they were given.
    SDL_Rect from = sourceRect ? *sourceRect->SdlRect() : SDL_Rect{};
    SDL_Rect to = destination ? *destination->SdlRect() : SDL_Rect{};
    // The plain row copy is tried first. It declines every case it does not cover, and SDL handles
    // those.
    if (CopyOpaque32(source, sourceRect ? &from : nullptr, _surface, destination ? &to : nullptr)) {
        return true;
    }
    return SDL_BlitSurface(source, sourceRect ? &from : nullptr, _surface,
                           destination ? &to : nullptr) == 0;
}

// Copies raw 32-bit rows with memcpy when both surfaces share one layout and nothing blends or
// keys, clipping as SDL_BlitSurface does. False only declines and never signals an error; true is
// also returned when clipping leaves nothing to copy.
bool Canvas::CopyOpaque32(SDL_Surface* source, const SDL_Rect* sourceRect, SDL_Surface* destination,
                          const SDL_Rect* destinationRect) {
    const SDL_PixelFormat* from = source->format;
    const SDL_PixelFormat* to = destination->format;
    const Uint32 keyOrAlpha = SDL_SRCCOLORKEY | SDL_SRCALPHA;
    // Any keying or alpha, any need to lock, a blit onto itself, a different channel layout or
    // missing pixel memory hands the blit back to SDL.
    if (source == destination || (source->flags & keyOrAlpha) || SDL_MUSTLOCK(source) ||
        SDL_MUSTLOCK(destination) || source->locked || destination->locked ||
        from->BytesPerPixel != 4 || to->BytesPerPixel != 4 || from->Rmask != to->Rmask ||
        from->Gmask != to->Gmask || from->Bmask != to->Bmask || from->Amask != to->Amask ||
        !source->pixels || !destination->pixels) {
        return false;
    }
    // The clipping of SDL_BlitSurface, step by step, with its 16-bit destination position.
    Sint16 toX = destinationRect ? destinationRect->x : 0;
    Sint16 toY = destinationRect ? destinationRect->y : 0;
    int fromX = 0, fromY = 0, w = source->w, h = source->h;
    if (sourceRect) {
        fromX = sourceRect->x;
        w = sourceRect->w;
        // A negative source x cuts as many columns off the width and moves the destination right:
        // x -2, w 10 becomes x 0, w 8, drawn 2 columns further right.
        if (fromX < 0) {
            w += fromX;
            toX = static_cast<Sint16>(toX - fromX);
            fromX = 0;
        }
        w = std::min(w, source->w - fromX);
        fromY = sourceRect->y;
        h = sourceRect->h;
        if (fromY < 0) {
            h += fromY;
            toY = static_cast<Sint16>(toY - fromY);
            fromY = 0;
        }
        h = std::min(h, source->h - fromY);
    }
    const SDL_Rect& clip = destination->clip_rect;
    int dx = clip.x - toX;
    if (dx > 0) {
        w -= dx;
        toX = static_cast<Sint16>(toX + dx);
        fromX += dx;
    }
    // The part past the clip rectangle's right edge is cut: with a clip of x 0, w 100, a
    // destination x of 95 and w 8, w becomes 5.
    dx = toX + w - clip.x - clip.w;
    if (dx > 0) {
        w -= dx;
    }
    int dy = clip.y - toY;
    if (dy > 0) {
        h -= dy;
        toY = static_cast<Sint16>(toY + dy);
        fromY += dy;
    }
    dy = toY + h - clip.y - clip.h;
    if (dy > 0) {
        h -= dy;
    }
    // Nothing visible counts as a finished blit, as it does for SDL.
    if (w <= 0 || h <= 0) {
        return true;
    }
    const auto* in = static_cast<const Uint8*>(source->pixels) + fromY * source->pitch + fromX * 4;
    auto* out = static_cast<Uint8*>(destination->pixels) + toY * destination->pitch + toX * 4;
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    for (int row = 0; row < h; ++row) {
        std::memcpy(out, in, rowBytes);
        in += source->pitch;
        out += destination->pitch;
    }
    return true;
}

bool Canvas::Blit(Canvas* source, int x, int y) {
    return source && Blit(source->GetSurface(), x, y);
}

bool Canvas::Blit(SDL_Surface* source, int x, int y) {
    // Zero width and height: both blit paths take only the position from the destination rectangle
    // and the size from the source.
    Rectangle to(static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0);
    return Blit(&to, source, nullptr);
}

// Any earlier shadow is freed first, so a refused or failed call leaves the canvas with no shadow.
// The result belongs to the canvas, and callers must not free it.
SDL_Surface* Canvas::CreateDropShadow(Color color, int alpha) {
    DeleteDropShadow();
    if (!Application::DropShadowsAllowed()) {
        return nullptr;
    }
    // A source set through SetDropShadowSourceSurface stands in for the canvas's own surface.
    SDL_Surface* source = _dropShadowSource ? _dropShadowSource : _surface;
    _dropShadowAlpha = LimitAlpha(alpha);
    color.SetA(_dropShadowAlpha);
    // The 16-bit path works from the canvas surface itself and ignores both the shadow source and
    // the colour.
    if (_surface && _surface->format->BitsPerPixel == 16) {
        return CreateDropShadow16(color, _dropShadowAlpha);
    }
    if (!Is32Bit(source)) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Drop shadows need a 32-bit source surface");
        return nullptr;
    }
    _dropShadow = CreateShadowFrom(source, color, _dropShadowAlpha);
    return _dropShadow;
}

// A shadow of the source's size: with an alpha channel, the shadow colour under the source's
// own alpha scaled by the shadow's; without one, the shadow colour wherever the pixel differs
// from the top-left (transparent) colour, and fully transparent elsewhere.
SDL_Surface* Canvas::CreateShadowFrom(SDL_Surface* source, const Color& color, int alpha) {
    const SDL_PixelFormat* format = source->format;
    const Uint32 rgbMask = RgbMask(format);
    const bool sourceAlpha = format->Amask != 0;
    const Uint32 shadowAlphaMask = sourceAlpha ? format->Amask : FreeAlphaByte(rgbMask);
    if (!shadowAlphaMask) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "No free byte for the drop shadow's alpha");
        return nullptr;
    }
    // Every pixel is written below, so a blank surface of the right format serves where a
    // converted copy of the source would only be overwritten.
    SDL_Surface* shadow =
        SDL_CreateRGBSurface(SDL_SWSURFACE, source->w, source->h, 32, format->Rmask, format->Gmask,
                             format->Bmask, shadowAlphaMask);
    if (!shadow) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Can't create drop shadow surface: %s", SDL_GetError());
        return nullptr;
    }
    SurfaceLock sourceLock(source);
    SurfaceLock shadowLock(shadow);
    if (!source->pixels || !shadow->pixels) {
        SDL_FreeSurface(shadow);
        return nullptr;
    }
    // The key colour loses any bits outside the colour masks, so an alpha or unused byte never
    // leaks into a shadow pixel.
    const Uint32 key =
        SDL_MapRGB(source->format, color.GetR(), color.GetG(), color.GetB()) & rgbMask;
    // The top-left pixel's colour is taken as the transparent colour of a source without alpha.
    const Uint32 first = Row32(source, 0)[0] & rgbMask;
    const int shift = AlphaShift(shadowAlphaMask);
    const Uint32 opaque = key | (static_cast<Uint32>(alpha) << shift);
    std::array<Uint32, 256> scaledAlpha;
    // One entry for each source alpha value, so each pixel costs one table lookup. With alpha 128,
    // a source alpha of 255 gives 128 and a source alpha of 100 gives 50.
    for (Uint32 a = 0; a < scaledAlpha.size(); ++a) {
        scaledAlpha[a] = key | ((a * static_cast<Uint32>(alpha) / 255) << shift);
    }
    for (int y = 0; y < source->h; ++y) {
        const Uint32* from = Row32(source, y);
        Uint32* to = Row32(shadow, y);
        if (sourceAlpha) {
            for (int x = 0; x < source->w; ++x) {
                to[x] = scaledAlpha[((from[x] & shadowAlphaMask) >> shift) & 0xFF];
            }
        } else {
            for (int x = 0; x < source->w; ++x) {
                to[x] = (from[x] & rgbMask) == first ? 0 : opaque;
            }
        }
    }
    return shadow;
}

// Builds a 16-bit shadow with no alpha channel; its transparency comes from a colour key and a
// surface-wide alpha instead.
SDL_Surface* Canvas::CreateDropShadow16(Color /*color*/, int alpha) {
    if (!_surface || _surface->format->BitsPerPixel != 16) {
        return nullptr;
    }
    DeleteDropShadow();
    _dropShadowAlpha = LimitAlpha(alpha);
    const SDL_PixelFormat* format = _surface->format;
    SDL_Surface* shadow = SDL_CreateRGBSurface(SDL_SWSURFACE, _surface->w, _surface->h, 16,
                                               format->Rmask, format->Gmask, format->Bmask, 0);
    if (!shadow) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Can't create drop shadow surface: %s", SDL_GetError());
        return nullptr;
    }
    Uint32 key = 0;
    {
        SurfaceLock sourceLock(_surface);
        SurfaceLock shadowLock(shadow);
        if (!_surface->pixels || !shadow->pixels) {
            SDL_FreeSurface(shadow);
            return nullptr;
        }
        // Pixels equal to the top-left pixel are copied and every other pixel becomes 0. The
        // top-left colour, remapped to the shadow's format, then becomes the colour key.
        const Uint16 topLeft = static_cast<Uint16>(ReadPixel(_surface, 0, 0));
        Uint8 r, g, b;
        SDL_GetRGB(topLeft, _surface->format, &r, &g, &b);
        key = SDL_MapRGB(shadow->format, r, g, b);
        // Kept for RewriteShadowAlpha, which compares shadow pixels against it.
        _shadowSkipPixel = SDL_MapRGB(_surface->format, 255, 255, 255);
        for (int y = 0; y < _surface->h; ++y) {
            const Uint16* from = reinterpret_cast<const Uint16*>(
                static_cast<const Uint8*>(_surface->pixels) + y * _surface->pitch);
            Uint16* to =
                reinterpret_cast<Uint16*>(static_cast<Uint8*>(shadow->pixels) + y * shadow->pitch);
            for (int x = 0; x < _surface->w; ++x) {
                to[x] = from[x] == topLeft ? topLeft : 0;
            }
        }
    }
    // Keyed pixels are skipped when the shadow is drawn, and the rest are drawn at the shadow's
    // alpha.
    SDL_SetColorKey(shadow, SDL_SRCCOLORKEY, key);
    SDL_SetAlpha(shadow, SDL_SRCALPHA, static_cast<Uint8>(_dropShadowAlpha));
    _dropShadow = shadow;
    return shadow;
}

SDL_Surface* Canvas::GetDropShadow() {
    return _dropShadow;
}

int Canvas::GetDropShadowAlpha() {
    return _dropShadowAlpha;
}

// The alpha is clamped to 0 to 255 and applied to the whole surface, and an existing shadow
// follows it: a shadow alpha of 128 under a canvas alpha of 128 becomes 128 * 128 / 255 = 64.
void Canvas::SetAlpha(int alpha) {
    if (!_surface) {
        return;
    }
    _alpha = LimitAlpha(alpha);
    Uint32 flags = SDL_SRCALPHA;
    RetainRleFlag(_surface, flags);
    SDL_SetAlpha(_surface, flags, static_cast<Uint8>(_alpha));
    if (!_dropShadow) {
        return;
    }
    const int shadowAlpha = _dropShadowAlpha * _alpha / 255;
    // A 16-bit shadow takes the result as surface alpha, while a 32-bit shadow has its alpha
    // channel rewritten. Both start from the shadow's own alpha, so repeated calls do not
    // compound.
    if (_surface->format->BitsPerPixel == 16) {
        SDL_SetAlpha(_dropShadow, flags, static_cast<Uint8>(shadowAlpha));
    } else {
        RewriteShadowAlpha(shadowAlpha);
    }
}

// Every shadow pixel whose colour part differs from the skip pixel takes the new alpha.
void Canvas::RewriteShadowAlpha(int shadowAlpha) {
    // Only a 32-bit shadow with an alpha channel is rewritten; any other shadow is left as it is.
    if (!Is32Bit(_dropShadow) || !_dropShadow->format->Amask) {
        return;
    }
    SurfaceLock lock(_dropShadow);
    if (!_dropShadow->pixels) {
        return;
    }
    const Uint32 rgbMask = RgbMask(_dropShadow->format);
    const Uint32 alphaBits = static_cast<Uint32>(shadowAlpha) << _dropShadow->format->Ashift;
    for (int y = 0; y < _dropShadow->h; ++y) {
        Uint32* row = Row32(_dropShadow, y);
        for (int x = 0; x < _dropShadow->w; ++x) {
            const Uint32 colour = row[x] & rgbMask;
            if (colour != _shadowSkipPixel) {
                // The colour bits are kept and the old alpha is replaced, not scaled, so every
                // pixel that is not skipped ends with the same alpha.
                row[x] = colour | alphaBits;
            }
        }
    }
}

// Copies frame from this canvas into the top-left of destination, optionally mirrored, then
// applies the destination's per-pixel alpha factor. Each row is as wide as the destination's pitch
// in pixels, so the destination's row width, not frame.w, decides how many columns are read.
bool Canvas::CopyFrame(const Rectangle& frame, Canvas* destination, bool mirrorHorizontally,
                       bool mirrorVertically) {
    if (!mirrorHorizontally && !mirrorVertically) {
        return CopyFrameNoMirror(frame, destination);
    }
    if (!destination) {
        return false;
    }
    SDL_Surface* target = destination->GetSurface();
    SurfaceLock sourceLock(_surface);
    SurfaceLock targetLock(target);
    const int width = target ? target->pitch / 4 : 0;
    if (!BlockFits(_surface, frame.x, frame.y, width, frame.h, target, 0)) {
        return false;
    }
    for (int row = 0; row < frame.h; ++row) {
        const Uint32* from = Row32(_surface, frame.y + row) + frame.x;
        // Mirroring vertically writes source row 0 to the last destination row: with frame.h 4,
        // row 0 goes to row 3.
        Uint32* to = Row32(target, mirrorVertically ? frame.h - 1 - row : row);
        if (mirrorHorizontally) {
            // reverse_copy puts the rightmost source pixel in column 0.
            std::reverse_copy(from, from + width, to);
        } else {
            std::copy(from, from + width, to);
        }
    }
    if (destination->_perPixelAlpha != 255) {
        TransformPerPixelAlpha(destination);
    }
    return true;
}

bool Canvas::CopyFrameNoMirror(const Rectangle& frame, Canvas* destination) {
    if (!destination) {
        return false;
    }
    SDL_Surface* target = destination->GetSurface();
    SurfaceLock sourceLock(_surface);
    SurfaceLock targetLock(target);
    const int width = target ? target->pitch / 4 : 0;
    if (!BlockFits(_surface, frame.x, frame.y, width, frame.h, target, 0)) {
        return false;
    }
    // Read once, so the log level is not checked again for every pixel.
    const bool trace = PixelTraceOn();
    for (int row = 0; row < frame.h; ++row) {
        const Uint32* from = Row32(_surface, frame.y + row) + frame.x;
        Uint32* to = Row32(target, row);
        std::copy(from, from + width, to);
        for (int column = 0; trace && column < width; ++column) {
            DebugVar(0, "Pixel = %d, %d, %d", row, column, static_cast<int>(from[column]));
        }
    }
    if (destination->_perPixelAlpha != 255) {
        TransformPerPixelAlpha(destination);
    }
    return true;
}

// Copies rect.w columns of each row to the given column of the destination, starting at its first
// row, with no mirroring and no per-pixel alpha.
bool Canvas::CopyFrameInto(const Rectangle& rect, Canvas* destination, int offset) {
    if (!destination) {
        return false;
    }
    SDL_Surface* target = destination->GetSurface();
    SurfaceLock sourceLock(_surface);
    SurfaceLock targetLock(target);
    if (!BlockFits(_surface, rect.x, rect.y, rect.w, rect.h, target, offset)) {
        return false;
    }
    const bool trace = PixelTraceOn();
    for (int row = 0; row < rect.h; ++row) {
        const Uint32* from = Row32(_surface, rect.y + row) + rect.x;
        std::copy(from, from + rect.w, Row32(target, row) + offset);
        for (int column = 0; trace && column < rect.w; ++column) {
            DebugVar(0, "Pixel = %d, %d, %d", row, column, static_cast<int>(from[column]));
        }
    }
    return true;
}

// Frame copies and pixel access stay inside both surfaces: a block of width x height at (x, y)
// of the source, landing at the given column of the destination's first row (no destination
// for a single-pixel access). Both must be 32-bit for block copies.
bool Canvas::BlockFits(SDL_Surface* source, int x, int y, int width, int height,
                       SDL_Surface* destination, int column) {
    // A single-pixel access is recognised by no destination and a 1 x 1 block; anything else is a
    // copy and needs both surfaces.
    const bool copy = destination != nullptr || width != 1 || height != 1;
    if (!source || !source->pixels || (copy && (!destination || !destination->pixels))) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Assertion failed: _surface->pixels");
        return false;
    }
    if (copy && (!Is32Bit(source) || !Is32Bit(destination))) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Frame copies need 32-bit surfaces");
        return false;
    }
    // On a 64 x 64 source, a block at x 60 with width 8 fails because 60 + 8 > 64. Negative sizes
    // fail too.
    const bool inSource = x >= 0 && y >= 0 && width >= 0 && height >= 0 && x + width <= source->w &&
                          y + height <= source->h;
    // The destination's usable width is its pitch in pixels, and the block must fit from the given
    // column: column 32 with width 16 needs at least 48.
    const bool inDestination = !copy || (column >= 0 && column + width <= destination->pitch / 4 &&
                                         height <= destination->h);
    if (!inSource || !inDestination) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Pixels %d, %d (%d x %d) reach outside the surface", x, y, width, height);
        return false;
    }
    return true;
}

// Per-pixel tracing is the most verbose diagnostic: on only while the log level is above 3.
bool Canvas::PixelTraceOn() {
    return GetLogLevel() > 3;
}

// Scales the alpha of every pixel of the canvas's surface by its factor: with factor 128, alpha
// 200 becomes 128 * 200 / 255 = 100. Fully transparent pixels are skipped, since they would stay
// 0.
void Canvas::TransformPerPixelAlpha(Canvas* canvas) {
    if (!canvas || canvas->_perPixelAlpha >= 255) {
        return;
    }
    SDL_Surface* surface = canvas->GetSurface();
    if (!Is32Bit(surface) || !surface->format->Amask) {
        return;
    }
    SurfaceLock lock(surface);
    if (!surface->pixels) {
        return;
    }
    const Uint32 alphaMask = surface->format->Amask;
    const int shift = surface->format->Ashift;
    // Held at 0 or above; SetPerPixelAlpha already keeps the factor within 0 to 255.
    const Uint32 factor = static_cast<Uint32>(std::max(canvas->_perPixelAlpha, 0));
    std::array<Uint32, 256> scaled;
    for (Uint32 a = 0; a < scaled.size(); ++a) {
        scaled[a] = (factor * a / 255) << shift;
    }
    for (int y = 0; y < surface->h; ++y) {
        Uint32* row = Row32(surface, y);
        for (int x = 0; x < surface->w; ++x) {
            const Uint32 a = (row[x] & alphaMask) >> shift;
            if (a != 0) {
                row[x] = (row[x] & ~alphaMask) | scaled[a & 0xFF];
            }
        }
    }
}

std::list<Rectangle*>& Canvas::GetDirtyRects() {
    return _dirtyRects;
}

// Returns a new surface owned by the caller, or null. Equal zooms take one rotozoom call, and an
// angle of 0 takes a plain zoom. Otherwise the surface is zoomed, the result is rotated at scale 1
// and the intermediate surface is freed. The colour key is copied because the new surface does not
// inherit it.
SDL_Surface* Canvas::SuperZoomSurface(float angle, float zoomX, float zoomY, bool smooth) {
    if (!_surface) {
        return nullptr;
    }
    const int smoothing = smooth ? SMOOTHING_ON : SMOOTHING_OFF;
    SDL_Surface* result = nullptr;
    if (zoomX == zoomY) {
        result = rotozoomSurface(_surface, angle, zoomX, smoothing);
    } else if (angle == 0.0f) {
        result = zoomSurface(_surface, zoomX, zoomY, smoothing);
    } else {
        SDL_Surface* zoomed = zoomSurface(_surface, zoomX, zoomY, smoothing);
        if (zoomed) {
            result = rotozoomSurface(zoomed, angle, 1.0, smoothing);
            SDL_FreeSurface(zoomed);
        }
    }
    if (result && (_surface->flags & SDL_SRCCOLORKEY)) {
        SDL_SetColorKey(result, SDL_SRCCOLORKEY, _surface->format->colorkey);
    }
    return result;
}

// Turning transparency on keys the top-left pixel's colour. Turning it off clears the key and
// needs no surface.
bool Canvas::UseTransparency(bool transparent, bool rle) {
    if (!transparent) {
        return ClearColorKey();
    }
    if (!_surface) {
        return false;
    }
    // Locked only around the read, and only when SDL requires it.
    Lock();
    const Color topLeft = GetPixel(0, 0);
    Unlock();
    return SetColorKey(topLeft, rle);
}

bool Canvas::UseTransparency(const Color& color, bool rle) {
    return SetColorKey(color, rle);
}

// Takes effect on the next CopyFrame into this canvas; 255 means no scaling.
void Canvas::SetPerPixelAlpha(int factor) {
    _perPixelAlpha = LimitAlpha(factor);
}

// Logs the format fields and each pixel of rect that lies on the surface, with positions relative
// to rect's corner. Each pixel prints as four bytes from the highest to the lowest, whatever the
// format's layout.
void Canvas::DumpSurface(const Rectangle& rect, SDL_Surface* surface) {
    if (!surface) {
        return;
    }
    Lock(surface);
    const SDL_PixelFormat* f = surface->format;
    DebugVar(0, "Rmask = %d", static_cast<int>(f->Rmask));
    DebugVar(0, "Gmask = %d", static_cast<int>(f->Gmask));
    DebugVar(0, "Bmask = %d", static_cast<int>(f->Bmask));
    DebugVar(0, "Amask = %d", static_cast<int>(f->Amask));
    DebugVar(0, "Rshift = %d", f->Rshift);
    DebugVar(0, "Gshift = %d", f->Gshift);
    DebugVar(0, "Bshift = %d", f->Bshift);
    DebugVar(0, "Ashift = %d", f->Ashift);
    DebugVar(0, "Rloss = %d", f->Rloss);
    DebugVar(0, "Gloss = %d", f->Gloss);
    DebugVar(0, "Bloss = %d", f->Bloss);
    DebugVar(0, "Aloss = %d", f->Aloss);
    DebugVar(0, "colorkey = %d", static_cast<int>(f->colorkey));
    DebugVar(0, "alpha = %d", f->alpha);
    const int left = std::max<int>(rect.x, 0);
    const int top = std::max<int>(rect.y, 0);
    const int right = std::min(rect.x + rect.w, surface->w);
    const int bottom = std::min(rect.y + rect.h, surface->h);
    for (int y = top; surface->pixels && y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Uint32 pixel = ReadPixel(surface, x, y);
            DebugVar(0, "Pixel = %d, %d, %d, %d, %d, %d", y - rect.y, x - rect.x,
                     static_cast<int>(pixel >> 24), static_cast<int>((pixel >> 16) & 0xFF),
                     static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel & 0xFF));
        }
    }
    Unlock(surface);
}

// The caller owns the returned canvas. A failure is logged through a temporary Debug, since there
// is no canvas yet to log through.
Canvas* Canvas::CreateRGB(Uint32 flags, int w, int h, int bitsPerPixel, Uint32 rmask, Uint32 gmask,
                          Uint32 bmask, Uint32 amask) {
    SDL_Surface* surface =
        SDL_CreateRGBSurface(flags, w, h, bitsPerPixel, rmask, gmask, bmask, amask);
    if (!surface) {
        Debug log("Canvas");
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "Can't create a %d x %d surface: %s", w, h, SDL_GetError());
        return nullptr;
    }
    return new Canvas(surface);
}

// Falls back from the given format to the default one, then to the screen's format. The video lock
// keeps the screen from changing format while that format is read and used.
Canvas* Canvas::CreateRGBCompatible(Uint32 flags, int w, int h, SDL_PixelFormat* format) {
    VideoLock lock;
    if (!format) {
        format = defaultPixelFormat;
    }
    if (!format) {
        const SDL_Surface* screen = SDL_GetVideoSurface();
        format = screen ? screen->format : nullptr;
    }
    Debug log("Canvas");
    SDL_Surface* surface = CreateSurface(log, flags, w, h, format);
    return surface ? new Canvas(surface) : nullptr;
}

Canvas* Canvas::CreateRGBCompatible(Uint32 flags, int w, int h) {
    return CreateRGBCompatible(flags, w, h, nullptr);
}

// Only a missing format or a negative size is refused here; SDL decides the rest.
SDL_Surface* Canvas::CreateSurface(Debug& log, Uint32 flags, int w, int h,
                                   SDL_PixelFormat* format) {
    if (!format) {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "No pixel format for a %d x %d canvas", w, h);
        return nullptr;
    }
    if (w < 0 || h < 0) {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "Bad canvas size %d x %d", w, h);
        return nullptr;
    }
    // The PER_PIXEL_FORMAT marker carries no usable fields, so it gets a fixed 32-bit layout with
    // an alpha channel.
    SDL_Surface* surface =
        format == PER_PIXEL_FORMAT
            ? SDL_CreateRGBSurface(flags, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
            : SDL_CreateRGBSurface(flags, w, h, format->BitsPerPixel, format->Rmask, format->Gmask,
                                   format->Bmask, format->Amask);
    if (!surface) {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "Can't create a %d x %d surface: %s", w, h, SDL_GetError());
    }
    return surface;
}

// The caller owns the result, which is null when the image cannot be loaded.
Canvas* Canvas::LoadImg(const std::string& name) {
    SDL_Surface* surface = LoadImgToSurface(name);
    return surface ? new Canvas(surface) : nullptr;
}

Canvas* Canvas::LoadImgCompatible(const std::string& name, SDL_PixelFormat* format) {
    SDL_Surface* surface = LoadImgCompatibleToSurface(name, format);
    return surface ? new Canvas(surface) : nullptr;
}

SDL_Surface* Canvas::LoadImgToSurface(const std::string& name) {
    Debug log("Canvas");
    return LoadImageFile(log, name);
}

SDL_Surface* Canvas::LoadImgCompatibleToSurface(const std::string& name, SDL_PixelFormat* format) {
    Debug log("Canvas");
    return LoadCompatible(log, name, format);
}

namespace {

// Reads a whole file into the buffer; false when it cannot be read or grows past its limit.
bool ReadWholeImage(std::FILE* file, std::vector<Uint8>& buffer) {
    // Reads 16 KiB at a time and checks the limit before each append, so an oversized file stops
    // early instead of being held whole. An empty file gives an empty buffer and true.
    std::array<Uint8, 16384> chunk;
    size_t count;
    while ((count = std::fread(chunk.data(), 1, chunk.size(), file)) > 0) {
        if (buffer.size() + count > static_cast<size_t>(File::kMaxImageBytes)) {
            return false;
        }
        buffer.insert(buffer.end(), chunk.data(), chunk.data() + count);
    }
    // ferror tells a read failure from the normal end of file, which also ends the loop.
    return !std::ferror(file);
}

// A picture larger than the library holds, or empty, is refused from its header, before any
// pixel is allocated; formats whose header is not read here are checked once decoded.
bool DeclaresUnusableSize(Debug& log, const std::vector<Uint8>& buffer, const std::string& type,
                          const std::string& name) {
    std::int64_t width = 0;
    std::int64_t height = 0;
    // False also when ReadSize cannot read the header; DecodeImage then checks the decoded size
    // instead.
    if (!ImageHeader::ReadSize(buffer.data(), buffer.size(), type, width, height) ||
        ImageHeader::WithinLimits(width, height)) {
        return false;
    }
    log.DebugSet(kSource, __LINE__);
    if (width < 1 || height < 1) {
        log.DebugVar(-1,
                     "Refusing image file %s: it declares an empty picture of %lld x %lld pixels",
                     name.c_str(), static_cast<long long>(width), static_cast<long long>(height));
        return true;
    }
    log.DebugVar(-1,
                 "Refusing image file %s: it declares %lld x %lld pixels, over the limit of %d "
                 "a side and %lld in all",
                 name.c_str(), static_cast<long long>(width), static_cast<long long>(height),
                 ImageHeader::kMaxSide, static_cast<long long>(ImageHeader::kMaxPixels));
    return true;
}

// Decodes an image held in memory as the plain name's type.
SDL_Surface* DecodeImage(Debug& log, std::vector<Uint8>& buffer, const std::string& name) {
    std::string type;
    const bool typed = ImageType(name, type);
    if (DeclaresUnusableSize(log, buffer, type, name)) {
        return nullptr;
    }
    if (!ImageHeader::SafeToDecode(buffer.data(), buffer.size())) {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1,
                     "Refusing image file %s: it is cut short or malformed in a way its decoder "
                     "does not survive",
                     name.c_str());
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    // SDL_image frees each stream when done with it (the 1 passed), so every attempt builds a
    // fresh stream over the same buffer. The loop stops at the first surface or after
    // kDecodeAttempts tries, whether the decoder returned null or threw.
    for (int attempt = 0; attempt < kDecodeAttempts && !surface; ++attempt) {
        try {
            SDL_RWops* stream = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
            // Without a type, SDL_image detects the format from the data.
            surface = IMG_LoadTyped_RW(stream, 1, typed ? type.data() : nullptr);
        } catch (...) {
            log.DebugVar(0, "Load Failed on File %s", name.c_str());
            Debug::DebugCatch("IMG_LoadTyped");
        }
    }
    if (!surface) {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "Can't decode image file %s: %s", name.c_str(), IMG_GetError());
        return nullptr;
    }
    // This check also covers formats whose header DeclaresUnusableSize could not read.
    if (!ImageHeader::WithinLimits(surface->w, surface->h)) {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "Refusing image file %s: %d x %d pixels is empty or over the limit",
                     name.c_str(), surface->w, surface->h);
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

// Reads a whole scrambled twin and decodes it as the plain name's type.
SDL_Surface* LoadFromTwin(Debug& log, std::FILE* twin, const std::string& name) {
    std::vector<Uint8> buffer;
    if (!ReadWholeImage(twin, buffer)) {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "Memory buffer too small %s", name.c_str());
        return nullptr;
    }
    // The twin is unscrambled in place before decoding.
    ScrambleBytes(buffer.data(), buffer.size());
    return DecodeImage(log, buffer, name);
}

// Whether the twin of this name fails to be written for the first time in this run: a picture
// loaded again and again from a read-only folder is reported once. Loading threads come here
// too.
bool FirstTwinFailure(const std::string& twinName) {
    static std::mutex lock;
    static std::set<std::string> failed;
    std::lock_guard<std::mutex> guard(lock);
    // insert reports true only for a name not yet in the set, so only the first failure for each
    // name is logged.
    return failed.insert(twinName).second;
}

// Scrambles the plain file's bytes into its twin; false (logged) when the twin cannot be written.
// The twin is replaced atomically, so a crash or a full disk never leaves a partial twin that
// later runs would prefer over the plain file.
bool WriteTwin(Debug& log, const std::vector<Uint8>& plain, const std::string& twinName) {
    // The plain bytes are copied, so the caller's buffer stays plain for decoding.
    std::string contents(plain.begin(), plain.end());
    ScrambleBytes(reinterpret_cast<Uint8*>(contents.data()), contents.size());
    std::string error;
    const bool written = AtomicFileWriter::Write(twinName, contents, error);
    if (!written && FirstTwinFailure(twinName)) {
        log.DebugVar(0, "Can't write encrypted image file %s - loading the plain file: %s",
                     twinName.c_str(), error.c_str());
    }
    return written;
}

}  // namespace

// Loads an image by its trimmed name, preferring the scrambled twin named with an added "e", so
// "hero.png" gives "hero.pnge". Without a twin, the plain file is read whole, a twin is written
// for next time and the plain bytes are decoded. Either file refused by File::RefusedForReading
// ends the load with null, and a refused twin blocks the plain file too.
SDL_Surface* Canvas::LoadImageFile(Debug& log, const std::string& rawName) {
    const std::string name = StringUtils::Trim(rawName);
    const std::string twinName = name + "e";
    if (File::RefusedForReading(twinName, File::kImageFile)) {
        return nullptr;
    }
    // An open twin decides the load: when it fails to decode, the plain file is not tried.
    if (FilePtr twin = OpenFile(twinName, "rb")) {
        return LoadFromTwin(log, twin.get(), name);
    }
    if (File::RefusedForReading(name, File::kImageFile)) {
        return nullptr;
    }
    FilePtr plain = OpenFile(name, "rb");
    if (!plain) {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "Can't open real image file %s", name.c_str());
        log.DebugFlush();
        return nullptr;
    }
    std::vector<Uint8> buffer;
    if (!ReadWholeImage(plain.get(), buffer)) {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "Can't read real image file %s", name.c_str());
        return nullptr;
    }
    // Closed before the twin is written, so the plain file is not held open during the write.
    plain.reset();
    // A game installed in a read-only folder cannot leave twins behind; the plain file then
    // loads as it is.
    WriteTwin(log, buffer, twinName);
    return DecodeImage(log, buffer, name);
}

// Converts by blitting the decoded image into a new surface of the target format, then frees the
// decoded surface; a failed conversion returns null. Without a format, or with the
// PER_PIXEL_FORMAT marker, the image is returned as decoded.
SDL_Surface* Canvas::LoadCompatible(Debug& log, const std::string& name, SDL_PixelFormat* format) {
    SDL_Surface* image = LoadImageFile(log, name);
    if (!image) {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "Surface is null!! %s", name.c_str());
        return nullptr;
    }
    if (!format || format == PER_PIXEL_FORMAT) {
        return image;
    }
    SDL_Surface* converted =
        SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, format->BitsPerPixel, format->Rmask,
                             format->Gmask, format->Bmask, format->Amask);
    if (converted) {
        SDL_BlitSurface(image, nullptr, converted, nullptr);
    } else {
        log.DebugSet(kSource, __LINE__);
        log.DebugVar(-1, "Can't convert image %s: %s", name.c_str(), SDL_GetError());
    }
    SDL_FreeSurface(image);
    return converted;
}

// Null or the PER_PIXEL_FORMAT marker clears the default. Only the first real format is copied
// into ThirtyTwo; later ones change the default but not the 32-bit format. The default is kept as
// a pointer, so the format must outlive its use as the default.
void Canvas::SetDefaultPixelFormat(SDL_PixelFormat* format) {
    static bool firstTime = true;
    defaultPixelFormat = nullptr;
    if (format && format != PER_PIXEL_FORMAT) {
        if (firstTime) {
            ThirtyTwo = *format;
            firstTime = false;
        }
        defaultPixelFormat = format;
    }
}

SDL_PixelFormat* Canvas::GetDefaultPixelFormat() {
    return defaultPixelFormat;
}

// Null until SetDefaultPixelFormat first receives a real format, because the static copy starts
// zeroed.
SDL_PixelFormat* Canvas::Get32PixelFormat() {
    return ThirtyTwo.BitsPerPixel != 0 ? &ThirtyTwo : nullptr;
}

// Blocks surface creation in CreateRGBCompatible on other threads until UnlockAll; every call
// needs a matching UnlockAll.
void Canvas::LockAll() {
    SDL_mutexP(video_mutex.mutex);
}

void Canvas::UnlockAll() {
    SDL_mutexV(video_mutex.mutex);
}
