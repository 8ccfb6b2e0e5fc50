/*
 * Tests how dialogs enter and leave the cast: modal blocking and flashing, attach and detach
 * notices, timeouts, showing again, over dialogs on top of a main dialog, and forced or
 * cast-driven disposal. Target is a 50x50 cast member that counts the presses it gets, showing
 * whether a click passes through a dialog to the cast. The fixture adds TextDialog, which makes a
 * dialog holding one text item, and AttachCount, which counts the recorder's attach events of one
 * kind for one dialog id.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"

namespace {

const Color kWhite(255, 255, 255);
const Color kRed(220, 30, 30);

// A plain member that fills its rectangle and counts the presses it takes.
class Target : public CastMember {
public:
    Target(Cast* cast, int x, int y) : CastMember(cast, x, y, 5) {
        SetDimensions(50, 50);
        // Both input and clicks are allowed so that OnMouseDown is called on a press.
        AllowInput(true);
        AllowClicks(true);
    }
    void Paint(Canvas* canvas, Rectangle* area) override {
        // Paints only inside the area, then restores the previous clip so later painting is not
        // clipped.
        const Rectangle clip = canvas->GetClipRect();
        canvas->SetClipRect(area);
        canvas->FillRect(*GetRect(), Color(0, 0, 255));
        canvas->SetClipRect(clip);
    }
    void OnMouseDown(int, int, int) override { ++downs; }
    int downs = 0;
};

class DialogLifecycleTest : public DialogTest {
protected:
    RecordingDialog* TextDialog(int id, const std::string& text = "Message") {
        RecordingDialog* dialog = NewDialog(id);
        dialog->AddText(text, 0, 0, 3, kWhite, _font.get());
        return dialog;
    }
    int AttachCount(const std::string& what, int id) {
        int n = 0;
        for (const auto& r : _recorder.attach) {
            n += (r.what == what && r.dialogId == id) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(DialogLifecycleTest, AModalDialogBlocksTheCastAModelessOneDoesNot) {
    // Target covers screen (20, 20) to (69, 69), so the click at (30, 30) reaches it unless a
    // modal dialog blocks the cast; the dialog sits at (300, 300).
    for (bool modeless : {false, true}) {
        SCOPED_TRACE(modeless ? "modeless" : "modal");
        auto* target = new Target(_cast, 20, 20);
        RecordingDialog* dialog = TextDialog(modeless ? 2 : 1);
        DialogItem* button =
            dialog->AddButton(Strip(20, 20, {kRed, kRed, kRed, kRed}), 0, 30, 12, 0);
        // Set before the first Show, and kept by it.
        dialog->SetModeless(modeless);
        ASSERT_TRUE(dialog->Show(0, 0, 300, 300, false));
        EXPECT_EQ(dialog->IsModeless(), modeless);
        EXPECT_EQ(_cast->ModalDialogUp(), !modeless);
        Run(400);
        Click(30, 30);
        EXPECT_EQ(target->downs, modeless ? 1 : 0);
        // The dialog's own buttons answer either way (once a flash is over).
        Run(300);
        _recorder.reports.clear();
        Click(button->GetScreenX() + 5, button->GetScreenY() + 5);
        EXPECT_EQ(_recorder.Count("clicked"), 1);
        // Detaching, then deleting the target through the cast between frames, leaves the next
        // pass a clean cast.
        dialog->DetachDialog();
        Frame();
        _cast->SafeDelete(target);
        Frame();
    }
}

TEST_F(DialogLifecycleTest, TheAttachListenerHearsAttachAndDetachOnceEach) {
    RecordingDialog* dialog = TextDialog(4);
    // With a 200 ms fade-out, the dialog is still closing right after the detach and is gone after
    // 400 ms.
    dialog->SetFadeOutTime(200);
    ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
    Run(100);
    dialog->DetachDialog();
    EXPECT_TRUE(dialog->IsClosing());
    Run(400);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_FALSE(_cast->Contains(dialog));
    EXPECT_EQ(AttachCount("attached", 4), 1);
    EXPECT_EQ(AttachCount("detached", 4), 1);
    // Besides the attach listener, the owner's recorder gets exactly one DialogDetached.
    EXPECT_EQ(_recorder.Count("detached"), 1) << "the owner hears DialogDetached once";
}

TEST_F(DialogLifecycleTest, AClickOutsideAModalDialogFlashesIt) {
    RecordingDialog* dialog = TextDialog(5);
    ASSERT_TRUE(dialog->Show(0, 0, 300, 300, false));
    Run(400);
    // A click outside a modal dialog dims it by 64 within 100 ms of 50 ms frames, then restores it
    // over the next 100 ms.
    Click(10, 10);
    Frame(50);
    Frame(50);
    EXPECT_EQ(dialog->GetAlpha(), 255 - 64) << "dimmed after 100 ms";
    // A second click while it flashes changes nothing.
    Click(10, 10);
    Run(100, 50);
    EXPECT_EQ(dialog->GetAlpha(), 255) << "restored over the next 100 ms";
    EXPECT_TRUE(dialog->IsShown());
    Run(200, 50);
    EXPECT_EQ(dialog->GetAlpha(), 255);

    // A modeless dialog does not flash.
    dialog->DetachDialog();
    Frame();
    // Modeless is set between the detach and the next Show, and that Show keeps it.
    dialog->SetModeless(true);
    ASSERT_TRUE(dialog->Show(0, 0, 300, 300, false));
    Run(400);
    Click(10, 10);
    Run(100, 50);
    EXPECT_EQ(dialog->GetAlpha(), 255);
}

TEST_F(DialogLifecycleTest, DisposeOnMouseDownOutsideActsAsEscape) {
    RecordingDialog* dialog = TextDialog(6);
    DialogItem* close = dialog->AddButton(Strip(20, 20, {kRed, kRed, kRed, kRed}), 0, 30, 2, 2);
    dialog->SetEscKeyItem(close);
    // A press outside then acts as Escape: the Escape item, button id 2 with exit code 2, closes
    // the dialog.
    dialog->DisposeOnMouseDownOutside();
    ASSERT_TRUE(dialog->Show(0, 0, 300, 300, false));
    Run(400);
    Click(10, 10);
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(DialogLifecycleTest, TheTimeOutClosesTheDialogAfterItsTime) {
    struct Case {
        int timeout;
        // Game time after the show at which the dialog is still open, and when it is closed.
        Uint32 openAt;
        Uint32 closedAt;
    };
    // Each case gives the game time at which the dialog is still open and the time by which it is
    // closed; a timeout of 0 never closes the dialog, so it is checked at 10000 ms and then
    // detached by hand.
    const Case cases[] = {{500, 960, 1060}, {3000, 2960, 3060}, {0, 10000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeout);
        // 10 + timeout gives each case its own dialog id.
        RecordingDialog* dialog = TextDialog(10 + c.timeout);
        ASSERT_TRUE(dialog->Show(0, c.timeout, 100, 100, false));
        Run(c.openAt);
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_EQ(_recorder.Count("timesUp"), 0);
        if (c.closedAt == 0) {
            dialog->DetachDialog();
            Frame();
            continue;
        }
        Run(c.closedAt - c.openAt);
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_EQ(_recorder.Count("timesUp"), 1);
        // The dialog's own record holds the single timesUp report.
        ASSERT_EQ(dialog->own.size(), 1u);
        EXPECT_EQ(dialog->own[0].what, "timesUp");
        _recorder.reports.clear();
    }
}

TEST_F(DialogLifecycleTest, AClosedDialogCanBeShownAgain) {
    for (int fadeOut : {0, 200}) {
        SCOPED_TRACE(fadeOut);
        RecordingDialog* dialog = TextDialog(20 + fadeOut);
        dialog->SetFadeOutTime(fadeOut);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            dialog->SetListener(&_recorder);
            // Round 0 shows with the standard buttons and round 1 without them, each followed by a
            // full close.
            ASSERT_TRUE(dialog->Show(1 - round, 0, 100, 100, false));
            Run(100);
            EXPECT_TRUE(_cast->Contains(dialog));
            EXPECT_EQ(_cast->GetDialog(), dialog);
            dialog->DetachDialog();
            Run(400);
            EXPECT_FALSE(dialog->IsShown());
            EXPECT_FALSE(_cast->Contains(dialog));
            EXPECT_EQ(_cast->GetDialog(), nullptr);
        }
        // One set of standard buttons at most, however often it was shown.
        int buttons = 0;
        for (DialogItem* item : dialog->GetItems()) {
            buttons += item->GetKind() == DialogItem::kButton ? 1 : 0;
        }
        // Showing again adds no second set of standard buttons.
        EXPECT_LE(buttons, 2);
    }
}

TEST_F(DialogLifecycleTest, ShowingAShownDialogChangesNothing) {
    RecordingDialog* dialog = TextDialog(30);
    ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
    // A second Show of a shown dialog returns false and keeps its position, its cast slot and its
    // one attach.
    EXPECT_FALSE(dialog->Show(0, 0, 200, 200, false));
    EXPECT_EQ(_cast->GetDialog(), dialog);
    EXPECT_EQ(dialog->GetX(), 100);
    EXPECT_EQ(AttachCount("attached", 30), 1);
    EXPECT_EQ(AttachCount("detached", 30), 0);
}

TEST_F(DialogLifecycleTest, ClosingTheMainDialogLeavesTheOverDialogUp) {
    RecordingDialog* main = TextDialog(40, "Main dialog");
    RecordingDialog* over = TextDialog(41, "Over");
    ASSERT_TRUE(main->Show(0, 0, 100, 100, false));
    // A last Show argument of true makes this an over dialog, with priority -1.
    ASSERT_TRUE(over->Show(0, 0, 150, 150, true));
    EXPECT_EQ(over->GetPriority(), -1);
    // While an over dialog is up, Show of any other dialog returns false.
    EXPECT_FALSE(TextDialog(42)->Show(0, 0, 0, 0, false)) << "no dialog while an over dialog is up";

    // Closing the main dialog leaves the over dialog up and makes it the cast's dialog; only the
    // main dialog reports a detach.
    main->DetachDialog();
    Frame();
    EXPECT_FALSE(main->IsShown());
    EXPECT_TRUE(over->IsShown());
    EXPECT_EQ(_cast->GetDialog(), over);
    EXPECT_EQ(AttachCount("detached", 40), 1);
    EXPECT_EQ(AttachCount("detached", 41), 0);
    over->DetachDialog();
    Frame();
    EXPECT_EQ(_cast->GetDialog(), nullptr);
}

TEST_F(DialogLifecycleTest, TheMainDialogsButtonsRestWhileAnOverDialogIsUp) {
    RecordingDialog* main = NewDialog(50);
    // The button strip's four frames are red, blue, green and grey; under the pointer the button
    // shows the green one.
    DialogItem* button = main->AddButton(
        Strip(40, 20, {kRed, Color(0, 0, 200), Color(0, 200, 0), Color(90, 90, 90)}), 10, 10, 51,
        0);
    ASSERT_TRUE(main->Show(0, 0, 100, 100, false));
    _manager->MouseMove(button->GetScreenX() + 5, button->GetScreenY() + 5);
    Frame();
    Frame();
    EXPECT_EQ(Rgb(button->GetScreenX() + 20, button->GetScreenY() + 10), "0,200,0");

    RecordingDialog* over = TextDialog(52, "Over");
    ASSERT_TRUE(over->Show(0, 0, 400, 400, true));
    Frame();
    Frame();
    // Once the over dialog is up, the main dialog's button falls back to its first, red frame even
    // with the pointer still on it.
    EXPECT_EQ(Rgb(button->GetScreenX() + 20, button->GetScreenY() + 10), Rgb(kRed))
        << "a button of a dialog that is not the current one shows its first frame";
}

TEST_F(DialogLifecycleTest, ForceDialogsDisposeDetachesTheAttachedDialogs) {
    RecordingDialog* dialog = TextDialog(60);
    ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
    // ForceDialogsDispose returns true here and detaches the shown dialog, with one detach report
    // to each listener.
    EXPECT_TRUE(_cast->ForceDialogsDispose());
    EXPECT_EQ(_cast->GetDialog(), nullptr);
    EXPECT_EQ(AttachCount("detached", 60), 1);
    EXPECT_EQ(_recorder.Count("detached"), 1);
}

TEST_F(DialogLifecycleTest, ADialogDeletedThroughItsCastLeavesItsSlot) {
    auto* dialog = new CastMemberDialog(_cast, 70, nullptr, &_recorder);
    dialog->AddText("Going", 0, 0, 3, kWhite, _font.get());
    ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
    // Deleting the dialog through the cast empties the dialog slot at once and reports one detach;
    // after a frame no modal dialog remains.
    _cast->SafeDelete(dialog);
    EXPECT_EQ(_cast->GetDialog(), nullptr);
    EXPECT_EQ(AttachCount("detached", 70), 1);
    Frame();
    EXPECT_FALSE(_cast->ModalDialogUp());
}

}  // namespace
