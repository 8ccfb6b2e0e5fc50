#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Canvas.h"
#include "CanvasTestSupport.h"
#include "File.h"
#include "HostileFiles.h"
#include "ImageHeader.h"
#include "TestFolders.h"

namespace {

using TestFolders::Contains;

std::string WorkPath(const std::string& name) {
    return TestFolders::Work() + "/" + name;
}

std::string Big32(std::uint32_t n) {
    return {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
}

std::string Little32(std::uint32_t n) {
    return {char(n), char(n >> 8), char(n >> 16), char(n >> 24)};
}

std::string Little16(std::uint16_t n) {
    return {char(n), char(n >> 8)};
}

std::string Big16(std::uint16_t n) {
    return {char(n >> 8), char(n)};
}

// A PNG chunk with a check sum of 0 (libpng refuses it; the checks before decoding do not look).
std::string PngChunk(const std::string& type, const std::string& data) {
    return Big32(static_cast<std::uint32_t>(data.size())) + type + data + Big32(0);
}

// The signature and the header chunk of a w x h PNG, its chunks to follow.
std::string PngStart(std::uint32_t w, std::uint32_t h) {
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           PngChunk("IHDR", Big32(w) + Big32(h) + std::string("\x08\x06\x00\x00\x00", 5));
}

// Headers of small files that declare pictures of any size: what a decompression bomb shows
// before its pixels.
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
    return PngStart(w, h) + std::string(64, '\0');
}

std::string BmpHeader(std::int32_t w, std::int32_t h) {
    std::string bmp = "BM" + Little32(54) + Little32(0) + Little32(54) + Little32(40) +
                      Little32(w) + Little32(h) + Little16(1) + Little16(24);
    bmp.resize(54, '\0');
    return bmp + std::string(64, '\0');
}

// A 10 x 10 logical screen whose first image is 65535 x 65535.
std::string GifHeader() {
    return "GIF89a" + Little16(10) + Little16(10) + std::string(3, '\0') + "\x21\xF9\x04" +
           std::string(4, '\0') + std::string(1, '\0') + "\x2C" + Little16(0) + Little16(0) +
           Little16(65535) + Little16(65535) + std::string(1, '\0') + std::string(64, '\0');
}

// A 4 x 2 logical screen with a two-colour table, stray bytes that the decoder passes over, and
// a first image of w x h.
std::string GifAfterStrayBytes(std::uint16_t w, std::uint16_t h) {
    return "GIF89a" + Little16(4) + Little16(2) + std::string("\x80\0\0", 3) +
           std::string("\0\0\0\xFF\xFF\xFF", 6) + std::string(5, '\0') + "\x2C" + Little16(0) +
           Little16(0) + Little16(w) + Little16(h) +
           std::string("\0\x02\x04\x8C\x8F\x09\x05\0;", 9);
}

// A 9 x 2 logical screen whose graphic control extension starts with an empty block, which the
// decoder takes as that extension's first block: the sub-block after it holds what looks like a
// small image but is skipped, and the first image is w x h.
std::string GifBehindControlExtension(std::uint16_t w, std::uint16_t h) {
    const std::string decoy = "\x2C" + Little16(0) + Little16(0) + Little16(4) + Little16(1);
    return "GIF89a" + Little16(9) + Little16(2) + std::string(3, '\0') +
           std::string("\x21\xF9\0\x09", 4) + decoy + std::string(1, '\0') + "\x2C" +
           Little16(0) + Little16(0) + Little16(w) + Little16(h) + std::string("\0\x02\0;", 4);
}

std::string JpegHeader(std::uint16_t w, std::uint16_t h) {
    return std::string("\xFF\xD8\xFF\xE0", 4) + Big16(16) + std::string("JFIF\0", 5) +
           std::string(9, '\0') + std::string("\xFF\xC0", 2) + Big16(17) + "\x08" + Big16(h) +
           Big16(w) + "\x03" + std::string(64, '\0');
}

std::string PcxHeader(std::uint16_t w, std::uint16_t h) {
    std::string pcx = std::string("\x0A\x05\x01\x08", 4) + Little16(0) + Little16(0) +
                      Little16(w - 1) + Little16(h - 1);
    pcx.resize(128, '\0');
    return pcx;
}

std::string TgaHeader(std::uint16_t w, std::uint16_t h) {
    std::string tga(18, '\0');
    tga[2] = 2;
    tga.replace(12, 2, Little16(w));
    tga.replace(14, 2, Little16(h));
    tga[16] = 24;
    return tga + std::string(64, '\0');
}

// An XPM file of the values line, the colour lines and the pixel rows.
std::string XpmFile(const std::string& values, const std::vector<std::string>& colors,
                    const std::vector<std::string>& rows) {
    std::string xpm = "/* XPM */\nstatic char *picture[] = {\n\"" + values + "\",\n";
    for (const std::string& color : colors) {
        xpm += "\"" + color + "\",\n";
    }
    for (const std::string& row : rows) {
        xpm += "\"" + row + "\",\n";
    }
    return xpm + "};\n";
}

struct Bomb {
    const char* name;
    std::string bytes;
    long long width;
    long long height;
};

const std::vector<Bomb>& Bombs() {
    static const std::vector<Bomb> bombs = {
        {"square.png", PngHeader(16000, 16000), 16000, 16000},
        {"wide.png", PngHeader(20000, 1), 20000, 1},
        {"huge.bmp", BmpHeader(20000, 20000), 20000, 20000},
        {"topdown.bmp", BmpHeader(9000, -9000), 9000, 9000},
        {"frame.gif", GifHeader(), 65535, 65535},
        {"stray.gif", GifAfterStrayBytes(65535, 65535), 65535, 65535},
        {"behind-control.gif", GifBehindControlExtension(60000, 60000), 60000, 60000},
        {"photo.jpg", JpegHeader(60000, 60000), 60000, 60000},
        {"paint.pcx", PcxHeader(40000, 40000), 40000, 40000},
        {"pixmap.ppm", "P6\n# comment\n30000 30000\n255\n" + std::string(64, '\0'), 30000, 30000},
        // The decoder takes any character after a number as its end, and the first character
        // of a number as a digit whatever it is.
        {"glued.pgm", "P5\n20000x20000\n255\n" + std::string(64, '\0'), 20000, 20000},
        {"lenient.pgm", "P2@021 ]111&Y.", 16021, 45111},
        {"targa.tga", TgaHeader(65535, 65535), 65535, 65535},
        {"pixmap.xpm", XpmFile("20000 20000 1 1", {"a c #FF0000"}, {"a"}), 20000, 20000},
    };
    return bombs;
}

std::string BombLine(const std::string& path, const Bomb& bomb) {
    return "Refusing image file " + path + ": it declares " + std::to_string(bomb.width) + " x " +
           std::to_string(bomb.height) + " pixels";
}

TEST(ImageLimitsTest, ImagesDeclaringTooManyPixelsAreRefusedBeforeDecoding) {
    for (const Bomb& bomb : Bombs()) {
        SCOPED_TRACE(bomb.name);
        const std::string plain = WorkPath(bomb.name);
        ASSERT_TRUE(TestFolders::WriteFile(plain, bomb.bytes));
        EXPECT_EQ(Canvas::LoadImgToSurface(plain), nullptr);
        EXPECT_TRUE(Contains(TestFolders::LogText(), BombLine(plain, bomb)));

        // The scrambled twin is now preferred, and refused the same way.
        ASSERT_TRUE(TestFolders::Exists(plain + "e"));
        const size_t before = TestFolders::LogText().size();
        EXPECT_EQ(Canvas::LoadImgToSurface(plain), nullptr);
        EXPECT_TRUE(Contains(TestFolders::LogText().substr(before), BombLine(plain, bomb)));
    }
}

std::string MalformedLine(const std::string& path) {
    return "Refusing image file " + path +
           ": it is cut short or malformed in a way its decoder does not survive";
}

struct NamedFile {
    const char* name;
    std::string bytes;
};

// Writes each file into the work folder and expects it refused, with the line lineFor (path)
// gives in the log.
template <typename LineFor>
void ExpectEachRefused(const std::vector<NamedFile>& files, LineFor lineFor) {
    for (const NamedFile& file : files) {
        SCOPED_TRACE(file.name);
        const std::string plain = WorkPath(file.name);
        ASSERT_TRUE(TestFolders::WriteFile(plain, file.bytes));
        EXPECT_EQ(Canvas::LoadImgToSurface(plain), nullptr);
        EXPECT_TRUE(Contains(TestFolders::LogText(), lineFor(plain)));
    }
}

// A PNM number longer than the decoder's int holds may wrap there to any size, so it is refused
// as too large, whichever way it runs (its first character counts as a digit, even one below
// '0').
TEST(ImageLimitsTest, PnmNumbersTooLongForTheDecoderAreRefused) {
    ExpectEachRefused(
        {
            {"long-positive.pgm",
             "P5\n" + std::string(40, '9') + " 4\n255\n" + std::string(16, '\0')},
            {"long-negative.pgm", "P2\x1f" + std::string(60, '3') + " 2\n255\n1 1\n"},
        },
        [](const std::string& plain) { return "Refusing image file " + plain + ": it declares"; });
}

// SDL_image's GIF decoder crashes on a first image with a side of 0, wherever it stands.
TEST(ImageLimitsTest, GifsWhoseFirstImageIsEmptyAreRefusedBeforeDecoding) {
    ExpectEachRefused(
        {
            {"no-rows.gif", GifAfterStrayBytes(4, 0)},
            {"no-columns.gif", GifAfterStrayBytes(0, 2)},
        },
        [](const std::string& plain) {
            return "Refusing image file " + plain +
                   ": it declares an empty picture of 0 x 0 pixels";
        });
    // The same bytes with a first image of 4 x 2 load.
    const std::string good = WorkPath("good.gif");
    ASSERT_TRUE(TestFolders::WriteFile(good, GifAfterStrayBytes(4, 2)));
    SDL_Surface* surface = Canvas::LoadImgToSurface(good);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 4);
    SDL_FreeSurface(surface);
}

