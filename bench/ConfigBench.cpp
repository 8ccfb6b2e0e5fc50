// Configuration files: parsing a large file (MB/s) in plain and scrambled form, and with the
// public entry table built, next to reading its lines alone and to an inih-style parser storing
// every entry in a std::map; and lookups (ns) through the fallback chain and the substitutions.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "TextFileUnicode.h"

namespace {

const char* const kLargeFile = "cfg/large.cfg";

void WriteText(const std::string& name, const std::string& text) {
    std::ofstream out(name, std::ios::binary);
    out << text;
}

// About 5 MB in the shape of a game's files: sections in no particular order, keys of several
// kinds, comments, blank lines and inline comments, CR LF line ends.
std::string LargeFileText() {
    static const char* const kKeys[] = {"image",  "position", "font",     "fontsize", "color",
                                        "text",   "sound",    "duration", "frames",   "hotspot",
                                        "offset", "alpha",    "priority", "state",    "next"};
    std::mt19937 random(7);
    std::vector<int> order(16000);
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<int>(i);
    }
    std::shuffle(order.begin(), order.end(), random);
    std::string text;
    text.reserve(5 << 20);
    for (int section : order) {
        text += "# the sprite " + std::to_string(section) + "\r\n";
        text += "[Sprite" + std::to_string(section) + "]\r\n";
        for (const char* key : kKeys) {
            const int a = static_cast<int>(random() % 800);
            const int b = static_cast<int>(random() % 600);
            text += key;
            text += "=";
            text += std::string(key) == "text"
                        ? "Press a key to continue, player " + std::to_string(a)
                        : std::to_string(a) + "," + std::to_string(b);
            text += (random() % 8 == 0) ? "   # tuned by hand\r\n" : "\r\n";
        }
        text += "\r\n";
    }
    return text;
}

// Works in a folder of its own with the large file, its scrambled twin and small lookup files.
class Workspace {
public:
    Workspace() {
        char pattern[] = "/tmp/arvo-config-bench.XXXXXX";
        _folder = mkdtemp(pattern) ? pattern : "";
        if (_folder.empty() || chdir(_folder.c_str()) != 0) {
            std::fprintf(stderr, "no work folder\n");
            std::exit(1);
        }
        mkdir("cfg", 0755);
        _text = LargeFileText();
        WriteText(kLargeFile, _text);
        ConfigFile::Encrypt(kLargeFile, std::string(kLargeFile) + "e");
    }
    ~Workspace() {
        ConfigFile::DeleteGlobalConfigs();
        std::filesystem::remove_all(_folder);
    }
    size_t Bytes() const { return _text.size(); }

private:
    std::string _folder;
    std::string _text;
};

Workspace& Work() {
    static Workspace workspace;
    return workspace;
}

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(Work().Bytes()));
}

