/*
 * Checks ConfigFilePlayers on its own: three players added one after another must get three
 * distinct ids, and IsValidName must refuse names that would form paths or break the cfg syntax
 * while accepting ordinary ones.
 */
#include <gtest/gtest.h>

#include <string>

#include "ConfigFile.h"
#include "ConfigFilePlayers.h"
#include "TestFolders.h"

namespace {

// Both players are added within the same second, where the time-seeded draw repeats itself.
TEST(PlayerProfile, PlayersAddedTogetherGetDifferentIds) {
    ConfigFile::TurnEncryption(false);
    ConfigFilePlayers players(TestFolders::Support() + "players.cfg");
    ASSERT_TRUE(players.AddPlayer("Ann"));
    ASSERT_TRUE(players.AddPlayer("Bob"));
    ASSERT_TRUE(players.AddPlayer("Cy"));
    const std::string ann = players.Value("playerid", "Ann", "");
    const std::string bob = players.Value("playerid", "Bob", "");
    const std::string cy = players.Value("playerid", "Cy", "");
    EXPECT_NE(ann, bob);
    EXPECT_NE(ann, cy);
    EXPECT_NE(bob, cy);
}

TEST(PlayerProfile, NamesThatFormPathsAreNoPlayerNames) {
    // Rejected are the empty name, path separators, any ".." sequence and characters with a
    // meaning in the cfg format, such as a section bracket, "=" and a newline.
    for (const char* name : {"", "a/b", "..", "x..y", "[x", ";x", "a=b", "a#b", "a\nb"}) {
        EXPECT_FALSE(ConfigFilePlayers::IsValidName(name)) << name;
    }
    // A single dot is allowed, as is a space.
    for (const char* name : {"Ann", "Zoe 2", "a.b"}) {
        EXPECT_TRUE(ConfigFilePlayers::IsValidName(name)) << name;
    }
}

}  // namespace