// SDL_image's GIF decoder reads an extension or the picture's data until its empty block, also
// past the end of the data, for ever.
TEST(ImageLimitsTest, GifsWithAnExtensionCutShortAreRefusedBeforeDecoding) {
    const std::string gif = "GIF89a" + Little16(4) + Little16(2) + std::string(3, '\0');
    ExpectEachRefused(
        {
            {"comment-cut.gif", gif + "\x21\xFE\x05" + "abc"},
            {"blocks-run-out.gif", gif + "\x21\x01\x02xy\x40" + std::string(10, 'z')},
            {"after-stray-bytes.gif", gif + std::string(4, '\0') + "\x21\xF9\x04"},
            {"control-first-block-empty.gif",
             gif + "\x21\xF9" + std::string(1, '\0') + "\x05" + "abc"},
            {"picture-data-cut.gif", gif + "\x2C" + std::string(4, '\0') + Little16(4) +
                                         Little16(2) + std::string("\0\x02\x10\x8C", 4)},
            {"code-size-16.gif", gif + "\x2C" + std::string(4, '\0') + Little16(4) + Little16(2) +
                                     std::string("\0\x10\0;", 4)},
        },
        MalformedLine);
}

// SDL's BMP loader takes any bits per pixel as a pixel format; a surface of a depth it does not
// know crashes the first blit.
TEST(ImageLimitsTest, BmpFilesOfADepthSdlDoesNotKnowAreRefusedBeforeDecoding) {
    const std::string bmp = WorkPath("depth.bmp");
    for (const std::uint16_t depth : {0, 2, 7, 64, 11040}) {
        SCOPED_TRACE(depth);
        std::string bytes = BmpHeader(8, 2);
        bytes.replace(28, 2, Little16(depth));
        ASSERT_TRUE(TestFolders::WriteFile(bmp, bytes));
        unlink((bmp + "e").c_str());
        EXPECT_EQ(Canvas::LoadImgToSurface(bmp), nullptr);
        EXPECT_TRUE(Contains(TestFolders::LogText(), MalformedLine(bmp)));
    }
}

