/*
 * Checks how text bytes become 16-bit units. Font::ToUnicode decodes well-formed UTF-8 and takes
 * each byte of a malformed or unfinished sequence as a Latin-1 character of its own, and
 * StringUtils counts, cuts and wraps by those same characters. The rendering tests compare
 * TextSurface output with SDL_ttf's own rendering of the expected units, so the UTF-8 and Latin-1
 * spellings of the greeting must give identical pixels and widths. The decoding tests need no SDL;
 * the fixture, used only by the rendering tests, starts SDL video and SDL_ttf and opens a 20-point
 * font.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Font.h"
#include "StringUtils.h"
#include "TextSurface.h"

namespace {

const std::string kSans = ARVO_TEST_FONT_DIR "/DejaVuSans.ttf";
const Color kWhite(255, 255, 255);

// The same words written by an editor of today (UTF-8) and by an old one (Latin-1).
const std::string kGreetingUtf8 =
    "Gr\xC3\xBC\xC3\x9F"
    "e, d\xC3\xA9j\xC3\xA0 vu";
// This spelling must decode to the same kGreetingUnits as the UTF-8 one.
const std::string kGreetingLatin1 =
    "Gr\xFC\xDF"
    "e, d\xE9j\xE0 vu";
// The list has no terminator; Terminated appends it where a comparison or an SDL_ttf call needs
// one.
const std::vector<Uint16> kGreetingUnits = {'G', 'r',  0xFC, 0xDF, 'e', ',', ' ',
                                            'd', 0xE9, 'j',  0xE0, ' ', 'v', 'u'};

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<Uint8*>(b->pixels) + y * b->pitch,
                        static_cast<size_t>(a->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

// Takes the vector by value and appends the 0 that ToUnicode's result ends with.
std::vector<Uint16> Terminated(std::vector<Uint16> units) {
    units.push_back(0);
    return units;
}

class Utf8TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE), 0) << SDL_GetError();
        ASSERT_NE(SDL_SetVideoMode(64, 48, 32, SDL_SWSURFACE), nullptr) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
        _font = std::make_unique<Font>(kSans, 20);
        ASSERT_TRUE(_font->IsOpen());
    }
    void TearDown() override {
        _font.reset();
        TTF_Quit();
        SDL_Quit();
    }

    std::unique_ptr<Font> _font;
};

}  // namespace

// From the cases: a well-formed sequence of up to three bytes becomes one unit, and a four-byte
// sequence becomes a single 0xFFFD. A sequence that is overlong, encodes a surrogate, lies past
// U+10FFFF or is cut short falls back to one unit per byte.
TEST(Utf8Decoding, ValidSequencesAreCharactersAndEveryOtherByteIsLatinOne) {
    const struct {
        const char* what;
        std::string bytes;
        std::vector<Uint16> units;
    } cases[] = {
        {"ascii", "Az 9", {'A', 'z', ' ', '9'}},
        {"two-byte letters", "\xC3\xA9\xC3\xBC", {0xE9, 0xFC}},
        {"three-byte euro sign", "\xE2\x82\xAC", {0x20AC}},
        {"four-byte character beyond 16 bits", "a\xF0\x9F\x98\x80z", {'a', 0xFFFD, 'z'}},
        {"latin-1 letters", "caf\xE9", {'c', 'a', 'f', 0xE9}},
        {"lead byte at the end", "ab\xC3", {'a', 'b', 0xC3}},
        {"lead byte before ascii",
         "\xC3"
         "A",
         {0xC3, 'A'}},
        {"lone continuation byte", "\xA9x", {0xA9, 'x'}},
        {"overlong two-byte form", "\xC0\x80", {0xC0, 0x80}},
        {"overlong three-byte form", "\xE0\x80\xAF", {0xE0, 0x80, 0xAF}},
        {"encoded surrogate", "\xED\xA0\x80", {0xED, 0xA0, 0x80}},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", {0xF4, 0x90, 0x80, 0x80}},
        {"three-byte sequence cut short",
         "\xE2\x82"
         "!",
         {0xE2, 0x82, '!'}},
        {"thorn before ascii is a letter, not a byte-order switch",
         "\xFE"
         "AB",
         {0xFE, 'A', 'B'}},
        {"zero-width no-break space is dropped", "\xEF\xBB\xBFok", {'o', 'k'}},
        {"swapped byte-order mark is replaced", "\xEF\xBF\xBEok", {0xFFFD, 'o', 'k'}},
        {"greeting in UTF-8", kGreetingUtf8, kGreetingUnits},
        {"greeting in Latin-1", kGreetingLatin1, kGreetingUnits},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(Font::ToUnicode(testCase.bytes), Terminated(testCase.units)) << testCase.what;
    }
    // CharCount agrees with the decoder, counting a four-byte sequence as one character: a, the
    // sequence and z give 3.
    EXPECT_EQ(StringUtils::CharCount(kGreetingUtf8), kGreetingUnits.size());
    EXPECT_EQ(StringUtils::CharCount(kGreetingLatin1), kGreetingUnits.size());
    EXPECT_EQ(StringUtils::CharCount("a\xF0\x9F\x98\x80z"), 3u);
}

// maxChars counts characters, not bytes. Three characters of the UTF-8 greeting are G, r and a
// two-byte letter, four bytes in all, while the Latin-1 form keeps three bytes.
TEST(Utf8Decoding, CuttingKeepsWholeCharacters) {
    const struct {
        std::string text;
        size_t maxChars;
        std::string expected;
    } cases[] = {
        {kGreetingUtf8, 3, "Gr\xC3\xBC"},
        {kGreetingUtf8, 4, "Gr\xC3\xBC\xC3\x9F"},
        {kGreetingLatin1, 3, "Gr\xFC"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC"},
        {"ab", 0, ""},
        {"ab", 10, "ab"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(StringUtils::CutToChars(testCase.text, testCase.maxChars), testCase.expected)
            << testCase.text << " to " << testCase.maxChars;
    }
}

TEST(Utf8Decoding, WordWrapCutsAnUnbreakableWordBetweenCharacters) {
    // Five two-byte letters; the limit of 3 also caps a line at three characters.
    const std::string e = "\xC3\xA9";
    std::vector<std::string> lines;
    StringUtils::WordWrap(e + e + e + e + e + " x", lines, 3,
                          [](const std::string& piece) { return 10 * int(piece.size()); });
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1], e + e + e);
    EXPECT_EQ(lines[2], e + e);
}

TEST_F(Utf8TextTest, GreetingInUtf8RendersTheSameCharactersAsInLatinOne) {
    TextSurface utf8(kGreetingUtf8, _font.get(), kWhite);
    TextSurface latin1(kGreetingLatin1, _font.get(), kWhite);
    const std::vector<Uint16> units = Terminated(kGreetingUnits);
    SurfacePtr reference(TTF_RenderUNICODE_Blended(_font->GetRawFont(), units.data(), kWhite));
    ASSERT_NE(utf8.GetSurface(), nullptr);
    EXPECT_TRUE(SamePixels(utf8.GetSurface(), reference.get()));
    EXPECT_TRUE(SamePixels(latin1.GetSurface(), reference.get()));
    // Measuring must decode the same way as rendering, so both spellings measure alike and match
    // the reference width.
    EXPECT_EQ(_font->TextDim(kGreetingUtf8), _font->TextDim(kGreetingLatin1));
    EXPECT_EQ(_font->TextDim(kGreetingUtf8).w, reference->w);

    // Mojibake (each UTF-8 byte drawn as a letter of its own) would be wider.
    std::vector<Uint16> bytesAsLetters;
    for (const char byte : kGreetingUtf8) {
        // The cast through unsigned char keeps bytes of 0x80 and above from sign-extending into
        // large units.
        bytesAsLetters.push_back(static_cast<unsigned char>(byte));
    }
    int mojibakeWidth = 0;
    int height = 0;
    TTF_SizeUNICODE(_font->GetRawFont(), Terminated(bytesAsLetters).data(), &mojibakeWidth,
                    &height);
    // The gap in width shows that the two-byte letters were decoded rather than drawn byte by
    // byte.
    EXPECT_GT(mojibakeWidth, reference->w);
}

TEST_F(Utf8TextTest, EachCharacterOfTheGreetingIsItsOwnGlyph) {
    // Drawn one by one: the bytes of each character render as SDL_ttf draws its code point.
    size_t index = 0;
    // The initial 1 is never used for stepping, because the loop body sets length before the
    // increment adds it; each step advances by the byte length of the character just drawn.
    size_t length = 1;
    for (size_t pos = 0; pos < kGreetingUtf8.size(); pos += length, ++index) {
        length = StringUtils::CharLength(kGreetingUtf8, pos);
        const std::string character = kGreetingUtf8.substr(pos, length);
        // Stops before indexing past the unit list if the string holds more characters than
        // expected.
        ASSERT_LT(index, kGreetingUnits.size());
        TextSurface drawn(character, _font.get(), kWhite);
        // One unit and its terminator, so that SDL_ttf draws exactly this code point.
        const Uint16 glyphUnits[] = {kGreetingUnits[index], 0};
        SurfacePtr glyph(TTF_RenderUNICODE_Blended(_font->GetRawFont(), glyphUnits, kWhite));
        EXPECT_TRUE(SamePixels(drawn.GetSurface(), glyph.get())) << "character " << index;
    }
    // Every character was visited, and there were as many as there are units.
    EXPECT_EQ(index, kGreetingUnits.size());
}
