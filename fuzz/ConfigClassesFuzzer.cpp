// Reads arbitrary bytes through the typed configuration files of the shell: the menu, every
// standard dialog's file, the splash, the game settings and the player list. Each reads all its
// keys when it is made; the settings and the player list are also changed and written back,
// and must read back the same.
//
// The whole input is the file, read by every class in turn, so that any configuration file
// dropped into the corpus is a seed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "ConfigFileDeleteNameDialog.h"
#include "ConfigFileEnterNameDialog.h"
#include "ConfigFileGame.h"
#include "ConfigFileHighDetailDialog.h"
#include "ConfigFileLoginDialog.h"
#include "ConfigFileMenu.h"
#include "ConfigFilePlayAsDialog.h"
#include "ConfigFilePlayers.h"
#include "ConfigFileRulesDialog.h"
#include "ConfigFileSplash.h"
#include "ConfigFileTellAFriendDialog.h"
#include "FuzzSupport.h"

using FuzzSupport::Require;

namespace {

const char* const kFile = "typed.cfg";

void ReadGame() {
    int width = 0;
    {
        ConfigFileGame game(kFile);
        width = game._appWidth;
        game.Write("game", "fuzz", 1);
        Require(game.Flush(), "the settings are not written");
    }
    ConfigFileGame again(kFile);
    Require(again._appWidth == width, "the written settings read back differently");
}

void ReadPlayers() {
    std::vector<std::string> players;
    {
        ConfigFilePlayers list(kFile);
        list.AddPlayer("Fuzz Player");
        players = list.GetSortedPlayers();
        if (!players.empty()) {
            list.SetCurrentPlayer(players.front());
        }
        // Only names that stay inside the support folder are deleted; names forming paths
        // have their own tests.
        if (players.size() > 1 && ConfigFilePlayers::IsValidName(players.back())) {
            Require(list.DeletePlayer(players.back()), "a listed player cannot be deleted");
            players.pop_back();
        }
    }
    ConfigFilePlayers again(kFile);
    Require(again.GetSortedPlayers() == players, "the written players read back differently");
}

const std::vector<std::function<void()>> kReaders = {
    [] { ConfigFileMenu menu(kFile, nullptr, false); },
    [] { ConfigFileEnterNameDialog dialog(kFile, nullptr); },
    [] { ConfigFileDeleteNameDialog dialog(kFile, nullptr); },
    [] { ConfigFileRulesDialog dialog(kFile, nullptr); },
    [] { ConfigFilePlayAsDialog dialog(kFile, nullptr); },
    [] { ConfigFileHighDetailDialog dialog(kFile, nullptr); },
    [] { ConfigFileTellAFriendDialog dialog(kFile, nullptr); },
    [] { ConfigFileLoginDialog dialog(kFile, nullptr); },
    [] { ConfigFileSplash splash(kFile); },
    ReadGame,
    ReadPlayers,
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Start("configclasses");
    FuzzSupport::StartStage();
    ConfigFile::TurnEncryption(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (const std::function<void()>& read : kReaders) {
        // The settings and the players rewrite the file.
        Require(FuzzSupport::WriteText(kFile, bytes), "cannot write the input");
        read();
    }
    return 0;
}
