/*
 * Checks text images, sprites that show a line of text as a picture on the text stage. It covers
 * where justification puts the text inside a given or automatic width, how that width follows the
 * text, and how empty text, letter spacing and a drop-shadow colour change what is drawn. It also
 * checks how script keys set text, colour and spacing. Tests build sprites with NewTextImage and
 * run frames at chosen times with RunFrame. CompareWithTextAt compares the screen against a
 * TextSurface blitted onto a black canvas. A redraw shows as a change of the sprite's text
 * resource pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CastMemberTextImage.h"
#include "Image.h"
#include "ImageResource.h"
#include "TextSpriteFixture.h"
#include "TextSurface.h"

namespace {

const Color kYellow(255, 255, 0);

// A text image that records the script states it runs.
class RecordingTextImage : public CastMemberTextImage {
public:
    using CastMemberTextImage::CastMemberTextImage;
    // Records the state before the base class runs it.
    void DoState(int state) override {
        states.push_back(state);
        CastMemberTextImage::DoState(state);
    }
    std::vector<int> states;
};

class TextImageTest : public TextStageTest {
protected:
    // A width of 0 asks for an automatic width that follows the text, as the justification test
    // checks.
    CastMemberTextImage* NewTextImage(const std::string& text, int width, int spacing = 0) {
        return new CastMemberTextImage(_cast.get(), text, _font.get(), kYellow, kX, kY, 5, width,
                                       spacing);
    }
    // The painted frame against the text drawn at (kX + offset, kY) and cut to the sprite.
    std::string CompareWithTextAt(CastMember* sprite, const std::string& text, int offset,
                                  Color color = kYellow) {
        // The expected picture is cut to the sprite's rectangle, so text the sprite clips is
        // clipped here too; the clip is lifted again before comparing.
        TextSurface expectedText(text, _font.get(), color);
        auto expected = BlackCanvas();
        expected->SetClipRect(sprite->GetRect());
        expectedText.Blit(expected.get(), kX + offset, kY);
        expected->SetClipRect(nullptr);
        // Compares a 420 x 60 area reaching 10 pixels above and left of kX,kY, enough to catch
        // drawing outside the sprite; an empty string means no difference.
        return FirstDifference(*expected, Rectangle(kX - 10, kY - 10, 420, 60));
    }
    int TextWidth(const std::string& text) { return _font->TextDim(text).w; }

    static constexpr int kX = 100;
    static constexpr int kY = 50;
};

}  // namespace

TEST_F(TextImageTest, ShowsItsTextAsAPictureWhereTheJustificationPutsIt) {
    const std::string text = "Level up";
    const int w = TextWidth(text);
    const struct {
        const char* what;
        int width;
        int justify;
        int offset;
    } cases[] = {
        {"automatic width", 0, 2, 0},
        {"left in 300", 300, 1, 0},
        {"centred in 300", 300, 2, (300 - w) / 2},
        {"right in 300", 300, 3, 300 - w},
        {"unknown justification acts as left", 300, 5, 0},
        {"centred in a box narrower than the text starts at its left edge", w - 40, 2, 0},
    };
    // Centred in 300 starts the text at (300 - w) / 2 and right-justified at 300 - w. In a box
    // narrower than the text, centring starts at the box's left edge rather than at a negative
    // offset.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CastMemberTextImage* sprite = NewTextImage(text, c.width);
        sprite->Justify(c.justify, true);
        RunFrame(1000);
        EXPECT_EQ(sprite->GetClassMemberType(), 11);
        // Width is the text's own when width is 0, else the given width; height is always the
        // font's height for the text.
        EXPECT_EQ(sprite->GetW(), c.width == 0 ? w : c.width);
        EXPECT_EQ(sprite->GetH(), _font->TextDim(text).h);
        EXPECT_EQ(CompareWithTextAt(sprite, text, c.offset), "");
        _cast->SafeDelete(sprite);
        // A frame after SafeDelete, so the next case starts without this sprite.
        RunFrame(1000);
    }
}

TEST_F(TextImageTest, AutomaticWidthGrowsWithItsTextAndAGivenWidthIsKept) {
    CastMemberTextImage* automatic = NewTextImage("Hi", 0);
    CastMemberTextImage* fixed = NewTextImage("Hi", 300);
    for (const std::string text : {"Hello there, players", "Hi"}) {
        automatic->SetText(text, false);
        fixed->SetText(text, false);
        EXPECT_EQ(fixed->GetW(), 300) << text;
    }
    // SetText with false lets automatic width grow but never shrink; true measures it afresh.
    EXPECT_EQ(automatic->GetW(), TextWidth("Hello there, players")) << "it does not shrink";
    automatic->SetText("Hi", true);
    EXPECT_EQ(automatic->GetW(), TextWidth("Hi")) << "unless its size is reset";
}

TEST_F(TextImageTest, EmptyTextShowsASingleSpace) {
    CastMemberTextImage* sprite = NewTextImage("Something", 0);
    sprite->SetText("", true);
    // Empty text is replaced by a single space, so the sprite keeps a width and a rendered
    // resource.
    EXPECT_EQ(sprite->GetText(), " ");
    EXPECT_EQ(sprite->GetW(), TextWidth(" "));
    EXPECT_NE(sprite->GetTextResource(), nullptr);
}

TEST_F(TextImageTest, SpacingWidensTheTextPerCharacterGapAndAnUnchangedValueRedrawsNothing) {
    // Three characters, one of them two bytes long in UTF-8: two gaps.
    const std::string text = "a\xC3\xA9z";
    CastMemberTextImage* sprite = NewTextImage(text, 0, 4);
    // Spacing is added per gap between characters, not per byte: three characters give two gaps of
    // 4, so 8 extra pixels.
    EXPECT_EQ(sprite->GetTextW(), TextWidth(text) + 2 * 4);

    ImageResource* shown = sprite->GetTextResource();
    // The same spacing keeps the resource pointer, so nothing is rendered again.
    sprite->SetSpacing(4, true);
    EXPECT_EQ(sprite->GetTextResource(), shown);
    sprite->SetSpacing(10, true);
    EXPECT_NE(sprite->GetTextResource(), shown);
    EXPECT_EQ(sprite->GetTextW(), TextWidth(text) + 2 * 10);
}

TEST_F(TextImageTest, ANewDropShadowColourIsDrawnAgain) {
    CastMemberTextImage* sprite = NewTextImage("Shade", 0);
    TextSurface text("Shade", _font.get(), kYellow);
    SDL_Surface* rendered = text.GetSurface();
    ASSERT_NE(rendered, nullptr);
    // The shadow is offset by the text's width plus 5 pixels to the right, so it never overlaps
    // the text.
    const int distance = rendered->w + 5;
    // The shadow lies clear of the text: each solid pixel of the text has a solid shadow pixel
    // that far to its right. Returns how many of them are not in the colour.
    auto OffColourShadowPixels = [&](const Color& color) {
        int off = 0;
        for (int y = 0; y < rendered->h; ++y) {
            const Uint32* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(rendered->pixels) + y * rendered->pitch);
            for (int x = 0; x < rendered->w; ++x) {
                // Alpha is read from the top byte of each 32-bit pixel; only fully opaque text
                // pixels are checked.
                if ((row[x] >> 24) == 255) {
                    off += !SameColor(PixelAt(kX + x + distance, kY + y), color);
                }
            }
        }
        return off;
    };
    sprite->SetDropShadow(distance, 0, Color(255, 0, 0), 255);
    RunFrame(1000);
    EXPECT_EQ(OffColourShadowPixels(Color(255, 0, 0)), 0);
    sprite->SetDropShadow(distance, 0, Color(0, 255, 0), 255);
    // A later frame time, so the cast draws again with the green shadow.
    RunFrame(1020);
    EXPECT_EQ(OffColourShadowPixels(Color(0, 255, 0)), 0);
}

TEST_F(TextImageTest, ScriptTextKeysSetTextColourAndSpacing) {
    const std::string script = TestFolders::Work() + "/textanim.cfg";
    // Init sets yellow text right-justified in 300 pixels, State0 changes text, colour and
    // spacing, and State1 sets the same colour again.
    ASSERT_TRUE(TestFolders::WriteFile(script,
                                       "[Init]\n"
                                       "Text=Score\n"
                                       "Font=" ARVO_TEST_FONT_DIR "/DejaVuSans.ttf\n"
                                       "FontSize=20\n"
                                       "FontCol=255,255,0\n"
                                       "TextWidth=300\n"
                                       "Justify=3\n"
                                       "Move=100,50\n"
                                       "[State0]\n"
                                       "Text=Bonus\n"
                                       "FontCol=0,255,255\n"
                                       "Spacing=3\n"
                                       "ChangeNextState=10\n"
                                       "[State1]\n"
                                       "FontCol=0,255,255\n"
                                       "ChangeNextState=10\n"
                                       "[State2]\n"
                                       "Done=1\n"));
    auto* sprite = new RecordingTextImage(script, nullptr, nullptr, nullptr);
    sprite->SetCast(_cast.get());
    sprite->StartAnimation(0, false);
    EXPECT_EQ(sprite->GetText(), "Score");
    EXPECT_EQ(sprite->GetJustify(), 3);
    EXPECT_EQ(sprite->GetW(), 300);
    ASSERT_NE(sprite->GetFont(), nullptr);
    // Script time runs on from the manager's frame time when the sprite joined the cast.
    const unsigned start = _manager->GetCurrentFrameTime();
    RunFrame(start);
    EXPECT_TRUE(sprite->states.empty());
    // Right-justified, so the text starts at 300 minus its width.
    EXPECT_EQ(CompareWithTextAt(sprite, "Score", 300 - TextWidth("Score")), "");

    // State0 runs 1 ms after the start.
    RunFrame(start + 1);
    ASSERT_EQ(sprite->states, std::vector<int>{0});
    EXPECT_EQ(sprite->GetText(), "Bonus");
    EXPECT_TRUE(sprite->GetColor().Equals(Color(0, 255, 255)));
    EXPECT_EQ(sprite->GetSpacing(), 3);
    RunFrame(start + 2);
    // The offset uses GetTextW, the width already widened by the spacing of 3.
    EXPECT_EQ(CompareWithTextAt(sprite, "Bonus", 300 - sprite->GetTextW(), Color(0, 255, 255)), "");

    // The same colour again draws nothing anew.
    ImageResource* shown = sprite->GetTextResource();
    // State1 at start + 11 sets the colour already shown, so the resource stays the same.
    RunFrame(start + 11);
    EXPECT_EQ(sprite->states, (std::vector<int>{0, 1}));
    EXPECT_EQ(sprite->GetTextResource(), shown);
}
