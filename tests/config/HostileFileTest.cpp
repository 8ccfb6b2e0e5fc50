/*
 * Tests that configuration, sound and global files which cannot be read whole are refused before
 * any read, with a log line, and treated as missing. HostileFiles::Cases supplies each kind of bad
 * file together with a maker and the reason expected in the log, and RefusalLine builds the log
 * text to look for. The last test calls File::RefusedForReading directly to check that the size
 * limits depend on the kind of file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ConfigFile.h"
#include "ConfigFileGame.h"
#include "File.h"
#include "HostileFiles.h"
#include "Sound.h"
#include "TestFolders.h"

namespace {

using TestFolders::Contains;
using TestFolders::LogText;

// A configuration file that is a FIFO, a folder, /dev/zero or too large is refused at once with
// a log line, reads as missing, and the file stays as it was.
TEST(HostileFileTest, ConfigurationFilesThatCannotBeReadWholeAreRefused) {
    // The loop runs once plain and once scrambled. In the scrambled pass the bad file is made at
    // name + "e", the config is opened by name, and the log is expected to name the "e" path. The
    // "s" and "p" suffixes keep the two passes' files apart.
    for (const bool scrambled : {false, true}) {
        ConfigFile::TurnEncryption(scrambled);
        for (const HostileFiles::Case& c : HostileFiles::Cases(File::kMaxConfigBytes)) {
            SCOPED_TRACE(std::string(c.what) + (scrambled ? ", scrambled twin" : ""));
            const std::string name = TestFolders::Work() + "/" + c.what + (scrambled ? "s" : "p");
            ASSERT_TRUE(c.make(scrambled ? name + "e" : name));
            ConfigFile config(name, false, false, scrambled, false);
            // A refused file gives one error and no entries, just as a missing file would.
            EXPECT_EQ(config.NumErrors(), 1);
            EXPECT_TRUE(config.GetEntries().empty());
            const std::string log = LogText();
            EXPECT_TRUE(
                Contains(log, HostileFiles::RefusalLine("configuration",
                                                        scrambled ? name + "e" : name, c.reason)))
                << log;
            EXPECT_TRUE(Contains(log, "framework/src/File")) << log;
        }
    }
    // Turns encryption back off after the scrambled pass.
    ConfigFile::TurnEncryption(false);
}

TEST(HostileFileTest, ARefusedGameFileGivesTheDefaultSettings) {
    const std::string path = ConfigFileGame::DefaultFileName();
    // A FIFO at the game file's default path still gives the same defaults a missing file gives,
    // appwidth 800 and musicvol 64.
    ASSERT_TRUE(HostileFiles::Cases(File::kMaxConfigBytes)[0].make(path));  // a FIFO
    ConfigFileGame game;
    EXPECT_EQ(game._appWidth, 800);
    EXPECT_EQ(game._musicVol, 64);
    EXPECT_TRUE(Contains(LogText(),
                         HostileFiles::RefusalLine("configuration", path, "not a regular file")));
}

// Whether a listed sound or the global file exists is asked without opening a FIFO, which
// would wait for a writer for ever.
TEST(HostileFileTest, ASoundOrGlobalFileThatIsAFifoIsRefusedWithoutWaiting) {
    // Moves into a new folder so that the relative globals, sounds and cfg names resolve there.
    // The globals file and click.wav are both FIFOs. Because opening a FIFO waits for a writer,
    // this test only finishes if neither one is opened.
    const std::string folder = TestFolders::Work() + "/game";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    ASSERT_EQ(mkdir("cfg", 0755), 0);
    ASSERT_EQ(mkfifo(ConfigFile::kGlobalsFileName, 0600), 0);
    ASSERT_EQ(mkfifo("click.wav", 0600), 0);
    ASSERT_TRUE(TestFolders::WriteFile("cfg/sounds.cfg", "[sounds]\nclick=click.wav\n"));

    // The sound listed in sounds.cfg is looked up while that file is read. The FIFO is refused and
    // logged as missing, so no sound named "click" is registered.
    ConfigFile::LoadGlobals();
    {
        ConfigFile sounds("cfg/sounds.cfg");
        EXPECT_EQ(Sound::GetSound("click"), nullptr);
    }
    const std::string log = LogText();
    EXPECT_TRUE(
        Contains(log, HostileFiles::RefusalLine("configuration", ConfigFile::kGlobalsFileName,
                                                "not a regular file")))
        << log;
    EXPECT_TRUE(
        Contains(log, HostileFiles::RefusalLine("sound", "click.wav", "not a regular file")))
        << log;
    EXPECT_TRUE(Contains(log, "Missing Sound file click.wav")) << log;
}

// A small file and a missing file are not refused, because a missing file is not a refusal. A file
// exactly kMaxImageBytes long passes as an image but is refused as a configuration file, so the
// configuration limit must be the lower one.
TEST(HostileFileTest, AFileAtTheLimitIsNotRefused) {
    const std::string path = TestFolders::Work() + "/limit.cfg";
    ASSERT_TRUE(TestFolders::WriteFile(path, "[a]\nb=1\n"));
    EXPECT_FALSE(File::RefusedForReading(path, File::kConfigFile));
    EXPECT_FALSE(File::RefusedForReading(path + ".missing", File::kConfigFile));
    ASSERT_EQ(truncate(path.c_str(), File::kMaxImageBytes), 0);
    EXPECT_FALSE(File::RefusedForReading(path, File::kImageFile));
    EXPECT_TRUE(File::RefusedForReading(path, File::kConfigFile));
}

}  // namespace
