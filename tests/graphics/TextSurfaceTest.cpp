/*
 * Tests TextSurface against the SDL_ttf rendering it wraps: the surface matches the font's
 * measured box, blits only inside it, scales every pixel's alpha and can undo it, makes
 * drop-shadow silhouettes that fade with the text, leaves no surface when there is nothing to
 * render, and draws Latin-1 bytes as their code points. Each test runs in a fixture that starts
 * SDL video with a 64x48 32-bit software screen, starts SDL_ttf, turns drop shadows on and opens a
 * 24-point sans font. Teardown frees the font before TTF_Quit, so the font is closed while SDL_ttf
 * is still running. Pixel checks compare raw 32-bit values, with alpha read from the top byte.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Application.h"
#include "Canvas.h"
#include "CanvasTestSupport.h"
#include "Font.h"
#include "TextSurface.h"

using namespace CanvasPictures;

namespace {

// The font path is pasted together at compile time from the ARVO_TEST_FONT_DIR macro.
const std::string kSans = ARVO_TEST_FONT_DIR "/DejaVuSans.ttf";
const Color kWhite(255, 255, 255);

// Deleter that lets a unique_ptr free the reference surfaces the tests get straight from
// TTF_Render calls.
struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Alpha is taken from bits 24 to 31 of the raw pixel, the same layout the shadow expectations
// spell out, such as 0xC80000FF.
Uint32 AlphaAt(SDL_Surface* surface, int x, int y) {
    return Raw32(surface, x, y) >> 24;
}

// Rows are stepped by pitch, because a row may be padded beyond w * 4 bytes, and only the w * 4
// pixel bytes are compared. A null surface or a size mismatch counts as different, so two null
// surfaces never compare equal.
bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

class TextSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(64, 48, 32, SDL_SWSURFACE), nullptr) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        // Shadows are switched back on before every test, because
        // SwitchedOffShadowsLeaveNoShadowBehind turns the global switch off partway through.
        Application::AllowDropShadows(true);
        _font = std::make_unique<Font>(kSans, 24);
        ASSERT_TRUE(_font->IsOpen());
    }
    void TearDown() override {
        // The font is released first so that it is closed before TTF_Quit runs.
        _font.reset();
        TTF_Quit();
        SDL_Quit();
    }

    // A black canvas to draw on.
    static std::unique_ptr<Canvas> Board(int w, int h) {
        auto board = std::make_unique<Canvas>(NewSurface32(w, h));
        // Clearing to black lets callers treat any nonzero raw pixel as drawn.
        board->Clear(Color(0, 0, 0));
        return board;
    }

    // Whether the text's own rendering covers (x, y) at all.
    static bool Covers(TextSurface& text, int x, int y) {
        // Bounds are checked before the pixel is read, so callers may pass coordinates shifted off
        // the text, as the shadow test does with x - left - dx.
        return x >= 0 && y >= 0 && x < text.GetW() && y < text.GetH() &&
               AlphaAt(text.GetSurface(), x, y) > 0;
    }

    std::unique_ptr<Font> _font;
};

}  // namespace

TEST_F(TextSurfaceTest, RenderedTextFillsItsMeasuredBoxAndNothingOutside) {
    // Ascenders, descenders, a bar, and Latin-1 accents above the cap height.
    for (const std::string text : {"Hello", "Wg|y", "\xC9t\xE9"}) {
        SCOPED_TRACE(text);
        TextSurface surface(text, _font.get(), kWhite);
        ASSERT_NE(surface.GetSurface(), nullptr);
        const Dimension box = _font->TextDim(text);
        EXPECT_EQ(surface.GetW(), box.w);
        EXPECT_EQ(surface.GetH(), box.h);

        const int left = 20;
        const int top = 10;
        // The board leaves 20 pixels beside the box and 10 above and below it, so any spill past
        // the measured box lands on the board and is counted as outside.
        auto board = Board(box.w + 40, box.h + 20);
        ASSERT_TRUE(surface.Blit(board.get(), left, top));
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < board->GetH(); ++y) {
            for (int x = 0; x < board->GetW(); ++x) {
                const bool lit = Raw32(board->GetSurface(), x, y) != 0;
                const bool inBox = x >= left && x < left + box.w && y >= top && y < top + box.h;
                (inBox ? inside : outside) += lit;
            }
        }
        // Requiring more lit pixels than the box has rows rules out a nearly empty rendering.
        EXPECT_GT(inside, box.h);  // real glyphs, not a stray pixel
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(TextSurfaceTest, AlphaScalesEveryPixelAndFadingBackRestoresTheRendering) {
    // Two identical renderings: fresh stays untouched as the reference, while text is faded and
    // restored. The check below shows that rendering is repeatable, so later differences come only
    // from SetAlpha.
    TextSurface fresh("Fade me", _font.get(), Color(200, 100, 50));
    TextSurface text("Fade me", _font.get(), Color(200, 100, 50));
    // The pointer is kept across the SetAlpha calls, so the expectations check that fading
    // rewrites this same surface.
    SDL_Surface* pixels = text.GetSurface();
    ASSERT_TRUE(SamePixels(pixels, fresh.GetSurface()));

    // Fading to 0 first means the 128 result must be worked out from the original rendering.
    // Scaling the current pixels would leave every alpha at 0.
    text.SetAlpha(0);
    text.SetAlpha(128);
    EXPECT_EQ(text.GetAlpha(), 128);
    int partlyCovered = 0;
    for (int y = 0; y < text.GetH(); ++y) {
        for (int x = 0; x < text.GetW(); ++x) {
            const Uint32 original = Raw32(fresh.GetSurface(), x, y);
            const Uint32 a = original >> 24;
            partlyCovered += a > 0 && a < 255;
            // Colour bits stay as rendered and only alpha is scaled, with integer division: a =
            // 255 gives 128, and a = 100 gives 12800 / 255 = 50.
            EXPECT_EQ(Raw32(pixels, x, y), (original & 0x00FFFFFF) | ((a * 128 / 255) << 24))
                << x << "," << y;
        }
    }
    EXPECT_GT(partlyCovered, 0);  // the anti-aliasing is there to be lost
    text.SetAlpha(255);
    // A bit-for-bit match after going back to 255 needs the unrounded original alpha, including on
    // partly covered pixels.
    EXPECT_TRUE(SamePixels(pixels, fresh.GetSurface()));
}

TEST_F(TextSurfaceTest, TextMadeWithAnAlphaStartsFaded) {
    TextSurface fresh("Ghost", _font.get(), kWhite);
    // The fourth argument is a starting alpha: a full pixel becomes 255 * 100 / 255 = 100, and one
    // at 200 becomes 78.
    TextSurface faded("Ghost", _font.get(), kWhite, 100);
    EXPECT_EQ(faded.GetAlpha(), 100);
    for (int y = 0; y < faded.GetH(); ++y) {
        for (int x = 0; x < faded.GetW(); ++x) {
            EXPECT_EQ(AlphaAt(faded.GetSurface(), x, y),
                      AlphaAt(fresh.GetSurface(), x, y) * 100 / 255);
        }
    }
}

TEST_F(TextSurfaceTest, SettingTheCurrentAlphaLeavesThePixelsAlone) {
    TextSurface text("Same", _font.get(), kWhite);
    SDL_Surface* pixels = text.GetSurface();
    // Marker bytes are written into the first pixel. Setting the alpha the text already has must
    // not touch the pixels, so the marker survives.
    std::memset(pixels->pixels, 0x5A, 4);
    text.SetAlpha(255);
    EXPECT_EQ(Raw32(pixels, 0, 0), 0x5A5A5A5Au);
}

TEST_F(TextSurfaceTest, DropShadowIsASilhouetteThatLandsWhereItIsDrawn) {
    TextSurface text("Shade", _font.get(), kWhite);
    SDL_Surface* shadow = text.CreateDropShadow(Color(0, 0, 255), 200);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(text.GetDropShadow(), shadow);
    EXPECT_EQ(text.GetDropShadowAlpha(), 200);
    ASSERT_EQ(shadow->w, text.GetW());
    ASSERT_EQ(shadow->h, text.GetH());
    for (int y = 0; y < shadow->h; ++y) {
        for (int x = 0; x < shadow->w; ++x) {
            // Edge pixels the glyphs only partly cover get the full shadow alpha.
            EXPECT_EQ(Raw32(shadow, x, y), Covers(text, x, y) ? 0xC80000FFu : 0x00FFFFFFu)
                << x << "," << y;
        }
    }

    // Shadow three right and two down, the text on top: blue exactly where the shadow's
    // silhouette is not under a glyph, black where neither is.
    const int left = 4;
    const int top = 4;
    const int dx = 3;
    const int dy = 2;
    auto board = Board(text.GetW() + 10, text.GetH() + 10);
    // The shadow is blitted first and the text over it, the usual drop-shadow order that the
    // checks below assume.
    ASSERT_TRUE(board->Blit(shadow, left + dx, top + dy));
    ASSERT_TRUE(text.Blit(board.get(), left, top));
    for (int y = 0; y < board->GetH(); ++y) {
        for (int x = 0; x < board->GetW(); ++x) {
            // Board coordinates are mapped back into text coordinates, once for the glyph and once
            // shifted by the shadow offset.
            const bool glyph = Covers(text, x - left, y - top);
            const bool shade = Covers(text, x - left - dx, y - top - dy);
            const Color pixel = board->GetPixel(x, y);
            if (glyph) {
                continue;  // blended with whatever lies under it
            }
            if (shade) {
                EXPECT_EQ(pixel.GetR(), 0) << x << "," << y;
                // Alpha 200 of blue over black gives a blue of about 200; the tolerance of 2
                // allows for blending rounding.
                EXPECT_NEAR(pixel.GetB(), 200, 2) << x << "," << y;
            } else {
                EXPECT_TRUE(pixel.Equals(Color(0, 0, 0))) << x << "," << y;
            }
        }
    }
}

TEST_F(TextSurfaceTest, ShadowFadesWithTheText) {
    struct ShadowCase {
        Color colour;
        int textAlphaBefore;  // the text's alpha when the shadow is made
        int shadowAlpha;
        int textAlphaAfter;
        Uint32 expectedAlpha;
    };
    // In every case the expected alpha is shadowAlpha * textAlphaAfter / 255, whatever the alpha
    // was when the shadow was made: 200 * 255 / 255 = 200 in the fourth case, and 90 * 0 / 255 = 0
    // in the last.
    const ShadowCase cases[] = {
        {Color(0, 0, 0), 255, 200, 128, 100},        // 200 x 128 / 255
        {Color(255, 255, 255), 255, 200, 128, 100},  // white shadows fade too
        {Color(0, 0, 0), 128, 200, 128, 100},        // made on an already faded text
        {Color(0, 0, 0), 128, 200, 255, 200},       {Color(0, 0, 0), 255, 90, 0, 0},
    };
    // Coverage is read from a separate text that is never faded, because each case changes the
    // alpha of its own text.
    TextSurface coverage("Fade", _font.get(), kWhite);
    for (const ShadowCase& shade : cases) {
        TextSurface text("Fade", _font.get(), kWhite);
        text.SetAlpha(shade.textAlphaBefore);
        SDL_Surface* shadow = text.CreateDropShadow(shade.colour, shade.shadowAlpha);
        ASSERT_NE(shadow, nullptr);
        // The text's alpha changes after the shadow exists, so the shadow has to follow it.
        text.SetAlpha(shade.textAlphaAfter);
        for (int y = 0; y < shadow->h; ++y) {
            for (int x = 0; x < shadow->w; ++x) {
                if (Covers(coverage, x, y)) {
                    EXPECT_EQ(AlphaAt(shadow, x, y), shade.expectedAlpha) << x << "," << y;
                } else {
                    EXPECT_EQ(Raw32(shadow, x, y), 0x00FFFFFFu) << x << "," << y;
                }
            }
        }
    }
}

TEST_F(TextSurfaceTest, SwitchedOffShadowsLeaveNoShadowBehind) {
    TextSurface text("Shadowless", _font.get(), kWhite);
    ASSERT_NE(text.CreateDropShadow(Color(0, 0, 0), 128), nullptr);
    // With the global switch off, CreateDropShadow returns null and drops the shadow made just
    // before.
    Application::AllowDropShadows(false);
    EXPECT_EQ(text.CreateDropShadow(Color(0, 0, 0), 128), nullptr);
    EXPECT_EQ(text.GetDropShadow(), nullptr);
    text.SetAlpha(10);  // no shadow left to rewrite
}

TEST_F(TextSurfaceTest, NothingToRenderLeavesNoSurfaceAndNothingToDraw) {
    // A default-constructed Font is not open, which gives the closed-font case.
    Font closed;
    struct Unrenderable {
        std::string text;
        Font* font;
        const char* logged;
    };
    const Unrenderable cases[] = {
        {"", _font.get(), nullptr},
        {"no font", nullptr, "TextSurface of \"no font\" has no open font"},
        {"closed font", &closed, "TextSurface of \"closed font\" has no open font"},
        // SDL_ttf renders nothing for text without width.
        {std::string(1, '\0') + "x", _font.get(), "_textSurfaceOrig or _textSurface is NULL"},
    };
    for (const Unrenderable& bad : cases) {
        // A starting alpha is given so that the fading constructor path also meets a missing
        // surface.
        TextSurface text(bad.text, bad.font, kWhite, 100);
        EXPECT_EQ(text.GetSurface(), nullptr);
        EXPECT_EQ(text.GetW(), 0);
        EXPECT_EQ(text.GetH(), 0);
        auto board = Board(4, 4);
        // Blit, CreateDropShadow and SetAlpha must each cope with there being no surface.
        EXPECT_FALSE(text.Blit(board.get(), 0, 0));
        EXPECT_EQ(text.CreateDropShadow(Color(0, 0, 0), 100), nullptr);
        text.SetAlpha(50);
        // The empty string has no log expectation, so that case only needs to fail quietly.
        if (bad.logged) {
            // The message is searched for anywhere in the accumulated log, not only at its end.
            EXPECT_NE(Log().find(bad.logged), std::string::npos) << bad.logged;
        }
    }
}

TEST_F(TextSurfaceTest, LatinOneBytesRenderAsTheirUnicodeCharacters) {
    struct Rendering {
        std::string bytes;
        std::vector<Uint16> units;
    };
    // Each unit list ends in 0, the terminator that TTF_RenderUNICODE_Blended reads up to.
    const Rendering cases[] = {
        {"\xE9", {0xE9, 0}},
        {"caf\xE9", {'c', 'a', 'f', 0xE9, 0}},
        // 0xFE is a letter here, not SDL_ttf's swapped byte-order mark.
        {"\xFE"
         "AB",
         {0xFE, 'A', 'B', 0}},
    };
    for (const Rendering& rendering : cases) {
        TextSurface text(rendering.bytes, _font.get(), kWhite);
        // The reference is rendered straight through SDL_ttf from the expected 16-bit units, so a
        // match shows that each byte became exactly that code point.
        SurfacePtr reference(
            TTF_RenderUNICODE_Blended(_font->GetRawFont(), rendering.units.data(), kWhite));
        EXPECT_TRUE(SamePixels(text.GetSurface(), reference.get())) << rendering.bytes;
    }
    TextSurface accented("\xE9", _font.get(), kWhite);
    TextSurface plain("e", _font.get(), kWhite);
    // This checks that the accented letter is not drawn the same as its plain base letter.
    EXPECT_FALSE(SamePixels(accented.GetSurface(), plain.GetSurface()));
}
