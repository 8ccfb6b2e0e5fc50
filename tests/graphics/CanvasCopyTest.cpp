/*
 * Checks, case by case, that Canvas::Blit writes exactly the destination pixels that
 * SDL_BlitSurface writes. For each case, one source is blitted by SDL into a plain surface and
 * through a canvas into a surface that starts with the identical pattern. The same clip rectangle
 * is set on both first. Every pixel of the two results is then compared.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Canvas.h"
#include "CanvasTestSupport.h"
#include "Rectangle.h"

using namespace CanvasPictures;

namespace {

// Odd dimensions. The one-pixel case aims at the very last pixel, (36, 22).
constexpr int kDestinationW = 37;
constexpr int kDestinationH = 23;

// Every pixel differs from its neighbours and from the other surface's pixels.
void FillPattern(SDL_Surface* surface, Uint32 salt) {
    // x steps by 131 and y by 7919. For widths up to 40, x*131 stays below 7919 (39*131 = 5109),
    // so every pixel's sum is distinct, and XOR with one salt keeps it distinct.
    for (int y = 0; y < surface->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            row[x] = (static_cast<Uint32>(x * 131 + y * 7919) ^ salt) & 0xFFFFFFFF;
        }
    }
}

enum SourceKind { kPlain, kWithAlphaChannelOff, kColourKeyed, kSurfaceAlpha, kOtherByteOrder };

// An absent rectangle is passed as a null pointer, meaning the whole source or position (0, 0). An
// absent clip means no clip is set.
struct CopyCase {
    const char* what;
    int sourceW, sourceH;
    std::optional<SDL_Rect> from;
    std::optional<SDL_Rect> to;
    std::optional<SDL_Rect> clip;
    SourceKind kind = kPlain;
};

SDL_Surface* NewSource(const CopyCase& c) {
    SDL_Surface* source = nullptr;
    switch (c.kind) {
        case kWithAlphaChannelOff:
            // Filled with its own salt and returned early, so the common fill below does not
            // overwrite it.
            source = NewSurface32(c.sourceW, c.sourceH, true);
            FillPattern(source, 0x5A5A5A5A);
            SDL_SetAlpha(source, 0, 255);
            return source;
        case kOtherByteOrder:
            // kBlue, kGreen and kRed serve as the red, green and blue masks, with no alpha mask,
            // so the blit must cope with that byte order.
            source = SDL_CreateRGBSurface(SDL_SWSURFACE, c.sourceW, c.sourceH, 32, kBlue, kGreen,
                                          kRed, 0);
            break;
        default:
            source = NewSurface32(c.sourceW, c.sourceH);
            break;
    }
    FillPattern(source, 0x00A5A5A5);
    if (c.kind == kColourKeyed) {
        // The key is the top-left pixel, 0 ^ 0x00A5A5A5 = 0x00A5A5A5, so only that value is
        // skipped.
        SDL_SetColorKey(source, SDL_SRCCOLORKEY, *static_cast<Uint32*>(source->pixels));
    } else if (c.kind == kSurfaceAlpha) {
        SDL_SetAlpha(source, SDL_SRCALPHA, 100);
    }
    return source;
}

// Whatever the blit, the canvas leaves the very pixels SDL_BlitSurface leaves: odd widths, every
// kind of clipping at the edges of both surfaces and of the clip rectangle, and the blits that are
// not plain copies.
TEST(CanvasCopyTest, BlitsLeaveThePixelsSdlLeaves) {
    // SDL reads only x and y from a destination rectangle, hence the zero sizes.
    const CopyCase cases[] = {
        {"whole source, odd size", 13, 9, {}, SDL_Rect{3, 4, 0, 0}, {}},
        {"no destination position", 13, 9, {}, {}, {}},
        {"source part of odd width", 40, 30, SDL_Rect{5, 3, 17, 11}, SDL_Rect{1, 2, 0, 0}, {}},
        {"past the right and bottom edges", 20, 20, {}, SDL_Rect{30, 15, 0, 0}, {}},
        {"past the left and top edges", 20, 20, {}, SDL_Rect{-7, -5, 0, 0}, {}},
        {"source rectangle outside the source",
         20,
         20,
         SDL_Rect{-4, -3, 30, 30},
         SDL_Rect{2, 2, 0, 0},
         {}},
        {"clip rectangle of odd width", 40, 30, {}, SDL_Rect{0, 0, 0, 0}, SDL_Rect{3, 5, 11, 7}},
        {"clip rectangle and a source part", 40, 30, SDL_Rect{9, 1, 25, 19}, SDL_Rect{-2, 4, 0, 0},
         SDL_Rect{1, 1, 33, 15}},
        {"entirely outside the clip rectangle",
         10,
         10,
         {},
         SDL_Rect{20, 0, 0, 0},
         SDL_Rect{0, 0, 5, 5}},
        {"entirely off the destination", 10, 10, {}, SDL_Rect{-30, 40, 0, 0}, {}},
        {"empty source rectangle", 10, 10, SDL_Rect{2, 2, 0, 5}, SDL_Rect{1, 1, 0, 0}, {}},
        {"one pixel", 10, 10, SDL_Rect{4, 4, 1, 1}, SDL_Rect{36, 22, 0, 0}, {}},
        {"alpha channel switched off", 15, 7, {}, SDL_Rect{2, 3, 0, 0}, {}, kWithAlphaChannelOff},
        {"colour key", 15, 7, {}, SDL_Rect{2, 3, 0, 0}, {}, kColourKeyed},
        {"surface alpha", 15, 7, {}, SDL_Rect{2, 3, 0, 0}, {}, kSurfaceAlpha},
        {"another byte order", 15, 7, {}, SDL_Rect{2, 3, 0, 0}, {}, kOtherByteOrder},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_Surface* source = NewSource(c);
        SDL_Surface* expected = NewSurface32(kDestinationW, kDestinationH);
        FillPattern(expected, 0x0F0F0F0F);
        // Both destinations start from the same salt, so pixels a blit leaves alone compare equal.
        Canvas canvas(NewSurface32(kDestinationW, kDestinationH));
        SDL_Surface* got = canvas.GetSurface();
        FillPattern(got, 0x0F0F0F0F);

        if (c.clip) {
            SDL_Rect clip = *c.clip;
            SDL_SetClipRect(expected, &clip);
            canvas.SetClipRect(Rectangle(clip));
        }
        // SDL_BlitSurface writes the clipped result back into its rectangles, so it gets copies,
        // and the canvas's Rectangles come from the untouched case values.
        SDL_Rect from = c.from.value_or(SDL_Rect{});
        SDL_Rect to = c.to.value_or(SDL_Rect{});
        SDL_BlitSurface(source, c.from ? &from : nullptr, expected, c.to ? &to : nullptr);
        Rectangle fromRect(c.from.value_or(SDL_Rect{}));
        Rectangle toRect(c.to.value_or(SDL_Rect{}));
        // Blit takes the destination first and the source rectangle last, the reverse of
        // SDL_BlitSurface.
        EXPECT_TRUE(canvas.Blit(c.to ? &toRect : nullptr, source, c.from ? &fromRect : nullptr));

        for (int y = 0; y < kDestinationH; ++y) {
            for (int x = 0; x < kDestinationW; ++x) {
                // ASSERT stops the test at the first pixel that differs; the trace names the case.
                ASSERT_EQ(Raw32(got, x, y), Raw32(expected, x, y)) << "pixel " << x << "," << y;
            }
        }
        SDL_FreeSurface(expected);
        SDL_FreeSurface(source);
    }
}

}  // namespace
