/*
 * Draws every picture of the demo in code and returns each with its file name. Each function in
 * the anonymous namespace fills a Raster with signed-distance shapes and paints from Drawing. Art
 * with several frames is drawn one cell at a time and packed by Sheet, so the cell order in these
 * functions is the layout that the game and the mock-ups read back. The random scatter comes from
 * a fresh Dice in each backdrop, so every run gives the same output. DrawAll is the one entry
 * point, and it calls the others in a fixed order.
 */
#include "Art.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "Drawing.h"
#include "Palette.h"
#include "Text.h"

using namespace Drawing;

namespace {
// ---- Gems -------------------------------------------------------------------------------------

// Each colour has its own cut, so the gems stay apart for players who confuse colours.
Sdf GemCut(int kind, float c) {
    // Kinds 0 to 5 each have their own cut. Kind 6, and any other value, falls to the five-pointed
    // star in the default branch.
    switch (kind) {
        case 0:
            return Shape::Offset(Shape::Regular(c, c, 18.5f, 8, 22.5f), 1.5f);
        case 1:
            return Shape::Circle(c, c, 19.5f);
        case 2:
            // The triangle is centred 3 pixels below c. The other cuts are centred on c.
            return Shape::Offset(Shape::Regular(c, c + 3, 21, 3, -90), 1.5f);
        case 3:
            return Shape::RoundRect(c - 18, c - 18, 36, 36, 6);
        case 4:
            return Shape::Offset(
                Shape::Polygon({{c, c - 21}, {c + 16, c}, {c, c + 21}, {c - 16, c}}), 1.0f);
        case 5:
            return Shape::Offset(Shape::Regular(c, c, 19, 6, -90), 1.0f);
        default:
            return Shape::Offset(Shape::Star(c, c + 1, 20.5f, 10.5f, 5, -90), 1.0f);
    }
}

// Layers go from the bottom up, each over the last: a dark rim from the cut grown by 1.2, the body
// under a radial light, a smaller table facet, a ring of bounced light, then the highlights. The
// bounce light keeps only the part of the ring where (c + 4) - (x + y) / 2 is negative. With c =
// 24 that is where x + y > 56, the lower right of the gem. The brighten value lifts the base
// colour for the selected frame and for the logo.
void DrawGem(Raster& cell, int kind, float brighten) {
    // c is the cell centre, 24 for 48-pixel cells, and every coordinate below is measured from it.
    const float c = Art::GemSize / 2.0f;
    const Rgba base = Lighter(Palette::Gems[kind], brighten);
    const Sdf body = GemCut(kind, c);
    cell.Fill(Shape::Offset(body, 1.2f), Darker(base, 0.65f));
    // The radial light is centred 7 left of and 9 above the middle and spans 32 pixels, so the top
    // left is brightest.
    cell.Fill(body, Gradient::Radial(c - 7, c - 9, 32, Lighter(base, 0.35f), Darker(base, 0.45f)));
    // A table facet, lit from the top.
    const Sdf table = Shape::Offset(body, kind == 6 ? -4.5f : -6.5f);
    // The star's inner radius is only 10.5, which is why its facet shrinks by 4.5 instead of 6.5.
    // Both ends of the facet's gradient are at 0.9 alpha, so a little of the body shows through.
    cell.Fill(table, Gradient::Vertical(c - 16, WithAlpha(Lighter(base, 0.5f), 0.9f), c + 14,
                                        WithAlpha(Darker(base, 0.1f), 0.9f)));
    // Light bouncing back from the lower edge.
    cell.Fill(Shape::Intersect(Shape::Outline(Shape::Offset(body, -2.5f), 1.6f),
                               [=](float x, float y) { return (c + 4) - (x + y) / 2; }),
              WithAlpha(Lighter(base, 0.55f), 0.55f));
    // The specular highlight.
    cell.Fill(Shape::Intersect(Shape::Ellipse(c - 6, c - 9, 7, 3.6f), table),
              WithAlpha(Palette::White, 0.8f));
    // A smaller second spot of light sits to the left of the main highlight.
    cell.Fill(Shape::Circle(c - 11, c - 4, 1.6f), WithAlpha(Palette::White, 0.75f));
}

// Cells are pushed kind by kind, and within a kind frame by frame, then packed GemFrames to a row.
// The sheet therefore has one row per kind and one column per frame: 6 x 48 = 288 pixels wide and
// 48 pixels tall per kind. DrawAll and the game mock-up read cells back in that order.
Raster GemSheet() {
    // Where the glint travels over frames 1 to 4, and how big it is.
    const float glint[4][3] = {{15, 15, 5}, {19, 18, 9}, {27, 24, 7}, {32, 30, 4}};
    std::vector<Raster> cells;
    for (int kind = 0; kind < Palette::GemKinds; ++kind) {
        for (int frame = 0; frame < Art::GemFrames; ++frame) {
            Raster cell(Art::GemSize, Art::GemSize);
            // The selected frame, 5, gets a translucent gold backing and ring first, so the gem is
            // drawn on top of them, and its gem is brightened by 0.15.
            if (frame == 5) {
                cell.Fill(Shape::RoundRect(2, 2, 44, 44, 11), WithAlpha(Palette::Gold, 0.22f));
                cell.Fill(Shape::Outline(Shape::RoundRect(3, 3, 42, 42, 10), 2.5f), Palette::Gold);
            }
            DrawGem(cell, kind, frame == 5 ? 0.15f : 0.0f);
            // Frames 1 to 4 index the glint table with frame - 1. The glint moves from (15, 15)
            // toward (32, 30), grows to 9, then shrinks to 4.
            if (frame >= 1 && frame <= 4) {
                const float* g = glint[frame - 1];
                Glint(cell, g[0], g[1], g[2], 0.95f);
            }
            cells.push_back(std::move(cell));
        }
    }
    return Sheet(cells, Art::GemFrames);
}

// ---- Backdrops, board and panels -------------------------------------------------------------

void Bokeh(Raster& target, int count, const Rgba& tint, Dice& dice) {
    // Each disc takes four draws from the shared dice. Changing the count or order here moves
    // every later random feature drawn with the same dice.
    for (int i = 0; i < count; ++i) {
        const float r = dice.Between(14, 60);
        SoftDisc(target, dice.Between(0, target.Width()), dice.Between(0, target.Height()), r,
                 WithAlpha(tint, dice.Between(0.04f, 0.12f)));
    }
}

// Stars fall only in the band above maxY. Stars with a radius over 1.3 also get a glint four times
// their radius, at half strength.
void Stars(Raster& target, int count, float maxY, Dice& dice) {
    for (int i = 0; i < count; ++i) {
        const float x = dice.Between(0, target.Width()), y = dice.Between(0, maxY);
        const float r = dice.Between(0.6f, 1.5f);
        target.Fill(Shape::Circle(x, y, r), WithAlpha(Palette::White, dice.Between(0.4f, 0.9f)));
        if (r > 1.3f) {
            Glint(target, x, y, r * 4, 0.5f);
        }
    }
}

Raster MenuBackdrop() {
    Raster sky(800, 600);
    sky.Wash([](float, float y) {
        // Both halves of the wash give SkyMiddle at y = 300, so the two-part gradient has no seam.
        return y < 300 ? Mix(Palette::SkyTop, Palette::SkyMiddle, y / 300)
                       : Mix(Palette::SkyMiddle, Palette::SkyBottom, (y - 300) / 300);
    });
    // The glow's centre is 90 pixels below the 600-pixel picture. With radius 430 it reaches up to
    // y = 260, so only its upper cap shows.
    SoftDisc(sky, 400, 690, 430, WithAlpha(Palette::Glow, 0.45f));
    // One dice serves the stars and then the bokeh, so the bokeh positions depend on how many
    // draws the stars took first.
    Dice dice;
    Stars(sky, 90, 330, dice);
    Bokeh(sky, 26, Palette::Gold, dice);
    // Rolling hills along the bottom.
    sky.Fill([](float x, float y) { return 540 + 18 * std::sin(x / 95.0f) - y; },
             WithAlpha(Palette::PlumDark, 0.55f));
    // Each hill is a lambda that is negative below its curve, and that region gets filled. This
    // nearer ridge swings 14 pixels around y = 565 and is drawn second and more opaque, over the
    // first, which swings 18 around 540.
    sky.Fill([](float x, float y) { return 565 + 14 * std::sin(x / 70.0f + 2) - y; },
             WithAlpha(Palette::PlumDark, 0.8f));
    return sky;
}

Raster GameBackdrop() {
    Raster sea(800, 600);
    sea.Wash([](float, float y) {
        return y < 300 ? Mix(Palette::DeepTop, Palette::DeepMiddle, y / 300)
                       : Mix(Palette::DeepMiddle, Palette::DeepBottom, (y - 300) / 300);
    });
    // Soft rays of light from the top left.
    for (int i = 0; i < 5; ++i) {
        // x0 runs 60, 210, 360, 510 and 660. Each ray is 50 pixels wide at the top and 130 at the
        // bottom, leaning right. Each starts above and ends below the picture, so no end of a ray
        // shows.
        const float x0 = 60.0f + i * 150;
        // The paint fades with depth: alpha is 0.05 at y = 0 and about 0.0016 at y = 600.
        sea.Fill(Shape::Polygon({{x0, -10}, {x0 + 50, -10}, {x0 + 330, 610}, {x0 + 200, 610}}),
                 [](float, float y) { return WithAlpha(Palette::White, 0.05f * (1 - y / 620)); });
    }
    // A fresh Dice starts from the same seed as the menu's, so this bokeh draws from the same
    // sequence.
    Dice dice;
    Bokeh(sea, 30, Hex(0x9fe8ff), dice);
    return sea;
}

Raster Board() {
    // inner is 48 x 8 = 384, and size is 384 + 2 x 14 = 412, the same as the panel height DrawAll
    // asks for.
    const int inner = Art::GemSize * Art::BoardCells;
    const int size = inner + 2 * Art::BoardBorder;
    const float b = Art::BoardBorder;
    Raster board(size, size);
    const Sdf outer = Shape::RoundRect(1, 1, size - 2.0f, size - 2.0f, 16);
    board.Fill(outer, Gradient::Vertical(0, Lighter(Palette::Plum, 0.12f), static_cast<float>(size),
                                         Palette::PlumDark));
    board.Fill(Shape::Outline(Shape::Offset(outer, -1), 2), Palette::GoldDark);
    // This thin gold line runs 4 pixels outside the grid of cells.
    board.Fill(Shape::Outline(Shape::RoundRect(b - 4, b - 4, inner + 8.0f, inner + 8.0f, 8), 1.5f),
               WithAlpha(Palette::Gold, 0.8f));
    for (int row = 0; row < Art::BoardCells; ++row) {
        for (int column = 0; column < Art::BoardCells; ++column) {
            // Cells alternate like a chessboard, with the top-left cell light. Each cell is inset
            // by 1, so 2-pixel gaps of board show between cells.
            const bool light = (row + column) % 2 == 0;
            const float x = b + column * Art::GemSize, y = b + row * Art::GemSize;
            board.Fill(Shape::RoundRect(x + 1, y + 1, Art::GemSize - 2.0f, Art::GemSize - 2.0f, 5),
                       light ? WithAlpha(Hex(0x5a3f86), 0.55f) : WithAlpha(Hex(0x2a1a48), 0.6f));
        }
    }
    return board;
}

Raster Panel(int w, int h) {
    Raster panel(w, h);
    const Sdf body = Shape::RoundRect(1, 1, w - 2.0f, h - 2.0f, 18);
    panel.Fill(body, Gradient::Vertical(0, WithAlpha(Palette::Plum, 0.78f), static_cast<float>(h),
                                        WithAlpha(Palette::PlumDark, 0.85f)));
    panel.Fill(Shape::Outline(Shape::Offset(body, -1), 2), Palette::GoldDark);
    panel.Fill(Shape::Outline(Shape::Offset(body, -6), 1), WithAlpha(Palette::Gold, 0.5f));
    return panel;
}

// ---- Buttons and dialog controls -------------------------------------------------------------

enum ButtonState { Up, Pressed, Over, Disabled };

// The button is a raised slab. base is the body moved down by the 4-pixel lip and drawn darker
// underneath, so the lip shows below the face. Pressed lowers the face by 2.5, leaving 1.5 of lip,
// and the label follows because it is centred on the face. With h = 64: radius is min(16, 28) =
// 16, the body is 56 tall, and the text size is 24.
Raster ButtonCell(int w, int h, Rgba face, const std::string& label, ButtonState state) {
    Raster cell(w, h);
    const float lip = 4, press = state == Pressed ? 2.5f : 0.0f;
    const float radius = std::min(16.0f, (h - 8) / 2.0f);
    // The state only recolours the face here. Over also gets a thicker gold rim further down.
    if (state == Disabled) {
        face = Palette::DisabledFace;
    } else if (state == Over) {
        face = Lighter(face, 0.18f);
    } else if (state == Pressed) {
        face = Darker(face, 0.12f);
    }
    const float top = 2 + press, bodyH = h - 4 - lip;
    const Sdf base = Shape::RoundRect(2, 2 + lip, w - 4.0f, bodyH, radius);
    const Sdf body = Shape::RoundRect(2, top, w - 4.0f, bodyH, radius);
    cell.Fill(Shape::Offset(base, 0.5f), Darker(face, 0.6f));
    cell.Fill(body, Gradient::Vertical(top, Lighter(face, 0.25f), top + bodyH, Darker(face, 0.2f)));
    // Gloss on the upper half.
    cell.Fill(Shape::RoundRect(8, top + 3, w - 16.0f, bodyH * 0.42f, radius * 0.7f),
              Gradient::Vertical(top + 3, WithAlpha(Palette::White, 0.42f), top + 3 + bodyH * 0.42f,
                                 WithAlpha(Palette::White, 0.08f)));
    const Rgba rim = state == Over ? Palette::Gold : Darker(face, 0.55f);
    cell.Fill(Shape::Outline(Shape::Offset(body, -0.75f), state == Over ? 2.5f : 1.5f), rim);
    // Text size follows the button height: 48 gives 18, 40 gives 15, 36 gives 13.
    const int size = static_cast<int>(h * 0.38f);
    const Rgba ink = state == Disabled ? Hex(0xd9d6e0) : Palette::White;
    Label(cell, BoldFace, size, label, w / 2.0f, top + bodyH / 2.0f, ink,
          WithAlpha(Darker(face, 0.7f), 0.85f));
    return cell;
}

// Columns run in the order Up, Pressed, Over, Disabled. The mock-ups pick column 0 for a resting
// button and column 2 for a hovered one.
Raster ButtonSheet(int w, int h, const Rgba& face, const std::string& label) {
    std::vector<Raster> cells;
    for (ButtonState state : {Up, Pressed, Over, Disabled}) {
        cells.push_back(ButtonCell(w, h, face, label, state));
    }
    return Sheet(cells, 4);
}

// The 3 x 3 frame of the dialogs: corners, edges that repeat along their side, a plain middle.
// The outer edge is square: a dialog paints its edge tiles up to one pixel short of the far
// corners, so anything seen through a rounded-off corner would be the edge's straight band.
// Gold studs dress the corners instead.
Raster DialogTiles() {
    // size is 60, so each of the nine tiles is 20 pixels square.
    const float size = 3.0f * Art::DialogTile;
    Raster tiles(3 * Art::DialogTile, 3 * Art::DialogTile);
    tiles.Fill(Shape::RoundRect(0, 0, size, size, 0), Palette::PlumDark);
    // Solid colours only: a gradient across the sheet would step at every repeated tile.
    tiles.Fill(Shape::RoundRect(2, 2, size - 4, size - 4, 2), Palette::Plum);
    tiles.Fill(Shape::Outline(Shape::RoundRect(6.5f, 6.5f, size - 13, size - 13, 3), 1.5f),
               Palette::Gold);
    tiles.Fill(Shape::RoundRect(9, 9, size - 18, size - 18, 3), Palette::Parchment);
    // Each stud sits 7.25 pixels from the outer edges, and with its dark edge it reaches at most
    // 13.75 pixels in. It therefore stays inside its 20-pixel corner tile and is never repeated by
    // the edge tiles.
    for (float cy : {7.25f, size - 7.25f}) {
        for (float cx : {7.25f, size - 7.25f}) {
            const Sdf stud = Shape::Regular(cx, cy, 5.5f, 4, 0);
            tiles.Fill(Shape::Offset(stud, 1), Palette::PlumDark);
            tiles.Fill(stud, Gradient::Radial(cx - 2, cy - 2, 7, Hex(0xfff3b0), Palette::GoldDark));
        }
    }
    return tiles;
}

// Four 26-pixel cells sit in one row. round picks a circle with a dot; otherwise the toggle is a
// rounded box with a check mark made of two joined segments.
Raster ToggleSheet(bool round) {
    const int s = 26;
    std::vector<Raster> cells;
    for (int frame = 0; frame < 4; ++frame) {
        Raster cell(s, s);
        // Frames: off, on, off inactive, on inactive.
        const bool on = frame == 1 || frame == 3, disabled = frame >= 2;
        // Inactive frames draw both the border and the mark in the disabled colour.
        const Rgba border = disabled ? Palette::DisabledFace : Palette::Plum;
        const Rgba mark = disabled ? Palette::DisabledFace : Hex(0x1f9e5a);
        const Sdf box =
            round ? Shape::Circle(13, 13, 10.5f) : Shape::RoundRect(2.5f, 2.5f, 21, 21, 5);
        cell.Fill(Shape::Offset(box, 1), border);
        cell.Fill(box, Gradient::Vertical(2, disabled ? Hex(0xf2f0f4) : Palette::White, 24,
                                          disabled ? Hex(0xd8d4de) : Hex(0xe8e0f0)));
        if (on && round) {
            cell.Fill(Shape::Circle(13, 13, 5.5f),
                      Gradient::Radial(11, 11, 7, Lighter(mark, 0.4f), mark));
        } else if (on) {
            cell.Fill(Shape::Union(Shape::Segment(7, 13.5f, 11.5f, 18, 3.4f),
                                   Shape::Segment(11.5f, 18, 19.5f, 7.5f, 3.4f)),
                      mark);
        }
        cells.push_back(std::move(cell));
    }
    return Sheet(cells, 4);
}

Raster SliderTrack(bool filled) {
    // Both tracks are 220 x 24, so a slider can show the filled one up to its knob and the
    // unfilled one after it, as the dialog mock-up does.
    Raster track(220, 24);
    const Sdf bar = Shape::RoundRect(2, 7, 216, 10, 5);
    track.Fill(Shape::Offset(bar, 1), Palette::PlumDark);
    if (filled) {
        track.Fill(bar, Gradient::Vertical(7, Lighter(Palette::Gold, 0.3f), 17, Palette::GoldDark));
    } else {
        track.Fill(bar, Gradient::Vertical(7, Hex(0x24163a), 17, Hex(0x5c4a78)));
    }
    return track;
}

Raster SliderKnob() {
    Raster knob(24, 24);
    knob.Fill(Shape::Circle(12, 12, 10.5f), Palette::PlumDark);
    knob.Fill(Shape::Circle(12, 12, 9),
              Gradient::Radial(9, 8, 13, Palette::White, Lighter(Palette::Gold, 0.1f)));
    knob.Fill(Shape::Outline(Shape::Circle(12, 12, 5), 1.2f), WithAlpha(Palette::GoldDark, 0.6f));
    return knob;
}

Raster ProgressFrame() {
    Raster frame(200, 28);
    const Sdf outer = Shape::RoundRect(1, 1, 198, 26, 13);
    frame.Fill(outer, Palette::GoldDark);
    frame.Fill(Shape::Offset(outer, -2), Gradient::Vertical(3, Hex(0x1c1030), 25, Hex(0x3c2a58)));
    return frame;
}

Raster ProgressFill() {
    // 192 x 20 is the 200 x 28 frame less 4 pixels on each side, the inset at which the game
    // mock-up places the fill.
    Raster fill(192, 20);
    const Sdf bar = Shape::RoundRect(0.5f, 0.5f, 191, 19, 9.5f);
    fill.Fill(bar, Gradient::Vertical(0, Lighter(Palette::Gems[3], 0.35f), 20,
                                      Darker(Palette::Gems[3], 0.3f)));
    fill.Fill(Shape::RoundRect(6, 2.5f, 180, 6, 3), WithAlpha(Palette::White, 0.35f));
    return fill;
}

// ---- Cursors ----------------------------------------------------------------------------------

Raster CursorFrom(const Sdf& shape, const Rgba& top, const Rgba& bottom) {
    // Every cursor is the shape grown by 1.4 in dark plum, under the shape itself in a
    // top-to-bottom gradient, on a 32 x 32 canvas.
    Raster cursor(32, 32);
    cursor.Fill(Shape::Offset(shape, 1.4f), Palette::PlumDark);
    cursor.Fill(shape, Gradient::Vertical(2, top, 30, bottom));
    return cursor;
}

Raster ArrowCursor() {
    const Sdf arrow = Shape::Polygon(
        {{3, 3}, {3, 24}, {8.5f, 19}, {12.5f, 28}, {16.5f, 26.3f}, {12.6f, 17.6f}, {19.8f, 17.6f}});
    return CursorFrom(arrow, Palette::White, Hex(0xffe2a0));
}

Raster HandCursor() {
    Sdf hand = Shape::RoundRect(10, 2, 6.5f, 17, 3.25f);                      // pointing finger
    hand = Shape::Union(hand, Shape::RoundRect(15.5f, 10, 5.5f, 10, 2.75f));  // knuckles
    hand = Shape::Union(hand, Shape::RoundRect(20, 11, 5.5f, 10, 2.75f));
    hand = Shape::Union(hand, Shape::RoundRect(9, 14, 17, 15, 5));         // palm
    hand = Shape::Union(hand, Shape::Segment(5, 15.5f, 10.5f, 22, 5.5f));  // thumb
    Raster cursor = CursorFrom(hand, Palette::White, Hex(0xffe2a0));
    // Creases between the fingers.
    for (float x : {15.75f, 20.5f}) {
        // Short dark strokes fall where the finger and knuckle rectangles meet, near x = 15.5 to
        // 16.5 and x = 20 to 21.
        cursor.Fill(Shape::Segment(x, 14, x, 19, 1), WithAlpha(Palette::PlumDark, 0.5f));
    }
    return cursor;
}

// A ring of dots whose bright spot turns from frame to frame.
Raster WaitCursor() {
    std::vector<Raster> frames;
    for (int frame = 0; frame < 8; ++frame) {
        Raster cell(32, 32);
        cell.Fill(Shape::Circle(16, 16, 13.5f), WithAlpha(Palette::PlumDark, 0.55f));
        for (int dot = 0; dot < 8; ++dot) {
            // Dot angles step by 45 degrees. Dot 0 sits straight above the centre at (16, 7), and
            // the rest follow clockwise.
            const float a = dot * 3.14159265f / 4;
            // age counts how many frames ago the bright spot passed this dot. Adding 8 keeps the
            // remainder non-negative, since frame - dot can be -7. Age 0 is full gold at radius
            // 2.8; age 7 is faint white at radius 1.75. The spot therefore moves one dot clockwise
            // per frame.
            const int age = (frame - dot + 8) % 8;
            const Rgba c = Mix(Palette::Gold, WithAlpha(Palette::White, 0.35f), age / 7.0f);
            cell.Fill(Shape::Circle(16 + 9 * std::sin(a), 16 - 9 * std::cos(a), 2.8f - age * 0.15f),
                      c);
        }
        frames.push_back(std::move(cell));
    }
    return Sheet(frames, 8);
}

// ---- Title and splash -------------------------------------------------------------------------

const char* const GameTitle = "Gem Cascade";

Raster Logo() {
    Raster logo(600, 210);
    // A fan of gems behind the title.
    for (int kind = 0; kind < Palette::GemKinds; ++kind) {
        Raster gem(Art::GemSize, Art::GemSize);
        DrawGem(gem, kind, 0.05f);
        // Kind 3 sits at the centre, x = 300. Each step away moves a gem 62 pixels sideways and 7
        // down, so the gems fan out in an arc: kind 0 lands at (90, 35).
        const float x = 300 + (kind - 3) * 62.0f - Art::GemSize / 2.0f;
        const float y = 14 + std::abs(kind - 3) * 7.0f;
        logo.Draw(gem, static_cast<int>(x), static_cast<int>(y));
    }
    const Paint gold = Gradient::Vertical(85, Hex(0xfff3b0), 160, Hex(0xf0a020));
    // The outline is stamped 4 pixels wide in dark plum under the gold gradient, which spans the
    // letters from y = 85 to y = 160.
    OutlinedText(logo, BoldFace, 76, GameTitle, 300, 124, gold, Palette::PlumDark, 4);
    Glint(logo, 502, 92, 16, 1.0f);
    Glint(logo, 96, 150, 10, 0.9f);
    Label(logo, BoldFace, 18, "A MATCH-THREE PUZZLE", 300, 190, Hex(0xffe9c0),
          WithAlpha(Palette::PlumDark, 0.9f));
    return logo;
}

Raster Splash(const Raster& backdrop, const Raster& logo) {
    // Splash starts from a copy of the backdrop. The 600-wide logo lands at x = (800 - 600) / 2 =
    // 100.
    Raster splash = backdrop;
    SoftDisc(splash, 400, 230, 330, WithAlpha(Palette::Gold, 0.16f));
    splash.Draw(logo, (800 - logo.Width()) / 2, 150);
    Label(splash, PlainFace, 14, "made with Arvo", 400, 560, WithAlpha(Palette::White, 0.8f),
          WithAlpha(Palette::Black, 0.6f));
    return splash;
}
}  // namespace

