/*
 * Checks the exact report strings Tracker builds and the rules for when the shell creates one.
 * Each report is handed to the framework's web worker; after waiting for that worker, the test
 * reads the request's fields directly. TestClock sets the time in milliseconds, and reports carry
 * whole seconds. The last test runs a real frame loop, showing that pauses made through the
 * AnimationManager are counted and that the report uses the current player's id from players.cfg.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AnimationManager.h"
#include "AppScript.h"
#include "Application.h"
#include "ConfigFilePlayers.h"
#include "Debug.h"
#include "Framework.h"
#include "GameTime.h"
#include "ShellFixture.h"
#include "TestClock.h"
#include "TestFolders.h"
#include "Tracker.h"
#include "WebUpdater.h"

namespace {

// A framework with the game's files written, not started; the settings go into "game".
std::unique_ptr<Framework> NewFramework(const std::string& settings) {
    // Returns null if any file cannot be written; each caller asserts on that.
    if (!ShellFiles::WriteGameFolder() || !ShellFiles::WriteGameSettings(settings)) {
        return nullptr;
    }
    return std::make_unique<Framework>();
}

// The report text the framework's current worker was handed.
std::string SentReport(Framework& game) {
    // Waits for the worker to finish before reading its fields. It also checks that the request is
    // a tracker report with no second text.
    WebUpdater* updater = game.GetWebUpdater();
    if (!updater) {
        return "(no worker)";
    }
    updater->Wait();
    EXPECT_EQ(updater->_requestKind, WebUpdater::kTrackerReport);
    EXPECT_EQ(updater->_secondText, "");
    return updater->_firstText;
}

}  // namespace

TEST(Tracker, GameStartPauseAndLevelEndReportsHaveTheExactText) {
    // The clock starts at 5000 ms, which is why the start report reads time=5.
    TestClock clock(5000);
    Debug::SetProductName("Marble Run");
    Debug::SetProductVersion("1.2");
    std::unique_ptr<Framework> game = NewFramework("allowwebupdater=0\n");
    ASSERT_NE(game, nullptr);
    const std::string session = std::to_string(game->GetSessionId());
    Tracker tracker(game.get(), nullptr);

    tracker.TrackerStartGame("classic");
    EXPECT_EQ(SentReport(*game), "cmd=startgame&id=0&session=" + session +
                                     "&time=5&name=Marble Run&var=classic&ver=1.2&api=1");

    // The level starts at 10.4 s, which the end report truncates to btime=10. The score of 100 and
    // 3 lives become bscore and blives.
    clock.Set(10'400);
    tracker.TrackerLevelStart(100, 3);
    clock.Set(20'000);
    tracker.TrackerLevelPaused(false);  // the game pauses
    clock.Set(27'900);
    tracker.TrackerLevelPaused(true);  // and resumes 7 whole seconds later
    clock.Set(30'000);
    tracker.TrackerLevelPaused(false);
    clock.Set(33'000);
    tracker.TrackerLevelPaused(true);  // 3 more
    tracker.TrackerLevelPaused(true);  // a resume without a pause adds nothing
    clock.Set(52'000);
    // The pause from 20.0 s to 27.9 s counts 7 whole seconds and the one from 30 s to 33 s counts
    // 3, giving pausetime=10. The level time is 52 − 10 = 42, and 42 − 10 = 32.
    EXPECT_EQ(tracker.GetLevelTimeMinusPauses(), 52 - 10 - 10);

    // In order, the arguments become level, escore, elives, endcause and prevtime, followed by
    // misc1 to misc10; etime comes from the clock at 52 s.
    tracker.TrackerLevelEnd(4, 2500, -1, 2, 61, 1, 2, 3, 4, 5, 6, 7, 8, 9, -10);
    EXPECT_EQ(SentReport(*game),
              "cmd=endlevel&id=0&session=" + session +
                  "&level=4&btime=10&etime=52&bscore=100&escore=2500&blives=3&elives=-1"
                  "&endcause=2&prevtime=61&pausetime=10&misc1=1&misc2=2&misc3=3&misc4=4"
                  "&misc5=5&misc6=6&misc7=7&misc8=8&misc9=9&misc10=-10");

    // A new level forgets the last one's pauses.
    tracker.TrackerLevelStart(0, 5);
    // The new level started at 52 s with no pauses, so 94 − 52 = 42.
    clock.Set(94'000);
    EXPECT_EQ(tracker.GetLevelTimeMinusPauses(), 42);
}

TEST(Tracker, ATooLongProductNameOrVariantIsCutToTheReportBuffer) {
    TestClock clock;
    Debug::SetProductName(std::string(700, 'n'));
    Debug::SetProductVersion("1.0");
    std::unique_ptr<Framework> game = NewFramework("allowwebupdater=0\n");
    ASSERT_NE(game, nullptr);
    Tracker tracker(game.get(), nullptr);
    tracker.TrackerStartGame(std::string(700, 'v'));
    const std::string report = SentReport(*game);
    // Two 700-character fields overflow the buffer. The report is cut to one character less than
    // kReportBufferSize, keeping its start and logging the cut.
    EXPECT_EQ(report.size(), static_cast<size_t>(Tracker::kReportBufferSize - 1));
    EXPECT_EQ(report.rfind("cmd=startgame&id=0&session=", 0), 0u);
    EXPECT_TRUE(ShellFiles::Contains(ShellFiles::Log(), "Tracker report cut"));
}

TEST(Tracker, TheShellMakesItsTrackerOnlyWhenTheGameFileTurnsItOn) {
    const struct {
        const char* settings;
        bool expected;
    } cases[] = {{"allowwebupdater=0\nbetatracker=1\n", true},
                 {"allowwebupdater=0\nbetatracker=0\n", false},
                 {"allowwebupdater=0\n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // A missing betatracker key behaves like betatracker=0.
        std::unique_ptr<Framework> game = NewFramework(c.settings);
        ASSERT_NE(game, nullptr);
        GameTime time;
        AppScript shell(game.get(), &time);
        Tracker* tracker = shell.GetTracker();
        EXPECT_EQ(tracker != nullptr, c.expected);
        // A second GetTracker call returns the same tracker rather than a new one.
        EXPECT_EQ(shell.GetTracker(), tracker);
    }
}

namespace {

// A shell that reads the players file at once, as it does once the menu is up.
class PlayerShell : public AppScript {
public:
    using AppScript::AppScript;
    void ReadPlayers() { _playersConfig = std::make_unique<ConfigFilePlayers>(); }
};

// On its first frame: a level starts, the frame loop pauses the game for 4 seconds and
// resumes it, and the game starts; then it quits.
class TrackedGame : public Framework {
public:
    bool OnInit(int argc, char** argv) override {
        if (!Framework::OnInit(argc, argv)) {
            return false;
        }
        script = std::make_unique<PlayerShell>(this, GetAnimationManager()->GetGameTime());
        script->ReadPlayers();
        GetAnimationManager()->SetScript(script.get());
        return true;
    }

    void DoIt() override {
        // Quit is requested first, so the loop ends after this single frame even if the early
        // return is taken.
        Application::Quit(0);
        Tracker* tracker = script->GetTracker();
        AnimationManager* manager = GetAnimationManager();
        if (!tracker || !manager) {
            return;
        }
        // The level starts at 10 s and is paused through the manager until 14 s, so _pauseTime
        // should come to 4.
        clock.Set(10'000);
        tracker->TrackerLevelStart(10, 3);
        manager->PauseMode(true, false);
        clock.Set(14'000);
        manager->PauseMode(false, false);
        pauseTime = tracker->_pauseTime;
        // The id= field of this report should be 7, the curplayerid that ReadPlayers loaded.
        tracker->TrackerStartGame("classic");
        WebUpdater* updater = GetWebUpdater();
        if (updater) {
            updater->Wait();
            report = updater->_firstText;
        }
    }

    std::unique_ptr<PlayerShell> script;
    TestClock clock;
    int pauseTime = -1;
    std::string report;
};

}  // namespace

TEST(Tracker, TheFrameLoopsPausesCountAndTheReportNamesTheCurrentPlayer) {
    ASSERT_TRUE(ShellFiles::WriteGameFolder());
    ASSERT_TRUE(ShellFiles::WriteGameSettings("checkcpu=0\nallowwebupdater=0\nbetatracker=1\n"));
    ASSERT_TRUE(TestFolders::WriteFile(TestFolders::Support() + "players.cfg",
                                       "[info]\nn=1\ncurplayer=Ann\ncurplayerid=7\n"
                                       "[players]\nAnn=1\n[playerid]\nAnn=7\n"));
    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new TrackedGame();
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_EQ(game->pauseTime, 4);
    EXPECT_EQ(game->report.rfind("cmd=startgame&id=7&session=", 0), 0u) << game->report;
    // The shell is released while the framework it was built with still exists.
    game->script.reset();
    delete game;
}
