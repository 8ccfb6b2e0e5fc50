/*
 * Checks two dialog drawing features on a red dialog over a white backdrop: the drop shadow, which
 * must appear only when both application-wide shadow switches are on, and scaling, which shrinks
 * the dialog about its centre. Each test shows the dialog at 100,100, runs two frames and then
 * samples screen pixels through the fixture's helpers.
 */
#include <gtest/gtest.h>

#include "Application.h"
#include "DialogFixture.h"

namespace {

const Color kRed(220, 30, 30);

// A white full-screen backdrop far behind the dialog, so that its shadow shows.
class Backdrop : public CastMember {
public:
    explicit Backdrop(Cast* cast) : CastMember(cast, 0, 0, 100) { SetDimensions(800, 600); }
    void Paint(Canvas* canvas, Rectangle* area) override {
        const Rectangle clip = canvas->GetClipRect();
        // Narrows the clip to the damaged area only while filling, then restores the caller's clip
        // so that later painters are not held to this area.
        canvas->SetClipRect(area);
        canvas->FillRect(*GetRect(), Color(255, 255, 255));
        canvas->SetClipRect(clip);
    }
};

class DialogShadowTest : public DialogTest {
protected:
    // Both shadow switches are application-wide, so they are cleared here; otherwise a test that
    // turned them on would leave shadows in every later test.
    void TearDown() override {
        Application::AllowDropShadows(false);
        Application::AllowDialogDropShadows(false);
        DialogTest::TearDown();
    }
    // The backdrop is created first so that there is white behind the dialog for the shadow to
    // darken. Border colour and back image are red as well, so any pixel inside the dialog reads
    // red.
    RecordingDialog* RedDialog() {
        new Backdrop(_cast);
        RecordingDialog* dialog = NewDialog();
        dialog->InitBorders(kRed, kRed, 0);
        dialog->SetBackImage(Strip(8, 8, {kRed}));
        dialog->AddImage(Strip(80, 60, {kRed}), 0, 0, 1, 0, false, 1);
        return dialog;
    }
};

TEST_F(DialogShadowTest, ADialogCastsItsShadowWhenTheApplicationAllowsIt) {
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed);
        Application::AllowDropShadows(allowed);
        Application::AllowDialogDropShadows(allowed);
        RecordingDialog* dialog = RedDialog();
        dialog->SetDropShadow(6, 6, Color(0, 0, 0), 128);
        ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
        Frame();
        Frame();
        const int right = 100 + dialog->GetW();
        // Two pixels right of the dialog's edge fall inside a 6-pixel offset shadow but outside
        // the dialog itself.
        const Color shadow = _manager->GetPixel(right + 2, 130);
        if (allowed) {
            EXPECT_LT(shadow.GetR(), 200) << Rgb(shadow);
        } else {
            EXPECT_EQ(Rgb(shadow), "255,255,255");
        }
        EXPECT_EQ(Rgb(110, 110), Rgb(kRed));
        // Detaching and running a frame clears the cast's dialog before the next pass shows a new
        // one.
        dialog->DetachDialog();
        Frame();
    }
}

TEST_F(DialogShadowTest, AScaledDialogIsDrawnAboutItsCentre) {
    RecordingDialog* dialog = RedDialog();
    ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false));
    const int w = dialog->GetW();
    const int h = dialog->GetH();
    dialog->SetScale(0.5f, 0.5f);
    Frame();
    Frame();
    EXPECT_EQ(dialog->GetScaledWidth(), w / 2);
    // Centred shrinking, worked for a width of 81: the scaled width is 40, so x = 100 + (81 - 40)
    // / 2 = 120.
    EXPECT_EQ(dialog->GetScaledX(), 100 + (w - w / 2) / 2);
    EXPECT_EQ(Rgb(102, 102), "255,255,255") << "the corner is left uncovered";
    EXPECT_EQ(Rgb(100 + w / 2, 100 + h / 2), Rgb(kRed));
    // A scaled dialog takes no press.
    EXPECT_FALSE(dialog->MouseDown(100 + w / 2, 100 + h / 2, 1));
}

}  // namespace
