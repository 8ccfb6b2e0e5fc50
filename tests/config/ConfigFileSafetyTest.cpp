/*
 * Checks that saving a configuration file writes a temporary file and replaces the target only at
 * the end. A process killed just before the replace leaves the old file plus a leftover that the
 * next save removes, while a temporary file named after a living process is kept. Other cases
 * cover a save into a missing folder, which fails and keeps the changes for a later retry. They
 * also cover loading from a folder the process cannot write, with the scrambled twin either absent
 * or already there.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AtomicFileWriter.h"
#include "ConfigFile.h"
#include "TestFolders.h"
#include "WithoutPermissionOverride.h"

namespace {

using TestFolders::Contains;
using TestFolders::LogText;

// The log written since the test started.
size_t logStart = 0;
// The min keeps substr from throwing out_of_range when the log is shorter than the recorded start.
std::string ReadLog() {
    return LogText().substr(std::min(logStart, LogText().size()));
}

// Names are sorted so the listing does not depend on directory order and the crash test can take
// the last one as the leftover.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The probe is created with O_EXCL and removed again, so the folder is left as it was. A process
// that bypasses permissions succeeds even on a 0555 folder. If a file named probe already exists,
// the create fails and this reports false.
bool CanCreateFileIn(const std::string& folder) {
    const std::string probe = folder + "/probe";
    const int descriptor = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (descriptor < 0) {
        return false;
    }
    close(descriptor);
    unlink(probe.c_str());
    return true;
}

class ConfigFileSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only log text written after this point counts for the test.
        logStart = LogText().size();
        _folder = TestFolders::Work() + "/data";
        mkdir(_folder.c_str(), 0755);
        _path = _folder + "/game.cfg";
        // Tests start with scrambling off; the cases that need it turn it on themselves.
        ConfigFile::TurnEncryption(false);
    }

    void TearDown() override {
        // Write permission is given back first, since a test may leave the folder at 0555 and
        // remove_all could not delete its entries then.
        chmod(_folder.c_str(), 0755);
        std::filesystem::remove_all(_folder);
        // Clears the crash hook so it cannot fire in a later test; encryption goes back on for the
        // rest of the suite.
        AtomicFileWriter::SetBeforeReplaceHook(nullptr);
        ConfigFile::TurnEncryption(true);
    }

    std::string _folder;
    std::string _path;
};

// SIGKILL ends the process at once, running no destructors or exit handlers, as a crash between
// writing the temporary file and replacing the target would.
void CrashBeforeReplacing(const std::string&) {
    raise(SIGKILL);
}

TEST_F(ConfigFileSafetyTest, CrashBeforeTheRenameLeavesThePreviousFileIntact) {
    // With scrambling on, the file actually saved is the twin (path plus "e"), so that is the one
    // whose bytes are compared.
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        ConfigFile::TurnEncryption(scrambled);
        const std::string target = scrambled ? _path + "e" : _path;
        ASSERT_TRUE(TestFolders::WriteFile(_path, "[a]\nx=1\n"));
        {
            ConfigFile original(_path);  // makes the twin in scrambled form
        }
        const std::string before = TestFolders::ReadFile(target);
        ASSERT_FALSE(before.empty());

        // The death test runs in a child process, and the 100000-byte value makes the temporary
        // file clearly bigger than the original. Reaching _Exit(0) would mean the hook never ran,
        // and the SIGKILL expectation then fails.
        EXPECT_EXIT(
            {
                ConfigFile file(_path);
                file.Write("a", "x", std::string(100000, 'y'));
                AtomicFileWriter::SetBeforeReplaceHook(CrashBeforeReplacing);
                file.Flush();
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");

        EXPECT_EQ(TestFolders::ReadFile(target), before);
        std::vector<std::string> files = FilesIn(_folder);
        // The plain pass leaves game.cfg and the leftover; the scrambled pass also has game.cfge,
        // so three.
        ASSERT_EQ(files.size(), scrambled ? 3u : 2u);
        const std::string leftover = files.back();
        EXPECT_EQ(leftover.rfind(AtomicFileWriter::TemporaryPrefix(
                                     std::filesystem::path(target).filename().string()),
                                 0),
                  0u);
        // The leftover holds the new text, so the write happened and only the replace was cut off.
        EXPECT_GT(std::filesystem::file_size(_folder + "/" + leftover), 100000u);

        // Another writer still running (this test's parent process) has its own temporary file.
        const std::string running =
            AtomicFileWriter::TemporaryPrefix(target) + std::to_string(getppid()) + ".0";
        // Made after the crash, so the save below meets both a dead writer's leftover and a living
        // process's file.
        ASSERT_TRUE(TestFolders::WriteFile(running, "being written"));
        // A mode other than the default lets the test see whether the save carries permissions
        // over.
        ASSERT_EQ(chmod(target.c_str(), 0600), 0);

        ConfigFile survivor(_path);
        // The reader sees the value from before the crashed save.
        EXPECT_EQ(std::string(survivor.Find("a", "x")), "1");
        survivor.Write("a", "x", 2);
        ASSERT_TRUE(survivor.Flush());
        EXPECT_TRUE(TestFolders::Exists(running)) << "a running writer's file is left alone";
        std::filesystem::remove(running);
        EXPECT_EQ(FilesIn(_folder).size(), scrambled ? 2u : 1u);  // the leftover is gone
        struct stat saved;
        ASSERT_EQ(stat(target.c_str(), &saved), 0);
        EXPECT_EQ(saved.st_mode & 0777, 0600u) << "the save keeps the file's permissions";
        ConfigFile reread(_path);
        EXPECT_EQ(std::string(reread.Find("a", "x")), "2");
        // Removes the twin so the next pass of the loop starts without it.
        std::filesystem::remove(_path + "e");
    }
}

TEST_F(ConfigFileSafetyTest, FailedFlushIsReportedAndKeepsTheChangesPending) {
    const std::string path = _folder + "/later/game.cfg";
    // The folder in this path does not exist yet, so the first Flush cannot write.
    ConfigFile file(path, false, false, false, true);
    file.Write("a", "x", 1);
    EXPECT_FALSE(file.Flush());
    EXPECT_TRUE(Contains(ReadLog(), "Flush failed"));

    mkdir((_folder + "/later").c_str(), 0755);
    // The earlier Write is still pending after the failure, so this retry writes it without being
    // told again.
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(TestFolders::ReadFile(path), "\n[a]\r\nx=1\r\n");
}

TEST_F(ConfigFileSafetyTest, PlainFileInAReadOnlyFolderStillLoads) {
    ASSERT_TRUE(TestFolders::WriteFile(_path, "[a]\nx=1\n"));
    ASSERT_EQ(chmod(_folder.c_str(), 0555), 0);
    WithoutPermissionOverride readOnly;
    // A process that can still create files here could not show the read-only case.
    if (CanCreateFileIn(_folder)) {
        GTEST_SKIP() << "this process can still write into a read-only folder";
    }

    // Scrambling is turned on only now, so the load tries to make the twin and cannot.
    ConfigFile::TurnEncryption(true);
    ConfigFile file(_path);
    EXPECT_EQ(std::string(file.Find("a", "x")), "1");
    EXPECT_EQ(file.NumErrors(), 0);
    EXPECT_FALSE(TestFolders::Exists(_path + "e"));
    const std::string log = ReadLog();
    EXPECT_TRUE(Contains(log, "Could not write the scrambled file " + _path + "e"));
    // An installation folder the player cannot write is normal, not an error of the game.
    EXPECT_FALSE(Contains(log, "ERROR")) << log;
    // Neither a twin nor a temporary file remains after the failed attempt.
    EXPECT_EQ(FilesIn(_folder), std::vector<std::string>{"game.cfg"});
}

TEST_F(ConfigFileSafetyTest, ScrambledFileInAReadOnlyFolderReadsAsBefore) {
    ASSERT_TRUE(TestFolders::WriteFile(_path, "[a]\nx=plain\n"));
    // The twin holds a different value from the plain file, so the result shows which one was
    // read.
    ASSERT_TRUE(TestFolders::WriteFile(_path + "e", ConfigFile::EncryptLine("[a]", 0) + "\r\n" +
                                                        ConfigFile::EncryptLine("x=twin", 1)));
    ASSERT_EQ(chmod(_folder.c_str(), 0555), 0);
    WithoutPermissionOverride readOnly;

    ConfigFile::TurnEncryption(true);
    ConfigFile file(_path);
    // The twin is read even though its folder cannot be written.
    EXPECT_EQ(std::string(file.Find("a", "x")), "twin");
}

}  // namespace
