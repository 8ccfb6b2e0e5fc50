/*
 * Checks CastMember's own rules through PaintedMember in the stage fixture's cast: priority
 * clamping, when Show takes effect, the dirty rectangles that a move or a drop shadow reports, and
 * edge-inclusive hit testing. It also covers the mouse paths that turn a press into a click, drop,
 * snap-back or fly-back. AcceptInput makes a member draggable, reported through GetDragObj, while
 * AllowInput gives tracking, reported through GetTrackObj. The last tests hand a member to another
 * cast, check deferred removal notices, and run one timed move and the easing curves at half time.
 */
#include <gtest/gtest.h>

#include "StageFixture.h"

namespace {

const Color kRed(255, 0, 0);

using CastMemberTest = StageTest;

// Each row checks both the stored priority and that GetPrevPri returns the value held just before
// that call, so the rows depend on running in order.
TEST_F(CastMemberTest, PriorityZeroAndBelowBecomesOneUnlessAllowed) {
    struct Case {
        int requested;
        bool allowBelowOne;
        int stored;
    };
    const Case cases[] = {{0, false, 1},  {0, true, 0},  {-3, false, 1},
                          {-3, true, -3}, {7, false, 7}, {1, true, 1}};
    auto* member = new PaintedMember(_cast.get(), 10, 10, 20, 20, 4, kRed);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.requested << " allowBelowOne " << c.allowBelowOne);
        const int before = member->GetPriority();
        member->SetPriority(c.requested, c.allowBelowOne);
        EXPECT_EQ(member->GetPriority(), c.stored);
        EXPECT_EQ(member->GetPrevPri(), before);
    }
}

// A 0×0 member stays hidden when shown; once it is 5×5, the same Show makes it visible.
TEST_F(CastMemberTest, ShowOnAnEmptyRectangleLeavesTheMemberInvisible) {
    auto* member = new PaintedMember(_cast.get(), 10, 10, 0, 0, 1, kRed);
    member->Hide();
    ASSERT_FALSE(member->IsVisible());
    member->Show();
    EXPECT_FALSE(member->IsVisible());

    member->SetDimensions(5, 5);
    member->Show();
    EXPECT_TRUE(member->IsVisible());

    // Outside any cast a member cannot be shown either.
    PaintedMember loose(nullptr, 0, 0, 10, 10, 1, kRed);
    loose.Show();
    EXPECT_FALSE(loose.IsVisible());
}

// A visible move reports two dirty rectangles: the old 30×40 area at (10, 20) and the new one at
// (100, 120). A hidden member moves with none.
TEST_F(CastMemberTest, MoveReportsOldAndNewAreaOnlyWhileVisible) {
    auto* member = new PaintedMember(_cast.get(), 10, 20, 30, 40, 1, kRed);
    // Clears what earlier work queued, so only the move's own rectangles are counted.
    _cast->ClearDirtyRects(true);

    member->Move(100, 120, false);
    ASSERT_EQ(_cast->GetDirtyRects().size(), 2u);
    EXPECT_EQ(*_cast->GetDirtyRects()[0], Rectangle(10, 20, 30, 40));
    EXPECT_EQ(*_cast->GetDirtyRects()[1], Rectangle(100, 120, 30, 40));

    member->Hide();
    _cast->ClearDirtyRects(true);
    member->Move(300, 300, false);
    EXPECT_TRUE(_cast->GetDirtyRects().empty());
    EXPECT_EQ(member->GetX(), 300);
}

// Shadow offset (5, −3) puts the shadow at (55, 57). The total is the union, x 50..75 and y
// 57..70, giving (50, 57, 25, 13), which is also the dirty rectangle until ResetDirty.
TEST_F(CastMemberTest, TotalScreenRectGrowsByTheShadowOffset) {
    auto* member = new PaintedMember(_cast.get(), 50, 60, 20, 10, 1, kRed);
    member->SetDropShadow(5, -3, Color(0, 0, 0), 128);
    EXPECT_EQ(*member->GetShadowRect(), Rectangle(55, 57, 20, 10));
    EXPECT_EQ(*member->GetTotalScreenRect(), Rectangle(50, 57, 25, 13));
    EXPECT_EQ(*member->GetDirtyRect(), Rectangle(50, 57, 25, 13));
    member->ResetDirty();
    EXPECT_TRUE(member->GetDirtyRect()->IsEmpty());

    // Moving the shadow repaints where the old one was as well as the new one.
    _cast->ClearDirtyRects(true);
    member->SetDropShadow(-4, 2, Color(0, 0, 0), 128);
    ASSERT_EQ(_cast->GetDirtyRects().size(), 2u);
    EXPECT_EQ(*_cast->GetDirtyRects()[0], Rectangle(50, 57, 25, 13));
    // Offset (−4, 2) puts the shadow at (46, 62); the union spans x 46..70 and y 60..72.
    EXPECT_EQ(*_cast->GetDirtyRects()[1], Rectangle(46, 60, 24, 12));
    // So does removing it.
    _cast->ClearDirtyRects(true);
    member->SetDropShadow(0, 0, Color(0, 0, 0), 0);
    ASSERT_EQ(_cast->GetDirtyRects().size(), 2u);
    EXPECT_EQ(*_cast->GetDirtyRects()[0], Rectangle(46, 60, 24, 12));
    // With no shadow, the total shrinks back to the bare 20×10 member.
    EXPECT_EQ(*_cast->GetDirtyRects()[1], Rectangle(50, 60, 20, 10));
}

