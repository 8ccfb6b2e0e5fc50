/*
 * Exercises Canvas pixel work on small in-memory SDL 1.2 surfaces: drop shadows for opaque,
 * per-pixel-alpha and 16-bit canvases, whole-surface alpha, frame copies with mirroring and bounds
 * checks, colour keys, rectangle drawing, colour matching, zooming, 32-bit conversion, default
 * pixel formats and pixel logging. Pictures are painted and read back one character per pixel
 * through the CanvasPictures helpers, and raw values come from Raw32 and Rgba. Drop shadows depend
 * on a global switch in Application, so each fixture turns it back on in SetUp before a test runs.
 * Tests that set the static default pixel format reset it to null before they end, so later tests
 * start with none.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Application.h"
#include "Canvas.h"
#include "CanvasTestSupport.h"
#include "Debug.h"
#include "Rectangle.h"

using namespace CanvasPictures;

namespace {

using Rows = std::vector<std::string>;

// A magenta frame around a red block: magenta is the top-left, transparent colour.
const Rows kKeyedPicture = {"mmmm", "mrrm", "mrrm", "mmmm"};

// Fixture for the single-case tests; its only job is to restore the global drop-shadow switch.
class CanvasPixelTest : public ::testing::Test {
protected:
    // SwitchedOffShadowsLeaveNoShadowBehind turns shadows off globally, so every test switches
    // them on again instead of depending on run order.
    void SetUp() override { Application::AllowDropShadows(true); }
};

// Source formats without alpha: the usual 0x00RRGGBB and the R, G, B, unused byte order.
struct OpaqueFormat {
    // Printed by PrintTo and used as the suffix of each generated test name.
    const char* name;
    // Red, green and blue masks handed to SDL_CreateRGBSurface; the alpha mask passed alongside
    // them is 0.
    Uint32 r, g, b;
};

// Lets googletest print a parameter by its name instead of its raw bytes in failure messages.
void PrintTo(const OpaqueFormat& format, std::ostream* out) {
    *out << format.name;
}

class OpaqueShadowTest : public ::testing::TestWithParam<OpaqueFormat> {
protected:
    // Same reset as CanvasPixelTest, since parameterised tests need their own fixture.
    void SetUp() override { Application::AllowDropShadows(true); }
};

}  // namespace

// With no alpha channel, magenta counts as transparent only by being the top-left colour, so the
// shadow must turn it into an all-zero pixel, while red pixels take the shadow colour with the
// requested 100 as their own alpha.
TEST_P(OpaqueShadowTest, KeyedPixelsVanishAndTheRestTakeTheShadowColourAndAlpha) {
    const OpaqueFormat& format = GetParam();
    // A 4 x 4 surface with the parameter's masks and no alpha mask, so Draw can store opaque
    // colours only.
    Canvas canvas(SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, format.r, format.g, format.b, 0));
    Draw(canvas, kKeyedPicture);

    SDL_Surface* shadow = canvas.CreateDropShadow(Color(10, 20, 30), 100);
    ASSERT_NE(shadow, nullptr);
    // The canvas keeps the shadow it made, so the returned pointer and GetDropShadow must agree,
    // and the alpha it was made with must read back.
    EXPECT_EQ(shadow, canvas.GetDropShadow());
    EXPECT_EQ(canvas.GetDropShadowAlpha(), 100);
    ASSERT_EQ(shadow->w, 4);
    ASSERT_EQ(shadow->h, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const bool keyed = kKeyedPicture[y][x] == 'm';
            // Keyed pixels must be 0 in every byte, alpha included, not merely transparent.
            EXPECT_EQ(Raw32(shadow, x, y) == 0, keyed) << x << "," << y;
            if (!keyed) {
                // The whole colour survives: the alpha byte never overlaps blue.
                EXPECT_EQ(Rgba(shadow, x, y), "10,20,30,100") << x << "," << y;
            }
        }
    }
}

// Two instances: XRGB with the CanvasPictures masks and RGBX with red in the top byte; the lambda
// names each instance after its format.
INSTANTIATE_TEST_SUITE_P(SourceFormats, OpaqueShadowTest,
                         ::testing::Values(OpaqueFormat{"XRGB", kRed, kGreen, kBlue},
                                           OpaqueFormat{"RGBX", 0xFF000000, 0x00FF0000,
                                                        0x0000FF00}),
                         [](const auto& info) { return std::string(info.param.name); });

// For a per-pixel-alpha source the shadow alpha is source alpha times requested alpha over 255,
// truncated: 200 * 128 / 255 = 100.4 gives 100, 0 stays 0, 255 gives 128.
TEST_F(CanvasPixelTest, ShadowOfAnAlphaImageScalesEachPixelsOwnAlpha) {
    Canvas canvas(NewSurface32(3, 1, true));
    canvas.SetPixel(0, 0, Color(1, 2, 3, 200));
    canvas.SetPixel(1, 0, Color(4, 5, 6, 0));
    canvas.SetPixel(2, 0, Color(7, 8, 9, 255));

    SDL_Surface* shadow = canvas.CreateDropShadow(Color(10, 20, 30), 128);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(Rgba(shadow, 0, 0), "10,20,30,100");  // 200 * 128 / 255
    EXPECT_EQ(Rgba(shadow, 1, 0), "10,20,30,0");
    EXPECT_EQ(Rgba(shadow, 2, 0), "10,20,30,128");
}

// The shadow takes its size from the shadow source, 6 x 3, rather than from the 4 x 4 canvas
// surface.
TEST_F(CanvasPixelTest, ShadowIsBuiltFromTheShadowSourceWhenOneIsSet) {
    Canvas canvas(NewSurface32(4, 4));
    SDL_Surface* scaled = NewSurface32(6, 3);
    canvas.SetDropShadowSourceSurface(scaled);
    SDL_Surface* shadow = canvas.CreateDropShadow(Color(0, 0, 0), 64);
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->w, 6);
    EXPECT_EQ(shadow->h, 3);
    SDL_FreeSurface(scaled);  // borrowed, never freed by the canvas
}

// Once the global switch is off, CreateDropShadow returns null and also drops the shadow made
// earlier, so GetDropShadow is null too.
TEST_F(CanvasPixelTest, SwitchedOffShadowsLeaveNoShadowBehind) {
    Canvas canvas(NewSurface32(4, 4));
    ASSERT_NE(canvas.CreateDropShadow(Color(0, 0, 0), 64), nullptr);
    Application::AllowDropShadows(false);
    EXPECT_EQ(canvas.CreateDropShadow(Color(0, 0, 0), 64), nullptr);
    EXPECT_EQ(canvas.GetDropShadow(), nullptr);
}

// SetAlpha sets whole-surface alpha on the canvas and also rescales the shadow: a visible pixel at
// alpha 100 becomes 100 * 128 / 255 = 50.2, truncated to 50, while keyed pixels keep the raw value
// 0.
TEST_F(CanvasPixelTest, SetAlphaRewritesTheAlphaOfVisibleShadowPixels) {
    Canvas canvas(NewSurface32(4, 4));
    Draw(canvas, kKeyedPicture);
    SDL_Surface* shadow = canvas.CreateDropShadow(Color(10, 20, 30), 100);
    ASSERT_NE(shadow, nullptr);

    canvas.SetAlpha(128);
    EXPECT_EQ(canvas.GetAlpha(), 128);
    EXPECT_TRUE(canvas.GetSurface()->flags & SDL_SRCALPHA);
    EXPECT_EQ(canvas.GetSurface()->format->alpha, 128);
    EXPECT_EQ(Rgba(shadow, 1, 1), "10,20,30,50");  // 100 * 128 / 255
    EXPECT_EQ(Raw32(shadow, 0, 0), 0u) << "transparent pixels stay transparent";
}

// Run-length flags set through UseTransparency must survive SetAlpha while a colour key is in
// place; after ClearColorKey, SetAlpha(100) leaves them off.
TEST_F(CanvasPixelTest, SetAlphaKeepsRunLengthAcceleration) {
    constexpr Uint32 kRunLength = SDL_RLEACCEL | SDL_RLEACCELOK;
    Canvas canvas(NewSurface32(4, 4));
    Draw(canvas, kKeyedPicture);
    canvas.UseTransparency(true, true);
    if (!(canvas.GetSurface()->flags & kRunLength)) {
        // sdl12-compat hands run-length encoding to SDL2 and shows no flag for it.
        GTEST_SKIP() << "this SDL 1.2 does not report run-length acceleration";
    }
    canvas.SetAlpha(200);
    EXPECT_TRUE(canvas.GetSurface()->flags & kRunLength);
    canvas.ClearColorKey();
    canvas.SetAlpha(100);
    EXPECT_FALSE(canvas.GetSurface()->flags & kRunLength);
}

// A 16-bit shadow keeps the canvas's magenta at keyed pixels and writes 0 elsewhere, then relies
// on a surface colour key and whole-surface alpha, since 565 pixels have no alpha bits.
TEST_F(CanvasPixelTest, SixteenBitShadowKeysTheBackgroundAndFadesAsAWhole) {
    Canvas canvas(NewSurface16(4, 4));
    Draw(canvas, kKeyedPicture);
    // CreateDropShadow16 refuses a 32-bit canvas and returns null.
    EXPECT_EQ(Canvas(NewSurface32(2, 2)).CreateDropShadow16(Color(), 10), nullptr)
        << "only for 16-bit canvases";

    SDL_Surface* shadow = canvas.CreateDropShadow(Color(10, 20, 30), 100);
    ASSERT_NE(shadow, nullptr);
    ASSERT_EQ(shadow->format->BitsPerPixel, 16);
    const Uint16* canvasPixels = static_cast<const Uint16*>(canvas.GetSurface()->pixels);
    // The top-left pixel holds magenta as the 16-bit format stores it, the value the shadow must
    // reuse and key on.
    const Uint16 magenta = canvasPixels[0];
    const Uint16* shadowPixels = static_cast<const Uint16*>(shadow->pixels);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const Uint16 expected = kKeyedPicture[y][x] == 'm' ? magenta : 0;
            // Pitch is in bytes; halving it gives the row stride in Uint16 pixels.
            EXPECT_EQ(shadowPixels[y * shadow->pitch / 2 + x], expected) << x << "," << y;
        }
    }
    EXPECT_TRUE(shadow->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(shadow->format->colorkey, magenta);
    EXPECT_TRUE(shadow->flags & SDL_SRCALPHA);
    EXPECT_EQ(shadow->format->alpha, 100);

    canvas.SetAlpha(128);
    // Whole-surface shadow alpha is rescaled the same way as per-pixel alpha: 100 * 128 / 255
    // truncates to 50.
    EXPECT_EQ(shadow->format->alpha, 50);  // 100 * 128 / 255
}

// Copies the middle 2 x 2 block of the sheet into a 2 x 2 frame: a horizontal mirror swaps
// columns, a vertical one swaps rows, and both together turn the block over completely.
TEST_F(CanvasPixelTest, FrameCopiesMirrorAsAsked) {
    struct Case {
        bool horizontally, vertically;
        Rows expected;
    };
    const Case cases[] = {
        {false, false, {"ac", "de"}},
        {true, false, {"ca", "ed"}},
        {false, true, {"de", "ac"}},
        {true, true, {"ed", "ca"}},
    };
    Canvas sheet(NewSurface32(4, 4));
    // Dots surround the block, so a copy taken from the wrong offset would show '.' in the result.
    Draw(sheet, {"....", ".ac.", ".de.", "...."});
    for (const Case& c : cases) {
        Canvas frame(NewSurface32(2, 2));
        EXPECT_TRUE(sheet.CopyFrame(Rectangle(1, 1, 2, 2), &frame, c.horizontally, c.vertically));
        EXPECT_EQ(Picture(frame), c.expected) << c.horizontally << c.vertically;
    }
}

// With per-pixel alpha 128 set on the frame, each copied non-zero alpha is scaled by it, 200
// becoming 100, in either mirror direction; a pixel with alpha 0 is copied raw.
TEST_F(CanvasPixelTest, FrameCopiesScaleNonZeroAlphaByTheDestinationFactor) {
    Canvas sheet(NewSurface32(2, 1, true));
    sheet.SetPixel(0, 0, Color(1, 2, 3, 200));
    sheet.SetPixel(1, 0, Color(4, 5, 6, 0));
    // Raw value of the alpha-0 source pixel, compared bit for bit after the copy.
    const Uint32 invisible = Raw32(sheet.GetSurface(), 1, 0);
    for (bool mirror : {false, true}) {
        Canvas frame(NewSurface32(2, 1, true));
        frame.SetPerPixelAlpha(128);
        ASSERT_TRUE(sheet.CopyFrame(Rectangle(0, 0, 2, 1), &frame, mirror, false));
        // Mirroring swaps the two columns, so the visible pixel lands at x 1.
        const int visibleAt = mirror ? 1 : 0;
        EXPECT_EQ(Rgba(frame.GetSurface(), visibleAt, 0), "1,2,3,100") << mirror;
        EXPECT_EQ(Raw32(frame.GetSurface(), 1 - visibleAt, 0), invisible)
            << "alpha 0 stays as it is";
    }
}

// CopyFrameInto takes the 2 x 2 block starting at source column 1 and writes it at column 1 of the
// 4-wide target, leaving columns 0 and 3 as they were.
TEST_F(CanvasPixelTest, CopyFrameIntoLandsTheBlockAtTheOffsetColumn) {
    Canvas source(NewSurface32(3, 2));
    Draw(source, {"rac", "gde"});
    Canvas target(NewSurface32(4, 2));
    Draw(target, {"....", "...."});
    EXPECT_TRUE(source.CopyFrameInto(Rectangle(1, 0, 2, 2), &target, 1));
    EXPECT_EQ(Picture(target), (Rows{".ac.", ".de."}));
}

// Each refused call returns false and leaves the frame as drawn: (3,3,2,2) runs to x 5 on a 4-wide
// sheet, x -1 starts before it, offset 1 plus width 2 passes the 2-wide frame, and a null
// destination has nowhere to go.
TEST_F(CanvasPixelTest, CopiesReachingOutsideASurfaceAreRefusedAndLogged) {
    Canvas sheet(NewSurface32(4, 4));
    Draw(sheet, {"aaaa", "aaaa", "aaaa", "aaaa"});
    Canvas frame(NewSurface32(2, 2));
    Draw(frame, {"..", ".."});
    EXPECT_FALSE(sheet.CopyFrame(Rectangle(3, 3, 2, 2), &frame, true, true));
    EXPECT_FALSE(sheet.CopyFrameNoMirror(Rectangle(-1, 0, 2, 2), &frame));
    EXPECT_FALSE(sheet.CopyFrameInto(Rectangle(0, 0, 2, 2), &frame, 1));
    EXPECT_FALSE(sheet.CopyFrame(Rectangle(0, 0, 2, 2), nullptr, true, false));
    EXPECT_EQ(Picture(frame), (Rows{"..", ".."}));
    // x 4 is one past the last column of the 4-wide sheet.
    EXPECT_EQ(sheet.GetPixel(4, 0).GetA(), 0) << "an outside pixel reads as transparent black";
    EXPECT_NE(Log().find("reach outside the surface"), std::string::npos);
}

// Both the plain and the run-length-encoded key must drop magenta in a blit, Picture must still
// read the sprite's own pixels while the key is set, and once the key is cleared magenta is copied
// over.
TEST_F(CanvasPixelTest, ColourKeysMakeTheirColourTransparentInBlits) {
    for (bool rle : {false, true}) {
        Canvas sprite(NewSurface32(2, 2));
        Draw(sprite, {"mr", "rm"});
        EXPECT_TRUE(sprite.SetColorKey(ColourOf('m'), rle));
        EXPECT_TRUE(sprite.IsColorKeySet());
        // The key reads back as an opaque colour, alpha 255.
        EXPECT_EQ(sprite.GetColorKey(), Color(255, 0, 255, 255));

        Canvas background(NewSurface32(2, 2));
        background.Clear(ColourOf('b'));
        EXPECT_TRUE(background.Blit(&sprite, 0, 0));
        EXPECT_EQ(Picture(background), (Rows{"br", "rb"})) << "rle " << rle;
        EXPECT_EQ(Picture(sprite), (Rows{"mr", "rm"})) << "pixels still readable, rle " << rle;

        EXPECT_TRUE(sprite.ClearColorKey());
        EXPECT_FALSE(sprite.IsColorKeySet());
        EXPECT_TRUE(background.Blit(&sprite, 0, 0));
        EXPECT_EQ(Picture(background), (Rows{"mr", "rm"}));
    }
}

// UseTransparency(true, ...) keys on the colour of pixel (0,0), here green; false removes the key;
// the overload taking a colour keys that colour instead, here red.
TEST_F(CanvasPixelTest, UseTransparencyKeysTheTopLeftColourOrClearsTheKey) {
    Canvas sprite(NewSurface32(2, 1));
    Draw(sprite, {"gr"});
    EXPECT_TRUE(sprite.UseTransparency(true, false));
    EXPECT_EQ(sprite.GetColorKey(), ColourOf('g'));
    Canvas background(NewSurface32(2, 1));
    background.Clear(ColourOf('b'));
    background.Blit(&sprite, 0, 0);
    EXPECT_EQ(Picture(background), (Rows{"br"}));

    EXPECT_TRUE(sprite.UseTransparency(false, false));
    EXPECT_FALSE(sprite.GetSurface()->flags & SDL_SRCCOLORKEY);
    EXPECT_TRUE(sprite.UseTransparency(ColourOf('r'), false));
    background.Clear(ColourOf('b'));
    background.Blit(&sprite, 0, 0);
    EXPECT_EQ(Picture(background), (Rows{"gb"}));
}

// Red at half alpha over blue: 255 * 128 / 255 gives red about 128 and 255 * 127 / 255 leaves blue
// about 127, with a tolerance of 2.
TEST_F(CanvasPixelTest, WholeSurfaceAlphaBlendsIntoTheDestination) {
    Canvas red(NewSurface32(1, 1));
    red.Clear(ColourOf('r'));
    red.SetAlpha(128);
    Canvas blue(NewSurface32(1, 1));
    blue.Clear(ColourOf('b'));
    ASSERT_TRUE(blue.Blit(&red, 0, 0));
    const Color mixed = blue.GetPixel(0, 0);
    EXPECT_NEAR(mixed.GetR(), 128, 2);
    EXPECT_EQ(mixed.GetG(), 0);
    EXPECT_NEAR(mixed.GetB(), 127, 2);
}

// DrawRect (1,0,10,3) is clipped at the right edge, so only its top, bottom and left sides show;
// FillRect (0,3,2,5) is cut to the last row; a negative width draws nothing yet still returns
// true.
TEST_F(CanvasPixelTest, FillAndOutlineStayInsideTheCanvas) {
    Canvas canvas(NewSurface32(5, 4));
    canvas.Clear(ColourOf('.'));
    EXPECT_TRUE(canvas.DrawRect(Rectangle(1, 0, 10, 3), ColourOf('w')));
    EXPECT_TRUE(canvas.FillRect(Rectangle(0, 3, 2, 5), ColourOf('r')));
    EXPECT_TRUE(canvas.FillRect(Rectangle(3, 3, -1, 1), ColourOf('g'))) << "empty: nothing";
    EXPECT_EQ(Picture(canvas), (Rows{".wwww", ".w...", ".wwww", "rr..."}));
}

// A 565 format keeps 5, 6 and 5 bits, so red 13 becomes 8, green 14 becomes 12 and blue 15 becomes
// 8, while alpha 99 passes through; MatchColor also overwrites its argument.
TEST_F(CanvasPixelTest, MatchColorRoundsToTheSixteenBitFormat) {
    Canvas canvas(NewSurface16(1, 1));
    Color wanted(13, 14, 15, 99);
    const Color matched = canvas.MatchColor(wanted);
    EXPECT_EQ(matched, Color(8, 12, 8, 99));
    EXPECT_EQ(wanted, matched) << "written back into the argument";
}

// Equal zooms of 1.5 scale both sides of the 10 x 10 canvas to 15; zooms of 1.5 and 2.0 give 15 x
// 20. Each zoomed copy must carry the canvas's colour key value.
TEST_F(CanvasPixelTest, ZoomedCopiesTakeTheZoomOnEachAxisAndKeepTheColourKey) {
    struct Case {
        float angle, zoomX, zoomY;
        int w, h;
    };
    const Case cases[] = {
        {0.0f, 1.5f, 1.5f, 15, 15},  // equal zooms: rotate-and-zoom
        {0.0f, 1.5f, 2.0f, 15, 20},  // unequal, no angle: zoom only
    };
    Canvas canvas(NewSurface32(10, 10));
    canvas.Clear(ColourOf('r'));
    canvas.SetColorKey(ColourOf('m'), false);
    for (const Case& c : cases) {
        SDL_Surface* zoomed = canvas.SuperZoomSurface(c.angle, c.zoomX, c.zoomY, true);
        ASSERT_NE(zoomed, nullptr);
        EXPECT_EQ(zoomed->w, c.w) << c.zoomX << " " << c.zoomY;
        EXPECT_EQ(zoomed->h, c.h) << c.zoomX << " " << c.zoomY;
        EXPECT_TRUE(zoomed->flags & SDL_SRCCOLORKEY);
        EXPECT_EQ(zoomed->format->colorkey, canvas.GetSurface()->format->colorkey);
        SDL_FreeSurface(zoomed);
    }
    // Unequal zooms with an angle: zoomed to 20 x 10 first, then turned upright.
    SDL_Surface* turned = canvas.SuperZoomSurface(90.0f, 2.0f, 1.0f, false);
    ASSERT_NE(turned, nullptr);
    // Zoomed to 20 wide by 10 high, a 90-degree turn makes it taller than wide.
    EXPECT_GT(turned->h, turned->w);
    EXPECT_TRUE(turned->flags & SDL_SRCCOLORKEY);
    SDL_FreeSurface(turned);
}

// The first SetDefaultPixelFormat call, here 32-bit, is remembered as the 32-bit format, and a
// later 16-bit call changes only the default. Get32Surface converts the 16-bit canvas, keys the
// copy on its top-left pixel and carries alpha 128, while the canvas itself ends up without a key.
TEST_F(CanvasPixelTest, ThirtyTwoBitCopyOfASixteenBitCanvasIsKeyedOnItsTopLeft) {
    SDL_Surface* screenLike = NewSurface32(1, 1);
    SDL_Surface* sixteen = NewSurface16(1, 1);
    Canvas::SetDefaultPixelFormat(screenLike->format);
    Canvas::SetDefaultPixelFormat(sixteen->format);
    ASSERT_NE(Canvas::Get32PixelFormat(), nullptr);
    EXPECT_EQ(Canvas::Get32PixelFormat()->BitsPerPixel, 32) << "the first format is kept";
    EXPECT_EQ(Canvas::GetDefaultPixelFormat(), sixteen->format);

    Canvas canvas(NewSurface16(2, 2));
    Draw(canvas, {"mr", "gm"});
    canvas.SetColorKey(ColourOf('m'), false);
    canvas.SetAlpha(128);
    SDL_Surface* copy = canvas.Get32Surface();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->format->BitsPerPixel, 32);
    // Classic SDL 1.2 widens 5 bits of red by shifting (248), sdl12-compat by repeating the
    // top bits (255).
    const std::string red = Rgba(copy, 1, 0);
    EXPECT_TRUE(red.starts_with("248,0,0,") || red.starts_with("255,0,0,")) << red;
    EXPECT_TRUE(copy->flags & SDL_SRCCOLORKEY);
    // The top-left pixel is magenta in the copy, so the copy's key equals its raw value there.
    EXPECT_EQ(copy->format->colorkey, Raw32(copy, 0, 0));
    EXPECT_EQ(copy->format->alpha, 128);
    EXPECT_EQ(canvas.GetSurface()->format->alpha, 128);
    EXPECT_FALSE(canvas.GetSurface()->flags & SDL_SRCCOLORKEY) << "no key afterwards";
    EXPECT_FALSE(canvas.IsColorKeySet());

    Canvas thirtyTwo(NewSurface32(2, 2));
    // A canvas that is already 32-bit hands back its own surface rather than a copy.
    EXPECT_EQ(thirtyTwo.Get32Surface(), thirtyTwo.GetSurface());
    Canvas::SetDefaultPixelFormat(nullptr);
    EXPECT_EQ(Canvas::GetDefaultPixelFormat(), nullptr);
    SDL_FreeSurface(screenLike);
    SDL_FreeSurface(sixteen);
}

// With no default format a sized canvas is invalid and the failure is logged; PER_PIXEL_FORMAT
// gives an alpha mask; once a 16-bit default exists, sized canvases and CreateRGBCompatible follow
// it unless a format is passed.
TEST_F(CanvasPixelTest, CanvasesOfASizeFollowTheGivenOrDefaultFormat) {
    EXPECT_FALSE(Canvas(4, 4).IsValid()) << "no format known yet";
    EXPECT_NE(Log().find("No pixel format for a 4 x 4 canvas"), std::string::npos);

    Canvas perPixel(3, 2, PER_PIXEL_FORMAT);
    ASSERT_TRUE(perPixel.IsValid());
    EXPECT_EQ(perPixel.GetSurface()->format->Amask, kAlpha);
    EXPECT_EQ(perPixel.GetW(), 3);

    SDL_Surface* sixteen = NewSurface16(1, 1);
    Canvas::SetDefaultPixelFormat(sixteen->format);
    EXPECT_EQ(Canvas(4, 4).GetSurface()->format->BitsPerPixel, 16);
    std::unique_ptr<Canvas> compatible(Canvas::CreateRGBCompatible(SDL_SWSURFACE, 5, 6));
    ASSERT_NE(compatible, nullptr);
    EXPECT_EQ(compatible->GetSurface()->format->BitsPerPixel, 16);
    std::unique_ptr<Canvas> explicitFormat(
        Canvas::CreateRGBCompatible(SDL_SWSURFACE, 5, 6, perPixel.GetSurface()->format));
    EXPECT_EQ(explicitFormat->GetSurface()->format->Amask, kAlpha);
    std::unique_ptr<Canvas> rgb(Canvas::CreateRGB(SDL_SWSURFACE, 7, 8, 32, kRed, kGreen, kBlue, 0));
    EXPECT_EQ(rgb->GetH(), 8);
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(sixteen);
}

// At the default log level CopyFrameNoMirror logs no pixels; after SetLogLevel(4) it logs each as
// a signed int, where Color(4,5,6,7) under 0xAARRGGBB masks is 0x07040506. DumpSurface prints the
// masks and each pixel with alpha first, then red, green and blue.
TEST_F(CanvasPixelTest, PixelTracingAndSurfaceDumpsWriteEveryPixel) {
    Canvas sheet(NewSurface32(2, 1, true));
    sheet.SetPixel(0, 0, Color(1, 2, 3, 255));
    sheet.SetPixel(1, 0, Color(4, 5, 6, 7));
    Canvas frame(NewSurface32(2, 1, true));
    sheet.CopyFrameNoMirror(Rectangle(0, 0, 2, 1), &frame);
    EXPECT_EQ(Log().find("Pixel = "), std::string::npos) << "quiet at the default level";

    sheet.SetLogLevel(4);
    sheet.CopyFrameNoMirror(Rectangle(0, 0, 2, 1), &frame);
    EXPECT_NE(Log().find("Pixel = 0, 1, " + std::to_string(static_cast<int>(0x07040506))),
              std::string::npos);

    sheet.DumpSurface(Rectangle(0, 0, 2, 1), sheet.GetSurface());
    const std::string log = Log();
    EXPECT_NE(log.find("Amask = " + std::to_string(static_cast<int>(kAlpha))), std::string::npos);
    EXPECT_NE(log.find("Pixel = 0, 1, 7, 4, 5, 6"), std::string::npos);
}

// DebugRect writes the label, then x, y, w and h; a negative x is printed as it is.
TEST(DebugRectTest, LogsTheLabelAndTheFourFields) {
    Debug reporter("Reporter");
    reporter.DebugRect(0, "dirty", Rectangle(-1, 2, 30, 4));
    EXPECT_NE(Log().find(": dirty - -1, 2, 30, 4\n"), std::string::npos);
}
