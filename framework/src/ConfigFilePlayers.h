#pragma once

#include <string>
#include <vector>

#include "ConfigFile.h"

// The per-user player list ("players.cfg" in the application-support folder): every player's
// name with the ordinal it was added under and a random id, and the current player.
class ConfigFilePlayers : public ConfigFile {
public:
    static constexpr const char* kFileName = "players.cfg";
    static constexpr const char* kInfoSection = "info";
    static constexpr const char* kPlayersSection = "players";
    static constexpr const char* kIdSection = "playerid";

    // Read silently and, with the encryption switch on, in scrambled form.
    explicit ConfigFilePlayers(const std::string& fileName = DefaultFileName());

    // "players.cfg" in the application-support folder.
    static std::string DefaultFileName();

    // The player names in the order they were added.
    std::vector<std::string>& GetSortedPlayers();
    // Gives the player the next ordinal and a random id and saves the file. False (logged) for
    // a name the file cannot hold or that would form a path.
    bool AddPlayer(const std::string& name);
    void SetCurrentPlayer(const std::string& name);
    // Whether the file can hold the name and its profile files stay inside the
    // application-support folder (no "/", "..", NUL, "=", "#", line break or leading "[" or ";").
    static bool IsValidName(const std::string& name);
    // Removes the player from the list, saves the file and deletes the player's profile files
    // from the application-support folder. False when there is no such player.
    bool DeletePlayer(const std::string& name);

    std::vector<std::string> _sortedPlayers;
    int _nextOrdinal = 1;
    std::string _currentPlayer;
    int _currentPlayerId = 0;

private:
    // Player data are literal text: read from this file's own table, never substituted.
    std::string OwnText(const std::string& section, const std::string& key,
                        const std::string& defaultValue) const;
    // The number truncated to int; a value that is not one is logged and gives the default.
    int OwnInt(const std::string& section, const std::string& key, int defaultValue);
    bool IsUsableName(const std::string& name);
    // A random id no other player has.
    int NewPlayerId(const std::string& name);
    void DeleteProfileFiles(const std::string& name);
};