// For the 30×40 member at (10, 20) the covered pixels are x 10..39 and y 20..59, so x 40 and y 60
// fall outside.
TEST_F(CastMemberTest, ContainsCoversLeftAndTopEdgesOnly) {
    auto* member = new PaintedMember(_cast.get(), 10, 20, 30, 40, 1, kRed);
    EXPECT_TRUE(member->Contains(10, 20));
    EXPECT_TRUE(member->Contains(39, 59));
    EXPECT_FALSE(member->Contains(40, 30));
    EXPECT_FALSE(member->Contains(20, 60));
    EXPECT_FALSE(member->Contains(9, 30));
}

// A draggable member that also takes clicks, pressed at its middle and released after a drag.
struct ReleaseCase {
    const char* name;
    int dx;
    int dy;
    // Milliseconds between the press and the release.
    Uint32 ms;
    bool click;
    bool drop;
    bool snapsBack;
};

void PrintTo(const ReleaseCase& c, std::ostream* os) {
    *os << c.name;
}

class ReleaseTest : public StageTest, public testing::WithParamInterface<ReleaseCase> {};

// The member spans 200..240, so (220, 220) is its middle. 8 px in 900 ms and (−10, −10) in 1000 ms
// count as clicks; 11 px or 1001 ms count as drops. A 25 px drop snaps back at once with priority
// 5 restored, while a 40 px drop stays put and begins flying back.
TEST_P(ReleaseTest, ClickDropSnapBackOrFlyBack) {
    const ReleaseCase& c = GetParam();
    auto* member = new PaintedMember(_cast.get(), 200, 200, 40, 40, 5, kRed);
    member->AcceptInput(true);
    DragAndRelease(220, 220, c.dx, c.dy, c.ms);

    EXPECT_EQ(member->clicks, c.click ? 1 : 0);
    EXPECT_EQ(member->drops, c.drop ? 1 : 0);
    EXPECT_EQ(_cast->GetDragObj(), nullptr);
    if (c.snapsBack) {
        EXPECT_EQ(member->GetX(), 200);
        EXPECT_EQ(member->GetY(), 200);
        EXPECT_FALSE(member->IsMoving());
        EXPECT_EQ(member->GetPriority(), 5);
    } else {
        // Too far to snap: it stays where it was dropped and flies back.
        EXPECT_EQ(member->GetX(), 200 + c.dx);
        EXPECT_TRUE(member->IsMoving());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Releases, ReleaseTest,
    testing::Values(ReleaseCase{"click8px900ms", 8, 0, 900, true, false, true},
                    ReleaseCase{"clickAtTenPixelsUpLeft", -10, -10, 1000, true, false, true},
                    ReleaseCase{"drop11px", 11, 0, 100, false, true, true},
                    ReleaseCase{"drop1001ms", 8, 8, 1001, false, true, true},
                    ReleaseCase{"snapBack25px", 0, 25, 100, false, true, true},
                    ReleaseCase{"flyBack40px", 40, 0, 100, false, true, false}),
    [](const testing::TestParamInfo<ReleaseCase>& info) { return info.param.name; });

// The frame at 5000 sets the clock before the drop. The fly-back reaches 200 at 6000, and the cue
// and the priority restore come on the next frame at 6016.
TEST_F(CastMemberTest, FarDropFliesBackOverOneSecondAndRestoresPriority) {
    auto* member = new PaintedMember(_cast.get(), 200, 200, 40, 40, 5, kRed);
    member->AcceptInput(true);
    RecordingListener listener;
    member->SetCueListener(&listener);
    member->SetMoveCue();
    _cast->Animate(5000, false, 0);

    DragAndRelease(220, 220, 40, 0, 100);
    ASSERT_TRUE(member->IsMoving());
    EXPECT_EQ(member->GetPriority(), 0);
    // Input is refused while it flies.
    EXPECT_TRUE(member->PreventInput());

    _cast->Animate(5500, false, 0);
    EXPECT_GT(member->GetX(), 200);
    EXPECT_LT(member->GetX(), 240);
    _cast->Animate(6000, false, 0);
    EXPECT_EQ(member->GetX(), 200);
    EXPECT_TRUE(member->IsMoving());
    EXPECT_TRUE(listener.cues.empty());

    // The end is reported on the following frame.
    _cast->Animate(6016, false, 0);
    EXPECT_FALSE(member->IsMoving());
    EXPECT_EQ(member->GetPriority(), 5);
    ASSERT_EQ(listener.cues.size(), 1u);
    EXPECT_EQ(listener.cues[0].code, 1);
}

// A 3 px drag is enough to make the member the drag object. CancelDragging leaves it at 200 with
// priority 3, counts no click or drop, and lets the cast take the next press.
TEST_F(CastMemberTest, CancelledDragIsNeitherClickNorDrop) {
    auto* member = new PaintedMember(_cast.get(), 200, 200, 40, 40, 3, kRed);
    member->AcceptInput(true);
    _cast->MouseDown(220, 220, 1);
    _cast->MouseDrag(223, 222);
    ASSERT_EQ(_cast->GetDragObj(), member);

    _cast->CancelDragging();
    EXPECT_EQ(member->clicks, 0);
    EXPECT_EQ(member->drops, 0);
    EXPECT_EQ(member->GetX(), 200);
    EXPECT_EQ(member->GetPriority(), 3);
    EXPECT_EQ(_cast->GetDragObj(), nullptr);

    // The cast takes presses again.
    _cast->MouseDown(220, 220, 1);
    // Counts both presses: the one before the cancel and this one.
    EXPECT_EQ(member->downs, 2);
}

// AllowInput makes the press tracked rather than dragged; cancelling the tracking yields no click.
TEST_F(CastMemberTest, CancelledTrackingIsNoClick) {
    auto* member = new PaintedMember(_cast.get(), 200, 200, 40, 40, 1, kRed);
    member->AllowInput(true);
    _cast->MouseDown(220, 220, 1);
    ASSERT_EQ(_cast->GetTrackObj(), member);
    _cast->CancelTracking();
    EXPECT_EQ(member->clicks, 0);
    EXPECT_EQ(_cast->GetTrackObj(), nullptr);
}

// The first drag stays inside (x at most 239); 260 leaves and 225 returns. Repeated moves outside
// or inside add nothing to exits or enters.
TEST_F(CastMemberTest, TrackingReportsLeavingAndReturningOnceEach) {
    auto* member = new PaintedMember(_cast.get(), 200, 200, 40, 40, 1, kRed);
    member->AllowInput(true);
    _cast->MouseDown(220, 220, 1);
    _cast->MouseDrag(230, 230);
    EXPECT_EQ(member->exits, 0);
    _cast->MouseDrag(260, 220);
    _cast->MouseDrag(270, 220);
    EXPECT_EQ(member->exits, 1);
    EXPECT_EQ(member->enters, 0);
    _cast->MouseDrag(225, 220);
    _cast->MouseDrag(226, 220);
    EXPECT_EQ(member->enters, 1);
    EXPECT_EQ(member->exits, 1);

    // Released over the member long after the press: still a click of the tracked press.
    _clock.Advance(3000);
    _cast->MouseUp(226, 220, 1);
    EXPECT_EQ(member->clicks, 1);
}

TEST_F(CastMemberTest, TrackedPressReleasedOutsideIsNoClick) {
    auto* member = new PaintedMember(_cast.get(), 200, 200, 40, 40, 1, kRed);
    member->AllowInput(true);
    _cast->MouseDown(220, 220, 1);
    _cast->MouseDrag(300, 300);
    _cast->MouseUp(300, 300, 1);
    EXPECT_EQ(member->clicks, 0);
    EXPECT_EQ(_cast->GetTrackObj(), nullptr);
}

// A press needs input allowed and the member visible; with either missing, MouseDown answers
// false.
TEST_F(CastMemberTest, PressRefusedWhenInvisibleOrWithoutInput) {
    auto* member = new PaintedMember(_cast.get(), 200, 200, 40, 40, 1, kRed);
    EXPECT_FALSE(member->MouseDown(220, 220, 1));
    member->AllowInput(true);
    member->Hide();
    EXPECT_FALSE(member->MouseDown(220, 220, 1));
    member->Show();
    EXPECT_TRUE(member->MouseDown(220, 220, 1));
}

// The (2, 3) offset is applied while the member is pressed and undone on release.
TEST_F(CastMemberTest, MouseDownAdjustmentShiftsThePressedMember) {
    auto* member = new PaintedMember(_cast.get(), 200, 200, 40, 40, 1, kRed);
    member->AllowInput(true);
    member->SetMouseDownAdjustment(2, 3);
    _cast->MouseDown(220, 220, 1);
    EXPECT_EQ(member->GetX(), 202);
    EXPECT_EQ(member->GetY(), 203);
    _cast->MouseUp(220, 220, 1);
    EXPECT_EQ(member->GetX(), 200);
    EXPECT_EQ(member->GetY(), 200);
}

// SetCast moves the member straight into the other cast, never through the first cast's removed
// list, and it stays visible.
TEST_F(CastMemberTest, SetCastMovesTheMemberWithoutReleasingIt) {
    Cast other(_manager.get(), _manager->GetFadeCanvas());
    auto* member = new PaintedMember(_cast.get(), 10, 10, 20, 20, 1, kRed);
    member->SetCast(&other);
    EXPECT_FALSE(_cast->Contains(member));
    EXPECT_FALSE(_cast->RemovedMembersContains(member));
    EXPECT_TRUE(other.Contains(member));
    EXPECT_EQ(member->GetCast(), &other);
    EXPECT_TRUE(member->IsVisible());
}

// SetCast(nullptr) only queues each removal. EndAnimationCycle then releases them last-first,
// telling the listener code 1 for the member deleted on removal and 0 for the kept one, which is
// then deleted by hand.
TEST_F(CastMemberTest, RemovedFromCastTellsTheListenerAndDeletesWhenAsked) {
    RecordingListener listener;
    bool destroyed = false;
    auto* kept = new PaintedMember(_cast.get(), 10, 10, 20, 20, 1, kRed);
    auto* doomed = new PaintedMember(_cast.get(), 40, 10, 20, 20, 1, kRed);
    kept->SetRemoveListener(&listener);
    doomed->SetRemoveListener(&listener);
    doomed->WatchDestruction(&destroyed);
    doomed->DeleteOnRemovedFromCast(true);

    kept->SetCast(nullptr);
    doomed->SetCast(nullptr);
    EXPECT_TRUE(listener.removals.empty());
    _cast->EndAnimationCycle();

    ASSERT_EQ(listener.removals.size(), 2u);
    // Released from the last removed to the first.
    EXPECT_EQ(listener.removals[0].member, doomed);
    EXPECT_EQ(listener.removals[0].code, 1);
    EXPECT_EQ(listener.removals[1].member, kept);
    EXPECT_EQ(listener.removals[1].code, 0);
    EXPECT_TRUE(destroyed);
    delete kept;
}

// The cue comes on the next frame whatever the gap; here that frame is 10 ms after arrival at
// 2000.
TEST_F(CastMemberTest, LinearMoveReachesItsTargetAndCuesOnTheNextFrame) {
    auto* member = new PaintedMember(_cast.get(), 0, 0, 10, 10, 1, kRed);
    RecordingListener listener;
    member->SetCueListener(&listener);
    member->SetMoveCue();
    _cast->Animate(1000, false, 0);
    member->MoveTo(100, 0, 1000, TransformLinear, 1.0f);

    _cast->Animate(1500, false, 0);
    EXPECT_EQ(member->GetX(), 50);
    _cast->Animate(2000, false, 0);
    EXPECT_EQ(member->GetX(), 100);
    EXPECT_TRUE(listener.cues.empty());
    _cast->Animate(2010, false, 0);
    ASSERT_EQ(listener.cues.size(), 1u);
    EXPECT_EQ(listener.cues[0].member, member);
    EXPECT_FALSE(member->IsMoving());
}

// Accelerating and Decelerating need no table: with nullptr they give the same half-time values as
// EasingTest, and the two sum to 1 (0.150515 + 0.849485).
TEST_F(CastMemberTest, EasingCurvesAtHalfTime) {
    CastMember member;
    EXPECT_DOUBLE_EQ(member.GetTimeTransformValue(0.5, TransformLinear, nullptr, 1.0, 100), 0.5);
    EXPECT_NEAR(member.GetTimeTransformValue(0.5, TransformAccelerating, nullptr, 1.0, 100),
                0.150515, 1e-6);
    EXPECT_NEAR(member.GetTimeTransformValue(0.5, TransformDecelerating, nullptr, 1.0, 100),
                0.849485, 1e-6);
    EXPECT_DOUBLE_EQ(member.GetTimeTransformValue(1.0, TransformAccelerating, nullptr, 1.0, 100),
                     1.0);
}

}  // namespace
