/*
 * Draws text into a Raster through SDL_ttf. Fonts are opened on first use for each face and size,
 * then cached in a function-local map until Stop closes them. Start must succeed before fonts can
 * open. DrawCentred renders the string to a blended surface and uses each pixel's alpha as
 * coverage. It blends the caller's paint through Raster::Blend, so gradients run across the text.
 */
#include "Text.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <map>
#include <memory>
#include <utility>

namespace {
// Only DrawCentred failures are counted. Measure reports a failure as size 0 × 0 without counting
// it.
int failures = 0;

struct FontClose {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontClose>>& OpenFonts() {
    static std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, FontClose>> fonts;
    return fonts;
}

TTF_Font* FontFor(const std::string& face, int size) {
    // operator[] inserts an empty slot. If opening fails the slot stays null, so the next call
    // retries and prints the error again.
    auto& slot = OpenFonts()[{face, size}];
    if (!slot) {
        const std::string path = std::string(Text::FontFolder) + face;
        slot.reset(TTF_OpenFont(path.c_str(), size));
        if (!slot) {
            std::fprintf(stderr, "cannot open font %s: %s\n", path.c_str(), TTF_GetError());
        }
    }
    return slot.get();
}
}  // namespace

namespace Text {
int Failures() {
    return failures;
}

bool Start() {
    return TTF_WasInit() || TTF_Init() == 0;
}

void Stop() {
    // Fonts are closed first, while the library is still initialised.
    OpenFonts().clear();
    if (TTF_WasInit()) {
        TTF_Quit();
    }
}

Point Measure(const std::string& face, int size, const std::string& text) {
    TTF_Font* font = FontFor(face, size);
    int w = 0, h = 0;
    if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) {
        return {0, 0};
    }
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool DrawCentred(Raster& target, const std::string& face, int size, const std::string& text,
                 float cx, float cy, const Paint& paint) {
    TTF_Font* font = FontFor(face, size);
    if (!font) {
        ++failures;
        return false;
    }
    const SDL_Color white{255, 255, 255, 0};
    std::unique_ptr<SDL_Surface, SurfaceFree> glyphs(
        TTF_RenderUTF8_Blended(font, text.c_str(), white));
    if (!glyphs) {
        ++failures;
        return false;
    }
    // Centre on the ink of capitals rather than the line box, which includes the descent.
    const int left = static_cast<int>(cx - glyphs->w / 2.0f + 0.5f);
    // The top edge is chosen so that half the ascent lies above cy, nudged by a tenth of the
    // descent. With ascent 20, height 26 and cy 50, top is (int)(50 − 10 − 0.6 + 0.5) = 39.
    const int top = static_cast<int>(cy - TTF_FontAscent(font) / 2.0f -
                                     (TTF_FontHeight(font) - TTF_FontAscent(font)) * 0.1f + 0.5f);
    // The surface is locked before its pixels are read.
    SDL_LockSurface(glyphs.get());
    const SDL_PixelFormat* format = glyphs->format;
    for (int y = 0; y < glyphs->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(glyphs->pixels) + y * glyphs->pitch);
        for (int x = 0; x < glyphs->w; ++x) {
            // The glyph colour is ignored and only the alpha channel is used as coverage. The rows
            // are read as 32-bit pixels.
            const float coverage = ((row[x] & format->Amask) >> format->Ashift) / 255.0f;
            if (coverage > 0) {
                const float px = left + x + 0.5f, py = top + y + 0.5f;
                target.Blend(left + x, top + y, paint(px, py), coverage);
            }
        }
    }
    SDL_UnlockSurface(glyphs.get());
    return true;
}
}  // namespace Text
