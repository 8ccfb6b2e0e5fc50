/*
 * Tests the popup dialog's show animation: it starts at a small scale, grows past full size, may
 * hold there, and then settles at 1. Each case gives the expected timings with the same lower and
 * upper limits applied to them, and checks the scale at the ends and halfway through each phase. A
 * second test checks that the dialog at full size is fully faded in and painted whole.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CastMemberPopupDialog.h"
#include "DialogFixture.h"

namespace {

const Color kBack(30, 60, 90);

class PopupDialogTest : public DialogTest {
protected:
    CastMemberPopupDialog* NewPopup() {
        auto* dialog = new CastMemberPopupDialog(_cast, 21, &_recorder);
        _dialogs.emplace_back(dialog, Deleter{_cast});
        dialog->InitBackground(Strip(120, 80, {kBack}), false);
        return dialog;
    }
};

TEST_F(PopupDialogTest, ItGrowsPastFullSizeHoldsAndSettles) {
    struct Case {
        const char* what;
        bool defaults;
        float start, overshoot;
        int grow, hold, settle;
    };
    // The defaults case gives the values the popup is expected to use when InitScaleToOnShow is
    // never called. The limits case is clamped to a grow of 1, a hold of 1000 and a settle of 1.
    const Case cases[] = {
        {"defaults", true, 0.1f, 1.1f, 200, 0, 150},
        {"with a hold", false, 0.5f, 1.2f, 100, 300, 100},
        {"limits", false, 0.5f, 1.3f, 0, 5000, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CastMemberPopupDialog* popup = NewPopup();
        if (!c.defaults) {
            popup->InitScaleToOnShow(c.start, c.overshoot, c.grow, c.hold, c.settle);
        }
        const int grow = std::max(c.grow, 1);
        // A hold of 1 or less means no hold at all; anything longer is capped at 1000.
        const int hold = c.hold > 1 ? std::min(c.hold, 1000) : 0;
        const int settle = std::max(c.settle, 1);
        ASSERT_TRUE(popup->Show(0, 0, -1, -1, false));
        EXPECT_FLOAT_EQ(popup->GetScale(), c.start);
        Frame(10);  // this frame starts the growth
        EXPECT_FLOAT_EQ(popup->GetScale(), c.start);
        // Only phases longer than 20 milliseconds are checked halfway, where the scale must lie
        // strictly between its two ends.
        if (grow > 20) {
            Run(grow / 2, 10);
            EXPECT_GT(popup->GetScale(), c.start);
            EXPECT_LT(popup->GetScale(), c.overshoot);
            Run(grow - grow / 2, 10);
        } else {
            Frame(grow);
        }
        EXPECT_FLOAT_EQ(popup->GetScale(), c.overshoot);
        if (hold > 0) {
            // Running for 10 less than the hold, for example 290 of 300, leaves the scale held;
            // the last 10-millisecond frame ends the hold.
            Run(hold - 10, 10);
            EXPECT_FLOAT_EQ(popup->GetScale(), c.overshoot) << "held";
            Frame(10);
        }
        if (settle > 20) {
            Run(settle / 2, 10);
            EXPECT_LT(popup->GetScale(), c.overshoot);
            EXPECT_GT(popup->GetScale(), 1.0f);
            Run(settle - settle / 2, 10);
        } else {
            Frame(settle);
        }
        EXPECT_FLOAT_EQ(popup->GetScale(), 1.0f);
        EXPECT_TRUE(popup->ScaleIsFullSize());
        Run(300);
        // Once settled the animation does not start again.
        EXPECT_FLOAT_EQ(popup->GetScale(), 1.0f) << "nothing more happens";
        popup->DetachDialog();
        Run(300);
        EXPECT_FALSE(popup->IsShown());
    }
}

TEST_F(PopupDialogTest, AtFullSizeItFadesInAndIsPaintedWhole) {
    CastMemberPopupDialog* popup = NewPopup();
    ASSERT_TRUE(popup->Show(0, 0, 200, 150, false));
    Run(600);
    EXPECT_EQ(popup->GetAlpha(), 255);
    // Two pixels in from the corner and the far corner of the 120x80 background both show its
    // colour, so neither scaling nor a border covers the edges.
    EXPECT_EQ(Rgb(200 + 2, 150 + 2), Rgb(kBack));
    EXPECT_EQ(Rgb(200 + 119, 150 + 79), Rgb(kBack));
    EXPECT_TRUE(popup->AllowDragging());
}

}  // namespace
