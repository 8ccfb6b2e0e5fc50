/*
 * Checks the StringUtils helpers: tokenizing on a set of delimiter characters, splitting on a
 * delimiter string, word wrapping against a caller's measuring function, trimming, upper-casing,
 * thousands grouping with a settable separator, URL encoding, and the _wtoi and _itow conversions.
 * Most tests run a table of cases and print the input on failure, so the failing row can be found.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "StringUtils.h"

namespace {

using Lines = std::vector<std::string>;

struct TokenizeCase {
    const char* text;
    const char* delimiters;
    bool keepDelimiters;
    Lines expected;
};

// With keepDelimiters, each inner run of delimiters becomes one token ("a  b" yields "  ").
// Leading and trailing runs are dropped in both modes, and an empty delimiter set leaves the text
// whole.
const TokenizeCase kTokenizeCases[] = {
    {"  a b  ", " ", true, {"a", " ", "b"}},
    {"  a b  ", " ", false, {"a", "b"}},
    {"a  b", " ", true, {"a", "  ", "b"}},
    {"a,b;c", ",;", false, {"a", "b", "c"}},
    {"a, b", ", ", true, {"a", ", ", "b"}},
    {"a-b c", " -", true, {"a", "-", "b", " ", "c"}},
    {"", " ", true, {}},
    {"   ", " ", true, {}},
    {"abc", "", false, {"abc"}},
    {"word", " ", true, {"word"}},
};

TEST(StringUtilsTokenize, SplitsAtDelimiterRuns) {
    for (const TokenizeCase& testCase : kTokenizeCases) {
        Lines tokens;
        StringUtils::Tokenize(testCase.text, tokens, testCase.delimiters, testCase.keepDelimiters);
        EXPECT_EQ(tokens, testCase.expected)
            << "'" << testCase.text << "' keep=" << testCase.keepDelimiters;
    }
}

TEST(StringUtilsTokenize, AppendsToTheList) {
    Lines tokens = {"old"};
    // Tokens are appended after what the list already holds.
    StringUtils::Tokenize("x y", tokens, " ", false);
    EXPECT_EQ(tokens, (Lines{"old", "x", "y"}));
}

struct SplitCase {
    const char* input;
    const char* delimiter;
    bool keepDelimiter;
    Lines expected;
};

// Empty pieces are skipped, including those from a leading or trailing delimiter. With
// keepDelimiter, each later piece starts with its delimiter, and a trailing delimiter becomes a
// piece of its own.
const SplitCase kSplitCases[] = {
    {"a,b,c", ",", false, {"a", "b", "c"}},
    {"a,b,", ",", false, {"a", "b"}},
    {"abc", ",", false, {"abc"}},
    {"", ",", false, {}},
    {",", ",", false, {}},
    {",a", ",", false, {"a"}},
    {"a,b", ",", true, {"a", ",b"}},
    {"a,b,", ",", true, {"a", ",b", ","}},
    // The search for the next delimiter starts one character past the previous one.
    {"a,,b", ",", false, {"a", ",b"}},
    {"a::b::c", "::", false, {"a", "b", "c"}},
    {"a::b", "::", true, {"a", "::b"}},
    {"abc", "", false, {"abc"}},
};

TEST(StringUtilsSplitString, AppendsNonEmptyPiecesAndCountsThem) {
    for (const SplitCase& testCase : kSplitCases) {
        // The list starts with "old" to show that pieces are appended and that the returned count
        // excludes what was already there.
        Lines pieces = {"old"};
        const int count = StringUtils::SplitString(testCase.input, testCase.delimiter, pieces,
                                                   testCase.keepDelimiter);
        Lines expected = {"old"};
        expected.insert(expected.end(), testCase.expected.begin(), testCase.expected.end());
        EXPECT_EQ(pieces, expected) << "'" << testCase.input << "' on '" << testCase.delimiter
                                    << "' keep=" << testCase.keepDelimiter;
        EXPECT_EQ(count, static_cast<int>(testCase.expected.size())) << testCase.input;
    }
}

struct WrapCase {
    const char* text;
    int width;
    int pixelsPerCharacter;
    Lines expected;
};

// The measure is characters times pixelsPerCharacter, so width 100 at 10 pixels fits ten
// characters. "hello world" has eleven and breaks after the blank, and "well-known" at width 60
// breaks after its hyphen.
const WrapCase kWrapCases[] = {
    {"hello world", 200, 10, {"hello world"}},
    {"hello world", 100, 10, {"hello ", "world"}},
    // The blank at the break is dropped.
    {"aaaa bbbb", 50, 10, {"aaaa", "bbbb"}},
    {"well-known fact", 60, 10, {"well-", "known", "fact"}},
    // A first word wider than the limit goes on its own line after an empty one.
    {"extraordinary yes", 50, 10, {"", "extraordinary", "yes"}},
    // A line of more characters than the limit is cut into pieces of that many characters.
    {"abcdefgh ij", 5, 1, {"", "abcde", "fgh", "ij"}},
    {"", 100, 10, {}},
    {"   ", 100, 10, {}},
};

TEST(StringUtilsWordWrap, BreaksAtBlanksAndHyphens) {
    for (const WrapCase& testCase : kWrapCases) {
        const int perCharacter = testCase.pixelsPerCharacter;
        Lines lines;
        StringUtils::WordWrap(testCase.text, lines, testCase.width,
                              [perCharacter](const std::string& piece) {
                                  return static_cast<int>(piece.size()) * perCharacter;
                              });
        EXPECT_EQ(lines, testCase.expected) << "'" << testCase.text << "' in " << testCase.width;
    }
}

TEST(StringUtilsWordWrap, NoWidthStillEndsWithEveryWordKept) {
    // Widths of 0 or below fit no word. Only the survival of both words, each at the end of a
    // line, is checked, not the exact layout.
    for (int width : {0, -10}) {
        Lines lines;
        StringUtils::WordWrap("ab cd", lines, width,
                              [](const std::string& piece) { return 10 * int(piece.size()); });
        std::string joined;
        for (const std::string& line : lines) {
            joined += line + "|";
        }
        EXPECT_NE(joined.find("ab|"), std::string::npos) << joined;
        EXPECT_NE(joined.find("cd|"), std::string::npos) << joined;
    }
}

TEST(StringUtilsTrim, RemovesOuterBlanksAndTabs) {
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {" \t ", ""},
        {"abc", "abc"},
        {"  abc", "abc"},
        {"abc\t", "abc"},
        {" \ta b\t c \t", "a b\t c"},
        {"\nabc\n", "\nabc\n"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(StringUtils::Trim(testCase.text), testCase.expected) << testCase.text;
    }
}

TEST(StringUtilsToUpper, UpperCasesAsciiLettersOnly) {
    // The byte above 127 stays as it is; only a to z change.
    std::string text = "aBz1-\xE9q";
    StringUtils::ToUpper(text);
    EXPECT_EQ(text, "ABZ1-\xE9Q");
}

struct FormatCase {
    int number;
    const char* expected;
};

const FormatCase kFormatCases[] = {
    {0, "0"},
    {7, "7"},
    {999, "999"},
    {1000, "1,000"},
    {1005, "1,005"},
    {10050, "10,050"},
    {1234567, "1,234,567"},
    {1000000, "1,000,000"},
    {INT_MAX, "2,147,483,647"},
    {-1234, "-1,234"},
    {-999, "-999"},
    {INT_MIN, "-2,147,483,648"},
};

TEST(StringUtilsFormatNum, GroupsDigitsByThousands) {
    for (const FormatCase& testCase : kFormatCases) {
        EXPECT_EQ(StringUtils::FormatNum(testCase.number), testCase.expected) << testCase.number;
    }
}

// The separator is shared state, so it is set back to "," at the end to keep the default checked
// on the first line for later tests.
TEST(StringUtilsFormatNum, UsesTheSeparatorSetAtTheTimeOfTheCall) {
    EXPECT_EQ(StringUtils::GetNumSeparator(), ",");
    StringUtils::SetNumSeparator(".");
    EXPECT_EQ(StringUtils::FormatNum(1234567), "1.234.567");
    StringUtils::SetNumSeparator("");
    EXPECT_EQ(StringUtils::FormatNum(1234567), "1234567");
    StringUtils::SetNumSeparator(",");
    EXPECT_EQ(StringUtils::FormatNum(1234567), "1,234,567");
}

TEST(StringUtilsURLEncode, EscapesUnsafeBytes) {
    const struct {
        std::string text;
        const char* expected;
    } cases[] = {
        {"", ""},
        {"a b", "a%20b"},
        {"L", "%4C"},
        {"z", "z"},
        {"{", "%7B"},
        {"~", "%7E"},
        {"\x80\xFF", "%80%FF"},
        {"\n", "%0A"},
        {std::string(1, '\0'), "%00"},
        {"name=Jo&Co", "name%3DJo%26Co"},
        {"a-b_c.d", "a-b_c.d"},
        {"100%", "100%25"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(StringUtils::URLEncode(testCase.text), testCase.expected) << testCase.text;
    }
}

TEST(StringUtilsURLEncode, UnsafeSetIsTheListedCharactersControlBytesAndHighBytes) {
    EXPECT_EQ(csUnsafeString.size(), 22u);
    for (char listed : csUnsafeString) {
        EXPECT_TRUE(isUnsafe(listed)) << listed;
    }
    // Unsafe means in the listed set, at or below 32, or above 122, which covers {, ~ and all high
    // bytes. byte != 0 is needed because strchr finds the terminating NUL when searching for 0.
    for (int byte = 0; byte < 256; ++byte) {
        const char character = static_cast<char>(byte);
        const bool listed = std::strchr("\"<>%\\^[]`+$,@:;/!#?=&L", byte) && byte != 0;
        const bool expected = listed || byte <= 32 || byte > 122;
        EXPECT_EQ(isUnsafe(character), expected) << byte;
    }
}

TEST(StringUtilsURLEncode, ConvertGivesTwoUpperCaseHexDigits) {
    // The output always has two upper-case hex digits, even for small values.
    EXPECT_EQ(convert('\x05'), "%05");
    EXPECT_EQ(convert('\xAB'), "%AB");
    EXPECT_EQ(convert('\0'), "%00");
    EXPECT_EQ(convert('\xFF'), "%FF");
}

TEST(StringUtilsNumbers, WtoiReadsALeadingDecimalNumber) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"  -17xyz", -17},
        {"+5", 5},
        {"abc", 0},
        {"", 0},
        {"1,2,3", 1},
        {"0x1F", 0},
        {"- 4", 0},
        {"007", 7},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    // Only decimal is read, so "0x1F" stops at the x after 0. Values out of range clamp to INT_MAX
    // or INT_MIN.
    for (const auto& testCase : cases) {
        EXPECT_EQ(_wtoi(testCase.text), testCase.expected) << testCase.text;
    }
    EXPECT_EQ(_wtoi(nullptr), 0);
}

TEST(StringUtilsNumbers, ItowWritesDecimalOnlyForRadixTen) {
    // Twelve bytes hold the longest int text, "-2147483648", plus its NUL.
    char buffer[12];
    for (int value : {0, 7, -305, INT_MAX, INT_MIN}) {
        EXPECT_EQ(_itow(value, buffer, 10), buffer);
        EXPECT_EQ(_wtoi(buffer), value) << buffer;
    }
    EXPECT_STREQ(_itow(-305, buffer, 10), "-305");

    std::strcpy(buffer, "keep");
    // A radix other than ten leaves the buffer untouched.
    _itow(255, buffer, 16);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(_itow(5, nullptr, 10), nullptr);
}

}  // namespace
