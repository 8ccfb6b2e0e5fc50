/*
 * Tests where a shown dialog places itself and its items: its size around its content, centring
 * with a position of -1, clamping to the largest size, the placement of the standard buttons, and
 * its border. The results are read from the dialog's getters and from pixels on the screen.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"

namespace {

const Color kWhite(255, 255, 255);
const Color kRed(220, 30, 30);
const Color kYellow(230, 230, 0);

TEST_F(DialogTest, OneTextDialogIsCentredAndSizedAroundItsText) {
    RecordingDialog* dialog = NewDialog();
    DialogItem* text = dialog->AddText("Hello dialog", 0, 0, 3, kWhite, _font.get());
    ASSERT_NE(text, nullptr);
    const Dimension size = _font->TextDim("Hello dialog");

    // A position of -1, -1 centres the dialog on the screen, as the x and y checks below compute.
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false));
    Frame();

    // The test expects 20 pixels of extra width around the text and no extra height.
    EXPECT_EQ(dialog->GetW(), size.w + 20);
    EXPECT_EQ(dialog->GetH(), size.h);
    EXPECT_EQ(dialog->GetX(), (kWidth - dialog->GetW()) / 2);
    EXPECT_EQ(dialog->GetY(), (kHeight - dialog->GetH()) / 2);
    EXPECT_TRUE(_cast->Contains(dialog));
    EXPECT_EQ(_cast->GetDialog(), dialog);

    // The text is painted inside the dialog on the screen, nothing outside it.
    int lit = 0;
    for (int y = dialog->GetY(); y < dialog->GetY() + dialog->GetH(); ++y) {
        for (int x = dialog->GetX() + 1; x < dialog->GetX() + size.w; ++x) {
            lit += _manager->GetPixel(x, y).GetR() > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 20);
    // Two pixels left of the dialog the screen stays black: nothing is painted outside it.
    EXPECT_EQ(Rgb(dialog->GetX() - 2, dialog->GetY() + 5), "0,0,0");
}

TEST_F(DialogTest, ItemsBeyondTheLargestSizeAreClamped) {
    RecordingDialog* dialog = NewDialog();
    // Placed at (1000, 900), the 50x50 image would need a 1050x950 dialog; it is clamped to
    // 820x600.
    dialog->AddImage(Strip(50, 50, {kRed}), 1000, 900, 1, 0, false, 4);
    ASSERT_TRUE(dialog->Show(0, 0, 0, 0, false));
    EXPECT_EQ(dialog->GetW(), 820);
    EXPECT_EQ(dialog->GetH(), 600);
}

TEST_F(DialogTest, StandardButtonsLineUpAtTheBottomRightWithCancelRightmost) {
    RecordingDialog* dialog = NewDialog();
    dialog->SetButtonImages(ButtonImage(60, 20, kRed), ButtonImage(60, 20, kYellow));
    dialog->AddText("Two buttons", 0, 0, 3, kWhite, _font.get());
    // A first argument of 1 to Show adds the standard buttons, ids 1 and 2.
    ASSERT_TRUE(dialog->Show(1, 0, 100, 50, false));
    Run(400);  // past the guard against presses right after the attach

    DialogItem* ok = dialog->GetFirstButtonItem();
    DialogItem* cancel = dialog->GetSecondButtonItem();
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(ok->GetID(), 1);
    EXPECT_EQ(cancel->GetID(), 2);
    const int w = dialog->GetW();
    const int h = dialog->GetH();
    EXPECT_GE(w, 2 * 60 + 21);
    // Cancel sits 15 pixels from the right edge and OK 7 pixels left of it, both at the bottom;
    // the height is the text line plus 20 plus 17.
    EXPECT_EQ(cancel->GetX(), w - 60 - 15);
    EXPECT_EQ(ok->GetX(), cancel->GetX() - 60 - 7);
    EXPECT_EQ(cancel->GetY(), h - 20);
    EXPECT_EQ(ok->GetY(), h - 20);
    EXPECT_EQ(h, _font->TextDim("Two buttons").h + 20 + 17);

    // On the screen: cancel is yellow, OK red, both in their normal frame.
    EXPECT_EQ(Rgb(100 + cancel->GetX() + 30, 50 + cancel->GetY() + 10), Rgb(kYellow));
    EXPECT_EQ(Rgb(100 + ok->GetX() + 30, 50 + ok->GetY() + 10), Rgb(kRed));
}

TEST_F(DialogTest, CentringADialogLargerThanTheScreenPinsItsFarEdges) {
    RecordingDialog* dialog = NewDialog();
    // At 900x700 the image is larger than the screen, so centring cannot fit it. The far edges
    // meet the screen's edges instead, and x turns negative.
    dialog->AddImage(Strip(900, 700, {kRed}), 0, 0, 1, 0, false, 4);
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false));
    EXPECT_EQ(dialog->GetX(), kWidth - dialog->GetW());
    EXPECT_EQ(dialog->GetY(), kHeight - dialog->GetH());
    EXPECT_LT(dialog->GetX(), 0);
}

TEST_F(DialogTest, ABorderIsDrawnAroundTheBackground) {
    RecordingDialog* dialog = NewDialog();
    dialog->InitBorders(Color(0, 255, 0), Color(0, 0, 255), 2);
    dialog->SetBackImage(Strip(8, 8, {Color(100, 100, 100)}));
    dialog->AddImage(Strip(40, 40, {kRed}), 20, 20, 1, 0, false, 4);
    ASSERT_TRUE(dialog->Show(0, 0, 200, 100, false));
    Frame();
    // The dialog starts at screen x 200: the first border colour covers columns 200 and 201, and
    // the second starts at 202. The grey background shows by 205, and the red image added at x 20
    // covers 230.
    EXPECT_EQ(Rgb(200, 130), "0,255,0");
    EXPECT_EQ(Rgb(201, 130), "0,255,0");
    EXPECT_EQ(Rgb(202, 130), "0,0,255");
    EXPECT_EQ(Rgb(205, 130), "100,100,100");
    EXPECT_EQ(Rgb(230, 130), Rgb(kRed));
}

}  // namespace
