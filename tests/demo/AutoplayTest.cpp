#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "ConfigFilePlayers.h"
#include "TestFolders.h"

namespace {

struct GameRun {
    int exitCode = -1;
    std::string output;
};

// The game's data folder copied into the test's work folder, without the scrambled twins the
// library writes beside the files it reads: each test starts from the built files alone, and
// tests running side by side never share a folder. lookFrom, when given, is replaced by lookTo
// in the copy's look file.
std::string CopyOfGameData(const std::string& lookFrom, const std::string& lookTo) {
    namespace fs = std::filesystem;
    const fs::path copy = fs::path(TestFolders::Work()) / "data";
    std::error_code error;
    fs::remove_all(copy, error);
    fs::copy(GEM_CASCADE_DATA, copy, fs::copy_options::recursive, error);
    for (const auto& entry : fs::recursive_directory_iterator(copy, error)) {
        const std::string extension = entry.path().extension().string();
        if (extension == ".cfge" || extension == ".pnge") {
            fs::remove(entry.path(), error);
        }
    }
    if (!lookFrom.empty()) {
        // One line of the game's look file changed for this run.
        const std::string look = (copy / "cfg" / "gemcascade.cfg").string();
        std::string text = TestFolders::ReadFile(look);
        const size_t at = text.find(lookFrom);
        if (at != std::string::npos) {
            text.replace(at, lookFrom.size(), lookTo);
        }
        TestFolders::WriteFile(look, text);
    }
    return copy.string();
}

// Runs the game program on a copy of its data with the arguments, its output captured; the
// application-support folder is the test's own (the launcher set it for this process and the
// child inherits it).
GameRun RunGame(const std::string& arguments, const std::string& lookFrom = "",
                const std::string& lookTo = "") {
    GameRun run;
    const std::string command = std::string(GEM_CASCADE_PROGRAM) + " --data " +
                                CopyOfGameData(lookFrom, lookTo) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        run.output += buffer;
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace

TEST(GemCascadeAutoplay, TourReachesEveryScreenAndEndsCleanly) {
    const std::string shots = TestFolders::Work() + "/shots";
    const GameRun run = RunGame("--autoplay --screenshots " + shots);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* screen : {"splash", "menu-first", "menu", "entername", "playas", "deletename",
                               "dialog", "highdetail", "rules", "rules-page2", "game-start", "game",
                               "pause", "focuspause", "levelend", "nextlevel", "menu-again"}) {
        EXPECT_TRUE(TestFolders::Contains(run.output, std::string("reached ") + screen + "\n"))
            << screen << "\n"
            << run.output;
        EXPECT_TRUE(TestFolders::Exists(shots + "/" + screen + ".png")) << screen;
    }
    EXPECT_TRUE(TestFolders::Contains(run.output, "reached drag\n")) << "a dragged gem swapped";
    EXPECT_TRUE(TestFolders::Contains(run.output, "tour complete")) << run.output;

    const std::string log = TestFolders::ReadFile(TestFolders::Support() + "debug.txt");
    ASSERT_FALSE(log.empty());
    EXPECT_FALSE(TestFolders::Contains(log, "ERROR")) << log;
    EXPECT_FALSE(TestFolders::Contains(log, "objects not cleaned up")) << log;
    // The player made on the tour stays (the tour answers "No" to deleting her).
    ConfigFilePlayers players(TestFolders::Support() + "players.cfg");
    EXPECT_EQ(players.GetSortedPlayers(), std::vector<std::string>{"Robin"});
    // Her profile keeps her best score of the level she finished.
    ConfigFile profile(TestFolders::Support() + "Robin.plr");
    EXPECT_GE(static_cast<double>(profile.Value("best", "classic", 0.0)), 800.0);
}

TEST(GemCascadeAutoplay, RepeatsTheTourUntilTheFramesHaveRun) {
    // The second tour plays Time Rush and lets its clock run out: ten seconds here.
    const GameRun run =
        RunGame("--autoplay --frames 4000", "[timed]\nseconds=60", "[timed]\nseconds=10");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_FALSE(TestFolders::Contains(run.output, "after 1 tour(s)")) << run.output;
    EXPECT_TRUE(TestFolders::Contains(run.output, "reached timeup\n")) << run.output;
    EXPECT_TRUE(TestFolders::Contains(run.output, "reached playagain\n")) << run.output;
    EXPECT_TRUE(TestFolders::Contains(run.output, "tour complete")) << run.output;
    const std::string log = TestFolders::ReadFile(TestFolders::Support() + "debug.txt");
    EXPECT_FALSE(TestFolders::Contains(log, "objects not cleaned up")) << log;
}

TEST(GemCascadeAutoplay, RefusesUnknownOptions) {
    const GameRun run = RunGame("--bogus");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(TestFolders::Contains(run.output, "usage")) << run.output;
}
