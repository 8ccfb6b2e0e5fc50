#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "Color.h"
#include "Debug.h"
#include "Rectangle.h"

class Canvas;
class Font;

// One piece of text rendered once, anti-aliased with an alpha channel, kept beside an untouched
// copy so that its opacity can change any number of times, with an optional drop shadow of the
// glyph shapes.
class TextSurface : public Debug {
public:
    // Renders the text in the colour at the alpha; the spacing is accepted and not used. Empty
    // text, a missing font or a failed rendering leave the object without surfaces.
    TextSurface(const std::string& text, Font* font, const Color& color, int alpha = 255,
                int spacing = 0);
    TextSurface(const TextSurface&) = delete;
    TextSurface& operator=(const TextSurface&) = delete;
    ~TextSurface() override;

    // Null when nothing was rendered.
    virtual SDL_Surface* GetSurface();
    virtual Rectangle& SrcRect();
    virtual Rectangle& DstRect();
    virtual int GetW();
    virtual int GetH();
    virtual bool Blit(Canvas* canvas, int x, int y);

    // Rewrites the alpha of the drawn copy (and of the shadow) from the untouched rendering.
    void SetAlpha(int alpha);
    int GetAlpha() const { return _alpha; }
    Color GetColorKey();
    // A solid silhouette of the glyphs in the colour, at the alpha scaled by the text's current
    // alpha; owned by the text surface. Null when drop shadows are switched off.
    SDL_Surface* CreateDropShadow(Color color, int alpha);
    SDL_Surface* GetDropShadow() { return _dropShadow.get(); }
    int GetDropShadowAlpha() const { return _dropShadowAlpha; }

private:
    struct SurfaceFree {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };
    using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

    void RewriteShadowAlpha(int shadowAlpha);
    void RewriteTextAlpha();

    SurfacePtr _textSurfaceOrig;
    Rectangle _srcRect;
    Rectangle _destRect;
    int _alpha = 255;
    SurfacePtr _dropShadow;
    int _dropShadowAlpha = 0;
    Uint32 _shadowSkipPixel = 0;
    SurfacePtr _textSurface;
};
