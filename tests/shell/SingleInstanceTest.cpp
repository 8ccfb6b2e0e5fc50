#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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
