/*
 * Renders a string twice with SDL_ttf's blended mode, keeping one surface untouched and drawing
 * the other. SetAlpha rebuilds the drawn surface's alpha from the untouched one, and also the
 * shadow's alpha when a drop shadow exists. CreateDropShadow builds that shadow from the pixels
 * the untouched rendering covers. Blit draws the drawn surface through a canvas at the stored
 * rectangles, shifted by x and y. Every pixel loop needs 32-bit surfaces with an alpha mask and
 * holds a SurfaceLock on each surface it touches.
 */
#include "TextSurface.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "Application.h"
#include "Canvas.h"
#include "Font.h"
#include "SurfaceLock.h"

namespace {

const char* const kSource = "framework/src/TextSurface";

Uint32* Row32(SDL_Surface* surface, int y) {
    // pitch is the row length in bytes and may exceed the width times four, so rows are found
    // through it.
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
}

// The pixel loops read and write whole 32-bit words with an alpha channel, as SDL_ttf's blended
// rendering produces them.
bool IsArgb32(const SDL_Surface* surface) {
    return surface && surface->format->BitsPerPixel == 32 && surface->format->Amask != 0;
}

SDL_Surface* RenderBlended(Font& font, const std::vector<Uint16>& units, const Color& color) {
    // An exception from rendering becomes null and is handled like a failed rendering.
    try {
        return TTF_RenderUNICODE_Blended(font.GetRawFont(), units.data(), color);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace

TextSurface::TextSurface(const std::string& text, Font* font, const Color& color, int alpha,
                         [[maybe_unused]] int spacing)
    : Debug("Text Surface") {
    if (text.empty()) {
        DebugVar(1, "TextSurface called with empty STRING.");
        return;
    }
    if (!font || !font->IsOpen()) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "TextSurface of \"%s\" has no open font", text.c_str());
        return;
    }
    const std::vector<Uint16> units = Font::ToUnicode(text);
    // The two renderings give two separately owned surfaces: _textSurfaceOrig is only read, while
    // _textSurface is rewritten.
    _textSurfaceOrig.reset(RenderBlended(*font, units, color));
    _textSurface.reset(RenderBlended(*font, units, color));
    // If either surface is missing or is not 32-bit with alpha, both are freed, so GetSurface
    // returns null and Blit returns false.
    if (!IsArgb32(_textSurfaceOrig.get()) || !IsArgb32(_textSurface.get())) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "_textSurfaceOrig or _textSurface is NULL, GetError returns: %s",
                 TTF_GetError());
        DebugFlush();
        _textSurfaceOrig.reset();
        _textSurface.reset();
        return;
    }
    _srcRect.Set(0, 0, _textSurface->w, _textSurface->h);
    _destRect = _srcRect;
    // _alpha starts at 255, so full opacity needs no rewrite.
    if (alpha <= 254) {
        SetAlpha(alpha);
    }
}

TextSurface::~TextSurface() = default;

SDL_Surface* TextSurface::GetSurface() {
    return _textSurface.get();
}

Rectangle& TextSurface::SrcRect() {
    return _srcRect;
}

Rectangle& TextSurface::DstRect() {
    return _destRect;
}

int TextSurface::GetW() {
    return _srcRect.w;
}

int TextSurface::GetH() {
    return _srcRect.h;
}

bool TextSurface::Blit(Canvas* canvas, int x, int y) {
    if (!canvas || !_textSurface) {
        return false;
    }
    // The offset is applied to copies, so the stored destination keeps its own position.
    Rectangle from(_srcRect);
    Rectangle to(_destRect);
    to.Offset(x, y);
    return canvas->Blit(&to, _textSurface.get(), &from);
}

void TextSurface::SetAlpha(int alpha) {
    alpha = std::clamp(alpha, 0, 255);
    if (alpha == _alpha) {
        return;
    }
    // The shadow takes the new alpha scaled by its own: alpha 128 with shadow alpha 200 gives 128
    // * 200 / 255 = 100.
    if (_dropShadow) {
        RewriteShadowAlpha(alpha * _dropShadowAlpha / 255);
    }
    _alpha = alpha;
    if (_textSurfaceOrig && _textSurface) {
        RewriteTextAlpha();
    }
}

