/*
 * Checks the web-update worker's lifecycle as the framework manages it. Each request kind is
 * stored as given, and with allowwebupdater=0 it finishes with return value 1 and empty results.
 * The start-up update check depends on allowwebupdater and is on when the key is absent. Deleting
 * a worker twice does nothing more. A full run that used the worker ends with the thread count
 * back where it started and no leak or error lines in the log.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <memory>
#include <string>

#include "Application.h"
#include "Framework.h"
#include "ShellFixture.h"
#include "TestFolders.h"
#include "WebUpdater.h"

using ShellFiles::Contains;

namespace {

// The threads of this process, counted from /proc.
int ThreadCount() {
    // Counts the entries of /proc/self/task other than "." and "..", one per thread; it returns 0
    // if the folder cannot be opened.
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            count += entry->d_name[0] != '.';
        }
        closedir(tasks);
    }
    return count;
}

// A framework with the game's files written, not started.
std::unique_ptr<Framework> NewFramework(const std::string& settings) {
    if (!ShellFiles::WriteGameFolder() || !ShellFiles::WriteGameSettings(settings)) {
        return nullptr;
    }
    return std::make_unique<Framework>();
}

struct Request {
    int kind;
    const char* first;
    const char* second;
};

}  // namespace

TEST(WebUpdater, EveryRequestIsKeptAndEndsAtOnceWithAnEmptyFailedAnswer) {
    const Request requests[] = {
        {WebUpdater::kUpdateCheck, "", ""},
        {WebUpdater::kTellAFriend, "me%40home.org", "you%40there.net"},
        {WebUpdater::kTrackerReport, "cmd=startgame&id=7&session=9&time=3&name=G&var=v&ver=1&api=1",
         ""},
    };
    std::unique_ptr<Framework> game = NewFramework("allowwebupdater=0\n");
    ASSERT_NE(game, nullptr);
    for (const Request& request : requests) {
        SCOPED_TRACE(request.kind);
        // Each call replaces the framework's current worker, so the one read next belongs to this
        // request.
        game->CreateNewWebUpdater(request.kind, request.first, request.second);
        WebUpdater* updater = game->GetWebUpdater();
        ASSERT_NE(updater, nullptr);
        updater->Wait();
        EXPECT_FALSE(updater->IsRunning());
        EXPECT_EQ(updater->GetReturnValue(), 1);
        EXPECT_EQ(updater->GetParent(), game.get());
        EXPECT_EQ(updater->_requestKind, request.kind);
        EXPECT_EQ(updater->_firstText, request.first);
        EXPECT_EQ(updater->_secondText, request.second);
        EXPECT_EQ(updater->_resultCode, 0);
        EXPECT_EQ(updater->_message, "");
        EXPECT_EQ(updater->GetUpdaterResponse(), "");
    }
}

TEST(WebUpdater, StartUpBeginsAnUpdateCheckOnlyWhenTheSettingsAllowIt) {
    const struct {
        const char* settings;
        bool expected;
    } cases[] = {{"allowwebupdater=1\n", true}, {"allowwebupdater=0\n", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        std::unique_ptr<Framework> game = NewFramework(c.settings);
        ASSERT_NE(game, nullptr);
        // OnInit is called directly, without running a frame loop.
        ASSERT_TRUE(game->OnInit(0, nullptr));
        WebUpdater* updater = game->GetWebUpdater();
        ASSERT_EQ(updater != nullptr, c.expected);
        if (updater) {
            EXPECT_EQ(updater->_requestKind, WebUpdater::kUpdateCheck);
            EXPECT_EQ(updater->_firstText, "");
            EXPECT_EQ(updater->_secondText, "");
        }
    }
}

TEST(WebUpdater, TheShellLetsAFinishedWorkerGoThroughTheFrameworkOnly) {
    std::unique_ptr<Framework> game = NewFramework("allowwebupdater=0\n");
    ASSERT_NE(game, nullptr);
    game->CreateNewWebUpdater(WebUpdater::kUpdateCheck, "", "");
    game->GetWebUpdater()->Wait();
    game->DeleteWebUpdater();
    EXPECT_EQ(game->GetWebUpdater(), nullptr);
    // The framework already holds no worker, so this call must leave the pointer null.
    game->DeleteWebUpdater();  // nothing left to delete
    EXPECT_EQ(game->GetWebUpdater(), nullptr);
    // The framework's own destruction finds nothing to delete a second time.
    game.reset();
    EXPECT_FALSE(Contains(ShellFiles::Log(), "Web Updater Did not Quit Properly!"));
}

namespace {

// A game whose first frame sends a tell-a-friend message and whose second quits, so that a
// worker is still held by the framework when the game ends.
class MessagingGame : public Framework {
public:
    // Frame 1 notes whether start-up created a worker, then replaces it with a tell-a-friend
    // request; frame 2 quits, so that worker is still held when the run ends.
    void DoIt() override {
        Framework::DoIt();
        ++frames;
        if (frames == 1) {
            startUpWorker = GetWebUpdater() != nullptr;
            CreateNewWebUpdater(WebUpdater::kTellAFriend, "me%40home.org", "you%40there.net");
        } else {
            Application::Quit(0);
        }
    }

    int frames = 0;
    bool startUpWorker = false;
};

}  // namespace

TEST(WebUpdater, AGameThatUsedTheWorkerEndsWithNoThreadLeftAndNothingInTheLeakReport) {
    ASSERT_TRUE(ShellFiles::WriteGameFolder());
    ASSERT_TRUE(ShellFiles::WriteGameSettings("allowwebupdater=1\n"));
    const std::string support = TestFolders::Support();
    // The thread count is taken before the framework exists and compared after deletion and the
    // exit checks.
    const int threadsBefore = ThreadCount();

    ASSERT_TRUE(Framework::OkToRun());
    auto* game = new MessagingGame();
    EXPECT_EQ(Application::Execute(0, nullptr), 0);
    EXPECT_TRUE(game->startUpWorker);
    // The worker is still reachable after Execute returns and is only released when the game is
    // deleted.
    ASSERT_NE(game->GetWebUpdater(), nullptr);
    EXPECT_EQ(game->GetWebUpdater()->_requestKind, WebUpdater::kTellAFriend);
    delete game;
    Framework::ExitChecks();

    EXPECT_EQ(ThreadCount(), threadsBefore);
    const std::string log = TestFolders::ReadFile(support + "debug.txt");
    EXPECT_FALSE(Contains(log, "Object Not Cleaned UP")) << log;
    EXPECT_FALSE(Contains(log, "Web Updater Did not Quit Properly!")) << log;
    EXPECT_FALSE(Contains(log, "***ERROR***")) << log;
}
