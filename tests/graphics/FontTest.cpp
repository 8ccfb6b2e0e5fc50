/*
 * Tests the Font wrapper over SDL_ttf: opening real fonts and reading their metrics, refusing bad
 * names, sizes and files with a logged reason, reopening through Init, applying styles, measuring
 * multi-line text and wrapping words with it. SetUp starts TrueType for every test. Widths are
 * checked against SDL_ttf's own measurement of the same raw font, so no expectation depends on the
 * actual glyph sizes. Failure cases search the text of Log() for the line the Font code reports.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "CanvasTestSupport.h"
#include "Dimension.h"
#include "Font.h"
#include "StringUtils.h"
#include "TestFolders.h"

using CanvasPictures::Log;

namespace {

// kSans is proportional and kMono monospaced, as the first test checks through Monospaced().
const std::string kSans = ARVO_TEST_FONT_DIR "/DejaVuSans.ttf";
const std::string kMono = ARVO_TEST_FONT_DIR "/DejaVuSansMono.ttf";

class FontTest : public ::testing::Test {
protected:
    // An ASSERT here stops the test when TTF_Init fails and prints SDL_ttf's reason.
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0) << TTF_GetError(); }
    void TearDown() override {
        // Some tests quit TrueType themselves, and the guard keeps TearDown from quitting it a
        // second time.
        if (TTF_WasInit()) {
            TTF_Quit();
        }
    }

    // Measured straight through SDL_ttf, as an independent reference.
    static int WidthOf(Font& font, const std::string& text) {
        int w = 0;
        int h = 0;
        TTF_SizeText(font.GetRawFont(), text.c_str(), &w, &h);
        return w;
    }
    static int UnicodeWidthOf(Font& font, std::vector<Uint16> units) {
        // TTF_SizeUNICODE reads a zero-terminated array of 16-bit units, so the terminator is
        // appended to this by-value copy.
        units.push_back(0);
        int w = 0;
        int h = 0;
        TTF_SizeUNICODE(font.GetRawFont(), units.data(), &w, &h);
        return w;
    }
};

}  // namespace

TEST_F(FontTest, OpensRealFontsWithTheirMetrics) {
    struct Face {
        std::string file;
        bool monospaced;
    };
    // Descent is negative because it is measured below the baseline.
    for (const Face& face : {Face{kSans, false}, Face{kMono, true}}) {
        Font font(face.file, 16);
        ASSERT_TRUE(font.IsOpen()) << face.file;
        EXPECT_EQ(font.Monospaced(), face.monospaced) << face.file;
        EXPECT_GT(font.Ascent(), 0);
        EXPECT_LT(font.Descent(), 0);
        EXPECT_GE(font.LineSkip(), font.GetH());
    }
    // A larger size gives larger glyphs.
    Font small(kSans, 12);
    Font large(kSans, 24);
    EXPECT_GT(large.TextDim("Hello").w, small.TextDim("Hello").w);
}

TEST_F(FontTest, FontsThatCannotBeOpenedStayClosedAndSayWhy) {
    const std::string notAFont = TestFolders::Work() + "/notafont.ttf";
    ASSERT_TRUE(TestFolders::WriteFile(notAFont, "plain text, no glyphs"));
    const std::string fifo = TestFolders::Work() + "/fifo.ttf";
    // A named pipe, which a plain open would block on until a writer appears, so Font must check
    // the file type before opening it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Bad {
        std::string name;
        int size;
        std::string logged;
    };
    // Each case pairs an input with a substring of its report: sizes outside 1 to 500 are refused,
    // and only 10000 is checked for the range note because find matches a prefix of the 501 line
    // too.
    const Bad cases[] = {
        {"", 16, "Assertion failed: !name.empty()"},
        {"/no/such/font.ttf", 16, "Cannot create /no/such/font.ttf font of size: 16"},
        {kSans, 0, "Cannot create " + kSans + " font of size: 0"},
        {kSans, -4, "Cannot create " + kSans + " font of size: -4"},
        {notAFont, 16, "Cannot create " + notAFont + " font of size: 16"},
        {kSans, 10000,
         "Cannot create " + kSans + " font of size: 10000 - the size must be 1 to 500"},
        {kSans, 501, "Cannot create " + kSans + " font of size: 501"},
        // Opening a FIFO would wait for a writer for ever.
        {fifo, 16, "Refusing to read font file " + fifo + ": not a regular file"},
    };
    for (const Bad& bad : cases) {
        Font font(bad.name, bad.size);
        EXPECT_FALSE(font.IsOpen()) << bad.logged;
        // find searches the whole log text, so a case only needs its line to appear somewhere in
        // it.
        EXPECT_NE(Log().find(bad.logged), std::string::npos) << bad.logged;
        // Measuring a closed font is reported and measures nothing.
        EXPECT_EQ(font.TextDim("abc"), Dimension(0, 0));
        EXPECT_EQ(font.LineSkip(), 0);
        EXPECT_FALSE(font.Monospaced());
        // Styling a closed font must not reach SDL_ttf; like the measuring calls above, it is
        // reported as the assertion on _font checked after the loop.
        font.SetStyle(1);
    }
    EXPECT_NE(Log().find("Assertion failed: _font"), std::string::npos);
}

TEST_F(FontTest, TheLargestSizeOpens) {
    // kMaxSize is the inclusive top of the accepted range that the refusal message quotes.
    Font font(kSans, Font::kMaxSize);
    EXPECT_TRUE(font.IsOpen());
}

TEST_F(FontTest, OpeningBeforeTrueTypeStartsFailsCleanly) {
    // With TrueType stopped, the constructor must detect it and log instead of calling into
    // SDL_ttf.
    TTF_Quit();
    Font font(kSans, 16);
    EXPECT_FALSE(font.IsOpen());
    EXPECT_NE(Log().find("Cannot create " + kSans + " font of size: 16 - TrueType is not started"),
              std::string::npos);
}

TEST_F(FontTest, FontOutlivingTrueTypeClosesSafely) {
    // The font's own record cannot be freed once FreeType is gone; that small leak is the
    // price of not crashing, so the leak checker is told to expect it.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    // Allocations made between __lsan_disable and __lsan_enable are not reported as leaks.
    auto* font = new Font(kSans, 16);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    ASSERT_TRUE(font->IsOpen());
    TTF_Quit();
    delete font;  // must not touch the faces FreeType has already released
    SUCCEED();
}

TEST_F(FontTest, InitReopensWithTheNewSizeAndStyle) {
    Font font;
    EXPECT_FALSE(font.IsOpen());
    ASSERT_TRUE(font.Init(kSans, 12, TTF_STYLE_ITALIC));
    const int smallH = font.GetH();
    EXPECT_EQ(TTF_GetFontStyle(font.GetRawFont()), TTF_STYLE_ITALIC);
    ASSERT_TRUE(font.Init(kSans, 30, TTF_STYLE_NORMAL));
    EXPECT_GT(font.GetH(), smallH);
    EXPECT_EQ(TTF_GetFontStyle(font.GetRawFont()), TTF_STYLE_NORMAL);
    // A failed Init does not keep the previously opened font: the object ends up closed.
    EXPECT_FALSE(font.Init("/no/such/font.ttf", 12, 0));
    EXPECT_FALSE(font.IsOpen());
}

TEST_F(FontTest, SetStyleAppliesKnownStylesAndOtherwiseTheNormalOne) {
    struct StyleCase {
        int given;
        int applied;
    };
    // SDL_ttf styles are the bit flags bold 1, italic 2 and underline 4, so 0 to 7 are valid
    // combinations; anything above 7 or negative falls back to normal (0) instead of being masked,
    // so 9 gives 0, not 1.
    const StyleCase cases[] = {{0, 0}, {1, 1}, {2, 2}, {4, 4},  {3, 3},
                               {7, 7}, {8, 0}, {9, 0}, {-1, 0}, {255, 0}};
    Font font(kSans, 16, TTF_STYLE_BOLD);
    ASSERT_EQ(TTF_GetFontStyle(font.GetRawFont()), TTF_STYLE_BOLD);
    for (const StyleCase& style : cases) {
        font.SetStyle(style.given);
        EXPECT_EQ(TTF_GetFontStyle(font.GetRawFont()), style.applied) << style.given;
    }
    Font normal(kSans, 16);
    Font bold(kSans, 16, TTF_STYLE_BOLD);
    EXPECT_GT(bold.TextDim("Hello world").w, normal.TextDim("Hello world").w);
}

TEST_F(FontTest, TextDimTakesTheWidestLineAndAddsTheLineHeights) {
    struct DimCase {
        std::string text;
        std::string widest;
        int lines;
    };
    // Width is that of the widest line and height is lines × GetH. A trailing newline adds an
    // empty last line, and "" still counts as one line; "x\n\nyy" gives three lines, as wide as
    // "yy".
    const DimCase cases[] = {
        {"ab\nabcd", "abcd", 2}, {"abcd\nab", "abcd", 2},         {"abcd", "abcd", 1}, {"", "", 1},
        {"x\n\nyy", "yy", 3},    {"wide line\n", "wide line", 2},
    };
    Font font(kSans, 16);
    for (const DimCase& dim : cases) {
        EXPECT_EQ(font.TextDim(dim.text),
                  Dimension(WidthOf(font, dim.widest), dim.lines * font.GetH()))
            << dim.text;
    }
}

TEST_F(FontTest, ParseStrAppendsEveryLineAndSpacesThemByTheLineSkip) {
    Font font(kSans, 16);
    std::vector<std::string> lines;
    Dimension size;
    // Three entries are appended ("abc", "longer line", ""), so the height is GetH for the first
    // plus LineSkip for each of the other two.
    font.ParseStr("abc\nlonger line\n", lines, size);
    EXPECT_EQ(lines, (std::vector<std::string>{"abc", "longer line", ""}));
    EXPECT_EQ(size, Dimension(WidthOf(font, "longer line"), font.GetH() + 2 * font.LineSkip()));

    // The height counts every entry of the list, also those that were there before.
    font.ParseStr("z", lines, size);
    EXPECT_EQ(lines.size(), 4u);
    // The width comes only from the text of this call, while the height counts all four entries in
    // the list.
    EXPECT_EQ(size, Dimension(WidthOf(font, "z"), font.GetH() + 3 * font.LineSkip()));
}

TEST_F(FontTest, BytesAboveAsciiAreMeasuredAsTheirLatinOneCharacters) {
    Font font(kSans, 16);
    // e acute, and a thorn (0xFE) that must not act as a byte-order mark for what follows.
    EXPECT_EQ(font.TextDim("\xE9").w, UnicodeWidthOf(font, {0xE9}));
    EXPECT_EQ(font.TextDim("\xFE"
                           "AB")
                  .w,
              UnicodeWidthOf(font, {0xFE, 'A', 'B'}));
    // ToUnicode includes the terminating 0 in the returned units.
    EXPECT_EQ(Font::ToUnicode("a\xFF"), (std::vector<Uint16>{'a', 0xFF, 0}));
}

TEST_F(FontTest, WordWrapBreaksAtBlanksWhereTheFontsWidthRunsOut) {
    Font font(kMono, 16);
    // A monospaced font makes the pieces add up exactly; one pixel more than "aaa bbb" lets it fit
    // while " ccc" does not.
    const int limit = WidthOf(font, "aaa") + WidthOf(font, " ") + WidthOf(font, "bbb") + 1;
    std::vector<std::string> lines;
    StringUtils::WordWrap("aaa bbb ccc", lines, limit, &font);
    EXPECT_EQ(lines, (std::vector<std::string>{"aaa bbb", "ccc"}));

    // A first word wider than the limit leaves an empty line before its own.
    lines.clear();
    // The limit is one pixel below the word's width, so the word cannot share the first line.
    StringUtils::WordWrap("wide", lines, WidthOf(font, "wide") - 1, &font);
    EXPECT_EQ(lines, (std::vector<std::string>{"", "wide"}));
}

TEST_F(FontTest, WordWrapWithoutAnOpenFontAppendsNothing) {
    Font closed;
    std::vector<std::string> lines;
    // A closed font and a null pointer both append nothing and log the same complaint.
    StringUtils::WordWrap("some words", lines, 100, &closed);
    StringUtils::WordWrap("some words", lines, 100, nullptr);
    EXPECT_TRUE(lines.empty());
    EXPECT_NE(Log().find("WordWrap needs an open font"), std::string::npos);
}
