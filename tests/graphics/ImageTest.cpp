/*
 * Checks how ImageResource cuts a picture into a grid of cells and how Image shows one cell
 * through a frame canvas: cutting, mirroring, fallback for cells outside the grid, stepping
 * through frames, keying, per-pixel alpha, and copying or blitting into cells. Fixtures are
 * written into the work folder as a BMP sheet and a 32-bit TGA, and pixels are compared as rows of
 * colour letters through Picture and Cell. SetUp must open a 64 x 48 video mode and set Canvas's
 * default pixel format from it before the sheet is written. TearDown clears that format before
 * SDL_Quit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Canvas.h"
#include "CanvasTestSupport.h"
#include "Image.h"
#include "ImageResource.h"
#include "TestFolders.h"

using namespace CanvasPictures;

namespace {

using Rows = std::vector<std::string>;

// Four columns and two rows of 3 x 2 cells. Every cell has its own colour X in the pattern
// "XXk" over "Xww", so a cut, a mirrored or a misplaced cell shows in its pixels.
const Rows kSheet = {
    "rrkggkbbkaak",
    "rwwgwwbwwaww",
    "cckddkeekffk",
    "cwwdwwewwfww",
};

// Builds the expected rows of one cell of kSheet, so column must be 0 to 3: Cell(2, 1) gives "eek"
// over "eww", mirrorH turns that into "kee" over "wwe", and mirrorV swaps the two lines.
Rows Cell(int column, int row, bool mirrorH = false, bool mirrorV = false) {
    const char x = (row == 0 ? "rgba" : "cdef")[column];
    Rows cell = {std::string{x, x, 'k'}, std::string{x, 'w', 'w'}};
    if (mirrorH) {
        for (std::string& line : cell) {
            std::reverse(line.begin(), line.end());
        }
    }
    if (mirrorV) {
        std::reverse(cell.begin(), cell.end());
    }
    return cell;
}

std::string WorkPath(const std::string& name) {
    return TestFolders::Work() + "/" + name;
}

// Saved by SDL as a 24-bit BMP.
std::string WriteBmp(const std::string& name, const Rows& rows) {
    const std::string path = WorkPath(name);
    // The canvas takes its width from the first row and its height from the row count, so rows
    // must be non-empty and of equal length; kSheet gives 12 x 4.
    Canvas canvas(NewSurface32(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())));
    Draw(canvas, rows);
    EXPECT_EQ(SDL_SaveBMP(canvas.GetSurface(), path.c_str()), 0) << SDL_GetError();
    return path;
}

// An uncompressed 32-bit TGA with alpha, rows top to bottom; pixels are 0xAARRGGBB.
std::string WriteTga(const std::string& name, int w, int h, const std::vector<Uint32>& pixels) {
    // The 18-byte header starts zeroed. Only the low bytes of width (12) and height (14) are set,
    // so w and h must stay below 256.
    std::string tga(18, '\0');
    tga[2] = 2;  // uncompressed true colour
    tga[12] = static_cast<char>(w);
    tga[14] = static_cast<char>(h);
    tga[16] = 32;
    tga[17] = 0x28;  // 8 alpha bits, rows run top to bottom
    for (Uint32 pixel : pixels) {
        // Bytes go out little-endian as blue, green, red, alpha: 0x8000FF00 becomes 00 FF 00 80.
        for (int shift : {0, 8, 16, 24}) {  // blue, green, red, alpha
            tga += static_cast<char>((pixel >> shift) & 0xFF);
        }
    }
    const std::string path = WorkPath(name);
    EXPECT_TRUE(TestFolders::WriteFile(path, tga));
    return path;
}

class ImageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        SDL_Surface* screen = SDL_SetVideoMode(64, 48, 32, SDL_SWSURFACE);
        ASSERT_NE(screen, nullptr) << SDL_GetError();
        Canvas::SetDefaultPixelFormat(screen->format);
        // The sheet is written only after the default format is set, so every test starts from the
        // same 12 x 4 BMP.
        _sheetPath = WriteBmp("sheet.bmp", kSheet);
    }
    void TearDown() override {
        // The format is cleared before SDL_Quit frees the screen surface it points into.
        Canvas::SetDefaultPixelFormat(nullptr);
        SDL_Quit();
    }

    std::string _sheetPath;
};

}  // namespace

TEST_F(ImageTest, EveryCellOfTheSheetIsCutIntoTheFrame) {
    // Cutting the 12 x 4 picture into 4 columns and 2 rows gives 3 x 2 cells, as the next checks
    // expect.
    ImageResource sheet(_sheetPath, 4, 2, nullptr, true);
    ASSERT_TRUE(sheet.IsValid());
    EXPECT_EQ(sheet.GetFrameW(), 3);
    EXPECT_EQ(sheet.GetFrameH(), 2);
    Image image(&sheet, 0, 0, false);
    ASSERT_NE(image.GetCanvas(), nullptr);
    // With more than one cell, the image cuts into a canvas of its own rather than the sheet. The
    // single-cell test later shows the opposite case.
    EXPECT_NE(image.GetCanvas(), &sheet);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 4; ++column) {
            image.SetFrame(column, row);
            EXPECT_TRUE(image.IsCurrentFrame(column, row));
            EXPECT_EQ(Picture(*image.GetCanvas()), Cell(column, row)) << column << "," << row;
        }
    }
    EXPECT_EQ(image.GetW(), 3);
    EXPECT_EQ(image.GetH(), 2);
    // The sheet itself is never drawn over.
    EXPECT_EQ(Picture(sheet), kSheet);
}

TEST_F(ImageTest, ImagesStartAtTheirCellAndDrawItWhereAsked) {
    ImageResource sheet(_sheetPath, 4, 2, nullptr, true);
    Image image(&sheet, 2, 1, false);
    EXPECT_EQ(image.GetFrame(), 2);
    EXPECT_EQ(image.GetRow(), 1);
    Canvas screen(NewSurface32(5, 4));
    screen.Clear(ColourOf('m'));
    EXPECT_TRUE(image.Blit(&screen, 1, 1));
    // Cell (2, 1) lands at x 1 to 3 and y 1 to 2 of the magenta screen, with a one-pixel border
    // left untouched.
    EXPECT_EQ(Picture(screen), (Rows{"mmmmm", "meekm", "mewwm", "mmmmm"}));
}

struct MirrorCase {
    bool horizontal;
    bool vertical;
};

TEST_F(ImageTest, MirroredFramesAreFlippedAndUnmirroringRestoresThem) {
    // Each case sets both flags, then clears both, so every combination but no mirroring is tried
    // against a fresh image.
    const MirrorCase cases[] = {{true, false}, {false, true}, {true, true}};
    ImageResource sheet(_sheetPath, 4, 2, nullptr, true);
    for (const MirrorCase& mirror : cases) {
        SCOPED_TRACE(std::to_string(mirror.horizontal) + std::to_string(mirror.vertical));
        Image image(&sheet, 1, 1, false);
        image.MirrorHorizontal(mirror.horizontal);
        image.MirrorVertical(mirror.vertical);
        EXPECT_EQ(Picture(*image.GetCanvas()), Cell(1, 1, mirror.horizontal, mirror.vertical));
        // A new cell is cut mirrored too.
        image.SetFrame(3, 0);
        EXPECT_EQ(Picture(*image.GetCanvas()), Cell(3, 0, mirror.horizontal, mirror.vertical));
        image.MirrorHorizontal(false);
        image.MirrorVertical(false);
        // Clearing both flags shows the current cell (3, 0) unmirrored again, not the first cell.
        EXPECT_EQ(Picture(*image.GetCanvas()), Cell(3, 0));
    }
    EXPECT_EQ(Picture(sheet), kSheet);
}

struct CellCase {
    int column, row;
    int shownColumn, shownRow;
};

TEST_F(ImageTest, CellsOutsideTheGridFallBackToZeroAndAreWrittenBack) {
    // Each coordinate falls back to 0 on its own. Column 5 is past the last column 3, so {5, 1}
    // shows (0, 1). Row 2 is past row 1, so {3, 2} shows (3, 0). Negative values fall back too.
    const CellCase cases[] = {
        {5, 1, 0, 1}, {3, 2, 3, 0}, {4, 7, 0, 0}, {-1, 1, 0, 1}, {2, -3, 2, 0},
    };
    ImageResource sheet(_sheetPath, 4, 2, nullptr, true);
    Image image(&sheet, 0, 0, false);
    for (const CellCase& cell : cases) {
        int column = cell.column;
        int row = cell.row;
        // Column and row are passed by reference, and the cell actually shown is written back into
        // them.
        EXPECT_TRUE(sheet.SetFrame(image.GetCanvas(), column, row, false, false));
        EXPECT_EQ(column, cell.shownColumn) << cell.column << "," << cell.row;
        EXPECT_EQ(row, cell.shownRow) << cell.column << "," << cell.row;
        EXPECT_EQ(Picture(*image.GetCanvas()), Cell(cell.shownColumn, cell.shownRow));

        // Image::SetFrame must apply the same fallback, as IsCurrentFrame confirms.
        image.SetFrame(cell.column, cell.row);
        EXPECT_TRUE(image.IsCurrentFrame(cell.shownColumn, cell.shownRow));
    }
}

TEST_F(ImageTest, NextFrameRunsAcrossThenDownAndWrapsToTheFirstCell) {
    ImageResource sheet(_sheetPath, 4, 2, nullptr, true);
    Image image(&sheet, 0, 0, false);
    Image mirrored(&sheet, 0, 0, false);
    mirrored.MirrorHorizontal(true);
    // Frames run left to right, then down: step 3 is (3, 0), step 4 is (0, 1), step 7 is (3, 1),
    // and step 8 wraps back to (0, 0).
    for (int step = 1; step <= 8; ++step) {
        image.NextFrame();
        mirrored.NextFrame();
        const int column = step % 4;
        const int row = (step / 4) % 2;
        EXPECT_TRUE(image.IsCurrentFrame(column, row)) << step;
        EXPECT_EQ(Picture(*image.GetCanvas()), Cell(column, row)) << step;
        // The image keeps showing what its mirror flag says.
        EXPECT_EQ(Picture(*mirrored.GetCanvas()), Cell(column, row, true)) << step;
    }
}

TEST_F(ImageTest, GridOfABlankSheetDividesItIntoEqualFrames) {
    // A blank sheet is built from a grid of 4 x 2 cells of 100 x 50 pixels, so it is 400 x 100 and
    // transparent.
    ImageResource sheet(4, 2, 100, 50, nullptr);
    ASSERT_TRUE(sheet.IsValid());
    EXPECT_EQ(sheet.GetW(), 400);
    EXPECT_EQ(sheet.GetH(), 100);
    EXPECT_EQ(sheet.GetFrameW(), 100);
    EXPECT_EQ(sheet.GetFrameH(), 50);
    EXPECT_TRUE(sheet.IsTransparent());
    Image image(&sheet, 3, 1, false);
    EXPECT_EQ(image.GetSurfaceW(), 100);
    EXPECT_EQ(image.GetSurfaceH(), 50);
    EXPECT_EQ(image.GetNumFrames(), 4);
    EXPECT_EQ(image.GetNumRows(), 2);
}

TEST_F(ImageTest, UnusableGridsGiveNoFrames) {
    struct Grid {
        int columns, rows;
        const char* logged;
    };
    // Thirteen columns cannot fit the 12-pixel-wide picture, and a count below 1 in either
    // direction is refused.
    const Grid grids[] = {
        {0, 1, "at least one column and one row, not 0 x 1"},
        {1, 0, "at least one column and one row, not 1 x 0"},
        {-2, 1, "at least one column and one row, not -2 x 1"},
        {13, 1, "A 12 x 4 picture is too small for 13 columns and 1 rows"},
    };
    for (const Grid& grid : grids) {
        ImageResource sheet(_sheetPath, grid.columns, grid.rows, nullptr, true);
        EXPECT_FALSE(sheet.IsValid()) << grid.logged;
        int column = 0;
        int row = 0;
        // An invalid sheet hands out no frame canvas, and an image over it has no canvas and a
        // frame width of 0.
        EXPECT_EQ(sheet.GetNewFrame(column, row), nullptr);
        Image image(&sheet, 0, 0, false);
        EXPECT_EQ(image.GetCanvas(), nullptr);
        EXPECT_EQ(image.GetFrameW(), 0);
        EXPECT_NE(Log().find(grid.logged), std::string::npos) << grid.logged;
    }
    // The blank-sheet constructor refuses a column count of 0 in the same way.
    ImageResource blank(0, 2, 10, 10, nullptr);
    EXPECT_FALSE(blank.IsValid());
    EXPECT_NE(Log().find("Can't make a blank sheet of 0 x 2 cells of 10 x 10 pixels"),
              std::string::npos);
}

TEST_F(ImageTest, KeyedFrameLetsTheBackgroundThrough) {
    ImageResource sheet(_sheetPath, 4, 2, nullptr, true);
    Image image(&sheet, 1, 0, false);
    ASSERT_TRUE(image.UseTransparency(true, false));
    Canvas screen(NewSurface32(5, 4));
    screen.Clear(ColourOf('m'));
    image.Blit(&screen, 1, 1);
    // The expected rows show the cell's colour g keyed out, so only its k and w pixels reach the
    // screen.
    EXPECT_EQ(Picture(screen), (Rows{"mmmmm", "mmmkm", "mmwwm", "mmmmm"}));
}

TEST_F(ImageTest, PerPixelFramesFadeTheirOwnAlphaAndRecoverIt) {
    // Two 4 x 1 cells; the colour part of every pixel must survive any fade.
    const std::vector<Uint32> pixels = {
        0xFFFF0000, 0x8000FF00, 0x010000FF, 0x00FFFFFF,
        0xC8405060, 0x64708090, 0x32A0B0C0, 0x00D0E0F0,
    };
    const std::string path = WriteTga("alpha.tga", 8, 1, pixels);
    // The 8 x 1 picture splits into two 4 x 1 cells.
    ImageResource sheet(path, 2, 1, PER_PIXEL_FORMAT, true);
    ASSERT_TRUE(sheet.IsValid());
    EXPECT_TRUE(sheet.IsPerPixelFormat());
    EXPECT_FALSE(sheet.IsTransparent());
    // Even a per-pixel sheet of one cell is copied into a canvas of its own.
    EXPECT_TRUE(sheet.DeleteCanvas());

    Image image(&sheet, 0, 0, false);
    ASSERT_NE(image.GetCanvas(), nullptr);
    SDL_Surface* frame = image.GetCanvas()->GetSurface();
    const auto expectCell = [&](int column, int alpha) {
        for (int x = 0; x < 4; ++x) {
            const Uint32 source = pixels[static_cast<size_t>(column * 4 + x)];
            const Uint32 a = source >> 24;
            // Only the alpha byte is scaled, by integer division: 0xC8 (200) at alpha 128 becomes
            // 200 * 128 / 255 = 100.
            const Uint32 expected = (source & 0x00FFFFFF) | ((a * alpha / 255) << 24);
            EXPECT_EQ(Raw32(frame, x, 0), expected) << "cell " << column << " pixel " << x;
        }
    };
    expectCell(0, 255);
    image.SetAlpha(128);
    expectCell(0, 128);  // 255 becomes 128, 128 becomes 64, 1 becomes 0, 0 stays 0
    image.SetFrame(1, 0);
    // The fade carries over to a newly cut cell.
    expectCell(1, 128);
    image.SetAlpha(255);
    expectCell(1, 255);
    image.SetFrame(0, 0);
    // Full alpha comes back after the fade, so the fade never reached the sheet's own pixels.
    expectCell(0, 255);
}

TEST_F(ImageTest, SingleCellImageSharesTheSheetUntilItIsMirrored) {
    ImageResource sheet(_sheetPath, 1, 1, nullptr, true);
    // A one-cell sheet that is not per-pixel has no separate canvas to delete.
    EXPECT_FALSE(sheet.DeleteCanvas());
    {
        Image image(&sheet, 0, 0, false);
        // With a single cell, the image draws straight from the sheet.
        EXPECT_EQ(image.GetCanvas(), &sheet);
        ASSERT_TRUE(image.UseTransparency(true, false));  // keys the sheet's red

        image.MirrorHorizontal(true);
        // Mirroring must not flip the shared sheet, so the image moves to a canvas of its own, and
        // that canvas keeps the sheet's red colour key.
        ASSERT_NE(image.GetCanvas(), &sheet);
        Rows mirrored = kSheet;
        for (std::string& line : mirrored) {
            std::reverse(line.begin(), line.end());
        }
        EXPECT_EQ(Picture(*image.GetCanvas()), mirrored);
        EXPECT_TRUE(image.GetCanvas()->IsColorKeySet());
        EXPECT_TRUE(image.GetCanvas()->GetColorKey().Equals(ColourOf('r')));

        image.MirrorHorizontal(false);
        // Unmirroring shows the sheet's picture again, unflipped.
        EXPECT_EQ(Picture(*image.GetCanvas()), kSheet);
    }
    // Destroying the image left the shared sheet alone.
    EXPECT_EQ(Picture(sheet), kSheet);
}

TEST_F(ImageTest, ImageLoadedFromAFileShowsTheWholePicture) {
    Image image(_sheetPath);
    ASSERT_NE(image.GetCanvas(), nullptr);
    EXPECT_EQ(image.GetNumFrames(), 1);
    EXPECT_EQ(Picture(*image.GetCanvas()), kSheet);
    {
        // A copy shares the sheet; destroying it must leave the sheet to the original.
        Image copy(image);
        // The copy points at the same resource as the original, not a duplicate.
        EXPECT_EQ(copy.GetResource(), image.GetResource());
        EXPECT_EQ(Picture(*copy.GetCanvas()), kSheet);
    }
    EXPECT_EQ(Picture(*image.GetCanvas()), kSheet);
}

TEST_F(ImageTest, ImageOfAMissingFileIsLoggedAndDrawsNothing) {
    const std::string missing = WorkPath("missing.png");
    Image image(missing);
    EXPECT_NE(Log().find("Image Init Failed - " + missing), std::string::npos);
    EXPECT_EQ(image.GetCanvas(), nullptr);
    EXPECT_EQ(image.GetResource(), nullptr);
    Canvas screen(NewSurface32(3, 2));
    screen.Clear(ColourOf('m'));
    EXPECT_FALSE(image.Blit(&screen, 0, 0));
    EXPECT_FALSE(image.Blit(screen.GetSurface(), 0, 0));
    // Each of these calls must do nothing on an image with no resource. The screen stays magenta
    // and every size reads 0.
    image.SetFrame(1, 1);
    image.NextFrame();
    image.MirrorHorizontal(true);
    image.SetAlpha(10);
    EXPECT_FALSE(image.UseTransparency(true, false));
    EXPECT_EQ(image.GetW(), 0);
    EXPECT_EQ(image.GetFrameW(), 0);
    EXPECT_EQ(image.GetNumFrames(), 0);
    EXPECT_EQ(Picture(screen), (Rows{"mmm", "mmm"}));
}

TEST_F(ImageTest, CopyIntoGridDrawsOnlyWhatFitsItsCell) {
    struct GridCopy {
        int column, row, x, y;
        bool drawn;
    };
    // Cells are 10 x 5; the image is 6 x 2.
    const GridCopy copies[] = {
        {0, 0, 4, 3, true},  {1, 0, 0, 0, true},  {0, 0, 5, 0, false},  {0, 0, 0, 4, false},
        {2, 0, 0, 0, false}, {0, 1, 0, 0, false}, {0, 0, -1, 0, false}, {-1, 0, 0, 0, false},
    };
    for (const GridCopy& copy : copies) {
        // A fresh black sheet for each case lets a refused copy be checked against untouched
        // pixels.
        ImageResource sheet(2, 1, 10, 5, nullptr);
        sheet.Clear(ColourOf('k'));
        auto* block = new Canvas(NewSurface32(6, 2));
        block->Clear(ColourOf('r'));
        Image image(block, Rectangle(0, 0, 6, 2));

        EXPECT_EQ(sheet.CopyIntoGrid(copy.column, copy.row, &image, copy.x, copy.y), copy.drawn);
        Rows expected(5, std::string(20, 'k'));
        if (copy.drawn) {
            for (int y = 0; y < 2; ++y) {
                // The block lands at column * 10 + x, so {1, 0, 0, 0} fills x 10 to 15.
                expected[static_cast<size_t>(copy.y + y)].replace(
                    static_cast<size_t>(copy.column * 10 + copy.x), 6, 6, 'r');
            }
        }
        EXPECT_EQ(Picture(sheet), expected)
            << copy.column << "," << copy.row << " at " << copy.x << "," << copy.y;
    }
}

TEST_F(ImageTest, OverhangingBlitIntoIsLoggedAndClipped) {
    ImageResource sheet(1, 1, 8, 3, nullptr);
    sheet.Clear(ColourOf('k'));
    auto* block = new Canvas(NewSurface32(4, 2));
    block->Clear(ColourOf('g'));
    Image image(block, Rectangle(0, 0, 4, 2));

    // An overhang is logged, yet the blit still succeeds and keeps only the 2 columns that fit.
    EXPECT_TRUE(sheet.BlitInto(&image, 6, 0));
    EXPECT_NE(Log().find("BlitInto Failed Width Too big 10 > 8"), std::string::npos);
    EXPECT_EQ(Picture(sheet), (Rows{"kkkkkkgg", "kkkkkkgg", "kkkkkkkk"}));

    Image target(&sheet, 0, 0, false);
    // A one-cell image draws into the sheet itself. The logged 4 > 3 is y 2 plus the block's 2
    // rows against the sheet's 3 rows, so only the top row of the block lands.
    EXPECT_TRUE(target.BlitInto(&image, 0, 2));
    EXPECT_NE(Log().find("BlitInto Failed Width Too big 4 > 3"), std::string::npos);
    EXPECT_EQ(Picture(sheet), (Rows{"kkkkkkgg", "kkkkkkgg", "ggggkkkk"}));
}

TEST_F(ImageTest, RegriddedSingleCellImageNeverCutsIntoItsOwnSheet) {
    ImageResource sheet(_sheetPath, 1, 1, nullptr, true);
    Image image(&sheet, 0, 0, false);
    // Regridding gives 3 x 2 frames, but the image's canvas is still the sheet. SetFrame then
    // refuses to cut into it, logs the refusal and leaves the sheet unchanged.
    image.SetFrames(4, 2);
    EXPECT_EQ(image.GetFrameW(), 3);
    EXPECT_EQ(image.GetFrameH(), 2);
    image.SetFrame(1, 1);
    EXPECT_EQ(Picture(sheet), kSheet);
    EXPECT_NE(Log().find("the frame canvas is the sheet itself"), std::string::npos);
}

TEST_F(ImageTest, CopiedSheetHoldsTheSamePictureAndGrid) {
    ImageResource sheet(_sheetPath, 4, 2, nullptr, true);
    ImageResource copy(sheet);
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetNumFrames(), 4);
    EXPECT_EQ(copy.GetNumRows(), 2);
    EXPECT_EQ(Picture(copy), kSheet);
    // A copied sheet has its own surface, holding the same pixels and the same 4 x 2 grid.
    EXPECT_NE(copy.GetSurface(), sheet.GetSurface());
}
