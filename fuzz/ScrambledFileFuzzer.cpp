// Feeds arbitrary bytes to the line scrambler and to whole scrambled files. A line scrambled
// with any index must read back and hold no line end; any bytes must unscramble without harm;
// a file scrambled from plain bytes must read as the plain file does, and reading arbitrary
// bytes as a scrambled file, or as a required scrambled one, must end with a usable table.
//
// The whole input is the line and the file, so that any file dropped into the corpus is a seed;
// its last byte, exclusive-or a line feed, gives the line index (0 for a file ending in a line
// feed; negative and large indexes too).

#include <unistd.h>

#include <cstdint>
#include <string>

#include "ConfigFile.h"
#include "FuzzSupport.h"

using FuzzSupport::Require;

namespace {

bool HasLineBreakOrNul(const std::string& text) {
    return text.find_first_of(std::string("\0\r\n", 3)) != std::string::npos;
}

bool SameEntries(const ConfigFile& left, const ConfigFile& right) {
    const ConfigFile::EntryTable& a = left.GetEntries();
    const ConfigFile::EntryTable& b = right.GetEntries();
    if (a.size() != b.size()) {
        return false;
    }
    for (auto first = a.begin(), second = b.begin(); first != a.end(); ++first, ++second) {
        if (first->first != second->first ||
            std::string(first->second.value) != std::string(second->second.value)) {
            return false;
        }
    }
    return true;
}

void CheckLine(const std::string& line, int lineIndex) {
    // Any bytes at all unscramble to something, whatever the index.
    ConfigFile::DecryptLine(line, lineIndex);
    if (HasLineBreakOrNul(line)) {
        return;
    }
    const std::string scrambled = ConfigFile::EncryptLine(line, lineIndex);
    Require(!HasLineBreakOrNul(scrambled), "a scrambled line holds a line end");
    Require(ConfigFile::DecryptLine(scrambled, lineIndex) == line,
            "a scrambled line does not read back");
}

void CheckFile(const std::string& bytes) {
    std::remove("plain.cfg");
    std::remove("plain.cfge");
    std::remove("raw.cfge");
    Require(FuzzSupport::WriteText("plain.cfg", bytes), "cannot write the input");
    Require(FuzzSupport::WriteText("raw.cfge", bytes), "cannot write the input");

    ConfigFile::TurnEncryption(false);
    ConfigFile plain("plain.cfg");
    Require(ConfigFile::Encrypt("plain.cfg", "plain.cfge"), "the plain file does not scramble");
    ConfigFile::TurnEncryption(true);
    ConfigFile twin("plain.cfg");
    Require(SameEntries(plain, twin), "the scrambled twin reads differently");

    // Arbitrary bytes taken for a scrambled file, optional and required.
    ConfigFile raw("raw.cfg");
    ConfigFile required("raw.cfg", false, false, true, false);
    Require(SameEntries(raw, required), "a required scrambled file reads differently");
    for (const auto& [combinedKey, entry] : raw.GetEntries()) {
        raw.Find(entry.section, entry.key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSupport::Start("scrambled");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int lineIndex = static_cast<int8_t>(data[size - 1] ^ '\n') * 1021;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckLine(bytes, lineIndex);
    CheckFile(bytes);
    ConfigFile::TurnEncryption(true);
    return 0;
}
