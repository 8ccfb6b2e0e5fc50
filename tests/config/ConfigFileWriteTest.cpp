/*
 * Tests how configuration entries become text and are written back: the text each typed Write
 * stores, the exact bytes a Flush puts in a plain or scrambled file, and when a file is rewritten
 * at all. They also test the line scrambling, including its escapes and round trips over printable
 * and random lines. Further cases cover whole-file Encrypt, the scrambled twin made beside the
 * plain file on first load and preferred afterwards, and the errors when neither form can be read.
 * Each test works in a fresh cfg folder under the work folder, which is made the current folder so
 * relative paths resolve there.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ConfigFile.h"
#include "Debug.h"
#include "TestFolders.h"

namespace {

// Expected at the very start of written text when the text needs it, and left unscrambled in
// scrambled output.
const std::string kMark = "\xEF\xBB\xBF";

using TestFolders::Contains;
using TestFolders::LogText;

// The log written since the test started.
size_t logStart = 0;
// The min keeps substr from throwing when the log is shorter than the recorded start.
std::string ReadLog() {
    return LogText().substr(std::min(logStart, LogText().size()));
}

// Unsorted, since callers here only count the names.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

using Entries = std::vector<std::vector<std::string>>;

// Section, key and stored value of every entry, in table order.
Entries EntriesOf(const ConfigFile& file) {
    // Comparing these lists checks a reread file against the table that wrote it, by section, key
    // and stored value, whatever the map's combined key looks like.
    Entries entries;
    for (const auto& [combinedKey, entry] : file.GetEntries()) {
        entries.push_back({entry.section, entry.key, entry.value});
    }
    return entries;
}

class ConfigFileWriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // getcwd with a null buffer allocates the string, freed below; a failed call falls back to
        // ".".
        char* previous = getcwd(nullptr, 0);
        _previousFolder = previous ? previous : ".";
        std::free(previous);
        logStart = LogText().size();
        // The tests use relative paths, so they resolve under the work folder; the cfg folder is
        // rebuilt to drop files from earlier tests.
        ASSERT_EQ(chdir(TestFolders::Work().c_str()), 0);
        std::filesystem::remove_all("cfg");
        mkdir("cfg", 0755);
        ConfigFile::TurnEncryption(false);
    }

    void TearDown() override {
        // Globally registered configs are deleted before the current folder changes back.
        ConfigFile::DeleteGlobalConfigs();
        ConfigFile::TurnEncryption(true);
        ASSERT_EQ(chdir(_previousFolder.c_str()), 0);
    }

    std::string _previousFolder;
    const std::string _path = "cfg/test.cfg";
    const std::string _twin = "cfg/test.cfge";
};

TEST_F(ConfigFileWriteTest, WriteStoresTheTextOfEveryValueType) {
    struct WriteCase {
        const char* name;
        std::function<void(ConfigFile&)> write;
        const char* text;
    };
    // Floating values are written with six decimals, points and sizes as two comma-separated
    // numbers, and colours as three numbers. Alpha is never written, even when it is 0 as in the
    // last case.
    const WriteCase kCases[] = {
        {"text", [](ConfigFile& f) { f.Write("s", "k", std::string("a b")); }, "a b"},
        {"int", [](ConfigFile& f) { f.Write("s", "k", -42); }, "-42"},
        {"float", [](ConfigFile& f) { f.Write("s", "k", 2.5f); }, "2.500000"},
        {"double", [](ConfigFile& f) { f.Write("s", "k", 0.0); }, "0.000000"},
        {"point", [](ConfigFile& f) { f.Write("s", "k", FrPoint(3, -4)); }, "3,-4"},
        {"size", [](ConfigFile& f) { f.Write("s", "k", Dimension(640, 480)); }, "640,480"},
        {"colour", [](ConfigFile& f) { f.Write("s", "k", Color(10, 20, 30, 255)); }, "10,20,30"},
        {"colour alpha not written", [](ConfigFile& f) { f.Write("s", "k", Color(1, 2, 3, 0)); },
         "1,2,3"},
    };
    for (const WriteCase& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        ConfigFile file(_path, false, false, false, true);
        // A value is written first so every case checks that the typed Write replaces it.
        file.Write("s", "k", "old");
        testCase.write(file);
        EXPECT_EQ(std::string(file.Find("s", "k")), testCase.text);
    }
}

TEST_F(ConfigFileWriteTest, WrittenColourReadsBackAsTheSameColour) {
    ConfigFile file(_path, false, false, false, true);
    file.Write("s", "c", Color(10, 20, 30, 255));
    // The written text has no alpha, yet reading it back gives 255 here, the alpha of the colour
    // written.
    EXPECT_EQ(file.ValueAsColor("s", "c", Color()), Color(10, 20, 30, 255));
}

TEST_F(ConfigFileWriteTest, FlushWritesPlainEntriesByteExact) {
    struct FlushCase {
        const char* name;
        std::string original;
        std::function<void(ConfigFile&)> change;
        std::string written;
    };
    // Keys of the unnamed section come first with no header; each named section follows as a blank
    // line, its bracketed name and its entries. Sections and keys follow table order, not file
    // order, so w is written before x. Comments and blank lines are dropped, and the text before a
    // comment, trailing blank included, stays the value. In the mark case the key itself begins
    // with the mark bytes, so a real mark is written before it.
    const FlushCase kCases[] = {
        {"two sections", "[a]\nx=1\n", [](ConfigFile& f) { f.Write("b", "y", "2"); },
         "\n[a]\r\nx=1\r\n\n[b]\r\ny=2\r\n"},
        {"empty section first has no header", "z=0\n[a]\nx=1\n",
         [](ConfigFile& f) { f.Write("a", "w", 5); }, "z=0\r\n\n[a]\r\nw=5\r\nx=1\r\n"},
        {"layout, comments and order are not kept", "# c\n[b]\ny=<W>\n\n[a]\nx=1 # one\n",
         [](ConfigFile& f) { f.DeleteKey("a", "none"); }, "\n[a]\r\nx=1 \r\n\n[b]\r\ny=<W>\r\n"},
        {"empty section after another gets a header", "[!]\na=1\n",
         [](ConfigFile& f) { f.Write("", "k", "v"); }, "\n[!]\r\na=1\r\n\n[]\r\nk=v\r\n"},
        {"file with a mark keeps it", kMark + "[a]\r\nx=1\r\n",
         [](ConfigFile& f) { f.DeleteKey("a", "x"); }, ""},
        {"UTF-8 text gets a mark", kMark + "[a]\r\nx=1\r\n",
         [](ConfigFile& f) { f.Write("a", "y", "\xC3\xA9"); },
         kMark + "\n[a]\r\nx=1\r\ny=\xC3\xA9\r\n"},
        {"plain first line that looks like a mark gets a real one", "\n" + kMark + "k=1\n",
         [](ConfigFile& f) { f.DeleteKey("", "none"); }, kMark + kMark + "k=1\r\n"},
        {"deleted section", "[a]\nx=1\n[b]\ny=2\n", [](ConfigFile& f) { f.DeleteSection("a"); },
         "\n[b]\r\ny=2\r\n"},
    };
    for (const FlushCase& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        ASSERT_TRUE(TestFolders::WriteFile(_path, testCase.original));
        ConfigFile file(_path);
        testCase.change(file);
        EXPECT_TRUE(file.Flush());
        EXPECT_EQ(TestFolders::ReadFile(_path), testCase.written);
        // Rereading the written file gives the same entries as the table that wrote it.
        EXPECT_EQ(EntriesOf(ConfigFile(_path)), EntriesOf(file));
    }
}

TEST_F(ConfigFileWriteTest, FlushWritesOnlyWhenChanged) {
    ASSERT_TRUE(TestFolders::WriteFile(_path, "[a]\nx=1\n"));
    {
        ConfigFile file(_path);
        // Nothing has changed yet, so Flush writes nothing and still reports success.
        EXPECT_TRUE(file.Flush());
        file.DeleteSection("none");  // marks a file with entries changed
    }
    // The file was rewritten in the normalised form at destruction even though no entry changed.
    EXPECT_EQ(TestFolders::ReadFile(_path), "\n[a]\r\nx=1\r\n");

    ASSERT_TRUE(TestFolders::WriteFile(_path, "# only a comment\n"));
    {
        ConfigFile file(_path);
        // The same kind of call on an empty table changes nothing, so the comment-only file is
        // never rewritten.
        file.DeleteSection("a");  // an empty table stays unchanged
        file.Flush();
    }
    EXPECT_EQ(TestFolders::ReadFile(_path), "# only a comment\n");
}

TEST_F(ConfigFileWriteTest, DestructionWritesPendingChanges) {
    ASSERT_TRUE(TestFolders::WriteFile(_path, "[a]\nx=1\n"));
    {
        ConfigFile file(_path);
        file.Write("a", "x", 2);
    }
    // Destruction flushed the pending value.
    EXPECT_EQ(TestFolders::ReadFile(_path), "\n[a]\r\nx=2\r\n");
}

TEST_F(ConfigFileWriteTest, FlushWritesScrambledEntriesByteExact) {
    ConfigFile::TurnEncryption(true);
    // An empty twin exists, so the load reads it instead of making one, and the save goes to the
    // twin.
    ASSERT_TRUE(TestFolders::WriteFile(_twin, ""));
    ConfigFile file(_path);
    file.Write("a", "x", 1);
    file.Write("b", "y", 2);
    ASSERT_TRUE(file.Flush());
    // "[a]" at line 1 is "ipm", "x=1" at line 2 is 87 "MB"; "[b]" at line 4, "y=2" at line 5.
    const std::string expected = kMark + "\r\nipm\r\n\x87MB\r\n\r\n" +
                                 ConfigFile::EncryptLine("[b]", 4) + "\r\n" +
                                 ConfigFile::EncryptLine("y=2", 5) + "\r\n";
    // Blank lines stay empty but still count as lines, which puts "[b]" at index 4.
    EXPECT_EQ(TestFolders::ReadFile(_twin), expected);
    // Only the twin is written; no plain file appears.
    EXPECT_FALSE(TestFolders::Exists(_path));
}

TEST_F(ConfigFileWriteTest, ScramblingShiftsByPositionAndLineIndex) {
    // Each byte moves up by 13 plus its position plus the line index: a+13 is n, b+14 is p, c+15
    // is r. Index 3 gives the same as 0, and 4 the same as 1, so the index repeats every three
    // lines.
    EXPECT_EQ(ConfigFile::EncryptLine("abc", 0), "npr");
    EXPECT_EQ(ConfigFile::EncryptLine("abc", 3), "npr");
    EXPECT_EQ(ConfigFile::EncryptLine("abc", 1), "oqs");
    EXPECT_EQ(ConfigFile::EncryptLine("", 0), "");
    EXPECT_EQ(ConfigFile::DecryptLine("npr", 0), "abc");
    EXPECT_EQ(ConfigFile::DecryptLine("oqs", 4), "abc");
}

TEST_F(ConfigFileWriteTest, CharactersThatWouldShiftOntoControlBytesAreEscaped) {
    struct EscapeCase {
        const char* name;
        char character;  // at position 0 of the line it shifts onto the named byte
        int lineIndex;
    };
    // Instead of landing on a control byte, such a character is written as two blanks followed by
    // the character itself, and decrypting turns the three back into one. The same character can
    // need this at one index and not only another, as the FF and CR cases show.
    const EscapeCase kCases[] = {
        {"NUL", '\xF3', 0}, {"backspace", '\xFB', 0}, {"TAB", '\xFC', 0}, {"LF", '\xFD', 0},
        {"VT", '\xFE', 0},  {"FF", '\xFF', 0},        {"CR", '\xFF', 1},  {"1A", '\x0C', 1},
    };
    for (const EscapeCase& testCase : kCases) {
        SCOPED_TRACE(testCase.name);
        const std::string line(1, testCase.character);
        const std::string escaped = std::string("  ") + testCase.character;
        EXPECT_EQ(ConfigFile::EncryptLine(line, testCase.lineIndex), escaped);
        EXPECT_EQ(ConfigFile::DecryptLine(escaped, testCase.lineIndex), line);
        // An escape takes three positions, which shifts the next character by three.
        EXPECT_EQ(ConfigFile::EncryptLine(line + "a", testCase.lineIndex),
                  escaped + char('a' + 3 + testCase.lineIndex + 13));
    }
}

TEST_F(ConfigFileWriteTest, EveryPrintableLineReadsBackAtEveryLineIndex) {
    std::string printable;
    // Builds the 95 characters from blank to tilde.
    for (char character = ' '; character <= '~'; ++character) {
        printable += character;
    }
    // Six indices run the three-line cycle twice, and rotating the line puts every character at
    // every position.
    for (int lineIndex = 0; lineIndex < 6; ++lineIndex) {
        for (size_t start = 0; start < printable.size(); ++start) {
            const std::string line = printable.substr(start) + printable.substr(0, start);
            ASSERT_EQ(ConfigFile::DecryptLine(ConfigFile::EncryptLine(line, lineIndex), lineIndex),
                      line)
                << "line index " << lineIndex << ", rotation " << start;
        }
    }
}

TEST_F(ConfigFileWriteTest, LinesThePlainSchemeWouldMangleStillReadBack) {
    // "^^" is deleted by the reader, and bytes that scramble into blanks next to other blanks
    // read as escapes; both still come back.
    const std::string kLines[] = {"a^^b", "^^", "^", "^^^", "\x13\x12", "\x13  x", "\xFA\xFB"};
    for (const std::string& line : kLines) {
        for (int lineIndex = 0; lineIndex < 3; ++lineIndex) {
            const std::string scrambled = ConfigFile::EncryptLine(line, lineIndex);
            // A scrambled line must hold no CR or LF, or reading the file would split it.
            EXPECT_EQ(scrambled.find_first_of("\r\n"), std::string::npos);
            EXPECT_EQ(ConfigFile::DecryptLine(scrambled, lineIndex), line) << line;
        }
    }
    // A fixed seed makes the random lines the same on every run.
    std::mt19937 random(12345);
    for (int attempt = 0; attempt < 3000; ++attempt) {
        // Lengths run from 0 to 39, and the loop redraws NUL, CR and LF, so lines hold only the
        // other 253 byte values.
        std::string line(random() % 40, ' ');
        for (char& character : line) {
            do {
                character = static_cast<char>(random() % 256);
            } while (character == '\0' || character == '\r' || character == '\n');
        }
        const int lineIndex = static_cast<int>(random() % 5);
        ASSERT_EQ(ConfigFile::DecryptLine(ConfigFile::EncryptLine(line, lineIndex), lineIndex),
                  line);
    }
}

TEST_F(ConfigFileWriteTest, FlushedFileReadsBackToTheSameEntries) {
    // The text mixes carets, high bytes, brackets, a leading blank in a value, an empty key, a
    // line without '=' and an indented key, and whatever the reader stores for each must come back
    // after a flush.
    const std::string kOriginal =
        "top=1\n[-x]\nk= lead\n[a]\nx=^^caret^^\ny=\xE9\xFF\xFA\xFB\nz=[1,3] (s) <W>\n"
        "=empty key\nlonely\n[b c]\n  indented=  \n";
    for (const bool scrambled : {false, true}) {
        SCOPED_TRACE(scrambled ? "scrambled" : "plain");
        ConfigFile::TurnEncryption(scrambled);
        // Removing any twin makes the scrambled pass build it from the plain text just written.
        std::remove(_twin.c_str());
        ASSERT_TRUE(TestFolders::WriteFile(_path, kOriginal));
        Entries written;
        {
            ConfigFile file(_path);
            file.Write("new", "n", 7);
            ASSERT_TRUE(file.Flush());
            written = EntriesOf(file);
        }
        // Overwriting the plain file shows the reread takes the twin; otherwise the stale entry
        // would appear.
        if (scrambled) {
            // The twin is what is read from now on.
            ASSERT_TRUE(TestFolders::WriteFile(_path, "stale=1\n"));
        }
        ConfigFile reread(_path);
        EXPECT_EQ(EntriesOf(reread), written);
        // The plain pass leaves only test.cfg; the scrambled pass adds the twin.
        EXPECT_EQ(FilesIn("cfg").size(), scrambled ? 2u : 1u);
    }
}

TEST_F(ConfigFileWriteTest, EncryptScramblesEveryLineKeepingTheMark) {
    ASSERT_TRUE(TestFolders::WriteFile(_path, kMark + "abc\r\n\r\n# note\r\n"));
    ASSERT_TRUE(ConfigFile::Encrypt(_path, "cfg/out"));
    EXPECT_EQ(TestFolders::ReadFile("cfg/out"),
              kMark + "npr\r\n\r\n" + ConfigFile::EncryptLine("# note", 2) + "\r\n");

    ASSERT_TRUE(TestFolders::WriteFile("cfg/keep", "kept"));
    // A missing source makes Encrypt fail without touching the destination.
    EXPECT_FALSE(ConfigFile::Encrypt("cfg/none", "cfg/keep"));
    EXPECT_EQ(TestFolders::ReadFile("cfg/keep"), "kept");
}

TEST_F(ConfigFileWriteTest, ScrambledTwinIsMadeOnceAndPreferredAfterwards) {
    ConfigFile::TurnEncryption(true);
    ASSERT_TRUE(TestFolders::WriteFile(_path, "[a]\nx=1\n"));
    // Debug output is turned on before each load whose log message is checked.
    Debug::ForceDebugOn();
    {
        ConfigFile file(_path);
        EXPECT_EQ(std::string(file.Find("a", "x")), "1");
    }
    EXPECT_TRUE(Contains(ReadLog(), "ENCRYPTED FILE NOT FOUND! ENCRYPTING...cfg/test.cfge"));
    // The twin holds the plain file's lines scrambled by index, each ending in CR LF, with no
    // mark.
    EXPECT_EQ(TestFolders::ReadFile(_twin), ConfigFile::EncryptLine("[a]", 0) + "\r\n" +
                                                ConfigFile::EncryptLine("x=1", 1) + "\r\n");

    ASSERT_TRUE(TestFolders::WriteFile(_path, "[a]\nx=2\n"));
    Debug::ForceDebugOn();
    ConfigFile again(_path);
    // The plain file changed, but the existing twin still wins, so the old value is read.
    EXPECT_EQ(std::string(again.Find("a", "x")), "1");
    EXPECT_TRUE(Contains(ReadLog(), "READING FROM ENCRYPTED FILE cfg/test.cfge"));

    ConfigFile::TurnEncryption(false);
    // With scrambling off, the plain file is read directly.
    ConfigFile plain(_path);
    EXPECT_EQ(std::string(plain.Find("a", "x")), "2");
    ConfigFile::TurnEncryption(true);
    // With scrambling on, a true third argument still reads the plain file.
    ConfigFile markedPlain(_path, false, true);
    EXPECT_EQ(std::string(markedPlain.Find("a", "x")), "2");
}

TEST_F(ConfigFileWriteTest, MissingScrambledFormWhenRequiredReadsNothing) {
    ConfigFile::TurnEncryption(true);
    ASSERT_TRUE(TestFolders::WriteFile(_path, "[a]\nx=1\n"));
    // The fourth argument demands the scrambled form; without a twin nothing is read, and none is
    // made from the plain file.
    ConfigFile file(_path, false, false, true);
    EXPECT_EQ(file.NumErrors(), 1);
    EXPECT_EQ(file.GetEncodingKind(), 0);
    EXPECT_TRUE(file.GetEntries().empty());
    EXPECT_FALSE(TestFolders::Exists(_twin));
    EXPECT_TRUE(Contains(ReadLog(), "FILE NOT FOUND!(required encrypt)! - cfg/test.cfg"));

    // With neither form present, a normal load also counts one error.
    ConfigFile neither("cfg/none.cfg");
    EXPECT_EQ(neither.NumErrors(), 1);
    EXPECT_EQ(neither.GetEncodingKind(), 0);
    EXPECT_TRUE(Contains(ReadLog(), "FILE NOT FOUND! - cfg/none.cfg"));
}

}  // namespace
