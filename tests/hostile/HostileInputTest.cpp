#include <SDL.h>
#include <SDL_ttf.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Audio.h"
#include "Canvas.h"
#include "ConfigFile.h"
#include "Font.h"
#include "ImageResource.h"
#include "Sound.h"
#include "TestFolders.h"
#include "TestWav.h"

namespace {

using TestFolders::Contains;

// Far above what any of the inputs may honestly need, far below what reading a huge input whole
// (or decoding an absurd picture) would take.
constexpr long kMostKilobytes = 768 * 1024;

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Every entry below the folder, as "path size", so that a written or deleted file shows.
void ListTree(const std::string& folder, std::set<std::string>& entries) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return;
    }
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = folder + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) {
            continue;
        }
        entries.insert(path + " " + std::to_string(info.st_size));
        if (S_ISDIR(info.st_mode)) {
            ListTree(path, entries);
        }
    }
    closedir(dir);
}

std::string Cut(const std::string& bytes, size_t size) {
    return bytes.substr(0, std::min(size, bytes.size()));
}

std::string Garbage(size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

// A BMP of w x h pixels in one colour.
std::string Bitmap(int w, int h) {
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 200, 100, 50));
    const std::string path = TestFolders::Work() + "/bitmap-source.bmp";
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
    const std::string bytes = TestFolders::ReadFile(path);
    unlink(path.c_str());
    return bytes;
}

// The BMP with its header claiming another size.
std::string WithDeclaredSize(std::string bmp, int32_t w, int32_t h) {
    std::memcpy(&bmp[18], &w, 4);
    std::memcpy(&bmp[22], &h, 4);
    return bmp;
}

// The twin of a plain picture flips the lowest bit of every byte.
std::string Scrambled(std::string bytes) {
    for (char& byte : bytes) {
        byte = static_cast<char>(byte ^ 1);
    }
    return bytes;
}

// Hostile inputs of every kind the library reads, in a real headless setting: a 320x240x32
// screen, TrueType and the dummy audio device. Each case writes its input into the work folder,
// has the library read it, and finds the safe outcome and the log line that says what
// happened; nothing may be written or deleted outside the support folder, apart from the
// scrambled twins the library writes beside plain pictures and configuration files.
class HostileInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO), 0);
        ASSERT_NE(SDL_SetVideoMode(320, 240, 32, SDL_SWSURFACE), nullptr);
        Canvas::SetDefaultPixelFormat(SDL_GetVideoSurface()->format);
        ASSERT_EQ(TTF_Init(), 0);
        ASSERT_TRUE(Audio::Open(512, 22050, AUDIO_S16MSB, 2));
        ConfigFile::TurnEncryption(false);
        _work = TestFolders::Work() + "/";
        ASSERT_EQ(chdir(_work.c_str()), 0);
    }
    void TearDown() override {
        ConfigFile::TurnEncryption(true);
        Audio::Close();
        TTF_Quit();
        Canvas::SetDefaultPixelFormat(nullptr);
        SDL_Quit();
    }

    // What stands in the scratch folders around the support folder, apart from it.
    std::set<std::string> OutsideSupport() {
        std::set<std::string> entries;
        ListTree(TestFolders::Work(), entries);
        return entries;
    }

    std::string _work;
};

struct Case {
    const char* what;
    // The hostile files, by name in the work folder.
    std::vector<std::pair<std::string, std::string>> files;
    // Reads them; true when the outcome is the safe one.
    std::function<bool()> read;
    // Part of the log line that reports it.
    std::string logged;
};

bool ImageRefused(const std::string& name, int columns = 1, int rows = 1) {
    ImageResource sheet(name, columns, rows, nullptr, true);
    int column = 0;
    int row = 0;
    return sheet.GetNewFrame(column, row) == nullptr;
}

