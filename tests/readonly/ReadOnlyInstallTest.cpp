/*
 * Runs the game's autoplay tour twice, once from a writable copy of its data folder and once
 * through a read-only wrapper command, then compares the two runs. Each copy has its scrambled
 * twins removed first, so the writable run can make them again while the read-only run must do
 * without. Listing records sizes and modification times, to show that nothing was written into the
 * read-only data. ScreensReached compares the screens the two runs report, and ComparePictures
 * checks every screenshot pixel for pixel. When the wrapper exits with 77, the test is skipped
 * rather than failed.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "TestFolders.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCannotMakeReadOnly = 77;

// A tour's output and exit code, and the log it left.
struct GameRun : CommandRun {
    std::string log;
};

// A scrambled twin is named after its plain file with "e" appended.
bool IsTwin(const fs::path& path) {
    // A path ending in "e" counts as a twin only when the same path minus that last character
    // exists, so "gfx/a.bmpe" beside "gfx/a.bmp" is a twin, but a lone "gfx/tile" is not.
    const std::string name = path.string();
    return !name.empty() && name.back() == 'e' && fs::exists(name.substr(0, name.size() - 1));
}

// A copy of the game's data folder as an installer would lay it down: no twins.
void InstallCopy(const std::string& destination) {
    fs::copy(GEM_CASCADE_DATA, destination, fs::copy_options::recursive);
    // Twins are gathered first and removed after the walk. Deleting entries during a
    // recursive_directory_iterator walk leaves it unspecified whether the iterator sees the
    // change.
    std::vector<fs::path> twins;
    for (const auto& entry : fs::recursive_directory_iterator(destination)) {
        if (entry.is_regular_file() && IsTwin(entry.path())) {
            twins.push_back(entry.path());
        }
    }
    for (const auto& twin : twins) {
        fs::remove(twin);
    }
}

// Every file and folder below the folder with its size and modification time.
std::map<std::string, std::string> Listing(const std::string& folder) {
    std::map<std::string, std::string> listing;
    // Keys are relative paths, so listings of two different roots compare equal when their
    // contents match. Nanosecond modification times catch a file rewritten at the same size.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        struct stat info {};
        stat(entry.path().c_str(), &info);
        std::ostringstream facts;
        facts << info.st_size << " " << info.st_mtim.tv_sec << "." << info.st_mtim.tv_nsec;
        listing[fs::relative(entry.path(), folder).string()] = facts.str();
    }
    return listing;
}

// The screens the tour reports, in order.
std::vector<std::string> ScreensReached(const std::string& output) {
    std::vector<std::string> screens;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // rfind with position 0 matches only at the start of the line, so only lines that begin
        // with the prefix are kept.
        if (line.rfind("autoplay: reached ", 0) == 0) {
            screens.push_back(line);
        }
    }
    return screens;
}

// Empty when both pictures load and hold the same pixels, else what differs.
std::string ComparePictures(const std::string& expected, const std::string& actual) {
    SDL_Surface* a = IMG_Load(expected.c_str());
    SDL_Surface* b = IMG_Load(actual.c_str());
    std::string difference;
    if (!a || !b) {
        difference = "cannot load " + std::string(a ? actual : expected);
    } else {
        // Both pictures are converted to one 32-bit layout before the comparison, so files stored
        // in different formats are compared by pixel values alone.
        SDL_PixelFormat format{};
        format.BitsPerPixel = 32;
        format.BytesPerPixel = 4;
        format.Rmask = 0x00ff0000;
        format.Gmask = 0x0000ff00;
        format.Bmask = 0x000000ff;
        format.Rshift = 16;
        format.Gshift = 8;
        format.alpha = 255;
        SDL_Surface* left = SDL_ConvertSurface(a, &format, SDL_SWSURFACE);
        SDL_Surface* right = SDL_ConvertSurface(b, &format, SDL_SWSURFACE);
        if (left->w != right->w || left->h != right->h) {
            difference = "sizes differ";
        }
        // Rows are compared one at a time over w*4 bytes, because the pitch may include padding
        // past the last pixel. The first differing row stops the loop.
        for (int y = 0; difference.empty() && y < left->h; ++y) {
            const auto* rowA = static_cast<const Uint8*>(left->pixels) + y * left->pitch;
            const auto* rowB = static_cast<const Uint8*>(right->pixels) + y * right->pitch;
            if (std::memcmp(rowA, rowB, left->w * 4) != 0) {
                difference = "pixels differ in row " + std::to_string(y);
            }
        }
        SDL_FreeSurface(left);
        SDL_FreeSurface(right);
    }
    // SDL_FreeSurface ignores null, so this also runs when one of the loads failed.
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return difference;
}

class ReadOnlyInstallTest : public ::testing::Test {
protected:
    // The tour in its own folders: the data copy, a fresh support folder and the screenshots.
    GameRun Tour(const std::string& name, bool readOnly) {
        // Each tour gets its own root under the work folder, so the two runs never share data,
        // support files or screenshots. debug.txt is read back from the support folder after the
        // run.
        const std::string root = TestFolders::Work() + "/" + name;
        fs::create_directories(root + "/run/support");
        InstallCopy(root + "/data");
        // The snapshot is taken after the copy and before the game runs. It is overwritten by the
        // next Tour call, so each check compares against the copy made by the latest call.
        _listingBefore = Listing(root + "/data");
        std::string command = "ARVO_SUPPORT_DIR=" + root + "/run/support/ ";
        if (readOnly) {
            // In read-only mode the wrapper comes first, and it takes the data and run folders
            // before the game's own command line.
            command += std::string(ARVO_RUN_READ_ONLY) + " " + root + "/data " + root + "/run ";
        }
        command += std::string(GEM_CASCADE_PROGRAM) + " --data " + root +
                   "/data --autoplay --screenshots " + root + "/run/shots";
        GameRun run{RunCommand(command), ""};
        run.log = TestFolders::ReadFile(root + "/run/support/debug.txt");
        return run;
    }

    std::map<std::string, std::string> _listingBefore;
};

TEST_F(ReadOnlyInstallTest, TourFromAReadOnlyFolderMatchesAWritableOne) {
    const GameRun writable = Tour("writable", false);
    ASSERT_EQ(writable.exitCode, 0) << writable.output;
    const std::string writableData = TestFolders::Work() + "/writable/data";
    // The writable run must change its data listing, which shows that the game writes twins when
    // it can. Without that, the read-only comparison would prove nothing.
    EXPECT_NE(Listing(writableData), _listingBefore) << "a writable folder gets its twins";

    const GameRun readOnly = Tour("readonly", true);
    if (readOnly.exitCode == kCannotMakeReadOnly) {
        GTEST_SKIP() << "the data folder cannot be made read-only here: " << readOnly.output;
    }
    ASSERT_EQ(readOnly.exitCode, 0) << readOnly.output << readOnly.log;
    EXPECT_TRUE(TestFolders::Contains(readOnly.output, "tour complete")) << readOnly.output;
    EXPECT_EQ(ScreensReached(readOnly.output), ScreensReached(writable.output));

    const std::string readOnlyData = TestFolders::Work() + "/readonly/data";
    EXPECT_EQ(Listing(readOnlyData), _listingBefore) << "nothing is written into the install";
    EXPECT_FALSE(TestFolders::Contains(readOnly.log, "ERROR")) << readOnly.log;
    EXPECT_TRUE(TestFolders::Contains(readOnly.log, "Total objects used")) << readOnly.log;
    // This log line shows that the read-only run tried to write a twin and could not.
    EXPECT_TRUE(TestFolders::Contains(readOnly.log, "Could not write the scrambled file"))
        << "the run really had no twins";

    const std::string shotsA = TestFolders::Work() + "/writable/run/shots";
    const std::string shotsB = TestFolders::Work() + "/readonly/run/shots";
    int compared = 0;
    // Every screenshot from the writable run must have a matching file in the read-only run. The
    // check that compared is above 0 stops an empty folder from passing.
    for (const auto& entry : fs::directory_iterator(shotsA)) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(ComparePictures(entry.path().string(), shotsB + "/" + name), "") << name;
        ++compared;
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
