#include "ConfigFilePlayers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <list>
#include <random>
#include <utility>

#include "File.h"
#include "Framework.h"
#include "TRandomMersenne.h"

namespace {

const char* const kSourceFile = "framework/src/ConfigFilePlayers";

constexpr int kMaxPlayerId = 2147483647;

// A line of the file ends at CR or LF, its key at the first "=", its text at a "#"; a line
// starting with "[" or ";" is a section header or a comment.
bool FileCanHold(const std::string& name) {
    return !name.empty() && name.find_first_of(std::string("=#\r\n\0", 5)) == std::string::npos &&
           name.front() != '[' && name.front() != ';';
}

// The profile files are the name plus an extension inside one folder, so the name must not
// leave it or be cut short by a NUL.
bool IsPlainFileName(const std::string& name) {
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos &&
           name.find("..") == std::string::npos;
}

// A second generator for redraws: the framework's draw is seeded by the second, so two players
// added within the same second would get the same id from it.
int RedrawPlayerId() {
    static TRandomMersenne generator(std::random_device{}() ^
                                     static_cast<std::uint32_t>(std::time(nullptr)));
    return generator.IRandom(0, kMaxPlayerId);
}

}  // namespace

ConfigFilePlayers::ConfigFilePlayers(const std::string& fileName)
    : ConfigFile(fileName, nullptr, false, false, false, true) {
    _label = "ConfigFilePlayers";
    _nextOrdinal = OwnInt(kInfoSection, "n", 1);
    _currentPlayer = OwnText(kInfoSection, "curplayer", "");
    _currentPlayerId = OwnInt(kInfoSection, "curplayerid", 0);
}

std::string ConfigFilePlayers::DefaultFileName() {
    return GetApplicationSupportFolder() + kFileName;
}

std::string ConfigFilePlayers::OwnText(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const {
    const auto found = GetEntries().find(section + "/" + key);
    return found == GetEntries().end() ? defaultValue
                                       : static_cast<std::string>(found->second.value);
}

int ConfigFilePlayers::OwnInt(const std::string& section, const std::string& key,
                              int defaultValue) {
    const std::string text = OwnText(section, key, std::to_string(defaultValue));
    int number = defaultValue;
    if (!ParseWholeNumber(text, number)) {
        DebugSet(kSourceFile, __LINE__);
        DebugVar(-1, "%s %s/%s=%s is not a valid number - using %d", _label.c_str(),
                 section.c_str(), key.c_str(), text.c_str(), defaultValue);
        return defaultValue;
    }
    return number;
}

std::vector<std::string>& ConfigFilePlayers::GetSortedPlayers() {
    // Descending ordinals, equal ones in table order; reversed into the member below, so the
    // member lists the players in the order they were added.
    std::list<std::pair<std::string, int>> descending;
    for (const auto& [combinedKey, entry] : GetEntries()) {
        if (entry.section != kPlayersSection) {
            continue;
        }
        const int ordinal = OwnInt(kPlayersSection, entry.key, 0);
        const auto smaller =
            std::find_if(descending.begin(), descending.end(),
                         [ordinal](const auto& player) { return player.second < ordinal; });
        descending.insert(smaller, {entry.key, ordinal});
    }
    _sortedPlayers.clear();
    for (auto player = descending.rbegin(); player != descending.rend(); ++player) {
        _sortedPlayers.push_back(std::move(player->first));
    }
    return _sortedPlayers;
}

bool ConfigFilePlayers::IsValidName(const std::string& name) {
    return FileCanHold(name) && IsPlainFileName(name);
}

bool ConfigFilePlayers::IsUsableName(const std::string& name) {
    if (IsValidName(name)) {
        return true;
    }
    DebugSet(kSourceFile, __LINE__);
    DebugVar(-1, "%s refused the player name \"%s\" - it cannot be stored or forms a path",
             _label.c_str(), name.c_str());
    return false;
}

bool ConfigFilePlayers::AddPlayer(const std::string& name) {
    if (!IsUsableName(name)) {
        return false;
    }
    Write(kPlayersSection, name, _nextOrdinal);
    Write(kIdSection, name, NewPlayerId(name));
    if (_nextOrdinal < std::numeric_limits<int>::max()) {
        ++_nextOrdinal;
    }
    Write(kInfoSection, "n", _nextOrdinal);
    Flush();
    return true;
}

int ConfigFilePlayers::NewPlayerId(const std::string& name) {
    std::vector<int> taken;
    for (const auto& [combinedKey, entry] : GetEntries()) {
        if (entry.section == kIdSection && entry.key != name) {
            taken.push_back(OwnInt(kIdSection, entry.key, 0));
        }
    }
    int id = static_cast<int>(Framework::RandInt32(0, kMaxPlayerId));
    while (std::find(taken.begin(), taken.end(), id) != taken.end()) {
        id = RedrawPlayerId();
    }
    return id;
}

void ConfigFilePlayers::SetCurrentPlayer(const std::string& name) {
    _currentPlayer = name;
    Write(kInfoSection, "curplayer", name);
    _currentPlayerId = OwnInt(kIdSection, name, 0);
    Write(kInfoSection, "curplayerid", _currentPlayerId);
    Flush();
}

bool ConfigFilePlayers::DeletePlayer(const std::string& name) {
    if (!ValueExists(kPlayersSection, name)) {
        return false;
    }
    DeleteKey(kPlayersSection, name);
    Flush();
    DeleteProfileFiles(name);
    return true;
}

// Only files inside the application-support folder are ever deleted.
void ConfigFilePlayers::DeleteProfileFiles(const std::string& name) {
    const std::string folder = GetApplicationSupportFolder();
    if (folder.empty() || !IsPlainFileName(name)) {
        DebugSet(kSourceFile, __LINE__);
        DebugVar(
            -1, "%s kept the profile files of \"%s\" - %s", _label.c_str(), name.c_str(),
            folder.empty() ? "there is no application-support folder" : "the name forms a path");
        return;
    }
    for (const char* extension : {".plr", ".plre"}) {
        File::Delete(folder + name + extension);
    }
}
