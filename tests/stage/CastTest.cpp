/*
 * Tests the cast, which keeps its members sorted front to back by priority number and paints them
 * back to front through dirty rectangles. It also routes mouse, hover and key events to its
 * members and reports each mouse event to an input catcher, with a flag saying whether a member
 * handled it. Members that leave the cast through SafeDelete, SetCast(nullptr), RemoveAll or
 * during Animate wait in a removed list until EndAnimationCycle or the end of a full frame. At
 * that point remove listeners hear of them, and members marked for deletion are destroyed. Dialog
 * attachment, drop and click receivers, fades, pausing, frame rate and tick counting are checked
 * through the same fixture, which supplies _cast, _manager, _clock and the frame and pixel
 * helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CastMemberCursor.h"
#include "Image.h"
#include "InputCatcher.h"
#include "StageFixture.h"

namespace {

// Grey marks the backdrop, so a pixel that reads grey shows that no member covers it, or that a
// moved member's old place was painted out.
const Color kGrey(128, 128, 128);
const Color kRed(255, 0, 0);
const Color kGreen(0, 255, 0);
const Color kBlue(0, 0, 255);

// Records what the cast passes on after its members.
class RecordingCatcher : public InputCatcher {
public:
    // Each override appends only the event kind and the handled flag the cast passes, ignoring
    // coordinates and button. Tests then check order and flags by index into events.
    void MouseDown(int, int, int, bool handled) override { events.push_back({"down", handled}); }
    void MouseUp(int, int, int, bool handled) override { events.push_back({"up", handled}); }
    void MouseDrag(int, int, bool handled) override { events.push_back({"drag", handled}); }
    void MouseMove(int, int, bool handled) override { events.push_back({"move", handled}); }
    void MouseHover(int, int, bool handled) override { events.push_back({"hover", handled}); }
    void MouseHoverEnded(int, int, bool handled) override {
        events.push_back({"hoverEnded", handled});
    }
    struct Seen {
        std::string kind;
        bool handled;
    };
    std::vector<Seen> events;
};

class CastTest : public StageTest {
protected:
    // The member joins _cast through its constructor; the test keeps only the raw pointer.
    PaintedMember* AddMember(int x, int y, int w, int h, int priority, Color color = kRed) {
        return new PaintedMember(_cast.get(), x, y, w, h, priority, color);
    }
    // A full-screen member far behind everything else, standing in for a background picture.
    PaintedMember* AddBackdrop() { return AddMember(0, 0, kWidth, kHeight, 100, kGrey); }
};

TEST_F(CastTest, MembersAreKeptInPriorityOrderNewestFirstAmongEquals) {
    struct Case {
        std::vector<int> priorities;
        // Indices of the added members, front first.
        std::vector<int> order;
    };
    // Smaller numbers go in front, and a newcomer goes before earlier members of equal priority.
    // For {5, 1, 5} the priority-1 member (index 1) leads, then the second 5 (index 2), then the
    // first (index 0). For {4, 9, 4, 1}, the 1 leads, then the later 4, the earlier 4, and the 9
    // last.
    const Case cases[] = {{{5, 1, 5}, {1, 2, 0}},
                          {{3, 2, 1}, {2, 1, 0}},
                          {{1, 1, 1}, {2, 1, 0}},
                          {{4, 9, 4, 1}, {3, 2, 0, 1}}};
    for (const Case& c : cases) {
        // A local cast on the manager's fade canvas, so each case starts from an empty list
        // instead of the fixture's cast.
        Cast cast(_manager.get(), _manager->GetFadeCanvas());
        std::vector<CastMember*> added;
        for (int priority : c.priorities) {
            added.push_back(new PaintedMember(&cast, 0, 0, 10, 10, priority, kRed));
        }
        ASSERT_EQ(cast.Size(), static_cast<int>(c.order.size()));
        for (size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(cast.GetCastMembers()[i], added[c.order[i]]) << "position " << i;
        }
    }
}

TEST_F(CastTest, AddingTwiceOrNullChangesNothing) {
    PaintedMember* member = AddMember(0, 0, 10, 10, 1);
    // Adding a member already present, and adding null, must both leave the count at one.
    _cast->Add(member);
    _cast->Add(nullptr);
    EXPECT_EQ(_cast->Size(), 1);
}

TEST_F(CastTest, PaintsBackToFrontAndRepaintsAfterResorting) {
    AddBackdrop();
    PaintedMember* red = AddMember(100, 100, 100, 100, 5, kRed);
    AddMember(150, 150, 100, 100, 5, kBlue);
    // Green at priority 1 overlaps both red and blue, so it must be painted over them.
    AddMember(180, 180, 50, 50, 1, kGreen);
    RunFrame(0);

    EXPECT_TRUE(SameColor(PixelAt(10, 10), kGrey));
    EXPECT_TRUE(SameColor(PixelAt(120, 120), kRed));
    // Equal priorities: the member added later is in front.
    EXPECT_TRUE(SameColor(PixelAt(160, 160), kBlue));
    EXPECT_TRUE(SameColor(PixelAt(190, 190), kGreen));

    // Priority 0 puts red ahead of green too, and the list is resorted at once, as front() shows.
    // The next frame must repaint the overlaps with red on top, while (240, 240) is covered only
    // by blue.
    red->SetPriority(0, true);
    EXPECT_EQ(_cast->GetCastMembers().front(), red);
    RunFrame(16);
    EXPECT_TRUE(SameColor(PixelAt(160, 160), kRed));
    EXPECT_TRUE(SameColor(PixelAt(190, 190), kRed));
    EXPECT_TRUE(SameColor(PixelAt(240, 240), kBlue));
}

TEST_F(CastTest, DirtyRectanglesLiveTwoFramesUnlessAllAreCleared) {
    // Empties the list first, so the only rectangle is the one added below.
    _cast->ClearDirtyRects(true);
    auto* rect = new Rectangle(10, 10, 20, 20);
    // Whatever life a rectangle brings, AddDirtyRect sets it to 2. Each ClearDirtyRects(false)
    // takes one off and drops the rectangle after the second call, while ClearDirtyRects(true)
    // drops every rectangle.
    rect->life = 7;
    ASSERT_TRUE(_cast->AddDirtyRect(rect));
    EXPECT_EQ(rect->life, 2);
    _cast->ClearDirtyRects(false);
    ASSERT_EQ(_cast->GetDirtyRects().size(), 1u);
    EXPECT_EQ(_cast->GetDirtyRects()[0]->life, 1);
    _cast->ClearDirtyRects(false);
    EXPECT_TRUE(_cast->GetDirtyRects().empty());

    ASSERT_TRUE(_cast->AddDirtyRect(new Rectangle(10, 10, 20, 20)));
    _cast->ClearDirtyRects(true);
    EXPECT_TRUE(_cast->GetDirtyRects().empty());
}

TEST_F(CastTest, NullAndOffScreenDirtyRectanglesAreRefused) {
    EXPECT_FALSE(_cast->AddDirtyRect(nullptr));
    // Each must be refused: the first starts past the right edge, the second ends at (-10, -10)
    // before the top-left corner, and the third has zero width.
    Rectangle offScreen[] = {Rectangle(900, 10, 10, 10), Rectangle(-20, -20, 10, 10),
                             Rectangle(10, 10, 0, 5)};
    for (Rectangle& rect : offScreen) {
        EXPECT_FALSE(_cast->AddDirtyRect(&rect));
    }
    EXPECT_TRUE(_cast->GetDirtyRects().empty());
}

TEST_F(CastTest, MovedAreaIsRepaintedOnTwoSuccessiveFramesWhenDoubleBuffered) {
    AddBackdrop();
    PaintedMember* member = AddMember(100, 100, 20, 20, 1);
    // Frames before the move, so that the three frames recorded below show only what the move
    // causes.
    for (unsigned frame = 0; frame < 3; ++frame) {
        RunFrame(frame * 16, true);
    }
    member->Move(300, 300, false);
    std::vector<Rectangle> first = RunFrame(100, true);
    std::vector<Rectangle> second = RunFrame(116, true);
    std::vector<Rectangle> third = RunFrame(132, true);
    // Both buffers must be brought up to date. The old place (105, 105) and the new one (305, 305)
    // must be in the areas of the first two frames after the move, and in neither area of the
    // third.
    for (const auto* frame : {&first, &second}) {
        EXPECT_TRUE(Covers(*frame, 105, 105));
        EXPECT_TRUE(Covers(*frame, 305, 305));
    }
    EXPECT_FALSE(Covers(third, 105, 105));
    EXPECT_FALSE(Covers(third, 305, 305));
    EXPECT_TRUE(SameColor(PixelAt(105, 105), kGrey));
    EXPECT_TRUE(SameColor(PixelAt(305, 305), kRed));
}

TEST_F(CastTest, MovedAreaIsRepaintedOnceWhenSingleBuffered) {
    AddBackdrop();
    PaintedMember* member = AddMember(100, 100, 20, 20, 1);
    RunFrame(0);
    member->Move(300, 300, false);
    // With one buffer, the old place is repainted on the next frame only.
    EXPECT_TRUE(Covers(RunFrame(16), 105, 105));
    EXPECT_FALSE(Covers(RunFrame(32), 105, 105));
}

TEST_F(CastTest, MemberLeavingDuringAnimateIsPaintedOutAndReleasedAtTheFrameEnd) {
    AddBackdrop();
    PaintedMember* member = AddMember(100, 100, 20, 20, 1);
    RecordingListener listener;
    bool destroyed = false;
    member->SetRemoveListener(&listener);
    member->DeleteOnRemovedFromCast(true);
    member->WatchDestruction(&destroyed);
    RunFrame(0);
    ASSERT_TRUE(SameColor(PixelAt(105, 105), kRed));

    // leaveCastOnAnimate makes the member take itself out while the cast animates it. The removal
    // then waits in the removed list, with no listener call and no deletion yet.
    member->leaveCastOnAnimate = true;
    _cast->Animate(16, false, 0);
    EXPECT_FALSE(_cast->Contains(member));
    EXPECT_TRUE(_cast->RemovedMembersContains(member));
    EXPECT_TRUE(listener.removals.empty());
    EXPECT_FALSE(destroyed);

    // The full frame paints the old place grey, then tells the listener with code 1 and deletes
    // the member, as DeleteOnRemovedFromCast asked.
    RunFrame(32);
    EXPECT_TRUE(SameColor(PixelAt(105, 105), kGrey));
    ASSERT_EQ(listener.removals.size(), 1u);
    EXPECT_EQ(listener.removals[0].code, 1);
    EXPECT_TRUE(destroyed);
}

TEST_F(CastTest, SafeDeleteDefersForMembersAndDeletesLooseOnesAtOnce) {
    bool destroyed = false;
    PaintedMember* member = AddMember(0, 0, 10, 10, 1);
    member->WatchDestruction(&destroyed);
    _cast->SafeDelete(member);
    EXPECT_FALSE(destroyed);
    EXPECT_FALSE(_cast->Contains(member));
    // A second request while it waits must not delete it twice.
    _cast->SafeDelete(member);
    EXPECT_FALSE(destroyed);
    // EndAnimationCycle releases the waiting member and clears it from the removed list.
    _cast->EndAnimationCycle();
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(_cast->RemovedMembersContains(member));

    bool looseDestroyed = false;
    // A member constructed with no cast is not waited for: SafeDelete deletes it straight away.
    auto* loose = new PaintedMember(nullptr, 0, 0, 10, 10, 1, kRed);
    loose->WatchDestruction(&looseDestroyed);
    _cast->SafeDelete(loose);
    EXPECT_TRUE(looseDestroyed);
}

TEST_F(CastTest, SafeDeleteOfAMemberAlreadyRemovedDeletesItAtTheFrameEnd) {
    bool destroyed = false;
    PaintedMember* member = AddMember(0, 0, 10, 10, 1);
    member->WatchDestruction(&destroyed);
    // Already taken out, the member is still not deleted at once by SafeDelete, unlike a loose
    // member; deletion waits for the cycle end.
    member->SetCast(nullptr);
    _cast->SafeDelete(member);
    EXPECT_FALSE(destroyed);
    _cast->EndAnimationCycle();
    EXPECT_TRUE(destroyed);
}

// A member that takes another with it when it goes, as a dialog takes its sub-dialog.
class OwningMember : public PaintedMember {
public:
    OwningMember(Cast* cast, CastMember* owned)
        : PaintedMember(cast, 0, 0, 10, 10, 1, kRed), _owned(owned) {}
    // Deletes the owned member through that member's own cast, and only while it has one, so the
    // owned member goes through the same deferred path.
    ~OwningMember() override {
        if (Cast* cast = _owned->GetCast()) {
            cast->SafeDelete(_owned);
        }
    }

private:
    CastMember* _owned;
};

TEST_F(CastTest, ACastGoingAwayDeletesWhatItsLastRemovedMembersTookWithThem) {
    bool ownerDestroyed = false;
    bool ownedDestroyed = false;
    {
        // The cast is local so that its destructor runs at the closing brace while the owner is
        // still waiting.
        Cast cast(_manager.get(), _manager->GetFadeCanvas());
        auto* owned = new PaintedMember(&cast, 0, 0, 10, 10, 2, kBlue);
        owned->WatchDestruction(&ownedDestroyed);
        auto* owner = new OwningMember(&cast, owned);
        owner->WatchDestruction(&ownerDestroyed);
        // Waits for a frame end that never comes: the cast goes first.
        cast.SafeDelete(owner);
    }
    // Deleting the owner during the cast's teardown queues the owned member, and the test expects
    // the teardown to release that late arrival too.
    EXPECT_TRUE(ownerDestroyed);
    EXPECT_TRUE(ownedDestroyed);
}

TEST_F(CastTest, MemberAddedBackBeforeTheFrameEndIsNotReleased) {
    RecordingListener listener;
    PaintedMember* member = AddMember(0, 0, 10, 10, 1);
    member->SetRemoveListener(&listener);
    member->DeleteOnRemovedFromCast(true);
    // Leaving and rejoining before the cycle end cancels the pending release: there is no listener
    // call and the member stays.
    member->SetCast(nullptr);
    member->SetCast(_cast.get());
    _cast->EndAnimationCycle();
    EXPECT_TRUE(listener.removals.empty());
    EXPECT_TRUE(_cast->Contains(member));
}

// A software cursor with a plain 10x10 picture, which the cast keeps apart from its list; it
// records its paints and its destruction.
class CursorMember : public CastMemberCursor {
public:
    // The cursor is built with no cast and joins one later through SetCast.
    CursorMember()
        : CastMemberCursor(nullptr, Picture(), FrPoint(), Picture(), FrPoint(), Picture(),
                           FrPoint(), 32, 32, 32) {
        Move(50, 50, false);
    }
    ~CursorMember() override {
        if (_destroyed) {
            *_destroyed = true;
        }
    }
    // Counts paints, so a cursor that left the cast can be shown never to be painted again.
    void Paint(Canvas* canvas, Rectangle* area) override {
        ++paints;
        CastMemberCursor::Paint(canvas, area);
    }
    void WatchDestruction(bool* destroyed) { _destroyed = destroyed; }
    int paints = 0;

private:
    // Each call builds a fresh 10x10 blue canvas in the screen's format and wraps all of it in an
    // Image.
    static Image* Picture() {
        auto* canvas = new Canvas(10, 10, SDL_GetVideoSurface()->format);
        canvas->Clear(Color(0, 0, 255));
        return new Image(canvas, Rectangle(0, 0, 10, 10));
    }
    bool* _destroyed = nullptr;
};

TEST_F(CastTest, CursorLeavingOrDeletedIsNoLongerPainted) {
    struct Case {
        const char* name;
        bool deleteIt;
    };
    const Case cases[] = {{"safeDelete", true}, {"setCastNull", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* cursor = new CursorMember();
        bool destroyed = false;
        cursor->WatchDestruction(&destroyed);
        cursor->SetCast(_cast.get());
        // A cursor joining the cast becomes its cursor, not one of its listed members.
        ASSERT_EQ(_cast->GetCursor(), cursor);
        EXPECT_FALSE(_cast->Contains(cursor));
        RunFrame(0);

        if (c.deleteIt) {
            // SafeDelete destroys a cursor at once, unlike an ordinary member, which waits for
            // EndAnimationCycle.
            _cast->SafeDelete(cursor);
            EXPECT_TRUE(destroyed);
        } else {
            cursor->SetCast(nullptr);
        }
        EXPECT_EQ(_cast->GetCursor(), nullptr);
        // The next frame neither paints nor touches it.
        _cast->Animate(16, false, 0);
        // Animate, AddCursorDirty and PaintCursor make up a frame's cursor work; none of them may
        // reach the deleted cursor or paint the one that left.
        _cast->AddCursorDirty();
        _cast->PaintCursor(_paint.get(), false);
        if (!c.deleteIt) {
            EXPECT_EQ(cursor->paints, 0);
            // The cursor that only left is deleted here; only in the SafeDelete case was it
            // already destroyed.
            delete cursor;
        }
    }
}

TEST_F(CastTest, RemovingTheDraggedMemberEndsTheGesture) {
    PaintedMember* member = AddMember(100, 100, 40, 40, 1);
    member->AcceptInput(true);
    // A press on a member with AcceptInput starts a drag.
    _cast->MouseDown(110, 110, 1);
    ASSERT_EQ(_cast->GetDragObj(), member);
    _cast->SafeDelete(member);
    // SafeDelete drops the drag at once, before the member is released, so the drag and release
    // that follow must not reach it.
    EXPECT_EQ(_cast->GetDragObj(), nullptr);
    _cast->EndAnimationCycle();
    _cast->MouseDrag(150, 150);
    _cast->MouseUp(150, 150, 1);
}

TEST_F(CastTest, PressReachesOnlyTheTopmostMemberThatAcceptsInput) {
    RecordingCatcher catcher;
    _cast->SetInputCatcher(&catcher);
    // Priorities 10, 5 and 1 put top in front. top never gets AllowInput, so the press at (150,
    // 150), inside all three, passes to middle.
    PaintedMember* bottom = AddMember(100, 100, 100, 100, 10);
    PaintedMember* middle = AddMember(120, 120, 100, 100, 5);
    PaintedMember* top = AddMember(140, 140, 100, 100, 1);
    bottom->AllowInput(true);
    middle->AllowInput(true);

    _cast->MouseDown(150, 150, 1);
    _cast->MouseUp(150, 150, 1);
    EXPECT_EQ(top->downs, 0);
    EXPECT_EQ(middle->downs, 1);
    EXPECT_EQ(bottom->downs, 0);

    // A hidden member takes no input, so the next press goes past middle to bottom.
    middle->Hide();
    _cast->MouseDown(150, 150, 1);
    _cast->MouseUp(150, 150, 1);
    EXPECT_EQ(bottom->downs, 1);

    // Nothing lies at (700, 500). The catcher's fifth event, after two handled down/up pairs, is
    // this down marked unhandled.
    _cast->MouseDown(700, 500, 1);
    ASSERT_EQ(catcher.events.size(), 5u);
    EXPECT_EQ(catcher.events[0].kind, "down");
    EXPECT_TRUE(catcher.events[0].handled);
    EXPECT_EQ(catcher.events[1].kind, "up");
    EXPECT_TRUE(catcher.events[1].handled);
    EXPECT_EQ(catcher.events[4].kind, "down");
    EXPECT_FALSE(catcher.events[4].handled);
}

TEST_F(CastTest, DialogSlotsFollowTheAttachRules) {
    auto* first = new SlotDialog(_cast.get(), 0, 0, 10, 10, 1);
    auto* over = new SlotDialog(_cast.get(), 20, 0, 10, 10, 1);
    auto* third = new SlotDialog(_cast.get(), 40, 0, 10, 10, 1);

    // With no dialog up, detaching (null) fails, and the third flag, which stacks a dialog over
    // another, fails with nothing beneath.
    EXPECT_FALSE(_cast->AttachDialog(nullptr, false, false));
    EXPECT_FALSE(_cast->AttachDialog(over, false, true));
    ASSERT_TRUE(_cast->AttachDialog(first, false, false));
    EXPECT_EQ(_cast->GetDialog(), first);
    EXPECT_TRUE(_cast->ModalDialogUp());
    // While one dialog is up, a plain attach is refused. Only the stacking flag succeeds, and only
    // one level deep: third is refused both ways once over is up.
    EXPECT_FALSE(_cast->AttachDialog(third, false, false));
    ASSERT_TRUE(_cast->AttachDialog(over, false, true));
    EXPECT_EQ(_cast->GetDialog(), over);
    EXPECT_FALSE(_cast->AttachDialog(third, false, true));
    EXPECT_FALSE(_cast->AttachDialog(third, false, false));

    // Each null attach takes off the top dialog, first over and then first; with none left it
    // fails.
    ASSERT_TRUE(_cast->AttachDialog(nullptr, false, false));
    EXPECT_EQ(_cast->GetDialog(), first);
    ASSERT_TRUE(_cast->AttachDialog(nullptr, false, false));
    EXPECT_EQ(_cast->GetDialog(), nullptr);
    EXPECT_FALSE(_cast->ModalDialogUp());
    EXPECT_FALSE(_cast->AttachDialog(nullptr, false, false));
}

TEST_F(CastTest, AttachedDialogKeepsInputFromTheRestOfTheCast) {
    RecordingCatcher catcher;
    _cast->SetInputCatcher(&catcher);
    PaintedMember* other = AddMember(50, 50, 50, 50, 1);
    auto* dialog = new SlotDialog(_cast.get(), 300, 300, 100, 100, 2);
    other->AllowInput(true);
    ASSERT_TRUE(_cast->AttachDialog(dialog, false, false));

    // Presses right after the attach are ignored.
    _clock.Advance(200);
    // The press 200 ms after the attach is dropped and the one at 400 ms arrives, so the quiet
    // time ends somewhere in between.
    _cast->MouseDown(350, 350, 1);
    EXPECT_EQ(dialog->downs, 0);
    _clock.Advance(200);
    _cast->MouseDown(350, 350, 1);
    EXPECT_EQ(dialog->downs, 1);
    _cast->MouseUp(350, 350, 1);

    // Outside the dialog, other gets nothing although it allows input, and the catcher hears the
    // press as unhandled.
    _cast->MouseDown(60, 60, 1);
    _cast->MouseUp(60, 60, 1);
    EXPECT_EQ(other->downs, 0);
    EXPECT_FALSE(catcher.events.back().handled);

    // A move goes only to the dialog, which hears it as a not-over notice because (60, 60) lies
    // outside it.
    _cast->MouseMove(60, 60);
    EXPECT_TRUE(other->overs.empty());
    ASSERT_EQ(dialog->overs.size(), 1u);
    EXPECT_FALSE(dialog->overs[0]);

    ASSERT_TRUE(_cast->AttachDialog(nullptr, false, false));
    // The 400 ms advance keeps this press clear of any quiet time, so other receives it once the
    // dialog is gone.
    _clock.Advance(400);
    _cast->MouseDown(60, 60, 1);
    EXPECT_EQ(other->downs, 1);
}

TEST_F(CastTest, AttachingADialogCancelsADragUnlessGesturesAreKept) {
    auto* dialog = new SlotDialog(_cast.get(), 500, 500, 50, 50, 1);
    PaintedMember* member = AddMember(100, 100, 40, 40, 3);
    member->AcceptInput(true);

    _cast->MouseDown(110, 110, 1);
    _cast->MouseDrag(115, 112);
    // The second argument true keeps the drag going across the attach; the null attach with false
    // then cancels it.
    ASSERT_TRUE(_cast->AttachDialog(dialog, true, false));
    EXPECT_EQ(_cast->GetDragObj(), member);
    ASSERT_TRUE(_cast->AttachDialog(nullptr, false, false));

    EXPECT_EQ(_cast->GetDragObj(), nullptr);
    // A cancelled drag leaves no trace: no move, no drop, no click, and priority is still 3.
    EXPECT_EQ(member->GetX(), 100);
    EXPECT_EQ(member->drops, 0);
    EXPECT_EQ(member->clicks, 0);
    EXPECT_EQ(member->GetPriority(), 3);
}

struct ReceiverCase {
    const char* name;
    Rectangle first;
    bool firstAccepts;
    bool restrictFirst;
    Rectangle second;
    // 0 none, 1 the first receiver, 2 the second.
    int expected;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const ReceiverCase& c, std::ostream* os) {
    *os << c.name;
}

class ReceiverTest : public StageTest, public testing::WithParamInterface<ReceiverCase> {};

// The member, 40 x 40, is dropped at (400, 400): centre (420, 420), quarter points at 410 and
// 430 on each axis.
TEST_P(ReceiverTest, DropGoesToTheFirstAcceptingReceiver) {
    const ReceiverCase& c = GetParam();
    // first may refuse drops through its last argument; second is built without that argument.
    AreaReceiver first(c.first.x, c.first.y, c.first.w, c.first.h, c.firstAccepts);
    AreaReceiver second(c.second.x, c.second.y, c.second.w, c.second.h);
    _cast->AddReceiver(&first);
    _cast->AddReceiver(&second);
    if (c.restrictFirst) {
        _cast->SetRestrictionOn(&first);
    }
    auto* member = new PaintedMember(_cast.get(), 100, 100, 40, 40, 1, kRed);
    member->AcceptInput(true);
    member->acceptDrops = true;
    RecordingListener listener;
    member->SetCueListener(&listener);

    DragAndRelease(120, 120, 300, 300, 100);

    // Maps the case's 0, 1 or 2 to the receiver expected to take the drop.
    Receiver* expected = c.expected == 1 ? &first : (c.expected == 2 ? &second : nullptr);
    EXPECT_EQ(member->GetReceiver(), expected);
    EXPECT_EQ(member->drops, 1);
    // A receiver takes the member at the drop point, x 400, and one cue with code 10 follows. With
    // no receiver there is no cue and the member is still moving.
    if (expected) {
        EXPECT_EQ(member->GetX(), 400);
        ASSERT_EQ(listener.cues.size(), 1u);
        EXPECT_EQ(listener.cues[0].code, 10);
    } else {
        EXPECT_TRUE(listener.cues.empty());
        EXPECT_TRUE(member->IsMoving());
    }
}

// The cases, in order. The centre (420, 420) lies inside first. In the second, first covers only
// the quarter point (430, 430) while second covers the centre, so the centre is tried against
// every receiver before any quarter point. In the third, only (430, 430) is covered, by second. In
// the fourth, a restricted first is skipped and second covers nothing. In the fifth, a refusing
// first is skipped and second covers (410, 430). In the last, nothing covers any point.
INSTANTIATE_TEST_SUITE_P(
    Receivers, ReceiverTest,
    testing::Values(ReceiverCase{"centreInFirst", Rectangle(415, 415, 10, 10), true, false,
                                 Rectangle(0, 0, 800, 600), 1},
                    ReceiverCase{"centreBeatsEarlierQuarter", Rectangle(425, 425, 20, 20), true,
                                 false, Rectangle(415, 415, 10, 10), 2},
                    ReceiverCase{"onlyLowerRightQuarter", Rectangle(0, 0, 5, 5), true, false,
                                 Rectangle(425, 425, 20, 20), 2},
                    ReceiverCase{"restrictedIsSkipped", Rectangle(415, 415, 10, 10), true, true,
                                 Rectangle(0, 0, 5, 5), 0},
                    ReceiverCase{"refusingIsSkipped", Rectangle(415, 415, 10, 10), false, false,
                                 Rectangle(405, 425, 10, 10), 2},
                    ReceiverCase{"noneCovers", Rectangle(0, 0, 5, 5), true, false,
                                 Rectangle(10, 10, 5, 5), 0}),
    [](const testing::TestParamInfo<ReceiverCase>& info) { return info.param.name; });

// The three receivers lie at (0, 0, 10, 10), away from the member at (200, 200), so the click
// choice rests on order, acceptance and restriction, not on position.
TEST_F(CastTest, ClickReceiverIsTheFirstUnrestrictedThatAccepts) {
    AreaReceiver refusing(0, 0, 10, 10, false);
    AreaReceiver accepting(0, 0, 10, 10, true);
    AreaReceiver later(0, 0, 10, 10, true);
    _cast->AddReceiver(&refusing);
    _cast->AddReceiver(&accepting);
    _cast->AddReceiver(&later);
    PaintedMember* member = AddMember(200, 200, 10, 10, 1);
    EXPECT_EQ(_cast->DetermineReceiverOnClick(member), &accepting);
    _cast->SetRestrictionOn(&accepting);
    EXPECT_EQ(_cast->DetermineReceiverOnClick(member), &later);
    // Lifting the restriction makes accepting eligible again, ahead of later.
    _cast->LiftRestrictionOn(&accepting);
    EXPECT_EQ(_cast->DetermineReceiverOnClick(member), &accepting);
    // Without a drag in progress no drop target is looked for.
    EXPECT_EQ(_cast->DetermineReceiverOnDrag(member), nullptr);
}

TEST_F(CastTest, HoverStartsAndEndsOncePerMember) {
    RecordingCatcher catcher;
    _cast->SetInputCatcher(&catcher);
    PaintedMember* a = AddMember(100, 100, 50, 50, 1);
    PaintedMember* b = AddMember(300, 300, 50, 50, 1);

    _cast->MouseHover(110, 110);
    EXPECT_EQ(a->hovers, 1);
    // MouseHoverEnded returns true and ends nothing while the pointer stays on the hovered member.
    // Moving over another member ends the hover and returns false.
    EXPECT_TRUE(_cast->MouseHoverEnded(120, 120, true));
    EXPECT_EQ(a->hoverEnds, 0);
    EXPECT_FALSE(_cast->MouseHoverEnded(310, 310, true));
    EXPECT_EQ(a->hoverEnds, 1);

    _cast->MouseHover(310, 310);
    EXPECT_EQ(b->hovers, 1);
    EXPECT_EQ(a->hoverEnds, 1);
    EXPECT_FALSE(_cast->MouseHoverEnded(10, 10, true));
    EXPECT_EQ(b->hoverEnds, 1);

    _cast->MouseHover(110, 110);
    // Stop ends the hover in progress.
    _cast->Stop();
    EXPECT_EQ(a->hoverEnds, 2);
    // The catcher hears the hover after a has taken it, so it is marked handled.
    EXPECT_EQ(catcher.events.front().kind, "hover");
    EXPECT_TRUE(catcher.events.front().handled);
}

TEST_F(CastTest, HoverOverEmptySpaceEndsOnTheNextEvent) {
    RecordingCatcher catcher;
    _cast->SetInputCatcher(&catcher);
    AddMember(300, 300, 50, 50, 1);

    _cast->MouseHover(10, 10);
    ASSERT_EQ(catcher.events.size(), 1u);
    EXPECT_FALSE(catcher.events[0].handled);
    // Still over empty space: there is no hover object that could go on.
    EXPECT_FALSE(_cast->MouseHoverEnded(20, 20, true));
    ASSERT_EQ(catcher.events.size(), 2u);
    EXPECT_EQ(catcher.events[1].kind, "hoverEnded");
    EXPECT_FALSE(catcher.events[1].handled);
}

TEST_F(CastTest, PointerMovesTellMembersWhenItArrivesAndLeaves) {
    RecordingCatcher catcher;
    _cast->SetInputCatcher(&catcher);
    PaintedMember* a = AddMember(100, 100, 50, 50, 1);
    PaintedMember* b = AddMember(300, 300, 50, 50, 1);

    // overs gets true on entering and false on leaving; a second move inside a adds nothing.
    _cast->MouseMove(110, 110);
    _cast->MouseMove(115, 115);
    EXPECT_EQ(a->overs, std::vector<bool>({true}));
    _cast->MouseMove(310, 310);
    EXPECT_EQ(a->overs, std::vector<bool>({true, false}));
    EXPECT_EQ(b->overs, std::vector<bool>({true}));
    _cast->MouseMove(10, 10);
    EXPECT_EQ(b->overs, std::vector<bool>({true, false}));
    // Leaving b for empty space reaches the catcher unhandled.
    EXPECT_FALSE(catcher.events.back().handled);
}

TEST_F(CastTest, KeysGoToTheFirstTakerAndReleasesToEveryone) {
    // Priorities 1 to 4 order the members front to back. A key press goes front to back to members
    // allowed keystrokes and stops after the first with takesKeys, so back never sees it. deaf has
    // input but not keystrokes, so it is skipped. The release goes to every member allowed
    // keystrokes.
    PaintedMember* front = AddMember(0, 0, 10, 10, 1);
    PaintedMember* taker = AddMember(0, 0, 10, 10, 2);
    PaintedMember* deaf = AddMember(0, 0, 10, 10, 3);
    PaintedMember* back = AddMember(0, 0, 10, 10, 4);
    for (PaintedMember* m : {front, taker, back}) {
        m->AllowInput(true);
        m->AllowKeystrokes(true);
    }
    deaf->AllowInput(true);
    taker->takesKeys = true;
    back->takesKeys = true;

    EXPECT_TRUE(_cast->KeyDown(SDLK_a, KMOD_NONE, 'a', true));
    EXPECT_EQ(front->keyDowns, 1);
    EXPECT_EQ(taker->keyDowns, 1);
    EXPECT_EQ(deaf->keyDowns, 0);
    EXPECT_EQ(back->keyDowns, 0);

    EXPECT_TRUE(_cast->KeyUp(SDLK_a, KMOD_NONE, 'a', true));
    EXPECT_EQ(front->keyUps, 1);
    EXPECT_EQ(taker->keyUps, 1);
    EXPECT_EQ(deaf->keyUps, 0);
    EXPECT_EQ(back->keyUps, 1);
}

TEST_F(CastTest, FortyFramesInOneWindowReportEightyFps) {
    // Each Animate returns 0 until a measurement is ready. The 40th call, 39 x 13 = 507 ms after
    // the first, reports 80, which is 40 frames per half second.
    _cast->Start();
    std::vector<int> reported;
    for (int frame = 0; frame < 40; ++frame) {
        if (frame > 0) {
            // The clock advances with the frame time passed to Animate.
            _clock.Advance(13);
        }
        reported.push_back(_cast->Animate(frame * 13, false, 0));
    }
    for (int frame = 0; frame < 39; ++frame) {
        EXPECT_EQ(reported[frame], 0) << "frame " << frame;
    }
    EXPECT_EQ(reported[39], 80);
}

TEST_F(CastTest, TickCounterAdvancesWithTheFrameTime) {
    // At 10 ticks per second a tick is 100 ms, so 300 ms gives 3. The next 50 ms still gives 1, so
    // the count is not the plain floor of each frame's own span; 10 ms more gives 0.
    _cast->SetTicksPerSecond(10);
    _cast->Animate(1000, false, 0);
    _cast->Animate(1300, false, 0);
    EXPECT_EQ(_cast->GetTicksThisFrame(), 3);
    _cast->Animate(1350, false, 0);
    EXPECT_EQ(_cast->GetTicksThisFrame(), 1);
    _cast->Animate(1360, false, 0);
    EXPECT_EQ(_cast->GetTicksThisFrame(), 0);
}

TEST_F(CastTest, FadeCoversOnlyMembersAtOrBehindTheFadePriority) {
    AddBackdrop();
    AddMember(100, 100, 50, 50, 10, kRed);
    AddMember(300, 300, 50, 50, 1, kGreen);
    // Members with priority 5 or more lie behind the fade: red at 10 is covered, green at 1 is
    // not.
    _cast->SetFadePriority(5);
    _cast->AdjustAlpha(100);
    SDL_Surface* fade = _manager->GetFadeCanvas()->GetSurface();
    EXPECT_TRUE(fade->flags & SDL_SRCALPHA);
    // The fade surface's alpha is 255 minus the value given: 255 - 100 = 155.
    EXPECT_EQ(fade->format->alpha, 155);

    RunFrame(0);
    const Color covered = PixelAt(120, 120);
    // Under a 155 fade, covered pixels keep about 100/255 of their colour: red 255 becomes about
    // 100, the grey 128 backdrop about 50, and green stays 0.
    EXPECT_NEAR(covered.GetR(), 100, 2);
    EXPECT_EQ(covered.GetG(), 0);
    EXPECT_TRUE(SameColor(PixelAt(320, 320), kGreen));
    EXPECT_NEAR(PixelAt(10, 10).GetR(), 50, 2);
}

TEST_F(CastTest, FadeIsBlitLastWhenNoMemberIsInFrontOfIt) {
    AddBackdrop();
    AddMember(100, 100, 50, 50, 1, kRed);
    // Fade priority -2 is ahead of every member, so the fade is blit after them all. With 0 passed
    // to AdjustAlpha the fade is fully opaque, and red reads black.
    _cast->SetFadePriority(-2);
    _cast->AdjustAlpha(0);
    RunFrame(0);
    EXPECT_TRUE(SameColor(PixelAt(120, 120), Color(0, 0, 0)));

    // With 255 the fade is clear, and the new blue member shows as painted.
    _cast->AdjustAlpha(255);
    AddMember(400, 400, 50, 50, 1, kBlue);
    RunFrame(16);
    EXPECT_TRUE(SameColor(PixelAt(420, 420), kBlue));
}

TEST_F(CastTest, PauseHidesMarkedMembersAndStopsPauseableOnes) {
    PaintedMember* hidden = AddMember(0, 0, 10, 10, 1);
    PaintedMember* running = AddMember(20, 0, 10, 10, 1);
    PaintedMember* paused = AddMember(40, 0, 10, 10, 1);
    hidden->HideOnPause(true);
    running->SetPauseable(false);

    // OnPause hides only the marked member. Animate with its paused argument true then animates
    // only the member that is not pauseable.
    _cast->OnPause();
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_TRUE(paused->IsVisible());
    _cast->Animate(100, true, 0);
    EXPECT_EQ(hidden->animations, 0);
    EXPECT_EQ(paused->animations, 0);
    EXPECT_EQ(running->animations, 1);

    // OnResume shows the hidden member again, and an unpaused Animate reaches the pauseable
    // member.
    _cast->OnResume();
    EXPECT_TRUE(hidden->IsVisible());
    _cast->Animate(200, false, 0);
    EXPECT_EQ(paused->animations, 1);
}

TEST_F(CastTest, RemoveAllReleasesEveryMemberAtTheFrameEnd) {
    RecordingListener listener;
    for (int i = 0; i < 3; ++i) {
        PaintedMember* member = AddMember(i * 20, 0, 10, 10, 1);
        member->SetRemoveListener(&listener);
        member->DeleteOnRemovedFromCast(true);
    }
    // Empties the dirty list, so the three rectangles counted below come from RemoveAll, one per
    // member.
    _cast->ClearDirtyRects(true);
    _cast->RemoveAll();
    EXPECT_EQ(_cast->Size(), 0);
    EXPECT_EQ(_cast->GetDirtyRects().size(), 3u);
    // Listeners hear of the removals only at the cycle end.
    _cast->EndAnimationCycle();
    EXPECT_EQ(listener.removals.size(), 3u);
}

}  // namespace
