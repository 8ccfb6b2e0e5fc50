/*
 * Checks text sprites by painting a stage frame and comparing its pixels with a canvas built from
 * separate TextSurface renderings of the same text in the normal, highlight and shadow colours.
 * NewText places each sprite at (100, 50) with a box 200 pixels wide by default, and RunFrame
 * paints it over the fixture's black backdrop. Around gives the area to compare, with a margin
 * wide enough for the shadows. The tests cover justification and shadows, clipping to the box,
 * pointer highlight and clicks, fading, number formatting, Latin-1 text and a null font.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ButtonListener.h"
#include "CastMemberText.h"
#include "TextSpriteFixture.h"
#include "TextSurface.h"

namespace {

// Three clearly different colours, so a wrong pixel shows which copy was drawn in the wrong place.
const Color kNormal(250, 250, 250);
const Color kHighlight(250, 40, 40);
const Color kShadow(40, 40, 250);

// Keeps every (id, button) pair a sprite reports, in order.
class ClickRecorder : public ButtonListener {
public:
    void ButtonClicked(int id, int button) override { clicks.push_back({id, button}); }
    std::vector<std::pair<int, int>> clicks;
};

class TextSpriteTest : public TextStageTest {
protected:
    // Passing kNormal as the highlight makes a sprite that ignores the mouse, as a later test
    // shows.
    CastMemberText* NewText(const std::string& text, Color highlight = kHighlight,
                            int boxWidth = 200) {
        return new CastMemberText(_cast.get(), text, _font.get(), kNormal, highlight, kShadow,
                                  boxWidth, kX, kY, 5);
    }
    // The member's area with a margin, where nothing else is painted.
    Rectangle Around(CastMember* member) {
        Rectangle area(*member->GetRect());
        // 10 pixels left and above and 20 right and below, which takes in every shadow offset and
        // the 6-pixel drop shadow of the cases.
        area.Set(area.x - 10, area.y - 10, area.w + 30, area.h + 30);
        return area;
    }

    static constexpr int kX = 100;
    static constexpr int kY = 50;
};

}  // namespace

TEST_F(TextSpriteTest, PaintsItsShadowAndShownCopiesWhereTheSettingsPutThem) {
    const struct {
        const char* what;
        int justify;
        int shadowDist;
        bool extraShadow;
        bool noShadow;
        bool pointerOver;
        int dropShadow;
    } cases[] = {
        {"left, shadow one pixel off", 1, 1, false, false, false, 0},
        {"centred, shadow three pixels off", 2, 3, false, false, false, 0},
        {"right-justified", 3, 2, false, false, false, 0},
        {"unknown justification acts as left", 9, 2, false, false, false, 0},
        {"extra shadow one pixel further", 1, 3, true, false, false, 0},
        {"no shadow copy", 2, 3, false, true, false, 0},
        {"highlight while the pointer is over it", 1, 2, false, false, true, 0},
        {"member drop shadow under the copies", 3, 1, false, false, false, 6},
    };
    const std::string text = "Shadowy";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh sprite for each case. It is deleted and a frame is run at the end of the case,
        // so the next case paints on clean black.
        CastMemberText* sprite = NewText(text);
        sprite->Justify(c.justify);
        sprite->SetShadowDist(c.shadowDist);
        sprite->SetExtraShadow(c.extraShadow);
        sprite->SetNoShadow(c.noShadow);
        sprite->SetText(text);
        if (c.dropShadow) {
            sprite->SetDropShadow(c.dropShadow, c.dropShadow, Color(90, 0, 90), 255);
        }
        if (c.pointerOver) {
            // (105, 55) lies inside the sprite, so the highlight colour is shown.
            _cast->MouseMove(kX + 5, kY + 5);
        }
        RunFrame(1000);

        // What the paint should give, drawn from independent renderings of the same text.
        TextSurface normal(text, _font.get(), c.pointerOver ? kHighlight : kNormal);
        TextSurface shadow(text, _font.get(), kShadow);
        // The sprite is as wide as its box plus the shadow distance and as high as the rendered
        // text plus the shadow distance.
        const int width = 200 + c.shadowDist;
        EXPECT_EQ(sprite->GetW(), width);
        EXPECT_EQ(sprite->GetH(), normal.GetH() + c.shadowDist);
        int offset = 0;
        // Centred text gets half the spare width. For example, with box 200 and shadow 3 the
        // sprite is 203 wide, so a 90-pixel text starts (203 - 90) / 2 = 56 in. Right-justified
        // text leaves room for its shadow at the right edge. Any other value, 9 included, gives 0.
        if (c.justify == 2) {
            offset = (width - normal.GetW()) / 2;
        } else if (c.justify == 3) {
            offset = width - normal.GetW() - c.shadowDist;
        }
        EXPECT_EQ(sprite->JustifyOffset(), offset);
        auto expected = BlackCanvas();
        // The drop shadow is offset from the justified text by its own distance and is drawn
        // first, without clipping.
        if (c.dropShadow) {
            SDL_Surface* drop = shadow.CreateDropShadow(Color(90, 0, 90), 255);
            ASSERT_NE(drop, nullptr);
            expected->Blit(drop, kX + offset + c.dropShadow, kY + c.dropShadow);
        }
        // Only the shadow and text copies are clipped to the sprite's rectangle.
        expected->SetClipRect(sprite->GetRect());
        if (!c.noShadow) {
            shadow.Blit(expected.get(), kX + offset + c.shadowDist, kY + c.shadowDist);
            if (c.extraShadow) {
                // The extra shadow is a second copy one pixel further down and right.
                shadow.Blit(expected.get(), kX + offset + c.shadowDist + 1, kY + c.shadowDist + 1);
            }
        }
        normal.Blit(expected.get(), kX + offset, kY);
        expected->SetClipRect(nullptr);
        EXPECT_EQ(FirstDifference(*expected, Around(sprite)), "");

        _cast->SafeDelete(sprite);
        RunFrame(1000);
    }
}

TEST_F(TextSpriteTest, TextWiderThanItsBoxIsCutAtTheBoxEdge) {
    // A 60-pixel box holding a line more than 100 pixels wide.
    CastMemberText* sprite = NewText("A rather long line of text", kNormal, 60);
    RunFrame(1000);
    ASSERT_GT(sprite->GetActualWidth(), 100);
    int litBeyond = 0;
    for (int y = kY; y < kY + sprite->GetH(); ++y) {
        // Every pixel from the sprite's right edge to x 120 must still be backdrop black.
        for (int x = kX + sprite->GetW(); x < kX + 120; ++x) {
            litBeyond += !SameColor(PixelAt(x, y), Color(0, 0, 0));
        }
    }
    EXPECT_EQ(litBeyond, 0);
}

TEST_F(TextSpriteTest, HighlightFollowsThePointerAndAClickReachesTheListener) {
    ClickRecorder listener;
    CastMemberText* sprite = NewText("Play");
    sprite->SetID(42);
    sprite->SetButtonListener(&listener);
    RunFrame(1000);
    const Rectangle area = Around(sprite);

    TextSurface normal("Play", _font.get(), kNormal);
    TextSurface highlight("Play", _font.get(), kHighlight);
    TextSurface shadow("Play", _font.get(), kShadow);
    // The shadow sits one pixel down and right, the distance these default sprites use.
    auto Expect = [&](TextSurface& shown) {
        auto expected = BlackCanvas();
        shadow.Blit(expected.get(), kX + 1, kY + 1);
        shown.Blit(expected.get(), kX, kY);
        return FirstDifference(*expected, area);
    };

    _cast->MouseMove(kX + 5, kY + 5);
    // Frame times keep rising by 20 ms so that each call paints a new frame.
    RunFrame(1020);
    EXPECT_EQ(Expect(highlight), "") << "the pointer is over the text";
    _cast->MouseMove(kX + 400, kY + 5);
    RunFrame(1040);
    EXPECT_EQ(Expect(normal), "") << "the pointer left it";

    _cast->MouseDown(kX + 5, kY + 5, 1);
    RunFrame(1060);
    EXPECT_EQ(Expect(highlight), "") << "pressed";
    _cast->MouseUp(kX + 5, kY + 5, 1);
    RunFrame(1080);
    EXPECT_EQ(Expect(normal), "") << "released";
    // Only the press and release over the sprite make a click, reported once with id 42 and button
    // 1.
    EXPECT_EQ(listener.clicks, (std::vector<std::pair<int, int>>{{42, 1}}));
}

TEST_F(TextSpriteTest, TextWhoseHighlightIsItsOwnColourIgnoresTheMouse) {
    ClickRecorder listener;
    // The highlight equals the normal colour, so input stays off and the press and release report
    // nothing.
    CastMemberText* plain = NewText("Score", kNormal);
    plain->SetButtonListener(&listener);
    EXPECT_FALSE(plain->AllowInput());
    _cast->MouseDown(kX + 5, kY + 5, 1);
    _cast->MouseUp(kX + 5, kY + 5, 1);
    EXPECT_TRUE(listener.clicks.empty());

    // A highlight differing only in alpha still makes a button; so does setting one later.
    EXPECT_TRUE(NewText("Alpha", Color(250, 250, 250, 100))->AllowInput());
    CastMemberText* later = NewText("Later", kNormal);
    // Giving a distinct highlight later turns on input and clicks.
    later->SetColor2(kHighlight);
    EXPECT_TRUE(later->AllowInput());
    EXPECT_TRUE(later->AllowClicks());
}

TEST_F(TextSpriteTest, FadingTheSpriteFadesEveryCopyAndItsFullAlphaComesBack) {
    CastMemberText* sprite = NewText("Fade");
    RunFrame(1000);
    const Rectangle area = Around(sprite);
    auto before = BlackCanvas();
    // A copy of the frame at full alpha, for comparison after fading out and back in.
    before->Blit(_paint.get(), 0, 0);

    sprite->SetAlpha(0);
    RunFrame(1020);
    EXPECT_EQ(FirstDifference(*BlackCanvas(), area), "") << "nothing shows at alpha 0";

    sprite->SetAlpha(255);
    RunFrame(1040);
    EXPECT_EQ(FirstDifference(*before, area), "");
}

TEST_F(TextSpriteTest, NumbersAreWrittenPlainOrGroupedByThousands) {
    CastMemberText* sprite = NewText("0");
    const struct {
        int number;
        bool formatted;
        const char* text;
    } cases[] = {{1234567, true, "1,234,567"}, {1234567, false, "1234567"}, {-42, true, "-42"}};
    for (const auto& c : cases) {
        sprite->SetTextNumber(c.number, c.formatted);
        EXPECT_EQ(sprite->GetText(), c.text);
        // The width is measured from the formatted string, separators and sign included.
        EXPECT_EQ(sprite->GetActualWidth(), _font->TextDim(c.text).w);
    }
}

TEST_F(TextSpriteTest, UtfEightAndLatinOneSpritesPaintTheSameGreeting) {
    const std::string utf8 =
        "Gr\xC3\xBC\xC3\x9F"
        "e, d\xC3\xA9j\xC3\xA0 vu";
    const std::string latin1 =
        "Gr\xFC\xDF"
        "e, d\xE9j\xE0 vu";
    CastMemberText* sprite = NewText(utf8, kNormal, 300);
    RunFrame(1000);
    auto first = BlackCanvas();
    first->Blit(_paint.get(), 0, 0);
    const Rectangle area = Around(sprite);
    // The first frame must show something; otherwise an unpainted second frame would also match
    // it.
    EXPECT_NE(FirstDifference(*BlackCanvas(), area), "") << "the greeting shows";

    // The same greeting as Latin-1 bytes must paint exactly what the UTF-8 form painted.
    sprite->SetText(latin1);
    RunFrame(1020);
    EXPECT_EQ(FirstDifference(*first, area), "");
}

TEST_F(TextSpriteTest, SettingANullFontIsReportedAndKeepsTheText) {
    CastMemberText* sprite = NewText("Kept");
    // A null font is refused. The earlier font and text stay, and the failed assertion is written
    // to the log.
    sprite->SetFont(nullptr);
    EXPECT_EQ(sprite->GetFont(), _font.get());
    EXPECT_EQ(sprite->GetText(), "Kept");
    EXPECT_TRUE(TestFolders::Contains(TestFolders::LogText(), "Assertion failed: font"));
}
