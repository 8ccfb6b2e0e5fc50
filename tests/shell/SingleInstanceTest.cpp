#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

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
