// Mock-ups: the pictures put together the way the screens will use them, and the contact sheet.
#include <algorithm>
#include <string>

#include "Art.h"
#include "Drawing.h"
#include "Palette.h"
#include "Text.h"

using namespace Drawing;

namespace {
// The match is on the full path, including its images/ prefix. An unknown name returns the same
// static default Raster.
const Raster& Find(const std::vector<Picture>& pictures, const std::string& name) {
    static const Raster none;
    for (const Picture& p : pictures) {
        if (p.file == "images/" + name) {
            return p.raster;
        }
    }
    return none;
}

// A dialog frame painted from the 3 x 3 tiles the way a resizable dialog paints it: the middle and
// the edges run to one pixel short of the far corners, and the corners go on last.
Raster DialogFrame(const Raster& tiles, int w, int h) {
    // With w = 401 and t = 20, the top edge tiles sit at x = 20 to 380, the last covering columns
    // 380 to 399. The right corner goes at 381 and overlaps that tile by 19 columns, which is why
    // the corners are drawn after the edges.
    const int t = Art::DialogTile;
    Raster frame(w, h);
    const auto tile = [&](int column, int row, int x, int y) {
        frame.Draw(Cell(tiles, 3, 3, column, row), x, y);
    };
    for (int y = t; y < h - t; y += t) {
        for (int x = t; x < w - t; x += t) {
            tile(1, 1, x, y);
        }
    }
    for (int x = t; x < w - t; x += t) {
        tile(1, 0, x, 0);
        tile(1, 2, x, h - t);
    }
    for (int y = t; y < h - t; y += t) {
        tile(0, 1, 0, y);
        tile(2, 1, w - t, y);
    }
    tile(0, 0, 0, 0);
    tile(2, 0, w - t, 0);
    tile(2, 2, w - t, h - t);
    tile(0, 2, 0, h - t);
    return frame;
}

Raster MenuMockup(const std::vector<Picture>& pictures) {
    // The screen starts as a copy of the found backdrop. The 600-wide logo at x = 100 is centred
    // on 800.
    Raster screen = Find(pictures, "menu-backdrop.png");
    screen.Draw(Find(pictures, "logo.png"), 100, 20);
    screen.Draw(Cell(Find(pictures, "button-start-classic.png"), 4, 1, 0, 0), 280, 250);
    // Column 2 is the Over cell, to show the hover look beside the resting one.
    screen.Draw(Cell(Find(pictures, "button-start-timed.png"), 4, 1, 2, 0), 280, 330);
    // Four 180-wide buttons sit 192 apart. Starting from 22, the last ends at 22 + 3 x 192 + 180 =
    // 778, leaving 22 pixels on the right as well.
    int x = 22;
    for (const char* name :
         {"button-player.png", "button-options.png", "button-rules.png", "button-quit.png"}) {
        screen.Draw(Cell(Find(pictures, name), 4, 1, 0, 0), x, 500);
        x += 192;
    }
    Label(screen, BoldFace, 18, "Welcome back, Robin!", 400, 440, Palette::White,
          WithAlpha(Palette::PlumDark, 0.9f));
    screen.Draw(Find(pictures, "cursor-hand.png"), 420, 350);
    return screen;
}

Raster DialogMockup(const std::vector<Picture>& pictures) {
    Raster screen = Find(pictures, "menu-backdrop.png");
    // The copy is darkened with black at 0.45 before the dialog is drawn over it.
    screen.Wash([](float, float) { return WithAlpha(Palette::Black, 0.45f); });
    const int w = 401, h = 281, left = 200, top = 150;
    screen.Draw(DialogFrame(Find(pictures, "dialog-tiles.png"), w, h), left, top);
    Label(screen, BoldFace, 22, "Options", left + w / 2.0f, top + 38.0f, Palette::Ink,
          WithAlpha(Palette::Gold, 0.6f));
    Text::DrawCentred(screen, PlainFace, 15, "Music", left + 70.0f, top + 88.0f,
                      Gradient::Solid(Palette::Ink));
    screen.Draw(Find(pictures, "slider-left.png"), left + 130, top + 76);
    screen.Draw(Find(pictures, "slider-knob.png"), left + 230, top + 76);
    // The right track is blended over the left from column 112 on, so the gold part ends at 112.
    // That is under the knob's centre, 230 - 130 + 12.
    const Raster& right = Find(pictures, "slider-right.png");
    for (int y = 0; y < right.Height(); ++y) {
        for (int x = 112; x < right.Width(); ++x) {
            screen.Blend(left + 130 + x, top + 76 + y, right.At(x, y), 1);
        }
    }
    // Column 1 is the checked frame; the radio uses the same column for its selected dot.
    screen.Draw(Cell(Find(pictures, "checkbox.png"), 4, 1, 1, 0), left + 40, top + 120);
    Text::DrawCentred(screen, PlainFace, 15, "Full screen", left + 118.0f, top + 133.0f,
                      Gradient::Solid(Palette::Ink));
    screen.Draw(Cell(Find(pictures, "radio.png"), 4, 1, 1, 0), left + 40, top + 160);
    Text::DrawCentred(screen, PlainFace, 15, "High detail", left + 116.0f, top + 173.0f,
                      Gradient::Solid(Palette::Ink));
    screen.Draw(Cell(Find(pictures, "button-ok.png"), 4, 1, 0, 0), left + 70, top + 215);
    screen.Draw(Cell(Find(pictures, "button-cancel.png"), 4, 1, 2, 0), left + 210, top + 215);
    return screen;
}

Raster GameMockup(const std::vector<Picture>& pictures) {
    Raster screen = Find(pictures, "game-backdrop.png");
    const Raster& board = Find(pictures, "board.png");
    const int bx = 40, by = 94;
    screen.Draw(board, bx, by);
    const Raster& gems = Find(pictures, "gems.png");
    // A fresh Dice gives the same board every run. Next stays below 1, so kind stays within 0 to
    // GemKinds - 1.
    Dice dice;
    for (int row = 0; row < Art::BoardCells; ++row) {
        for (int column = 0; column < Art::BoardCells; ++column) {
            const int kind = static_cast<int>(dice.Next() * Palette::GemKinds);
            // One gem at row 3, column 4 shows the selected frame 5, and one at row 6, column 1
            // shows a sparkle frame.
            const int frame = row == 3 && column == 4 ? 5 : (row == 6 && column == 1 ? 2 : 0);
            screen.Draw(Cell(gems, Art::GemFrames, Palette::GemKinds, frame, kind),
                        bx + Art::BoardBorder + column * Art::GemSize,
                        by + Art::BoardBorder + row * Art::GemSize);
        }
    }
    const int px = 500, py = 94;
    screen.Draw(Find(pictures, "panel.png"), px, py);
    Label(screen, BoldFace, 16, "SCORE", px + 120.0f, py + 40.0f, Hex(0xffe9c0), Palette::PlumDark);
    Label(screen, BoldFace, 34, "12,480", px + 120.0f, py + 80.0f, Palette::Gold,
          Palette::PlumDark);
    Label(screen, BoldFace, 16, "LEVEL 3", px + 120.0f, py + 140.0f, Hex(0xffe9c0),
          Palette::PlumDark);
    const Raster& frame = Find(pictures, "progress-frame.png");
    const Raster& fill = Find(pictures, "progress-fill.png");
    // The bar 60 % full: the fill's middle columns under a shorter rounded end.
    const float filled = fill.Width() * 0.6f;
    // filled is 192 x 0.6 = 115.2 pixels. The part is a rounded rectangle of that width, painted
    // row by row with the fill's centre column at full alpha, so its right end is rounded rather
    // than cut off.
    Raster part(fill.Width(), fill.Height());
    part.Fill(Shape::RoundRect(0.5f, 0.5f, filled, fill.Height() - 1.0f, 9.5f),
              [&fill](float, float y) {
                  return WithAlpha(fill.At(fill.Width() / 2, static_cast<int>(y)), 1.0f);
              });
    // The part goes 4 pixels inside the frame, the same inset that sizes the 192 x 20 fill inside
    // the 200 x 28 frame.
    screen.Draw(frame, px + 20, py + 170);
    screen.Draw(part, px + 24, py + 174);
    screen.Draw(Cell(Find(pictures, "button-menu.png"), 4, 1, 0, 0), px + 60, py + 340);
    screen.Draw(Find(pictures, "cursor-arrow.png"), bx + 250, by + 180);
    return screen;
}
}  // namespace

