#pragma once

#include <SDL.h>

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "Color.h"
#include "Debug.h"
#include "Rectangle.h"

// Passed where a pixel format is expected: the image keeps its own format, alpha channel
// included, and its frames use per-pixel alpha.
#define PER_PIXEL_FORMAT (reinterpret_cast<SDL_PixelFormat*>(~static_cast<std::uintptr_t>(0)))

// Owner of one SDL surface: loading (scrambled image twins included), dirty rectangles,
// colour keys, whole-surface alpha with a matching drop shadow, frame copies and zooming.
class Canvas : public Debug {
public:
    // Takes ownership of the surface (which may be null).
    explicit Canvas(SDL_Surface* surface);
    // Loads the named image: PER_PIXEL_FORMAT keeps the file's own format; a format (or else
    // the default format, when one is set) converts it. An empty name gives no surface.
    explicit Canvas(const std::string& name, SDL_PixelFormat* format = nullptr);
    // An empty software surface in the format (or the default format); PER_PIXEL_FORMAT gives
    // 32-bit ARGB.
    Canvas(int w, int h, SDL_PixelFormat* format = nullptr);
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas() override;

    virtual void Init(SDL_Surface* surface);
    virtual void DeleteDropShadow();
    // Drop shadows are computed from this surface (borrowed) instead of the canvas's own.
    virtual void SetDropShadowSourceSurface(SDL_Surface* surface);
    virtual SDL_Surface* GetSurface();
    // The surface itself, or for a 16-bit canvas a colour-keyed 32-bit copy of it.
    virtual SDL_Surface* Get32Surface();
    // Replaces the surface without freeing the old one and drops the queued dirty rectangles.
    virtual void SetSurface(SDL_Surface* surface);
    // Lock only when SDL requires it; true only when a lock was taken.
    virtual bool Lock();
    virtual void Unlock();
    virtual bool Lock(SDL_Surface* surface);
    virtual void Unlock(SDL_Surface* surface);
    virtual Color GetPixel(int x, int y);
    virtual void SetPixel(int x, int y, const Color& color);
    virtual Color GetPixel(SDL_Surface* surface, int x, int y);
    virtual void SetPixel(SDL_Surface* surface, int x, int y, const Color& color);
    // Rounds red, green and blue to what the surface format holds; returns the result.
    virtual Color MatchColor(Color& color);
    virtual int GetW();
    virtual int GetH();
    virtual bool AddDirtyRect(int x, int y, int w, int h);
    // Takes ownership only when it returns true; a rectangle touching the last one is merged
    // into it instead (false, the caller deletes it).
    virtual bool AddDirtyRect(Rectangle* rect);
    virtual void ClearDirtyRects();
    virtual void ClearDirtyRect(Rectangle* rect, bool deleteIt);
    // Presents the queued rectangles clamped to the canvas, then clears the list.
    virtual void UpdateRects();
    virtual bool Flip();
    virtual bool SetColorKey(const Color& color, bool rle);
    virtual Color GetColorKey();
    virtual bool ClearColorKey();
    // A null rectangle removes the clip.
    virtual void SetClipRect(const Rectangle* rect);
    virtual void SetClipRect(const Rectangle& rect);
    virtual Rectangle GetClipRect();
    virtual bool FillRect(const Rectangle& rect, const Color& color);
    // A one-pixel outline in the colour mapped with its alpha.
    virtual bool DrawRect(const Rectangle& rect, const Color& color);
    virtual bool Clear(const Color& color);
    // Null rectangles stand for the whole surface.
    virtual bool Blit(Rectangle* destination, Canvas* source, Rectangle* sourceRect);
    virtual bool Blit(Rectangle* destination, SDL_Surface* source, Rectangle* sourceRect);
    virtual bool Blit(Canvas* source, int x, int y);
    virtual bool Blit(SDL_Surface* source, int x, int y);
    // The shadow is owned by the canvas; null when drop shadows are switched off.
    virtual SDL_Surface* CreateDropShadow(Color color, int alpha);
    virtual SDL_Surface* CreateDropShadow16(Color color, int alpha);
    virtual SDL_Surface* GetDropShadow();
    virtual int GetDropShadowAlpha();
    virtual void SetAlpha(int alpha);
    // Copies the frame whose top-left is (frame.x, frame.y), frame.h rows of the destination's
    // row length, mirrored as asked, then applies the destination's per-pixel alpha factor.
    virtual bool CopyFrame(const Rectangle& frame, Canvas* destination, bool mirrorHorizontally,
                           bool mirrorVertically);
    virtual std::list<Rectangle*>& GetDirtyRects();
    // A new surface owned by the caller.
    virtual SDL_Surface* SuperZoomSurface(float angle, float zoomX, float zoomY, bool smooth);
    virtual bool CopyFrameNoMirror(const Rectangle& frame, Canvas* destination);

