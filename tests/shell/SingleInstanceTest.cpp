#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "Debug.h"
#include "Framework.h"
#include "TestFolders.h"

extern char** environ;

namespace {

// Runs the instance probe, a second copy of the game in this test's support folder; returns
// its wait status.
int RunSecondCopy(const char* how) {
    pid_t pid;
    char* argv[] = {const_cast<char*>(ARVO_INSTANCE_PROBE), const_cast<char*>(how), nullptr};
    if (posix_spawn(&pid, ARVO_INSTANCE_PROBE, nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

constexpr int kRefused = 3;

// Runs the probe like RunSecondCopy, but a probe still running after a generous while is taken
// for hung: it is killed and reported as SIGKILL.
int RunSecondCopyOrKill(const char* how) {
    pid_t pid;
    char* argv[] = {const_cast<char*>(ARVO_INSTANCE_PROBE), const_cast<char*>(how), nullptr};
    if (posix_spawn(&pid, ARVO_INSTANCE_PROBE, nullptr, nullptr, argv, environ) != 0) {
        return -1;
    }
    int status = 0;
    for (int waited = 0; waited < 3000; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return status;
        }
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return status;
}

std::string Marker() {
    return TestFolders::Support() + "exist.yes";
}

}  // namespace

TEST(SingleInstance, ASecondCopyIsRefusedWhileTheFirstRunsAndAllowedAfterIt) {
    ASSERT_TRUE(Framework::OkToRun());
    EXPECT_TRUE(TestFolders::Exists(Marker()));
    // Asking again from the running copy is not a second copy.
    EXPECT_TRUE(Framework::OkToRun());

    const int whileRunning = RunSecondCopy("exit");
    ASSERT_TRUE(WIFEXITED(whileRunning));
    EXPECT_EQ(WEXITSTATUS(whileRunning), kRefused);

    Framework::ExitChecks();
    const int afterExit = RunSecondCopy("exit");
    ASSERT_TRUE(WIFEXITED(afterExit));
    EXPECT_EQ(WEXITSTATUS(afterExit), 0);
}

TEST(SingleInstance, ARefusedSecondCopyLeavesTheRunningCopysLogAndCrashMarkerAlone) {
    ASSERT_TRUE(Framework::OkToRun());
    Debug running("Running");
    running.DebugVar(0, "line of the running copy");
    const std::string support = TestFolders::Support();

    const int refused = RunSecondCopy("exit");
    ASSERT_TRUE(WIFEXITED(refused));
    EXPECT_EQ(WEXITSTATUS(refused), kRefused);

    EXPECT_NE(TestFolders::ReadFile(support + "debug.txt").find("line of the running copy"),
              std::string::npos);
    EXPECT_FALSE(TestFolders::Exists(support + "LastCrash.txt"));
    EXPECT_TRUE(TestFolders::Exists(support + "debug-second-copy.txt"));
    running.DebugVar(0, "still logging");
    EXPECT_NE(TestFolders::ReadFile(support + "debug.txt").find("still logging"),
              std::string::npos);
    EXPECT_EQ(TestFolders::ReadFile(support + "crash.txt"), "1")
        << "the running copy stays protected by its crash marker";
    Framework::ExitChecks();
    EXPECT_FALSE(TestFolders::Exists(support + "crash.txt"));
}

TEST(SingleInstance, TheMarkerLeftByACrashedCopyDoesNotLockTheGameOut) {
    const int crashed = RunSecondCopy("die");
    ASSERT_TRUE(WIFSIGNALED(crashed));
    ASSERT_EQ(WTERMSIG(crashed), SIGKILL);
    ASSERT_TRUE(TestFolders::Exists(Marker()));

    EXPECT_TRUE(Framework::OkToRun());
    // And this copy now holds it.
    const int second = RunSecondCopy("exit");
    ASSERT_TRUE(WIFEXITED(second));
    EXPECT_EQ(WEXITSTATUS(second), kRefused);
    Framework::ExitChecks();
}

// The marker, the log and the crash markers are opened at start. Something other than a
// regular file under one of their names (a FIFO would block the open for ever, a link leading
// outside would create a file there) is replaced, and the game starts.
TEST(SingleInstance, ForeignEntriesUnderTheFilesOpenedAtStartNeitherBlockNorLeadOutside) {
    struct Case {
        const char* name;
        const char* kind;
        std::function<int(const std::string& path)> make;
        const char* logLine;
    };
    const std::string outside = TestFolders::Work() + "/outside.txt";
    const auto fifo = [](const std::string& path) { return mkfifo(path.c_str(), 0600); };
    const auto danglingLink = [&outside](const std::string& path) {
        return symlink(outside.c_str(), path.c_str());
    };
    const auto folder = [](const std::string& path) { return mkdir(path.c_str(), 0755); };
    const Case cases[] = {
        {"crash.txt", "FIFO", fifo, "crash.txt was not a regular file - replaced"},
        {"debug.txt", "FIFO", fifo, "debug.txt was not a regular file - replaced"},
        {"YesSaveCrash.txt", "FIFO", fifo, "YesSaveCrash.txt was not a regular file - replaced"},
        {"exist.yes", "FIFO", fifo, "exist.yes is not a regular file - replacing it"},
        {"crash.txt", "link", danglingLink, "crash.txt was not a regular file - replaced"},
        {"debug.txt", "link", danglingLink, "debug.txt was not a regular file - replaced"},
        {"exist.yes", "link", danglingLink, "exist.yes is not a regular file - replacing it"},
        {"exist.yes", "folder", folder,
         "exist.yes is a folder - running without the single-instance check"},
    };
    const std::string support = TestFolders::Support();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " as a " + c.kind);
        const std::string path = support + c.name;
        // This process's own log and crash marker stand there already.
        unlink(path.c_str());
        ASSERT_EQ(c.make(path), 0);

        const int status = RunSecondCopyOrKill("exit");
        ASSERT_TRUE(WIFEXITED(status)) << "the copy hung or died";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_TRUE(TestFolders::Contains(TestFolders::ReadFile(support + "debug.txt"), c.logLine));
        EXPECT_FALSE(TestFolders::Exists(outside));
        struct stat info;
        if (std::string(c.kind) == "folder") {
            rmdir(path.c_str());
        } else if (lstat(path.c_str(), &info) == 0) {
            EXPECT_TRUE(S_ISREG(info.st_mode)) << "what stands there now is a fresh file";
            unlink(path.c_str());
        }
        unlink((support + "debug.txt").c_str());
    }
}