namespace Art {
std::vector<Picture> DrawAll() {
    std::vector<Picture> all;
    const auto add = [&all](std::string file, Raster raster) {
        // Every path gets the images/ prefix, which Find in the mock-ups expects.
        all.push_back({"images/" + std::move(file), std::move(raster)});
    };
    add("gems.png", GemSheet());
    // One resting gem of each kind side by side, for sprites that show a single gem.
    Raster gemRow(Art::GemSize * Palette::GemKinds, Art::GemSize);
    for (int kind = 0; kind < Palette::GemKinds; ++kind) {
        // all.back() is the gem sheet added just above, so this loop must stay right after that
        // line. Column 0 is the resting frame, and the row is the kind.
        gemRow.Draw(Cell(all.back().raster, Art::GemFrames, Palette::GemKinds, 0, kind),
                    kind * Art::GemSize, 0);
    }
    add("gem-row.png", std::move(gemRow));
    add("board.png", Board());
    add("panel.png", Panel(240, 412));
    // The menu backdrop and the logo are built once. Splash reads both; logo is then passed as an
    // lvalue and so copied; menu is moved only after Splash is done with it.
    Raster menu = MenuBackdrop();
    Raster logo = Logo();
    add("splash.png", Splash(menu, logo));
    add("logo.png", logo);
    add("menu-backdrop.png", std::move(menu));
    add("game-backdrop.png", GameBackdrop());
    add("button-start-classic.png", ButtonSheet(240, 64, Palette::StartFace, "Classic"));
    add("button-start-timed.png", ButtonSheet(240, 64, Palette::SecondStartFace, "Time Rush"));
    add("button-player.png", ButtonSheet(180, 48, Palette::MenuFace, "Player"));
    add("button-options.png", ButtonSheet(180, 48, Palette::MenuFace, "Options"));
    add("button-rules.png", ButtonSheet(180, 48, Palette::MenuFace, "Rules"));
    add("button-quit.png", ButtonSheet(180, 48, Palette::QuitFace, "Quit"));
    for (const char* label : {"OK", "Cancel", "Yes", "No", "Done", "Delete", "Menu", "Pause",
                              "Resume", "Next", "Again", "Back"}) {
        // File names are the labels in lower case, so Cancel becomes button-cancel.png, the name
        // the dialog mock-up looks up.
        std::string file = label;
        std::transform(file.begin(), file.end(), file.begin(), [](unsigned char letter) {
            return static_cast<char>(std::tolower(letter));
        });
        add("button-" + file + ".png", ButtonSheet(120, 40, Palette::MenuFace, label));
    }
    add("button-info.png", ButtonSheet(120, 40, Palette::MenuFace, "More"));
    add("button-up.png", ButtonSheet(40, 36, Palette::MenuFace, "\u25B2"));
    add("button-down.png", ButtonSheet(40, 36, Palette::MenuFace, "\u25BC"));
    add("dialog-tiles.png", DialogTiles());
    add("checkbox.png", ToggleSheet(false));
    add("radio.png", ToggleSheet(true));
    add("slider-left.png", SliderTrack(true));
    add("slider-right.png", SliderTrack(false));
    add("slider-knob.png", SliderKnob());
    add("progress-frame.png", ProgressFrame());
    add("progress-fill.png", ProgressFill());
    add("cursor-arrow.png", ArrowCursor());
    add("cursor-hand.png", HandCursor());
    add("cursor-wait.png", WaitCursor());
    return all;
}
}  // namespace Art
