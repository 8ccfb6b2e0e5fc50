/*
 * Shared paint helpers: soft glows and glints, text with a shadow or an outline, and packing and
 * unpacking of sprite sheets, all drawing into a Raster passed in.
 */
#include "Drawing.h"

#include <cmath>

#include "Palette.h"
#include "Text.h"

namespace Drawing {
void SoftDisc(Raster& target, float cx, float cy, float r, const Rgba& c) {
    const Sdf bounds = Shape::Circle(cx, cy, r);
    target.Fill(bounds, [=](float x, float y) {
        // Alpha falls from c.a at the centre to 0 at radius r, through a smoothstep of the
        // distance over r.
        const float t = std::hypot(x - cx, y - cy) / r;
        return WithAlpha(c, c.a * (1 - SmoothStep(0.0f, 1.0f, t)));
    });
}

void Glint(Raster& target, float cx, float cy, float r, float alpha) {
    SoftDisc(target, cx, cy, r * 0.9f, WithAlpha(Palette::White, 0.45f * alpha));
    target.Fill(Shape::Star(cx, cy, r, r * 0.2f, 4, -90), WithAlpha(Palette::White, alpha));
}

void Label(Raster& target, const std::string& face, int size, const std::string& text, float cx,
           float cy, const Rgba& colour, const Rgba& shadow) {
    // The shadow goes first, 1 right and 2 down, so the text covers it.
    Text::DrawCentred(target, face, size, text, cx + 1, cy + 2, Gradient::Solid(shadow));
    Text::DrawCentred(target, face, size, text, cx, cy, Gradient::Solid(colour));
}

void OutlinedText(Raster& target, const std::string& face, int size, const std::string& text,
                  float cx, float cy, const Paint& fill, const Rgba& outline, int width) {
    for (int dy = -width; dy <= width; ++dy) {
        for (int dx = -width; dx <= width; ++dx) {
            // The text is stamped at every whole offset inside a disc of radius width, with 1 of
            // slack. For width 4 that takes (4, 1) but not (4, 2).
            if (dx * dx + dy * dy <= width * width + 1) {
                Text::DrawCentred(target, face, size, text, cx + dx, cy + dy,
                                  Gradient::Solid(outline));
            }
        }
    }
    Text::DrawCentred(target, face, size, text, cx, cy, fill);
}

Raster Sheet(const std::vector<Raster>& cells, int columns) {
    // Rows round up, and every cell is sized from the first: 7 cells in 4 columns make 2 rows.
    const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
    Raster sheet(cells[0].Width() * columns, cells[0].Height() * rows);
    for (size_t i = 0; i < cells.size(); ++i) {
        sheet.Draw(cells[i], static_cast<int>(i % columns) * cells[0].Width(),
                   static_cast<int>(i / columns) * cells[0].Height());
    }
    return sheet;
}

Raster Cell(const Raster& sheet, int columns, int rows, int column, int row) {
    // Integer division drops any remainder of the sheet at its right and bottom edges.
    const int w = sheet.Width() / columns, h = sheet.Height() / rows;
    Raster cell(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            cell.Blend(x, y, sheet.At(column * w + x, row * h + y), 1);
        }
    }
    return cell;
}

// A dialog frame painted from the 3 x 3 tiles the way a resizable dialog paints it.
}  // namespace Drawing