// Every pixel the untouched rendering covers at all takes the alpha factor times its own
// alpha; uncovered pixels stay transparent. Fading out and back in restores the anti-aliasing.
void TextSurface::RewriteTextAlpha() {
    SurfaceLock originalLock(_textSurfaceOrig.get());
    SurfaceLock textLock(_textSurface.get());
    if (!_textSurfaceOrig->pixels || !_textSurface->pixels) {
        return;
    }
    const SDL_PixelFormat* format = _textSurfaceOrig->format;
    const Uint32 alphaMask = format->Amask;
    const int shift = format->Ashift;
    const Uint32 factor = static_cast<Uint32>(_alpha);
    for (int y = 0; y < _textSurfaceOrig->h; ++y) {
        const Uint32* from = Row32(_textSurfaceOrig.get(), y);
        Uint32* to = Row32(_textSurface.get(), y);
        for (int x = 0; x < _textSurfaceOrig->w; ++x) {
            // With factor 128, a fully covered pixel (a = 255) gets 128, and an edge pixel with a
            // = 100 gets 128 * 100 / 255 = 50. A pixel with a = 0 keeps what the drawn rendering
            // already holds.
            const Uint32 a = (from[x] & alphaMask) >> shift;
            if (a > 0) {
                to[x] = (from[x] & ~alphaMask) | ((factor * a / 255) << shift);
            }
        }
    }
}

// The silhouette is taken from the untouched rendering rather than from the shadow's own
// colour, so a shadow in white (the colour of the empty pixels) fades like any other.
void TextSurface::RewriteShadowAlpha(int shadowAlpha) {
    if (!IsArgb32(_dropShadow.get()) || !_textSurfaceOrig) {
        return;
    }
    SurfaceLock originalLock(_textSurfaceOrig.get());
    SurfaceLock shadowLock(_dropShadow.get());
    if (!_textSurfaceOrig->pixels || !_dropShadow->pixels) {
        return;
    }
    const Uint32 textAlphaMask = _textSurfaceOrig->format->Amask;
    const SDL_PixelFormat* format = _dropShadow->format;
    const Uint32 colourMask = ~format->Amask;
    const Uint32 alphaBits = static_cast<Uint32>(shadowAlpha) << format->Ashift;
    for (int y = 0; y < _dropShadow->h; ++y) {
        const Uint32* text = Row32(_textSurfaceOrig.get(), y);
        Uint32* shadow = Row32(_dropShadow.get(), y);
        for (int x = 0; x < _dropShadow->w; ++x) {
            // Only pixels the text covers get the new alpha; the others keep the transparent skip
            // pixel.
            if (text[x] & textAlphaMask) {
                shadow[x] = (shadow[x] & colourMask) | alphaBits;
            }
        }
    }
}

Color TextSurface::GetColorKey() {
    // Opaque black when nothing was rendered; otherwise the RGB of the untouched rendering's
    // colour key.
    Color key(0, 0, 0, 255);
    if (_textSurfaceOrig) {
        const SDL_PixelFormat* format = _textSurfaceOrig->format;
        SDL_GetRGB(format->colorkey, _textSurfaceOrig->format, &key.R(), &key.G(), &key.B());
    }
    return key;
}

SDL_Surface* TextSurface::CreateDropShadow(Color color, int alpha) {
    if (!_textSurfaceOrig) {
        return nullptr;
    }
    // The old shadow is freed before the switch is checked, so with shadows off no shadow remains.
    _dropShadow.reset();
    if (!Application::DropShadowsAllowed()) {
        return nullptr;
    }
    _dropShadowAlpha = std::clamp(alpha, 0, 255);
    color.SetA(_dropShadowAlpha);
    const SDL_PixelFormat* textFormat = _textSurfaceOrig->format;
    // The shadow copies the text's bit depth and colour masks but keeps alpha in the top byte,
    // which is why the alpha below is shifted by 24.
    SurfacePtr shadow(SDL_CreateRGBSurface(SDL_SWSURFACE, GetW(), GetH(), textFormat->BitsPerPixel,
                                           textFormat->Rmask, textFormat->Gmask, textFormat->Bmask,
                                           0xFF000000));
    if (!IsArgb32(shadow.get())) {
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Can't create the text's drop shadow: %s", SDL_GetError());
        return nullptr;
    }
    {
        SurfaceLock textLock(_textSurfaceOrig.get());
        SurfaceLock shadowLock(shadow.get());
        if (!_textSurfaceOrig->pixels || !shadow->pixels) {
            return nullptr;
        }
        const Uint32 fill =
            SDL_MapRGBA(shadow->format, color.GetR(), color.GetG(), color.GetB(), 0);
        _shadowSkipPixel = SDL_MapRGBA(shadow->format, 255, 255, 255, 0);
        // A text already faded gets a shadow faded alike.
        const Uint32 shown = static_cast<Uint32>(_dropShadowAlpha * _alpha / 255);
        const Uint32 covered = fill | (shown << 24);
        for (int y = 0; y < shadow->h; ++y) {
            const Uint32* text = Row32(_textSurfaceOrig.get(), y);
            Uint32* to = Row32(shadow.get(), y);
            for (int x = 0; x < shadow->w; ++x) {
                to[x] = (text[x] & textFormat->Amask) ? covered : _shadowSkipPixel;
            }
        }
    }
    SDL_SetColorKey(shadow.get(), SDL_RLEACCEL, 0);
    _dropShadow = std::move(shadow);
    return _dropShadow.get();
}