    // Colour-keys the top-left pixel's colour, or clears the key when transparent is false.
    bool UseTransparency(bool transparent, bool rle);
    bool UseTransparency(const Color& color, bool rle);
    // Stored only; frames copied into this canvas take it.
    void SetPerPixelAlpha(int factor);
    int GetPerPixelAlpha() const { return _perPixelAlpha; }
    int GetAlpha() const { return _alpha; }
    Uint32 GetColorKeyPixel() const { return _colorKeyPixel; }
    bool IsColorKeySet() const { return _colorKeySet; }
    bool IsValid() const { return _valid; }
    // Copies the rect.w x rect.h block at (rect.x, rect.y) into the destination, its top-left
    // at column offset of the destination's first row.
    bool CopyFrameInto(const Rectangle& rect, Canvas* destination, int offset);
    // Scales the non-zero alpha of every pixel by the canvas's per-pixel alpha factor.
    void TransformPerPixelAlpha(Canvas* canvas);
    // Logs the surface format and the pixels of the rectangle.
    void DumpSurface(const Rectangle& rect, SDL_Surface* surface);

    static Canvas* CreateRGB(Uint32 flags, int w, int h, int bitsPerPixel, Uint32 rmask,
                             Uint32 gmask, Uint32 bmask, Uint32 amask);
    // In the format, else the default format, else the screen's format.
    static Canvas* CreateRGBCompatible(Uint32 flags, int w, int h, SDL_PixelFormat* format);
    static Canvas* CreateRGBCompatible(Uint32 flags, int w, int h);
    static Canvas* LoadImg(const std::string& name);
    static Canvas* LoadImgCompatible(const std::string& name, SDL_PixelFormat* format);
    // Prefers the scrambled twin (name + "e"); writes the twin from a plain file.
    static SDL_Surface* LoadImgToSurface(const std::string& name);
    static SDL_Surface* LoadImgCompatibleToSurface(const std::string& name,
                                                   SDL_PixelFormat* format);

    // The default is kept as a pointer; the first format ever given is also copied as the
    // 32-bit format.
    static void SetDefaultPixelFormat(SDL_PixelFormat* format);
    static SDL_PixelFormat* GetDefaultPixelFormat();
    // Null until a format has been given.
    static SDL_PixelFormat* Get32PixelFormat();
    // Hold the video mutex across a screen-mode change.
    static void LockAll();
    static void UnlockAll();

protected:
    std::list<Rectangle*> _dirtyRects;
    // List nodes of dirty rectangles already presented, reused by the next frame's.
    std::list<Rectangle*> _spareDirtyNodes;
    // The areas handed to SDL_UpdateRects, kept between frames.
    std::vector<SDL_Rect> _updateAreas;
    SDL_Surface* _surface = nullptr;
    SDL_Surface* _dropShadowSource = nullptr;
    std::unique_ptr<Canvas> _surface32;
    SDL_Surface* _dropShadow = nullptr;
    int _dropShadowAlpha = 0;
    Uint32 _shadowSkipPixel = 0;
    int _perPixelAlpha = 255;
    int _alpha = 255;
    Uint32 _colorKeyPixel = 0;
    bool _colorKeySet = false;
    bool _valid = false;

private:
    static SDL_Surface* LoadImageFile(Debug& log, const std::string& name);
    static SDL_Surface* LoadCompatible(Debug& log, const std::string& name,
                                       SDL_PixelFormat* format);
    static SDL_Surface* CreateSurface(Debug& log, Uint32 flags, int w, int h,
                                      SDL_PixelFormat* format);
    void DeleteAllDirtyRects();
    // The opaque copy between two unlocked 32-bit software surfaces of one pixel layout, done
    // here: SDL's copy is several times slower per pixel on rows of odd width. False when the
    // blit is not such a copy (SDL then does it).
    static bool CopyOpaque32(SDL_Surface* source, const SDL_Rect* sourceRect,
                             SDL_Surface* destination, const SDL_Rect* destinationRect);
    SDL_Surface* CreateShadowFrom(SDL_Surface* source, const Color& color, int alpha);
    void RewriteShadowAlpha(int shadowAlpha);
    bool BlockFits(SDL_Surface* source, int x, int y, int width, int height,
                   SDL_Surface* destination, int column);
    bool PixelTraceOn();
};