namespace Art {
std::vector<Picture> Mockups(const std::vector<Picture>& pictures) {
    std::vector<Picture> screens;
    screens.push_back({"mockup-menu.png", MenuMockup(pictures)});
    screens.push_back({"mockup-dialog.png", DialogMockup(pictures)});
    screens.push_back({"mockup-game.png", GameMockup(pictures)});
    return screens;
}

Raster ContactSheet(const std::vector<Picture>& pictures) {
    const int width = 1280, gap = 16, caption = 16;
    // The screens put together first, then every picture on its own.
    std::vector<Picture> shown = Mockups(pictures);
    shown.insert(shown.end(), pictures.begin(), pictures.end());
    // Lay the pictures out in rows, halving the screen-sized ones.
    struct Place {
        const Picture* picture;
        int x, y, scale, slotWidth;
    };
    std::vector<Place> places;
    int x = gap, y = gap, rowHeight = 0;
    for (const Picture& p : shown) {
        // Pictures at least 600 x 200 are halved by keeping every second pixel: an 800 x 600
        // screen shows at 400 x 300, and the 600 x 210 logo at 300 x 105.
        const int scale = p.raster.Width() >= 600 && p.raster.Height() >= 200 ? 2 : 1;
        // Mock-up names have no slash. find then returns npos, which wraps to 0 when 1 is added,
        // so the whole name is kept.
        const std::string name = p.file.substr(p.file.find('/') + 1);
        const int captionWidth = static_cast<int>(Text::Measure(PlainFace, 10, name).x);
        // A slot is as wide as the larger of the scaled picture and its caption.
        const int w = std::max(p.raster.Width() / scale, captionWidth);
        const int h = p.raster.Height() / scale;
        // A row wraps when the slot plus its gap would pass 1280. The next row starts below the
        // tallest picture so far, plus the caption band and a gap.
        if (x + w + gap > width) {
            x = gap;
            y += rowHeight + caption + gap;
            rowHeight = 0;
        }
        places.push_back({&p, x, y, scale, w});
        x += w + gap;
        rowHeight = std::max(rowHeight, h);
    }
    // The height is known only after the layout pass, so the sheet is made here.
    Raster sheet(width, y + rowHeight + caption + gap);
    sheet.Wash([](float px, float py) {
        // 8-pixel checks in two greys show where pictures are transparent.
        const bool dark = (static_cast<int>(px) / 8 + static_cast<int>(py) / 8) % 2;
        return dark ? Hex(0x9a9a9a) : Hex(0xc4c4c4);
    });
    for (const Place& place : places) {
        const Raster& r = place.picture->raster;
        // The picture is centred in its slot, which moves it right when the caption is the wider
        // of the two.
        const int left = place.x + (place.slotWidth - r.Width() / place.scale) / 2;
        for (int py = 0; py < r.Height() / place.scale; ++py) {
            for (int px = 0; px < r.Width() / place.scale; ++px) {
                sheet.Blend(left + px, place.y + py, r.At(px * place.scale, py * place.scale), 1);
            }
        }
        const std::string& file = place.picture->file;
        const std::string name = file.substr(file.find('/') + 1);
        // The caption is centred 9 pixels below the picture, inside the 16-pixel caption band.
        Text::DrawCentred(sheet, PlainFace, 10, name, place.x + place.slotWidth / 2.0f,
                          place.y + r.Height() / place.scale + 9.0f,
                          Gradient::Solid(Palette::Black));
    }
    return sheet;
}
}  // namespace Art