// SDL_image's PCX decoder takes the bytes per line as a signed number for the size of its line
// buffer: 0 or a negative length asks for an impossible allocation.
TEST(ImageLimitsTest, PcxFilesWithoutAUsableLineLengthAreRefusedBeforeDecoding) {
    // A 4 x 2 picture of one plane and its pixels, with the bytes per line given.
    const auto withLineLength = [](std::uint16_t bytesPerLine) {
        std::string bytes = PcxHeader(4, 2);
        bytes[65] = 1;
        bytes.replace(66, 2, Little16(bytesPerLine));
        return bytes + std::string(16, '\x01');
    };
    const std::string pcx = WorkPath("lines.pcx");
    for (const std::uint16_t bytesPerLine : {0, 0x8000, 0xFFFF}) {
        SCOPED_TRACE(bytesPerLine);
        ASSERT_TRUE(TestFolders::WriteFile(pcx, withLineLength(bytesPerLine)));
        unlink((pcx + "e").c_str());
        EXPECT_EQ(Canvas::LoadImgToSurface(pcx), nullptr);
        EXPECT_TRUE(Contains(TestFolders::LogText(), MalformedLine(pcx)));
    }
    const std::string good = WorkPath("good-lines.pcx");
    ASSERT_TRUE(TestFolders::WriteFile(good, withLineLength(4)));
    SDL_Surface* surface = Canvas::LoadImgToSurface(good);
    ASSERT_NE(surface, nullptr) << TestFolders::LogText();
    EXPECT_EQ(surface->w, 4);
    SDL_FreeSurface(surface);
}

