#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CommandRun.h"
#include "ConfigFile.h"
#include "ConfigFilePlayers.h"
#include "TestFolders.h"

namespace {

using GameRun = CommandRun;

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
    return RunCommand(std::string(GEM_CASCADE_PROGRAM) + " --data " +
                      CopyOfGameData(lookFrom, lookTo) + " " + arguments);
}

}  // namespace

TEST(GemCascadeAutoplay, TourReachesEveryScreenAndEndsCleanly) {
    const std::string shots = TestFolders::Work() + "/shots";
    const GameRun run = RunGame("--autoplay --screenshots " + shots);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    for (const char* screen :
         {"splash", "menu-first", "menu", "entername", "playas", "deletename", "dialog",
          "highdetail", "rules", "rules-page2", "game-start", "game", "hint", "pause", "focuspause",
          "levelend", "nextlevel", "menu-again"}) {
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

TEST(GemCascadeAutoplay, RefusesBadOptionsWithAMessageAndExitCodeTwo) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--bogus", "usage"},
        {"--autoplay --frames", "usage"},
        {"--autoplay --frames -5", "numbers of 0 or more"},
        {"--autoplay --frame-ms -1", "numbers of 0 or more"},
        {"--data /nonexistent/gem-cascade", "cannot open the game's folder"},
    };
    for (const Case& c : cases) {
        // The later --data wins over the copy's, so a missing folder is what the game sees.
        const GameRun run = RunGame(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << "\n" << run.output;
        EXPECT_TRUE(TestFolders::Contains(run.output, c.message)) << c.arguments << "\n"
                                                                  << run.output;
    }
}
