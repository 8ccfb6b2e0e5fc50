// Feeds arbitrary bytes to ConfigFile as a configuration file, plain or scrambled, with and
// without the global and strings files, then looks up, substitutes, writes back and reads
// again. Every lookup must end, and what Flush writes must read back to the same entries.
//
// The whole input is the file, so that any configuration file dropped into the corpus is a
// seed. Its last byte, exclusive-or a line feed, chooses the setting (a file ending in a line
// feed is read plain, alone):
//   bit 0  the global file is loaded        bit 2  the bytes are a scrambled file
//   bit 1  the strings file is loaded too   bit 3  the plain bytes are read through their
//                                                  scrambled twin, which must read the same

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "FuzzSupport.h"

using FuzzSupport::Require;
using FuzzSupport::WriteText;

namespace {

std::string workFolder;
// Far above anything a configuration value needs, far below what a runaway substitution makes.
constexpr size_t kMaxValueLength = 1 << 20;

const char* const kGlobals =
    "[Defines]\nW=640\nA=<B>\nB=[1,3]\nSelf=<Self>\nText=(hello)\n[s]\nk=global\n";
const char* const kStrings = "[text]\nhello=Hello # world\nloop=<Self>\n";

// Three settings, each in its own folder: no global files, the global file, both files.
void MakeSettingFolders() {
    for (const char* setting : {"none", "global", "both"}) {
        const std::string folder = workFolder + "/" + setting;
        mkdir(folder.c_str(), 0755);
        mkdir((folder + "/cfg").c_str(), 0755);
    }
    Require(WriteText(workFolder + "/global/cfg/globals.cfg", kGlobals), "fixture");
    Require(WriteText(workFolder + "/both/cfg/globals.cfg", kGlobals), "fixture");
    Require(WriteText(workFolder + "/both/cfg/strings.cfg", kStrings), "fixture");
}

bool HasLineBreakOrNul(const std::string& text) {
    return text.find_first_of(std::string("\0\r\n", 3)) != std::string::npos;
}

// Entries holding a line end or NUL (only a scrambled file can decode to them) cannot stand in
// a text line, so they are not expected to come back.
bool Representable(const ConfigFile& file) {
    for (const auto& [combinedKey, entry] : file.GetEntries()) {
        if (HasLineBreakOrNul(entry.section) || HasLineBreakOrNul(entry.key) ||
            HasLineBreakOrNul(entry.value)) {
            return false;
        }
    }
    return true;
}

bool SameEntries(const ConfigFile& left, const ConfigFile& right) {
    const ConfigFile::EntryTable& a = left.GetEntries();
    const ConfigFile::EntryTable& b = right.GetEntries();
    if (a.size() != b.size()) {
        return false;
    }
    for (auto first = a.begin(), second = b.begin(); first != a.end(); ++first, ++second) {
        if (first->first != second->first || first->second.section != second->second.section ||
            first->second.key != second->second.key ||
            std::string(first->second.value) != std::string(second->second.value)) {
            return false;
        }
    }
    return true;
}

void CheckLineScrambling(const std::string& bytes) {
    size_t start = 0;
    for (int lineIndex = 0; start <= bytes.size() && lineIndex < 64; ++lineIndex) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) {
            end = bytes.size();
        }
        const std::string line = bytes.substr(start, end - start);
        if (!HasLineBreakOrNul(line)) {
            const std::string scrambled = ConfigFile::EncryptLine(line, lineIndex);
            Require(!HasLineBreakOrNul(scrambled), "a scrambled line holds a line end");
            Require(ConfigFile::DecryptLine(scrambled, lineIndex) == line,
                    "a scrambled line does not read back");
        }
        start = end + 1;
    }
}

void LookUpEverything(ConfigFile& file) {
    ConfigFile child("missing.cfg", &file, false, true, false, true);
    int looked = 0;
    for (const auto& [combinedKey, entry] : file.GetEntries()) {
        if (++looked > 64) {
            break;
        }
        const std::string& section = entry.section;
        const std::string& key = entry.key;
        const std::string found = file.Find(section, key);
        Require(found.size() < kMaxValueLength, "a substituted value grew without bound");
        file.Value(section, key, "NoDefault");
        file.Value(section, "~missing", 1.5);
        file.ValueAsPoint(section, key, FrPoint());
        file.ValueAsDimension(section, key, Dimension());
        file.ValueAsColor(section, key, Color());
        file.DefinedValue(key);
        file.RandomNumber(entry.value);
        file.GetKeysInSection(section);
        file.GetSectionsThatStartWith(section);
        child.Find(section, key);
        child.Find("other", key);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    workFolder = FuzzSupport::Start("config");
    MakeSettingFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int setting = data[size - 1] ^ '\n';
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool global = setting & 1;
    const bool strings = global && (setting & 2);
    const bool scrambledBytes = setting & 4;
    const bool throughTwin = !scrambledBytes && (setting & 8);

    CheckLineScrambling(bytes);

    const std::string folder = workFolder + (strings ? "/both" : global ? "/global" : "/none");
    Require(chdir(folder.c_str()) == 0, "no setting folder");
    std::srand(0);
    ConfigFile::TurnEncryption(false);
    ConfigFile::LoadGlobals();

    const std::string name = "input.cfg";
    std::remove(name.c_str());
    std::remove((name + "e").c_str());
    Require(WriteText(scrambledBytes ? name + "e" : name, bytes), "cannot write the input");

    if (throughTwin) {
        ConfigFile plain(name);
        ConfigFile::TurnEncryption(true);
        ConfigFile twin(name);
        Require(SameEntries(plain, twin), "the scrambled twin reads differently");
    }
    ConfigFile::TurnEncryption(scrambledBytes || throughTwin);

    {
        ConfigFile file(name);
        LookUpEverything(file);
        if (!file.GetEntries().empty()) {
            // Move the first entry to a new key: the written value must come back too.
            const ConfigFile::Entry first = file.GetEntries().begin()->second;
            file.DeleteKey(first.section, first.key);
            file.Write(first.section, first.key + "2", std::string(first.value));
        }
        file.Write("fuzz", "n", 1);
        Require(file.Flush(), "flush failed");
        // Only scrambled bytes can decode to line ends inside an entry.
        Require(scrambledBytes || Representable(file), "a plain line held a line end");
        if (Representable(file)) {
            ConfigFile reread(name);
            Require(SameEntries(file, reread), "the flushed file reads back differently");
        }
    }
    ConfigFile::DeleteGlobalConfigs();
    ConfigFile::TurnEncryption(true);
    return 0;
}
