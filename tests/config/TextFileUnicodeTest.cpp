/*
 * Checks TextFileUnicode, which reads and writes text files line by line and records a kind number
 * for the file. Reading accepts CR LF, LF, CR and LF CR line ends and skips a leading kMark. It
 * reports kind 4 when the mark is there and also for files under three bytes. Writing ends every
 * line with CR LF, and for any kind but 1 it puts the mark first once a line is written. A file is
 * closed, open for input or open for output, and a second open fails with a log line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Debug.h"
#include "TestFolders.h"
#include "TextFileUnicode.h"

namespace {

using Lines = std::vector<std::string>;

const std::string kMark = "\xEF\xBB\xBF";

std::string ReadLog() {
    // A throwaway Debug object flushes buffered log lines so that debug.txt holds this test's
    // messages.
    Debug flusher("flusher");
    flusher.DebugFlush();
    return TestFolders::ReadFile(TestFolders::Support() + "debug.txt");
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class TextFileUnicodeTest : public ::testing::Test {
protected:
    std::string _path = TestFolders::Work() + "/text.txt";

    Lines ReadAll(TextFileUnicode& file) {
        Lines lines;
        std::string line;
        // Reads until GetLine reports false, which happens at end of file or when the file is not
        // open.
        while (file.GetLine(line)) {
            lines.push_back(line);
        }
        return lines;
    }
};

struct ReadCase {
    const char* name;
    std::string contents;
    Lines expected;
    int kind;
};

// Two line-end bytes in a row form one line end. In "a\n\n\nb", the first two LFs end "a", the
// third ends an empty line, and then "b" follows. A NUL drops the rest of its line.
const ReadCase kReadCases[] = {
    {"CR LF", "a\r\nb\r\n", {"a", "b"}, 1},
    {"LF, last line without end", "a\nb", {"a", "b"}, 1},
    {"CR", "a\rb\r", {"a", "b"}, 1},
    {"LF CR", "a\n\rb\n\r", {"a", "b"}, 1},
    {"CR CR", "a\r\rb", {"a", "b"}, 1},
    {"empty line between LF lines is swallowed", "a\n\nb\n", {"a", "b"}, 1},
    {"three LF keep one empty line", "a\n\n\nb", {"a", "", "b"}, 1},
    {"CR LF keeps empty lines", "a\r\n\r\nb\r\n", {"a", "", "b"}, 1},
    {"NUL cuts the line", std::string("ab\0cd\nef", 8), {"ab", "ef"}, 1},
    {"leading empty line", "\r\nx", {"", "x"}, 1},
    {"mark is skipped", kMark + "hi\r\nthere", {"hi", "there"}, 4},
    {"mark only", kMark, {}, 4},
    {"UTF-8 without mark is plain, bytes unchanged", "caf\xC3\xA9\n", {"caf\xC3\xA9"}, 1},
    {"three bytes", "abc", {"abc"}, 1},
    {"empty file reports UTF-8", "", {}, 4},
    {"two bytes report UTF-8", "ab", {"ab"}, 4},
    {"two bytes of a mark are kept", "\xEF\xBB", {"\xEF\xBB"}, 4},
};

TEST_F(TextFileUnicodeTest, ReadsLinesWithEveryKindOfLineEnd) {
    for (const ReadCase& testCase : kReadCases) {
        ASSERT_TRUE(TestFolders::WriteFile(_path, testCase.contents));
        TextFileUnicode file(_path);
        ASSERT_TRUE(file.OpenIn(false)) << testCase.name;
        EXPECT_EQ(file.Unicode(), testCase.kind) << testCase.name;
        EXPECT_EQ(ReadAll(file), testCase.expected) << testCase.name;
        std::string line;
        // Past the last line, GetLine keeps returning false.
        EXPECT_FALSE(file.GetLine(line)) << testCase.name;
    }
}

struct WriteCase {
    const char* name;
    int kind;
    Lines lines;
    std::string expected;
};

// Kind 1 writes no mark. Kinds 2 and 4 put the mark first, but an empty kind-4 file stays empty.
const WriteCase kWriteCases[] = {
    {"plain", 1, {"a", "", "b"}, "a\r\n\r\nb\r\n"},
    {"UTF-8 puts the mark first", 4, {"a", "b"}, kMark + "a\r\nb\r\n"},
    {"UTF-8 without lines stays empty", 4, {}, ""},
    {"any kind but plain gets the mark", 2, {"x"}, kMark + "x\r\n"},
    {"bytes are written unchanged", 1, {"caf\xC3\xA9"}, "caf\xC3\xA9\r\n"},
};

TEST_F(TextFileUnicodeTest, WritesLinesWithCrLfAndTheMarkForUtf8) {
    for (const WriteCase& testCase : kWriteCases) {
        TextFileUnicode file(_path);
        ASSERT_TRUE(file.OpenOut(testCase.kind)) << testCase.name;
        EXPECT_EQ(file.Unicode(), testCase.kind) << testCase.name;
        for (const std::string& line : testCase.lines) {
            EXPECT_TRUE(file.WriteLine(line)) << testCase.name;
        }
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(TestFolders::ReadFile(_path), testCase.expected) << testCase.name;
    }
}

// Reading drops the mark and the CR LF ends, and writing in the reported kind adds them back, so
// the file comes out byte for byte the same.
TEST_F(TextFileUnicodeTest, Utf8FileWrittenBackInItsKindKeepsItsBytes) {
    const std::string original = kMark + "[Section]\r\nkey = w\xC3\xA4rt\r\n";
    ASSERT_TRUE(TestFolders::WriteFile(_path, original));
    TextFileUnicode reader(_path);
    ASSERT_TRUE(reader.OpenIn(false));
    const Lines lines = ReadAll(reader);
    reader.Close();

    TextFileUnicode writer(_path);
    ASSERT_TRUE(writer.OpenOut(reader.Unicode()));
    for (const std::string& line : lines) {
        writer.WriteLine(line);
    }
    writer.Close();
    EXPECT_EQ(TestFolders::ReadFile(_path), original);
}

TEST_F(TextFileUnicodeTest, OpenOutEmptiesAnExistingFile) {
    ASSERT_TRUE(TestFolders::WriteFile(_path, "old contents that are longer\r\n"));
    TextFileUnicode file(_path);
    // OpenOut empties the file before writing.
    ASSERT_TRUE(file.OpenOut(1));
    file.WriteLine("new");
    file.Close();
    EXPECT_EQ(TestFolders::ReadFile(_path), "new\r\n");
}

TEST_F(TextFileUnicodeTest, MissingFileFailsWithALoggedError) {
    const std::string missing = TestFolders::Work() + "/missing.txt";
    TextFileUnicode file(missing);
    EXPECT_FALSE(file.OpenIn(false));
    // A failed open leaves the file closed, so GetLine fails too.
    EXPECT_EQ(file.GetMode(), TextFileUnicode::kClosed);
    std::string line;
    EXPECT_FALSE(file.GetLine(line));

    const std::string log = ReadLog();
    EXPECT_TRUE(Contains(log, "OpenIn failed - fopen returned NULL"));
    EXPECT_TRUE(Contains(log, "File: framework/src/TextFileUnicode"));
    // The object's diagnostic name is the file name.
    EXPECT_TRUE(Contains(log, "(" + missing + ":"));
}

TEST_F(TextFileUnicodeTest, SilentOpenInLogsNothing) {
    TextFileUnicode file(TestFolders::Work() + "/missing.txt");
    EXPECT_FALSE(file.OpenIn(true));
    EXPECT_FALSE(Contains(ReadLog(), "OpenIn failed"));
}

TEST_F(TextFileUnicodeTest, FolderCannotBeReadAsAFile) {
    TextFileUnicode file(TestFolders::Work());
    // Opening a folder as a file fails and is logged.
    EXPECT_FALSE(file.OpenIn(false));
    EXPECT_EQ(file.GetMode(), TextFileUnicode::kClosed);
    EXPECT_TRUE(Contains(ReadLog(), "OpenIn failed"));
}

TEST_F(TextFileUnicodeTest, OpeningWhileOpenFailsAndLeavesTheFileAsItWas) {
    ASSERT_TRUE(TestFolders::WriteFile(_path, kMark + "one\r\ntwo\r\n"));
    TextFileUnicode file(_path);
    ASSERT_TRUE(file.OpenIn(false));
    std::string line;
    ASSERT_TRUE(file.GetLine(line));

    // The second opens fail without moving the read position or changing the kind, so the next
    // line is still "two".
    EXPECT_FALSE(file.OpenIn(false));
    EXPECT_FALSE(file.OpenOut(1));
    EXPECT_EQ(file.Unicode(), 4);
    // WriteLine fails on a file open for input.
    EXPECT_FALSE(file.WriteLine("x"));
    ASSERT_TRUE(file.GetLine(line));
    EXPECT_EQ(line, "two");

    const std::string log = ReadLog();
    EXPECT_TRUE(Contains(log, "OpenIn failed - already open"));
    EXPECT_TRUE(Contains(log, "OpenOut failed - already open"));
    EXPECT_EQ(TestFolders::ReadFile(_path), kMark + "one\r\ntwo\r\n");
}

TEST_F(TextFileUnicodeTest, OpenOutFailureKeepsTheRequestedKind) {
    TextFileUnicode file(TestFolders::Work() + "/no/such/folder/out.txt");
    EXPECT_FALSE(file.OpenOut(4));
    // The requested kind is kept even though fopen failed for the missing folder.
    EXPECT_EQ(file.Unicode(), 4);
    EXPECT_FALSE(file.WriteLine("x"));
    EXPECT_TRUE(Contains(ReadLog(), "OpenOut failed - fopen returned NULL"));
}

TEST_F(TextFileUnicodeTest, ClosedFileReadsAndWritesNothingAndReopens) {
    ASSERT_TRUE(TestFolders::WriteFile(_path, "a\nb\n"));
    TextFileUnicode file(_path);
    std::string line = "unchanged";
    EXPECT_FALSE(file.GetLine(line));
    EXPECT_FALSE(file.WriteLine("x"));
    // Closing a file that was never opened reports success.
    EXPECT_TRUE(file.Close());

    ASSERT_TRUE(file.OpenIn(false));
    ASSERT_TRUE(file.GetLine(line));
    EXPECT_TRUE(file.Close());
    EXPECT_FALSE(file.GetLine(line));

    // Reopening starts again from the first line.
    ASSERT_TRUE(file.OpenIn(false));
    EXPECT_EQ(ReadAll(file), (Lines{"a", "b"}));
}

TEST_F(TextFileUnicodeTest, GetLineTraceNeedsLogLevelAboveTwo) {
    ASSERT_TRUE(TestFolders::WriteFile(_path, "a\n"));
    TextFileUnicode quiet(_path);
    // The log level is set per object. The GetLine trace appears at level 3 but not at level 2.
    quiet.SetLogLevel(2);
    ASSERT_TRUE(quiet.OpenIn(false));
    ReadAll(quiet);
    EXPECT_FALSE(Contains(ReadLog(), "TextFileUnicode - GetLine"));

    TextFileUnicode traced(_path);
    traced.SetLogLevel(3);
    ASSERT_TRUE(traced.OpenIn(false));
    ReadAll(traced);
    EXPECT_TRUE(Contains(ReadLog(), "TextFileUnicode - GetLine"));
}

}  // namespace