// A TGA has no signature: one with a 10-byte identifier starts with 0x0A like a PCX file, but
// only a version-5 file is a PCX to SDL_image.
TEST(ImageLimitsTest, ATgaThatStartsLikeAPcxIsNotCheckedAsOne) {
    std::string tga(80, '\0');
    tga[0] = 0x0A;  // identifier length
    tga[2] = 1;     // colour-mapped
    EXPECT_TRUE(ImageHeader::SafeToDecode(reinterpret_cast<const std::uint8_t*>(tga.data()),
                                          tga.size()));
}

// Past the end of a PNG file libpng reads the last bytes again: a chunk declaring more data than
// the file holds, or a file that stops before its IEND chunk, would be inflated for as long as
// the stale data lasts.
TEST(ImageLimitsTest, PngFilesCutShortAreRefusedBeforeDecoding) {
    const std::string ihdr = PngStart(4, 4);
    const std::string idat = PngChunk("IDAT", std::string(16, '\x55'));
    ExpectEachRefused(
        {
            {"data-runs-past-the-end.png",
             ihdr + Big32(0x2E000041) + "IDAT" + std::string(40, 'x')},
            {"check-sum-cut.png", ihdr + idat.substr(0, idat.size() - 2)},
            {"no-closing-chunk.png", ihdr + idat},
        },
        MalformedLine);
}

// SDL_image's XPM decoder reads every row as long as the width says and looks each pixel up in
// the colour table without checking: a short row or an unknown character crashes it.
TEST(ImageLimitsTest, XpmFilesWithRowsItCannotHoldAreRefusedBeforeDecoding) {
    const std::vector<std::string> colors = {"a c #FF0000", "b c None"};
    ExpectEachRefused(
        {
            {"short-rows.xpm", XpmFile("8 2 2 1", colors, {"abab", "baba"})},
            {"unknown-colour.xpm", XpmFile("4 2 2 1", colors, {"abab", "bzba"})},
            {"missing-row.xpm", XpmFile("4 3 2 1", colors, {"abab", "baba"})},
            {"short-colour.xpm", XpmFile("2 1 1 2", {"a"}, {"aaaa"})},
            {"last-row-at-the-end.xpm",
             "/* XPM */\nstatic char *x[] = {\n\"4 2 2 1\",\n\"a c #FF0000\",\n\"b c None\",\n"
             "\"abab\",\n\"baba\n"},
            {"huge-characters-a-pixel.xpm",
             XpmFile("4 2 3 555555555555555555555555555555", colors, {"abab", "baba"})},
        },
        MalformedLine);
    const std::string good = WorkPath("good.xpm");
    ASSERT_TRUE(TestFolders::WriteFile(good, XpmFile("4 2 2 1", colors, {"abab", "baba"})));
    SDL_Surface* surface = Canvas::LoadImgToSurface(good);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 4);
    EXPECT_EQ(surface->h, 2);
    SDL_FreeSurface(surface);
}

