#pragma once

#include <string>
#include <vector>

#include "Raster.h"

// Drawing helpers shared by the pictures and the mock-ups.
namespace Drawing {
inline const std::string BoldFace = "DejaVuSans-Bold.ttf";
inline const std::string PlainFace = "DejaVuSans.ttf";

// A deterministic generator, so every build draws the same pictures.
class Dice {
public:
    float Next() {
        _state = _state * 1664525u + 1013904223u;
        return static_cast<float>(_state >> 8) / (1 << 24);
    }
    float Between(float low, float high) { return low + (high - low) * Next(); }

private:
    unsigned _state = 20261212u;
};

// A disc whose alpha falls off smoothly from the centre: glows and out-of-focus lights.
void SoftDisc(Raster& target, float cx, float cy, float r, const Rgba& c);
// A four-pointed glint.
void Glint(Raster& target, float cx, float cy, float r, float alpha);
// Text with a dark drop shadow under it.
void Label(Raster& target, const std::string& face, int size, const std::string& text, float cx,
           float cy, const Rgba& colour, const Rgba& shadow);
// Text outlined in a colour all around, filled with a paint: titles on busy backgrounds.
void OutlinedText(Raster& target, const std::string& face, int size, const std::string& text,
                  float cx, float cy, const Paint& fill, const Rgba& outline, int width);
// Cells of equal size laid out in rows of `columns`.
Raster Sheet(const std::vector<Raster>& cells, int columns);
// One cell of a sheet of columns x rows.
Raster Cell(const Raster& sheet, int columns, int rows, int column, int row);
}  // namespace Drawing
