/*
 * Exercises CastMemberDialog behaviour through the DialogTest fixture: fading in and out,
 * dragging, refusing a confirm, sliding after appearing, and the blinking input caret. Each test
 * builds its dialog from strips the fixture draws, shows it, drives frames on the test clock and
 * checks alpha, position, recorded reports or screen pixels.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"

namespace {

const Color kWhite(255, 255, 255);
const Color kRed(220, 30, 30);

// A dialog that refuses to close on confirm until told otherwise.
class RefusingDialog : public CastMemberDialog {
public:
    RefusingDialog(Cast* cast, DialogListener* listener)
        : CastMemberDialog(cast, 3, nullptr, listener) {}
    // Consulted when the dialog is confirmed: returning false keeps it open and leaves its items'
    // values uncommitted.
    bool ValidateCloseDialog(int) override { return allowClose; }
    bool allowClose = false;
};

TEST_F(DialogTest, ADialogFadesInAndOutAndTakesNoPressWhileFading) {
    RecordingDialog* dialog = NewDialog();
    dialog->AddImage(Strip(100, 60, {kRed}), 0, 0, 1, 0, false, 1);
    DialogItem* button = dialog->AddButton(Strip(20, 20, {kRed, kRed, kRed, kRed}), 10, 10, 9, 0);
    // The checks below match 500 ms to fade in and 300 ms to fade out.
    dialog->InitFade(500, 300, 255);
    ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
    EXPECT_EQ(dialog->GetAlpha(), 0);
    Run(400);
    EXPECT_GT(dialog->GetAlpha(), 0);
    EXPECT_LT(dialog->GetAlpha(), 255);
    Click(button->GetScreenX() + 5, button->GetScreenY() + 5);
    EXPECT_EQ(_recorder.Count("clicked"), 0) << "a press during the fade-in is ignored";
    Run(200);
    EXPECT_EQ(dialog->GetAlpha(), 255);

    dialog->DetachDialog();
    Run(200);
    EXPECT_TRUE(dialog->IsShown()) << "still fading out";
    // The cast keeps reporting the dialog until the fade-out has finished.
    EXPECT_EQ(_cast->GetDialog(), dialog);
    Run(200);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(_cast->GetDialog(), nullptr);
}

TEST_F(DialogTest, ADraggedDialogStaysOnTheScreen) {
    RecordingDialog* dialog = NewDialog();
    dialog->AddImage(Strip(100, 60, {kRed}), 0, 0, 1, 0, false, 1);
    ASSERT_TRUE(dialog->Show(0, 0, 300, 300, false));
    Run(400);
    // Pressed where there is no clickable item, the dialog is dragged.
    _manager->MouseDown(350, 320, 1);
    Frame();
    _manager->MouseDrag(150, 220);
    Frame();
    // Dragging by -200,-100 moves the dialog from 300,300 to 100,200.
    EXPECT_EQ(dialog->GetX(), 100);
    EXPECT_EQ(dialog->GetY(), 200);
    _manager->MouseDrag(-100, 220);
    _manager->MouseUp(-100, 220, 1);
    Frame();
    // The next drag would put x at -100 - 50 = -150, which is clamped to the screen's left edge at
    // 0.
    EXPECT_EQ(dialog->GetX(), 0);
    EXPECT_EQ(dialog->GetY(), 200);
    EXPECT_EQ(dialog->GetPriority(), 1);
}

TEST_F(DialogTest, AConfirmTheDialogRefusesNeitherClosesNorCommits) {
    auto* dialog = new RefusingDialog(_cast, &_recorder);
    _dialogs.emplace_back(dialog, Deleter{_cast});
    Image* box = Strip(16, 16, {kRed, kWhite, kRed, kWhite});
    DialogItem* check =
        dialog->AddCheckBox("Check", 0, 0, 5, false, 8, kWhite, _font.get(), false, box, 0);
    DialogItem* ok = dialog->AddButton(Strip(30, 20, {kRed, kRed, kRed, kRed}), 0, 30, 1, 1);
    ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
    Run(400);
    Click(check->GetScreenX() + 4, check->GetScreenY() + 4);
    Click(ok->GetScreenX() + 4, ok->GetScreenY() + 4);
    EXPECT_TRUE(dialog->IsShown());
    // The refused confirm also leaves the toggled check box uncommitted, with no itemSet report.
    EXPECT_EQ(check->GetSavedState(), 0);
    EXPECT_EQ(_recorder.Count("itemSet"), 0);

    dialog->allowClose = true;
    Click(ok->GetScreenX() + 4, ok->GetScreenY() + 4);
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(check->GetSavedState(), 1);
    EXPECT_EQ(_recorder.Count("itemSet"), 1);
}

TEST_F(DialogTest, AMoveOnShowSlidesTheDialogAfterItAppears) {
    RecordingDialog* dialog = NewDialog();
    dialog->AddImage(Strip(50, 50, {kRed}), 0, 0, 1, 0, false, 1);
    dialog->InitMoveToOnShow(FrPoint(100, 40), 300);
    ASSERT_TRUE(dialog->Show(0, 0, 200, 200, false));
    Frame();
    Run(400);
    // Shown at 200,200, the dialog slides by the given offset of 100,40.
    EXPECT_EQ(dialog->GetX(), 300);
    EXPECT_EQ(dialog->GetY(), 240);
    EXPECT_EQ(Rgb(310, 250), Rgb(kRed));
}

TEST_F(DialogTest, TheFocusedInputShowsABlinkingCaret) {
    RecordingDialog* dialog = NewDialog();
    dialog->AddTextInput("", 0, 0, 120, 24, 1, _font.get(), kWhite, Color(0, 0, 80), 10, true, 0);
    ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
    // The caret bar starts 7 pixels in, 3 wide, from 3 pixels below the top.
    std::vector<std::string> seen;
    for (int i = 0; i < 6; ++i) {
        Frame(250);
        seen.push_back(Rgb(108, 110));
    }
    // Over 1.5 s of 250 ms frames the caret pixel must show both the caret's white and the box's
    // colour.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "255,255,255"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "0,0,80"), seen.end());
}

}  // namespace