TEST(ImageLimitsTest, TheHeaderGivesTheSizeOfImagesWithinTheLimits) {
    const std::string bmp = WorkPath("real.bmp");
    SDL_Surface* surface = CanvasPictures::NewSurface32(7, 3);
    ASSERT_EQ(SDL_SaveBMP(surface, bmp.c_str()), 0);
    SDL_FreeSurface(surface);
    const struct {
        const char* what;
        std::string bytes;
        const char* type;
        long long width;
        long long height;
    } cases[] = {
        {"BMP saved by SDL", TestFolders::ReadFile(bmp), "bmp", 7, 3},
        {"PNG", PngHeader(640, 480), "png", 640, 480},
        {"JPEG", JpegHeader(1024, 768), "jpg", 1024, 768},
        {"PCX", PcxHeader(320, 200), "pcx", 320, 200},
        {"TGA", TgaHeader(16, 8), "TGA", 16, 8},
        {"largest square", PngHeader(5792, 5792), "png", 5792, 5792},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::int64_t width = 0;
        std::int64_t height = 0;
        ASSERT_TRUE(ImageHeader::ReadSize(reinterpret_cast<const std::uint8_t*>(c.bytes.data()),
                                          c.bytes.size(), c.type, width, height));
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_TRUE(ImageHeader::WithinLimits(width, height));
    }
    std::int64_t width = 0;
    std::int64_t height = 0;
    const std::string tga = TgaHeader(16, 8);
    EXPECT_FALSE(ImageHeader::ReadSize(reinterpret_cast<const std::uint8_t*>(tga.data()),
                                       tga.size(), "bin", width, height))
        << "TGA has no signature: only its type name says what it is";
    const std::string cut = PngHeader(10, 10).substr(0, 20);
    EXPECT_FALSE(ImageHeader::ReadSize(reinterpret_cast<const std::uint8_t*>(cut.data()),
                                       cut.size(), "png", width, height));
}

TEST(ImageLimitsTest, ImageFilesThatCannotBeReadWholeAreRefused) {
    for (const bool twin : {false, true}) {
        for (const HostileFiles::Case& c : HostileFiles::Cases(File::kMaxImageBytes)) {
            SCOPED_TRACE(std::string(c.what) + (twin ? ", scrambled twin" : ""));
            const std::string plain = WorkPath(std::string(c.what) + (twin ? "t" : "p") + ".png");
            const std::string hostile = twin ? plain + "e" : plain;
            ASSERT_TRUE(c.make(hostile));
            EXPECT_EQ(Canvas::LoadImgToSurface(plain), nullptr);
            EXPECT_TRUE(Contains(TestFolders::LogText(),
                                 HostileFiles::RefusalLine("image", hostile, c.reason)));
        }
    }
}

TEST(ImageLimitsTest, AnImageSdlImageCannotDecodeIsLoggedWithItsReason) {
    const std::string plain = WorkPath("corrupt.png");
    const std::string bytes =
        PngStart(4, 4) + PngChunk("IDAT", "not a zlib strm!") + PngChunk("IEND", "");
    ASSERT_TRUE(TestFolders::WriteFile(plain, bytes));
    EXPECT_EQ(Canvas::LoadImgToSurface(plain), nullptr);
    const std::string reason = IMG_GetError();
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(
        Contains(TestFolders::LogText(), "Can't decode image file " + plain + ": " + reason))
        << TestFolders::LogText();
}

}  // namespace
