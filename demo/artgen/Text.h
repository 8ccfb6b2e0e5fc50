#pragma once

#include <string>

#include "Raster.h"

// Text drawn into a picture with a DejaVu face, its glyph coverage filled with a paint.
namespace Text {
// The folder of Debian's DejaVu fonts.
inline constexpr const char* FontFolder = "/usr/share/fonts/truetype/dejavu/";

bool Start();
void Stop();
// How many lines could not be drawn since Start (a missing font, a failed rendering).
int Failures();
// The size in pixels of a line of text; (0, 0) when the font cannot be opened.
Point Measure(const std::string& face, int size, const std::string& text);
// Draws a line centred on (cx, cy); false when the font cannot be opened or rendered.
bool DrawCentred(Raster& target, const std::string& face, int size, const std::string& text,
                 float cx, float cy, const Paint& paint);
}  // namespace Text