TEST_F(HostileInputTest, EveryKindOfInputIsReadSafelyAndReported) {
    const std::string bmp = Bitmap(64, 48);
    const std::string font = TestFolders::ReadFile(ARVO_TEST_FONT_DIR "/DejaVuSans.ttf");
    ASSERT_TRUE(TestWav::WriteTone(_work + "tone.wav", 200));
    const std::string wav = TestFolders::ReadFile(_work + "tone.wav");
    ASSERT_FALSE(bmp.empty() || font.empty() || wav.empty());
    const std::string fiftyMegabyteLine = "[s]\nk=" + std::string(50 << 20, 'x') + "\n";
    const std::string longLine = "[s]\nk=" + std::string(15 << 20, 'y') + "\nafter=1\n";
    // Every entry repeats its section's name once read: 60,000 characters for each of a million
    // keys would take 60 GB.
    const std::string longSection(60000, 's');
    std::string manyKeys = "[" + longSection + "]\n";
    for (int k = 0; k < 1000000; ++k) {
        manyKeys += "k" + std::to_string(k) + "=1\n";
    }
    // The scrambled form of a file of two entries; cut short, its second line loses its end.
    ASSERT_TRUE(TestFolders::WriteFile(_work + "pair.cfg", "[s]\nfirst=1\nsecond=22222\n"));
    ASSERT_TRUE(ConfigFile::Encrypt(_work + "pair.cfg", _work + "pair.cfge"));
    const std::string scrambledPair = TestFolders::ReadFile(_work + "pair.cfge");
    unlink((_work + "pair.cfg").c_str());
    unlink((_work + "pair.cfge").c_str());

    const Case cases[] = {
        {"truncated picture",
         {{"cut.bmp", Cut(bmp, 100)}},
         [] { return ImageRefused("cut.bmp"); },
         "Can't decode image file cut.bmp"},
        {"corrupt picture",
         {{"noise.png", "\x89PNG\r\n\x1a\n" + Garbage(3000)}},
         [] { return ImageRefused("noise.png"); },
         "Refusing image file noise.png: it is cut short or malformed"},
        {"picture declaring an absurd size",
         {{"huge.bmp", WithDeclaredSize(bmp, 100000, 100000)}},
         [] { return ImageRefused("huge.bmp"); },
         "Refusing image file huge.bmp: it declares 100000 x 100000 pixels"},
        {"picture declaring a negative size",
         {{"negative.bmp", WithDeclaredSize(bmp, -64, -2147483647)}},
         [] { return ImageRefused("negative.bmp"); },
         "Refusing image file negative.bmp: it declares 64 x 2147483647 pixels"},
        {"absurd frame count",
         {{"frames.bmp", bmp}},
         [] { return ImageRefused("frames.bmp", 100000, 100000); },
         "A 64 x 48 picture is too small for 100000 columns and 100000 rows"},
        {"scrambled picture twin cut short",
         {{"twin.bmpe", Scrambled(Cut(bmp, bmp.size() / 2))}},
         [] { return ImageRefused("twin.bmp"); },
         "Can't decode image file twin.bmp"},
        {"truncated font",
         {{"cut.ttf", Cut(font, 2000)}},
         [this] { return !Font(_work + "cut.ttf", 12).IsOpen(); },
         "Cannot create " + _work + "cut.ttf font of size: 12"},
        {"corrupt font",
         {{"noise.ttf", Garbage(5000)}},
         [this] { return !Font(_work + "noise.ttf", 12).IsOpen(); },
         "Cannot create " + _work + "noise.ttf font of size: 12"},
        {"truncated sound",
         {{"cut.wav", Cut(wav, 30)}},
         [] {
             Sound sound("cut.wav", false);
             return !sound.IsValid();
         },
         "Could not load sound cut.wav"},
        {"sound with a lying data size",
         {{"lying.wav", Cut(wav, 44) + std::string(100, '\0')}},
         [] {
             Sound sound("lying.wav", false);
             sound.Play(0, nullptr);
             // SDL 1.2's loader refuses the file, which is reported; sdl12-compat's plays the
             // samples that are there. Either is safe.
             return sound.IsValid() ||
                    Contains(TestFolders::LogText(), "Could not load sound lying.wav");
         },
         ""},
        {"50 MB line in a configuration file",
         {{"line.cfg", fiftyMegabyteLine}},
         [] {
             ConfigFile config("line.cfg");
             return config.GetEntries().empty();
         },
         "Refusing to read configuration file line.cfg: 52428807 bytes is over the limit of "
         "16777216"},
        {"15 MB line in a configuration file",
         {{"long.cfg", longLine}},
         [] {
             ConfigFile config("long.cfg");
             return std::string(config.Value("s", "after", "0")) == "1" &&
                    std::string(config.Value("s", "k", "")).size() == (15u << 20);
         },
         ""},
        {"a long section name over a million short keys",
         {{"keys.cfg", manyKeys}},
         [&longSection] {
             ConfigFile config("keys.cfg");
             return std::string(config.Value(longSection, "k0", "0")) == "1" &&
                    std::string(config.Value(longSection, "k999999", "0")) == "0";
         },
         "Config file keys.cfg takes more than 128 MB once read: line 2238 and the rest of the "
         "file are left out"},
        {"scrambled configuration twin cut short",
         {{"short.cfge", Cut(scrambledPair, scrambledPair.size() - 5)}},
         [] {
             ConfigFile::TurnEncryption(true);
             ConfigFile config("short.cfg");
             ConfigFile::TurnEncryption(false);
             return std::string(config.Value("s", "first", "0")) == "1" &&
                    config.GetEntries().size() == 2;
         },
         // A cut line is still a line: nothing to report.
         ""},
        {"binary garbage as a configuration file",
         {{"garbage.cfg", Garbage(100000)}},
         [] {
             ConfigFile config("garbage.cfg");
             for (const auto& [key, entry] : config.GetEntries()) {
                 config.Value(entry.section, entry.key, "");
             }
             return true;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, bytes] : c.files) {
            ASSERT_TRUE(TestFolders::WriteFile(_work + name, bytes));
        }
        const std::set<std::string> before = OutsideSupport();
        const size_t logStart = TestFolders::LogText().size();

        EXPECT_TRUE(c.read());

        const std::string log = TestFolders::LogText().substr(logStart);
        if (!c.logged.empty()) {
            EXPECT_TRUE(Contains(log, c.logged)) << log;
        }
        for (const std::string& entry : OutsideSupport()) {
            // A twin written beside a plain picture or file is the library's own.
            const std::string path = entry.substr(0, entry.rfind(' '));
            const bool twin =
                path.back() == 'e' && TestFolders::Exists(path.substr(0, path.size() - 1));
            EXPECT_TRUE(before.count(entry) || twin) << "written: " << entry;
        }
        for (const std::string& entry : before) {
            EXPECT_TRUE(OutsideSupport().count(entry)) << "changed or deleted: " << entry;
        }
        for (const auto& [name, bytes] : c.files) {
            unlink((_work + name).c_str());
            unlink((_work + name + "e").c_str());
        }
    }
    EXPECT_LT(PeakKilobytes(), kMostKilobytes);
}

}  // namespace
