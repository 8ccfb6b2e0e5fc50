/*
 * Checks ConfigFilePlayers, which keeps player names with ordinals, a current player with its id,
 * and per-player ids, and saves after each add, select or delete these tests make. Each test moves
 * into the scratch folder so that only the support folder holds players.cfg, or players.cfge while
 * encryption is on. Results are checked by reading the file back through a fresh object's entries
 * and private members. The tests cover ordering, refused names, profile deletion confined to the
 * support folder, logging of bad numbers, ordinal overflow, and a crash just before the file is
 * replaced.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "AtomicFileWriter.h"
#include "ConfigFile.h"
#include "ConfigFilePlayers.h"
#include "TestFolders.h"

namespace {

using Names = std::vector<std::string>;

using TestFolders::Contains;
using TestFolders::LogText;

std::string Support() {
    return TestFolders::Support();
}

// The plain file name; the scrambled file is this path plus "e", as the tests check.
std::string PlainPath() {
    return Support() + "players.cfg";
}

// The stored text of an entry of the file's own table, "" when missing.
std::string Stored(const ConfigFilePlayers& players, const std::string& section,
                   const std::string& key) {
    // Entries are keyed as "section/key", so section "players" and key "Zoe" finds Zoe's ordinal.
    const auto found = players.GetEntries().find(section + "/" + key);
    return found == players.GetEntries().end() ? "" : std::string(found->second.value);
}

// The profile files are looked for in the support folder only; the test runs in the scratch
// folder so that files of the same relative name there would show a wrong folder.
class PlayersFileTest : public ::testing::Test {
protected:
    // getcwd with a null buffer allocates the path, hence the free. "." is kept if it fails, so
    // TearDown still has a folder to return to. The log size is noted so NewLog returns only what
    // this test wrote.
    void SetUp() override {
        char* previous = getcwd(nullptr, 0);
        _previousFolder = previous ? previous : ".";
        std::free(previous);
        ASSERT_EQ(chdir(TestFolders::Work().c_str()), 0);
        _logStart = LogText().size();
    }

    // Undoes global state the tests change: the replace hook, loaded global configs, and the
    // encryption switch. The switch is set back on because WritePlainPlayers turns it off.
    void TearDown() override {
        AtomicFileWriter::SetBeforeReplaceHook(nullptr);
        ConfigFile::DeleteGlobalConfigs();
        ConfigFile::TurnEncryption(true);
        ASSERT_EQ(chdir(_previousFolder.c_str()), 0);
    }

    std::string NewLog() const {
        const std::string log = LogText();
        // Clamped with min in case the log is now shorter than at SetUp; substr throws when the
        // start is past the end.
        return log.substr(std::min(_logStart, log.size()));
    }

    // A players file written by hand, read in plain form.
    static void WritePlainPlayers(const std::string& contents) {
        // With encryption off, the class reads and writes players.cfg itself, which is why the
        // hand-written file is found.
        ConfigFile::TurnEncryption(false);
        ASSERT_TRUE(TestFolders::WriteFile(PlainPath(), contents));
    }

    std::string _previousFolder;
    size_t _logStart = 0;
};

TEST_F(PlayersFileTest, PlayersAddedInTurnAreListedInThatOrderAndSaved) {
    {
        ConfigFilePlayers players;
        // Ordinals start at 1 and each added player takes the next one, so two adds leave 3.
        EXPECT_EQ(players._nextOrdinal, 1);
        EXPECT_TRUE(players.GetSortedPlayers().empty());
        EXPECT_TRUE(players.AddPlayer("Zoe"));
        EXPECT_TRUE(players.AddPlayer("Adam"));
        EXPECT_EQ(players._nextOrdinal, 3);
        EXPECT_EQ(players.GetSortedPlayers(), (Names{"Zoe", "Adam"}));
        // GetSortedPlayers hands back the member list itself, not a separate list.
        EXPECT_EQ(&players.GetSortedPlayers(), &players._sortedPlayers);
    }
    // Saved at once, in scrambled form while the encryption switch is on.
    EXPECT_TRUE(TestFolders::Exists(PlainPath() + "e"));
    EXPECT_FALSE(TestFolders::Exists(PlainPath()));

    // A second object reloads the saved file. info/n holds the next ordinal, and each name maps to
    // the ordinal it was added with.
    ConfigFilePlayers players;
    EXPECT_EQ(players._nextOrdinal, 3);
    EXPECT_EQ(Stored(players, "info", "n"), "3");
    EXPECT_EQ(Stored(players, "players", "Zoe"), "1");
    EXPECT_EQ(Stored(players, "players", "Adam"), "2");
    EXPECT_EQ(players.GetSortedPlayers(), (Names{"Zoe", "Adam"}));
    // Each added player also gets a stored id, checked only to lie between 0 and the largest int.
    for (const std::string name : {"Zoe", "Adam"}) {
        const std::string id = Stored(players, "playerid", name);
        ASSERT_FALSE(id.empty()) << name;
        const long long value = std::atoll(id.c_str());
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 2147483647LL);
    }
}

TEST_F(PlayersFileTest, SortedByOrdinalOnlyFromThePlayersSection) {
    // Only the [players] entries are sorted. The [oldplayers] ghost must not appear, and n=5 is
    // taken as written even though no ordinal reaches it.
    WritePlainPlayers(
        "[info]\nn=5\n[players]\nZed=1\nAmy=4\nCat=2\nBob=2\n"
        "[playerid]\nZed=11\n[oldplayers]\nghost=3\n");
    ConfigFilePlayers players;
    // Equal ordinals come out in reverse table order: the descending list keeps them in table
    // order and is then reversed.
    EXPECT_EQ(players.GetSortedPlayers(), (Names{"Zed", "Cat", "Bob", "Amy"}));
    EXPECT_EQ(players._nextOrdinal, 5);
}

TEST_F(PlayersFileTest, CurrentPlayerTakesTheIdOfThatPlayer) {
    WritePlainPlayers("[players]\nAmy=1\n[playerid]\nAmy=123456\n");
    {
        ConfigFilePlayers players;
        EXPECT_EQ(players._currentPlayer, "");
        EXPECT_EQ(players._currentPlayerId, 0);
        // The id is taken from playerid/Amy, and the second object below sees both values, so the
        // choice was saved.
        players.SetCurrentPlayer("Amy");
        EXPECT_EQ(players._currentPlayer, "Amy");
        EXPECT_EQ(players._currentPlayerId, 123456);
    }
    ConfigFilePlayers players;
    EXPECT_EQ(players._currentPlayer, "Amy");
    EXPECT_EQ(players._currentPlayerId, 123456);

    // A name with no playerid entry gives id 0, and that 0 is written to info/curplayerid.
    players.SetCurrentPlayer("Nobody");
    EXPECT_EQ(players._currentPlayerId, 0);
    EXPECT_EQ(Stored(players, "info", "curplayerid"), "0");
}

TEST_F(PlayersFileTest, PlayerNamesAreLiteralText) {
    // With the strings file loaded "(" would start a string reference and "<" a define.
    ASSERT_EQ(mkdir("cfg", 0755), 0);
    ASSERT_TRUE(TestFolders::WriteFile("cfg/globals.cfg", "[Defines]\nx=1\n"));
    ASSERT_TRUE(TestFolders::WriteFile("cfg/strings.cfg", "[text]\nsir=Sir\n"));
    // LoadGlobals reads cfg/ relative to the working folder, which SetUp made the scratch folder.
    ConfigFile::LoadGlobals();
    WritePlainPlayers("[info]\ncurplayer=Amy (sir) <x>\n");
    ConfigFilePlayers players;
    // The name comes back unexpanded, so neither the string reference nor the define was
    // substituted.
    EXPECT_EQ(players._currentPlayer, "Amy (sir) <x>");
}

TEST_F(PlayersFileTest, DeletingAPlayerRemovesItsProfileFilesFromTheSupportFolderOnly) {
    WritePlainPlayers("[info]\ncurplayer=Amy\n[players]\nAmy=1\nBob=2\n[playerid]\nAmy=7\n");
    for (const std::string file : {"Amy.plr", "Amy.plre", "Bob.plr"}) {
        ASSERT_TRUE(TestFolders::WriteFile(Support() + file, "profile"));
    }
    // A file with the same relative name in the working folder must survive, showing that deletion
    // looks in the support folder only.
    ASSERT_TRUE(TestFolders::WriteFile("Amy.plr", "not in the support folder"));

    ConfigFilePlayers players;
    // Both of Amy's profile files go while Bob's stays.
    EXPECT_TRUE(players.DeletePlayer("Amy"));
    EXPECT_EQ(players.GetSortedPlayers(), (Names{"Bob"}));
    EXPECT_FALSE(TestFolders::Exists(Support() + "Amy.plr"));
    EXPECT_FALSE(TestFolders::Exists(Support() + "Amy.plre"));
    EXPECT_TRUE(TestFolders::Exists(Support() + "Bob.plr"));
    EXPECT_TRUE(TestFolders::Exists("Amy.plr"));

    ConfigFilePlayers reread;
    EXPECT_EQ(reread.GetSortedPlayers(), (Names{"Bob"}));
    EXPECT_EQ(reread._currentPlayer, "Amy");  // left for the shell to clear
    // Deletion drops the players entry but leaves Amy's stored id in the file.
    EXPECT_EQ(Stored(reread, "playerid", "Amy"), "7");
}

TEST_F(PlayersFileTest, DeletingAnUnknownPlayerTouchesNothing) {
    ASSERT_TRUE(TestFolders::WriteFile(Support() + "Ghost.plr", "profile"));
    {
        ConfigFilePlayers players;
        // A refused delete on an empty table saves nothing, so no scrambled file appears.
        EXPECT_FALSE(players.DeletePlayer("Ghost"));
    }
    EXPECT_FALSE(TestFolders::Exists(PlainPath() + "e"));
    EXPECT_TRUE(TestFolders::Exists(Support() + "Ghost.plr"));

    WritePlainPlayers("[players]\nAmy=1\n");
    const std::string before = TestFolders::ReadFile(PlainPath());
    ConfigFilePlayers players;
    EXPECT_FALSE(players.DeletePlayer("Ghost"));
    // With a plain file present, a refused delete leaves its bytes unchanged.
    EXPECT_EQ(TestFolders::ReadFile(PlainPath()), before);
}

// Names read from a damaged or hostile players file. Each would reach a file outside the
// support folder (or, cut at the NUL, another file inside it) if it were made into a path.
TEST_F(PlayersFileTest, NamesThatFormPathsNeverDeleteOtherFiles) {
    const std::string parent = Support() + "../";
    const std::string victims[] = {
        parent + "victim.plr",
        parent + "victim.plre",
        TestFolders::Work() + "/victim.plr",
        Support() + "victim",
    };
    for (const std::string& victim : victims) {
        ASSERT_TRUE(TestFolders::WriteFile(victim, "keep me")) << victim;
    }
    ASSERT_EQ(mkdir((Support() + "a").c_str(), 0755), 0);  // so that "a/../.." resolves
    // The last name is an absolute path to a file inside the support folder itself.
    const std::string names[] = {
        "../victim", "../work/victim", "a/../../victim",     std::string("victim\0.txt", 11),
        "..",        "/etc/passwd",    Support() + "victim",
    };
    // Names go in through Write rather than AddPlayer, which would refuse them, so they stand for
    // entries read from a damaged file.
    ConfigFile::TurnEncryption(false);
    ConfigFilePlayers players;
    for (const std::string& name : names) {
        players.Write("players", name, 1);
    }
    for (const std::string& name : names) {
        // Each delete still succeeds and drops the entry. Only the profile files are left alone,
        // with a log line saying so.
        EXPECT_TRUE(players.DeletePlayer(name)) << name;
    }
    EXPECT_TRUE(players.GetSortedPlayers().empty());
    for (const std::string& victim : victims) {
        EXPECT_TRUE(TestFolders::Exists(victim)) << victim;
    }
    EXPECT_TRUE(Contains(NewLog(), "kept the profile files of \"../victim\""));
}

TEST_F(PlayersFileTest, NamesTheFileCannotHoldOrThatFormPathsAreRefused) {
    // These are the empty name, names with the file's own syntax characters (=, #, brackets, ;,
    // CR, LF), and names with path parts (slashes, backslash, "..", NUL).
    const std::string names[] = {
        "",
        "a=b",
        "a#b",
        "[x]",
        ";x",
        "a\nb",
        "a\rb",
        "../x",
        "a/b",
        "..",
        std::string("a\0b", 3),
        "/etc/passwd",
        "a\\b/",
    };
    ConfigFilePlayers players;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(players.AddPlayer(name));
    }
    EXPECT_TRUE(players.GetSortedPlayers().empty());
    // Refused names use up no ordinal and cause no save.
    EXPECT_EQ(players._nextOrdinal, 1);
    EXPECT_FALSE(TestFolders::Exists(PlainPath() + "e"));
    EXPECT_TRUE(Contains(NewLog(), "refused the player name \"a=b\""));
}

TEST_F(PlayersFileTest, BadNumbersAreLoggedAndGiveTheDefault) {
    WritePlainPlayers(
        "[info]\nn=many\ncurplayer=Amy\ncurplayerid=1e99\n[players]\nAmy=first\nBob=1\n");
    ConfigFilePlayers players;
    // n=many falls back to 1. 1e99 does not parse as a whole number and falls back to 0, as the
    // log lines below report.
    EXPECT_EQ(players._nextOrdinal, 1);
    EXPECT_EQ(players._currentPlayerId, 0);
    EXPECT_EQ(players.GetSortedPlayers(), (Names{"Amy", "Bob"}));  // Amy counts as 0
    const std::string log = NewLog();
    EXPECT_TRUE(Contains(log, "ConfigFilePlayers info/n=many is not a valid number - using 1"));
    EXPECT_TRUE(Contains(log, "info/curplayerid=1e99 is not a valid number - using 0"));
    EXPECT_TRUE(Contains(log, "players/Amy=first is not a valid number - using 0"));
}

TEST_F(PlayersFileTest, LastOrdinalDoesNotOverflow) {
    // The largest int is the next ordinal. Amy takes it and the counter stays there instead of
    // wrapping to a negative value.
    WritePlainPlayers("[info]\nn=2147483647\n");
    ConfigFilePlayers players;
    EXPECT_TRUE(players.AddPlayer("Amy"));
    EXPECT_EQ(players._nextOrdinal, 2147483647);
    EXPECT_EQ(players.GetSortedPlayers(), (Names{"Amy"}));
}

// SIGKILL cannot be caught, so the process ends at once with no cleanup, as in a real crash.
void CrashBeforeReplacing(const std::string&) {
    raise(SIGKILL);
}

TEST_F(PlayersFileTest, CrashWhileSavingLeavesThePreviousPlayers) {
    {
        ConfigFilePlayers players;
        ASSERT_TRUE(players.AddPlayer("Amy"));
    }
    const std::string before = TestFolders::ReadFile(PlainPath() + "e");
    ASSERT_FALSE(before.empty());
    // Each change triggers a save, and the hook kills the process between writing the new file and
    // replacing the old one.
    const struct {
        const char* what;
        void (*change)(ConfigFilePlayers&);
    } changes[] = {
        {"add", [](ConfigFilePlayers& players) { players.AddPlayer("Bob"); }},
        {"select", [](ConfigFilePlayers& players) { players.SetCurrentPlayer("Amy"); }},
        {"delete", [](ConfigFilePlayers& players) { players.DeletePlayer("Amy"); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // EXPECT_EXIT runs the block in a child process. Reaching _Exit(0) would mean the change
        // never hit the hook, and the expectation of SIGKILL would fail.
        EXPECT_EXIT(
            {
                ConfigFilePlayers players;
                AtomicFileWriter::SetBeforeReplaceHook(CrashBeforeReplacing);
                change.change(players);
                std::_Exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        // The scrambled file must still hold exactly the bytes from before the change.
        EXPECT_EQ(TestFolders::ReadFile(PlainPath() + "e"), before);
    }
    // After all three crashed changes Amy is still the only player, so neither the add nor the
    // delete took effect.
    ConfigFilePlayers players;
    EXPECT_EQ(players.GetSortedPlayers(), (Names{"Amy"}));
}

}  // namespace