// Each parse ends with one lookup, so the file is ready to answer; the table of strings behind
// GetEntries is built only when asked for (BM_ParsePlainThenEntryTable).
void BM_ParsePlain(benchmark::State& state) {
    Work();
    ConfigFile::TurnEncryption(false);
    for (auto _ : state) {
        ConfigFile file(kLargeFile, false, true);
        benchmark::DoNotOptimize(file.ValueExists("Sprite1", "image"));
    }
    SetBytes(state);
}
BENCHMARK(BM_ParsePlain)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_ParseScrambled(benchmark::State& state) {
    Work();
    ConfigFile::TurnEncryption(true);
    for (auto _ : state) {
        ConfigFile file(kLargeFile, false, false, true);
        benchmark::DoNotOptimize(file.ValueExists("Sprite1", "image"));
    }
    ConfigFile::TurnEncryption(false);
    SetBytes(state);
}
BENCHMARK(BM_ParseScrambled)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// The plain parse followed by the public table of every entry (four strings each).
void BM_ParsePlainThenEntryTable(benchmark::State& state) {
    Work();
    ConfigFile::TurnEncryption(false);
    for (auto _ : state) {
        ConfigFile file(kLargeFile, false, true);
        benchmark::DoNotOptimize(file.GetEntries().size());
    }
    SetBytes(state);
}
BENCHMARK(BM_ParsePlainThenEntryTable)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Reference: the file's lines read through the framework's text file, nothing parsed.
void BM_ReadLinesOnly(benchmark::State& state) {
    Work();
    for (auto _ : state) {
        TextFileUnicode file(kLargeFile);
        file.OpenIn(true);
        std::string line;
        size_t lines = 0;
        while (file.GetLine(line)) {
            ++lines;
        }
        benchmark::DoNotOptimize(lines);
    }
    SetBytes(state);
}
BENCHMARK(BM_ReadLinesOnly)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Reference: the parsing loop of the inih library (fgets into a line buffer, strip, section,
// name = value, inline ";" comments) with its C++ reader's handler, which stores every entry in
// a std::map under the lower-cased "section=name".
char* RightStrip(char* s) {
    char* p = s + std::strlen(s);
    while (p > s && std::isspace(static_cast<unsigned char>(*--p))) {
        *p = '\0';
    }
    return s;
}
char* LeftSkip(const char* s) {
    while (*s && std::isspace(static_cast<unsigned char>(*s))) {
        ++s;
    }
    return const_cast<char*>(s);
}
char* FindCharOrComment(const char* s, char c) {
    bool wasSpace = false;
    while (*s && *s != c && !(wasSpace && *s == ';')) {
        wasSpace = std::isspace(static_cast<unsigned char>(*s));
        ++s;
    }
    return const_cast<char*>(s);
}
std::string LowerKey(const std::string& section, const std::string& name) {
    std::string key = section + "=" + name;
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

size_t InihStyleParse(const char* fileName, std::map<std::string, std::string>& values) {
    std::FILE* file = std::fopen(fileName, "r");
    if (!file) {
        return 0;
    }
    char line[200];
    std::string section;
    while (std::fgets(line, sizeof line, file)) {
        char* start = LeftSkip(RightStrip(line));
        if (*start == ';' || *start == '#' || *start == '\0') {
            continue;
        }
        if (*start == '[') {
            char* end = FindCharOrComment(start + 1, ']');
            if (*end == ']') {
                *end = '\0';
                section = start + 1;
            }
            continue;
        }
        char* end = FindCharOrComment(start, '=');
        if (*end != '=') {
            continue;
        }
        *end = '\0';
        char* name = RightStrip(start);
        char* value = LeftSkip(end + 1);
        end = FindCharOrComment(value, '\0');
        if (*end == ';') {
            *end = '\0';
        }
        RightStrip(value);
        values[LowerKey(section, name)] = value;
    }
    std::fclose(file);
    return values.size();
}

void BM_InihStyleIntoMap(benchmark::State& state) {
    Work();
    for (auto _ : state) {
        std::map<std::string, std::string> values;
        benchmark::DoNotOptimize(InihStyleParse(kLargeFile, values));
    }
    SetBytes(state);
}
BENCHMARK(BM_InihStyleIntoMap)->Unit(benchmark::kMillisecond)->MinTime(0.5);

// Lookups: a global file and a strings file loaded, a parent file and a child file.
class LookupFiles {
public:
    LookupFiles() {
        Work();
        ConfigFile::TurnEncryption(false);
        WriteText("cfg/globals.cfg",
                  "[Defines]\r\nSPEED=250\r\nWIDTH=640\r\n[globals]\r\nvolume=80\r\n"
                  "[Menu]\r\ntitle=Main menu\r\n");
        WriteText("cfg/strings.cfg", "[text]\r\nGREETING=Welcome back\r\n");
        ConfigFile::LoadGlobals();
        WriteText("cfg/parent.cfg", "[Button]\r\nfont=DejaVuSans.ttf\r\n");
        std::string child =
            "[globals]\r\nscale=2\r\n[Sprite]\r\nposition=10,20\r\n"
            "speed=<SPEED>\r\nwobble=[1,3]\r\ngreeting=(GREETING)\r\n";
        for (int i = 0; i < 200; ++i) {
            child += "[Filler" + std::to_string(i) + "]\r\nkey=value\r\n";
        }
        WriteText("cfg/child.cfg", child);
        _parent = std::make_unique<ConfigFile>("cfg/parent.cfg", false, true);
        _child = std::make_unique<ConfigFile>("cfg/child.cfg", _parent.get(), false, true);
    }
    ConfigFile& Child() { return *_child; }

private:
    std::unique_ptr<ConfigFile> _parent;
    std::unique_ptr<ConfigFile> _child;
};

LookupFiles& Lookups() {
    static LookupFiles files;
    return files;
}

void BM_Lookup(benchmark::State& state) {
    static const char* const kCases[][3] = {
        {"Sprite", "position", "own key"},
        {"Sprite", "scale", "the file's globals section"},
        {"Button", "font", "the parent file"},
        {"Menu", "title", "the global file"},
        {"Sprite", "speed", "a defined value"},
        {"Sprite", "wobble", "a random number"},
        {"Sprite", "greeting", "a strings reference"},
        {"Sprite", "missing", "missing everywhere"},
    };
    const auto& c = kCases[state.range(0)];
    ConfigFile& file = Lookups().Child();
    const std::string section = c[0];
    const std::string key = c[1];
    for (auto _ : state) {
        benchmark::DoNotOptimize(file.Value(section, key, "none"));
    }
    state.SetLabel(c[2]);
}
BENCHMARK(BM_Lookup)->DenseRange(0, 7)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
