#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "Canvas.h"
#include "Color.h"

// Small pictures for canvas tests: one character per pixel, each naming an opaque colour.
namespace CanvasPictures {

constexpr Uint32 kRed = 0x00FF0000;
constexpr Uint32 kGreen = 0x0000FF00;
constexpr Uint32 kBlue = 0x000000FF;
constexpr Uint32 kAlpha = 0xFF000000;

// The colour of a picture character: m magenta, r red, g green, b blue, w white, k black,
// a c d e f distinct greys-and-tints, '.' dark grey.
Color ColourOf(char name);

// A 32-bit software surface, 0x00RRGGBB (or 0xAARRGGBB with alpha).
SDL_Surface* NewSurface32(int w, int h, bool withAlpha = false);
// A 16-bit 565 software surface.
SDL_Surface* NewSurface16(int w, int h);

// Paints the rows of characters into the top-left corner of the canvas.
void Draw(Canvas& canvas, const std::vector<std::string>& rows);
// Reads the canvas back as characters ('?' for a colour without a name).
std::vector<std::string> Picture(Canvas& canvas);

// The raw pixel value at (x, y) of a 32-bit surface.
Uint32 Raw32(SDL_Surface* surface, int x, int y);
// Red, green, blue and alpha of a pixel, read through the surface's format.
std::string Rgba(SDL_Surface* surface, int x, int y);

// The whole diagnostic log after flushing it.
std::string Log();

}  // namespace CanvasPictures
