/*
 * Implements the CanvasPictures helpers: a fixed table from picture characters to opaque colours,
 * surface factories, Draw and Picture, which turn character rows into pixels and back inside one
 * Lock/Unlock pair, raw and RGBA pixel readers, and access to the diagnostic log.
 */
#include "CanvasTestSupport.h"

#include <cstring>
#include <map>

#include "TestFolders.h"

namespace CanvasPictures {

namespace {

const std::map<char, Color>& Colours() {
    // Built once on first use; all twelve colours differ, so Picture matches at most one name per
    // pixel.
    static const std::map<char, Color> colours = {
        {'m', Color(255, 0, 255)},   {'r', Color(255, 0, 0)},     {'g', Color(0, 255, 0)},
        {'b', Color(0, 0, 255)},     {'w', Color(255, 255, 255)}, {'k', Color(0, 0, 0)},
        {'a', Color(16, 32, 48)},    {'c', Color(64, 80, 96)},    {'d', Color(112, 128, 144)},
        {'e', Color(160, 176, 192)}, {'f', Color(208, 224, 240)}, {'.', Color(40, 40, 40)},
    };
    return colours;
}

}  // namespace

Color ColourOf(char name) {
    const auto found = Colours().find(name);
    // Unknown characters give Color(1, 1, 1), which no name maps to, so Picture reads them back as
    // '?'.
    return found == Colours().end() ? Color(1, 1, 1) : found->second;
}

SDL_Surface* NewSurface32(int w, int h, bool withAlpha) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, kRed, kGreen, kBlue,
                                withAlpha ? kAlpha : 0);
}

SDL_Surface* NewSurface16(int w, int h) {
    // 565 masks: 5 bits red, 6 green, 5 blue, no alpha.
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
}

void Draw(Canvas& canvas, const std::vector<std::string>& rows) {
    canvas.Lock();
    for (size_t y = 0; y < rows.size(); ++y) {
        // Rows may be shorter than the canvas; pixels past a row's end keep their colour.
        for (size_t x = 0; x < rows[y].size(); ++x) {
            canvas.SetPixel(static_cast<int>(x), static_cast<int>(y), ColourOf(rows[y][x]));
        }
    }
    canvas.Unlock();
}

std::vector<std::string> Picture(Canvas& canvas) {
    std::vector<std::string> rows;
    canvas.Lock();
    for (int y = 0; y < canvas.GetH(); ++y) {
        std::string row;
        for (int x = 0; x < canvas.GetW(); ++x) {
            const Color pixel = canvas.GetPixel(x, y);
            char name = '?';
            for (const auto& [character, colour] : Colours()) {
                if (colour.Equals(pixel)) {
                    name = character;
                }
            }
            row += name;
        }
        rows.push_back(row);
    }
    canvas.Unlock();
    return rows;
}

Uint32 Raw32(SDL_Surface* surface, int x, int y) {
    Uint32 value;
    // memcpy reads four bytes without an alignment requirement; x * 4 assumes a 32-bit surface.
    std::memcpy(&value, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4,
                sizeof value);
    return value;
}

std::string Rgba(SDL_Surface* surface, int x, int y) {
    Uint8 r, g, b, a;
    // SDL_GetRGBA decodes through the surface's own masks, so the string is the same for either
    // channel order.
    SDL_GetRGBA(Raw32(surface, x, y), surface->format, &r, &g, &b, &a);
    return std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b) + "," +
           std::to_string(a);
}

std::string Log() {
    return TestFolders::LogText();
}

}  // namespace CanvasPictures
