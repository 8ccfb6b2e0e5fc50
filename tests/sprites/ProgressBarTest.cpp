/*
 * Tests CastMemberProgress through a subclass that exposes its caption surface. Each bar is built
 * at 100,100 with width 102 and a default height of 20, yellow frame, green fill and dark blue
 * under colour. Most tests run a frame and read screen pixels. They check that the fill grows one
 * column per percent, where the caption is placed and how it is built, how the caption alpha is
 * chosen, and how scaling, drop shadows, clipped painting and the magenta transparency behave.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CastMemberProgress.h"
#include "TextSpriteFixture.h"
#include "TextSurface.h"

namespace {

const Color kFrame(255, 255, 0);
const Color kFill(0, 200, 0);
const Color kUnder(0, 0, 120);
const Color kBlack(0, 0, 0);

// Shows the caption rendering the bar keeps.
class ProbedProgress : public CastMemberProgress {
public:
    using CastMemberProgress::CastMemberProgress;
    TextSurface* Caption() { return _captionSurface.get(); }
};

class ProgressBarTest : public TextStageTest {
protected:
    ProbedProgress* NewBar(int height = 20) {
        auto* bar =
            new ProbedProgress(_cast.get(), _font.get(), kFrame, kFill, kW, height, kX, kY, 5);
        bar->SetUnderColor(kUnder);
        return bar;
    }

    static constexpr int kX = 100;
    static constexpr int kY = 100;
    // A width of 102 leaves 100 inside columns, so the percent is also the number of filled
    // columns.
    static constexpr int kW = 102;
};

}  // namespace

TEST_F(ProgressBarTest, DrawsItsFrameAndFillsTheShareOfItsInside) {
    const struct {
        int asked;
        int stored;
        int filledColumns;
    } cases[] = {{50, 50, 50}, {150, 100, 100}, {-5, 0, 0}, {1, 1, 1}, {99, 99, 99}};
    ProbedProgress* bar = NewBar();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        bar->SetPercent(c.asked);
        RunFrame(1000);
        EXPECT_EQ(bar->GetPercent(), c.stored);
        const int y = kY + 10;
        EXPECT_TRUE(SameColor(PixelAt(kX, y), kFrame));
        EXPECT_TRUE(SameColor(PixelAt(kX + kW - 1, y), kFrame));
        EXPECT_TRUE(SameColor(PixelAt(kX + 40, kY), kFrame));
        EXPECT_TRUE(SameColor(PixelAt(kX + 40, kY + 19), kFrame));
        int filled = 0;
        int under = 0;
        for (int x = kX + 1; x < kX + kW - 1; ++x) {
            const Color pixel = PixelAt(x, y);
            filled += SameColor(pixel, kFill);
            under += SameColor(pixel, kUnder);
            // For 50 the fill covers 101..150, so column 151 is the first under-colour column.
            if (x == kX + 1 + c.filledColumns) {
                EXPECT_TRUE(SameColor(pixel, kUnder)) << "the fill starts inside the frame";
            }
        }
        EXPECT_EQ(filled, c.filledColumns);
        EXPECT_EQ(under, kW - 2 - c.filledColumns);
        EXPECT_TRUE(SameColor(PixelAt(kX - 1, y), kBlack));
        EXPECT_TRUE(SameColor(PixelAt(kX + kW, y), kBlack));
    }
}

// The height is 30 so the caption's vertical centring has room.
TEST_F(ProgressBarTest, CaptionIsDrawnLeftOfCentreAndKeepsItsFirstPlace) {
    ProbedProgress* bar = NewBar(30);
    bar->SetPercent(30);
    bar->SetText("Loading", 30);
    RunFrame(1000);
    ASSERT_EQ(bar->GetText(), "Loading 30");

    TextSurface caption("Loading 30", _font.get(), kFrame);
    // The caption sits 10 pixels left of centre: half of what the 102 width leaves beside it,
    // minus 10.
    const int textX = (kW - caption.GetW()) / 2 - 10;
    EXPECT_EQ(bar->GetTextX(), textX);
    auto expected = BlackCanvas();
    expected->DrawRect(Rectangle(kX, kY, kW, 30), kFrame);
    expected->FillRect(Rectangle(kX + 1, kY + 1, kW - 2, 28), kUnder);
    expected->FillRect(Rectangle(kX + 1, kY + 1, 30, 28), kFill);
    expected->SetClipRect(Rectangle(kX, kY, kW, 30));
    caption.Blit(expected.get(), kX + textX, kY + (30 - caption.GetH()) / 2 - 2);
    expected->SetClipRect(nullptr);
    // FirstDifference returns an empty string when the screen matches the expected canvas across
    // the bar plus a 5-pixel margin.
    EXPECT_EQ(FirstDifference(*expected, Rectangle(kX - 5, kY - 5, kW + 10, 40)), "");

    bar->SetText("A longer caption than before");
    RunFrame(1020);
    // A longer caption keeps the x position worked out for the first one.
    EXPECT_EQ(bar->GetTextX(), textX);
}

TEST_F(ProgressBarTest, CaptionsJoinTextAndALimitedNumber) {
    const std::string e = "\xC3\xA9";
    std::string longUtf8;
    std::string cutUtf8;
    for (int i = 0; i < 120; ++i) {
        // The string is 120 copies of a two-byte sequence, and the expected caption keeps 90
        // copies, so the cut counts whole characters rather than bytes.
        longUtf8 += e;
        if (i < 90) {
            cutUtf8 += e;
        }
    }
    const struct {
        std::string text;
        int number;
        std::string caption;
    } cases[] = {
        {"Level", 142, "Level 100"},   {"Level", -3, "Level 0"},
        {"Level", 42, "Level 42"},     {std::string(120, 'x'), 7, std::string(90, 'x') + " 7"},
        {longUtf8, 7, cutUtf8 + " 7"},
    };
    ProbedProgress* bar = NewBar();
    for (const auto& c : cases) {
        bar->SetText(c.text, c.number);
        EXPECT_EQ(bar->GetText(), c.caption);
    }
}

TEST_F(ProgressBarTest, CaptionAlphaFollowsTheSpriteUnlessItHasItsOwn) {
    ProbedProgress* bar = NewBar();
    bar->SetText("Busy");
    bar->SetTextAlpha(100);
    bar->SetAlpha(50);
    ASSERT_NE(bar->Caption(), nullptr);
    EXPECT_EQ(bar->Caption()->GetAlpha(), 100);
    bar->SetTextAlpha(0);
    // A text alpha of 0 makes the caption follow the sprite's alpha again, including later
    // changes.
    EXPECT_EQ(bar->Caption()->GetAlpha(), 50);
    bar->SetAlpha(200);
    EXPECT_EQ(bar->Caption()->GetAlpha(), 200);
}

TEST_F(ProgressBarTest, ScaledBarStaysCentredOnItsPlace) {
    ProbedProgress* bar = NewBar();
    bar->SetPercent(100);
    RunFrame(1000);
    bar->SetScale(0.5f, 0.5f);
    RunFrame(1020);
    const int scaledW = bar->GetScaledWidth();
    const int scaledH = bar->GetScaledHeight();
    EXPECT_NEAR(scaledW, kW / 2, 1);
    EXPECT_NEAR(scaledH, 10, 1);
    // At scale 0.5 the bar is about 51x10 and stays centred, so x is 100 + (102 - 51) / 2.
    EXPECT_EQ(bar->GetScaledX(), kX + (kW - scaledW) / 2);
    EXPECT_EQ(bar->GetScaledY(), kY + (20 - scaledH) / 2);
    EXPECT_TRUE(SameColor(PixelAt(kX + kW / 2, kY + 10), kFill)) << "the middle is drawn";
    // Columns 103 and 199 were inside the unscaled bar and are now outside the scaled one, so they
    // are repainted black.
    EXPECT_TRUE(SameColor(PixelAt(kX + 3, kY + 10), kBlack)) << "the old left end is gone";
    EXPECT_TRUE(SameColor(PixelAt(kX + kW - 3, kY + 10), kBlack)) << "the old right end is gone";
}

TEST_F(ProgressBarTest, DropShadowFallsOnTheSideOfItsOffset) {
    const Color white(255, 255, 255);
    for (const int offset : {5, -5}) {
        SCOPED_TRACE(offset);
        ProbedProgress* bar = NewBar();
        bar->SetDropShadow(offset, offset, white, 255);
        RunFrame(1000);
        // Just outside the bar on the shadow's side, where the shadow's inside lands.
        const int x = offset > 0 ? kX + kW + 2 : kX - 2;
        // The sample is 2 pixels beyond the bar's edge on the shadow's side, which lies inside the
        // 5-pixel offset.
        const int y = offset > 0 ? kY + 20 + 2 : kY - 2;
        EXPECT_TRUE(SameColor(PixelAt(x, kY + 10), white));
        EXPECT_TRUE(SameColor(PixelAt(kX + kW / 2, y), white));
        EXPECT_TRUE(SameColor(PixelAt(kX, kY + 10), kFrame)) << "the bar covers its shadow";
        _cast->SafeDelete(bar);
        RunFrame(1000);
    }
}

TEST_F(ProgressBarTest, PaintingStaysInsideTheAreaBeingRepainted) {
    ProbedProgress* bar = NewBar();
    bar->SetPercent(100);
    Rectangle leftPart(kX, kY, 30, 20);
    // Painting is limited to the 30-wide left part, so x 160 stays black even at 100%.
    bar->Paint(_paint.get(), &leftPart);
    EXPECT_TRUE(SameColor(PixelAt(kX + 10, kY + 10), kFill));
    EXPECT_TRUE(SameColor(PixelAt(kX + 60, kY + 10), kBlack));
}

TEST_F(ProgressBarTest, TransparencyKeysOutTheMagentaInside) {
    ProbedProgress* bar = NewBar();
    bar->SetUnderColor(CastMemberProgress::kTransparentColor);
    bar->SetPercent(50);
    bar->UseTransparency(true);
    RunFrame(1000);
    // With transparency on, the magenta under colour is keyed out and the black screen shows
    // through.
    EXPECT_TRUE(SameColor(PixelAt(kX + 80, kY + 10), kBlack)) << "the inside shows through";
    EXPECT_TRUE(SameColor(PixelAt(kX + 20, kY + 10), kFill));
    EXPECT_TRUE(SameColor(PixelAt(kX, kY + 10), kFrame));

    bar->UseTransparency(false);
    RunFrame(1020);
    EXPECT_TRUE(SameColor(PixelAt(kX + 80, kY + 10), CastMemberProgress::kTransparentColor));
}
