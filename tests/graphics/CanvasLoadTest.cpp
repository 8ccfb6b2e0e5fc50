/*
 * Tests Canvas image loading and the scrambled twin kept beside each plain image. The first load
 * of a name writes name + "e" with every byte XORed with 1, and later loads read and unscramble
 * that twin instead of the plain file. The helpers write BMP and TGA inputs into the work folder
 * and turn loaded surfaces back into rows for comparison. Further tests cover trimmed names,
 * decoding by the plain name's type, missing files, the pixel format a canvas is converted to, and
 * twins that cannot be written, which are logged once and never left half-written.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Canvas.h"
#include "CanvasTestSupport.h"
#include "TestFolders.h"
#include "WithoutPermissionOverride.h"

using namespace CanvasPictures;

namespace {

using Rows = std::vector<std::string>;

std::string WorkPath(const std::string& name) {
    return TestFolders::Work() + "/" + name;
}

// Each search resumes one byte past the last match, so overlaps count: "aa" occurs twice in "aaa".
int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// XOR with 1 is its own inverse, so this both builds a twin and reads one back: 'a' (0x61) becomes
// 0x60 and back again.
std::string Scrambled(std::string bytes) {
    for (char& byte : bytes) {
        byte = static_cast<char>(byte ^ 1);
    }
    return bytes;
}

// Writes the picture as a BMP file (24 bits per pixel, as SDL saves 32-bit surfaces).
void WriteBmp(const std::string& path, const Rows& rows) {
    // The width comes from the first row, so rows must be non-empty and all the same length.
    Canvas canvas(NewSurface32(static_cast<int>(rows[0].size()), static_cast<int>(rows.size())));
    Draw(canvas, rows);
    ASSERT_EQ(SDL_SaveBMP(canvas.GetSurface(), path.c_str()), 0) << SDL_GetError();
}

// A BMP of w x h pixels of one colour, for files that must be large.
void WriteLargeBmp(const std::string& path, int w, int h) {
    Canvas canvas(NewSurface32(w, h));
    canvas.Clear(ColourOf('r'));
    ASSERT_EQ(SDL_SaveBMP(canvas.GetSurface(), path.c_str()), 0) << SDL_GetError();
}

// An uncompressed true-colour TGA of one row: red then blue. TGA has no signature, so
// SDL_image decodes it only when told the type.
std::string TgaRedBlue() {
    // All 18 header bytes start at zero; only the low byte of each little-endian field is set
    // below.
    std::string tga(18, '\0');
    tga[2] = 2;                             // uncompressed true colour
    tga[12] = 2;                            // width 2
    tga[14] = 1;                            // height 1
    tga[16] = 24;                           // bits per pixel
    tga[17] = 0x20;                         // rows run top to bottom
    tga += std::string("\x00\x00\xFF", 3);  // blue, green, red
    tga += std::string("\xFF\x00\x00", 3);
    return tga;
}

Rows PictureOf(SDL_Surface* surface) {
    Canvas canvas(surface);
    return Picture(canvas);
}

bool CanCreateFileIn(const std::string& folder) {
    // Opening for writing is exactly what fails in a read-only folder. The probe is removed
    // afterwards so the folder is left unchanged.
    const std::string probe = folder + "/probe";
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file) {
        return false;
    }
    std::fclose(file);
    std::remove(probe.c_str());
    return true;
}

}  // namespace

TEST(CanvasLoadTest, PlainImageLeavesAScrambledTwinThatLaterLoadsPrefer) {
    const std::string plain = WorkPath("title.bmp");
    WriteBmp(plain, {"rg", "bm"});

    std::unique_ptr<Canvas> first(Canvas::LoadImg(plain));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Picture(*first), (Rows{"rg", "bm"}));
    ASSERT_TRUE(TestFolders::Exists(plain + "e"));
    EXPECT_EQ(TestFolders::ReadFile(plain + "e"), Scrambled(TestFolders::ReadFile(plain)));

    // The plain file changes after the twin exists, so only a load that reads the twin still sees
    // the first picture.
    WriteBmp(plain, {"kk", "kk"});
    std::unique_ptr<Canvas> second(Canvas::LoadImg(plain));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Picture(*second), (Rows{"rg", "bm"})) << "the twin is read, not the plain file";
}

TEST(CanvasLoadTest, ScramblingFlipsTheLowestBitOfEveryByte) {
    const std::string plain = WorkPath("abc.bmp");
    ASSERT_TRUE(TestFolders::WriteFile(plain, "abc"));
    // The bytes do not decode, yet the twin is still written: 'a' 0x61 becomes 0x60, 'b' 0x62
    // becomes 0x63, 'c' 0x63 becomes 0x62.
    EXPECT_EQ(Canvas::LoadImgToSurface(plain), nullptr) << "not an image";
    EXPECT_EQ(TestFolders::ReadFile(plain + "e"), "\x60\x63\x62");
}

TEST(CanvasLoadTest, SurroundingBlanksAreTrimmedFromTheName) {
    const std::string plain = WorkPath("blank.bmp");
    WriteBmp(plain, {"gr"});
    // Leading spaces and the trailing tab are dropped before the file is opened, and the twin's
    // name is formed from the trimmed name.
    SDL_Surface* surface = Canvas::LoadImgToSurface("  " + plain + "\t");
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(PictureOf(surface), (Rows{"gr"}));
    EXPECT_TRUE(TestFolders::Exists(plain + "e"));
}

TEST(CanvasLoadTest, TwinIsDecodedAsThePlainNamesType) {
    // Only the twin exists. The plain name is never written, yet its extension still decides that
    // the bytes are decoded as TGA.
    ASSERT_TRUE(TestFolders::WriteFile(WorkPath("pic.tgae"), Scrambled(TgaRedBlue())));
    SDL_Surface* surface = Canvas::LoadImgToSurface(WorkPath("pic.tga"));
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(PictureOf(surface), (Rows{"rb"}));

    ASSERT_TRUE(TestFolders::WriteFile(WorkPath("pic.bine"), Scrambled(TgaRedBlue())));
    EXPECT_EQ(Canvas::LoadImgToSurface(WorkPath("pic.bin")), nullptr)
        << "the same bytes under another plain name are not taken for a TGA";
}

TEST(CanvasLoadTest, MissingImageIsLoggedAndGivesNoSurface) {
    const std::string missing = WorkPath("missing.png");
    EXPECT_EQ(Canvas::LoadImgToSurface(missing), nullptr);
    EXPECT_NE(Log().find("Can't open real image file " + missing), std::string::npos);
    EXPECT_FALSE(TestFolders::Exists(missing + "e"));

    EXPECT_EQ(Canvas::LoadImgCompatibleToSurface(missing, PER_PIXEL_FORMAT), nullptr);
    EXPECT_NE(Log().find("Surface is null!! " + missing), std::string::npos);
    Canvas canvas(missing);
    EXPECT_FALSE(canvas.IsValid());
    EXPECT_EQ(canvas.GetSurface(), nullptr);
}

TEST(CanvasLoadTest, LoadedCanvasesTakeTheRequestedFormat) {
    const std::string plain = WorkPath("format.bmp");
    WriteBmp(plain, {"rgb"});
    SDL_Surface* sixteen = NewSurface16(1, 1);
    SDL_Surface* argb = NewSurface32(1, 1, true);

    EXPECT_FALSE(Canvas("").IsValid());
    // With no default format set, the surface keeps the 24 bits the BMP was saved with.
    EXPECT_EQ(Canvas(plain).GetSurface()->format->BitsPerPixel, 24) << "no default: as loaded";
    EXPECT_EQ(Canvas(plain, PER_PIXEL_FORMAT).GetSurface()->format->BitsPerPixel, 24);
    Canvas converted(plain, argb->format);
    EXPECT_EQ(converted.GetSurface()->format->Amask, kAlpha);
    EXPECT_EQ(Picture(converted), (Rows{"rgb"}));

    // The default format is shared by every later canvas, so it is reset to nullptr at the end of
    // this test.
    Canvas::SetDefaultPixelFormat(sixteen->format);
    EXPECT_EQ(Canvas(plain).GetSurface()->format->BitsPerPixel, 16);
    // PER_PIXEL_FORMAT overrides the default and keeps the format as loaded.
    EXPECT_EQ(Canvas(plain, PER_PIXEL_FORMAT).GetSurface()->format->BitsPerPixel, 24);
    std::unique_ptr<Canvas> compatible(Canvas::LoadImgCompatible(plain, argb->format));
    EXPECT_EQ(compatible->GetSurface()->format->BitsPerPixel, 32);
    Canvas::SetDefaultPixelFormat(nullptr);
    SDL_FreeSurface(sixteen);
    SDL_FreeSurface(argb);
}

// A game installed where its twins cannot be written still loads its plain images.
TEST(CanvasLoadTest, PlainImageLoadsWhenItsTwinCannotBeCreated) {
    WithoutPermissionOverride readOnly;  // or root could still write into the read-only folder
    EXPECT_TRUE(readOnly.Active());
    struct Case {
        const char* what;
        std::function<std::string()> prepare;  // writes the image, returns its name
    };
    const Case cases[] = {
        {"read-only folder",
         [] {
             const std::string folder = WorkPath("readonly");
             EXPECT_EQ(mkdir(folder.c_str(), 0755), 0);
             WriteBmp(folder + "/sprite.bmp", {"rg"});
             // 0555 removes write permission for everyone, so the twin cannot be created in the
             // folder.
             EXPECT_EQ(chmod(folder.c_str(), 0555), 0);
             EXPECT_FALSE(CanCreateFileIn(folder)) << "the folder must really be read-only";
             return folder + "/sprite.bmp";
         }},
        // The twin's name is one character longer than the longest name the file system takes.
        {"name at the length limit",
         [] {
             // 251 characters plus ".bmp" give a 255-character file name, and the twin's extra "e"
             // makes 256.
             const std::string name = WorkPath(std::string(251, 'n') + ".bmp");
             WriteBmp(name, {"rg"});
             return name;
         }},
    };
    for (const Case& c : cases) {
        const std::string name = c.prepare();
        SDL_Surface* surface = Canvas::LoadImgToSurface(name);
        ASSERT_NE(surface, nullptr) << c.what;
        EXPECT_EQ(PictureOf(surface), (Rows{"rg"})) << c.what;
        EXPECT_FALSE(TestFolders::Exists(name + "e")) << c.what;
        // Loaded again, it is not reported again.
        for (int again = 0; again < 2; ++again) {
            SDL_Surface* reloaded = Canvas::LoadImgToSurface(name);
            ASSERT_NE(reloaded, nullptr) << c.what;
            SDL_FreeSurface(reloaded);
        }
        // Three loads of the same name log the failure only once.
        EXPECT_EQ(Occurrences(Log(), "Can't write encrypted image file " + name + "e"), 1)
            << c.what;
    }
}

// A file-size limit below the image's size makes the twin's writes fail part-way.
TEST(CanvasLoadTest, TwinThatCannotBeWrittenCompletelyIsRemoved) {
    const std::string plain = WorkPath("large.bmp");
    // At 24 bits a row is 200 × 3 = 600 bytes, already a multiple of 4, giving 120,000 pixel bytes
    // plus a 54-byte header.
    WriteLargeBmp(plain, 200, 200);  // 120,054 bytes
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &original), 0);
    rlimit limited = original;
    // 65,536 bytes is about half the image, so writing the twin runs past the limit.
    limited.rlim_cur = 64 * 1024;
    // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    SDL_Surface* surface = Canvas::LoadImgToSurface(plain);
    // The limit is restored straight after the load, before any ASSERT could end the test with it
    // still lowered.
    setrlimit(RLIMIT_FSIZE, &original);

    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->w, 200);
    SDL_FreeSurface(surface);
    EXPECT_FALSE(TestFolders::Exists(plain + "e")) << "no partial twin is left behind";
    EXPECT_NE(Log().find("Can't write encrypted image file " + plain + "e"), std::string::npos);
}
