/*
 * Tests dialogs built from one background picture with declared buttons: their size and centring,
 * how exit codes decide whether a click or a key closes the dialog, and how the dialog refuses bad
 * input. Each dialog is registered with the fixture's deleter and reports to the fixture's
 * recorder. The tests then count the recorder's reports by name and item ID to check what was
 * committed or reverted.
 */
#include <gtest/gtest.h>

#include "CastMemberDialogImage.h"
#include "DialogFixture.h"
#include "TestFolders.h"

namespace {

const Color kBack(30, 60, 90), kOk(220, 30, 30), kCancel(30, 30, 220), kOff(10, 90, 10),
    kOn(10, 250, 10), kWhite(255, 255, 255);

class ImageDialogTest : public DialogTest {
protected:
    CastMemberDialogImage* NewImageDialog(int w, int h) {
        // ID 12 and the fixture's recorder as listener; the deleter makes the cast delete the
        // dialog once the test is over.
        auto* dialog = new CastMemberDialogImage(_cast, 12, nullptr, &_recorder);
        _dialogs.emplace_back(dialog, Deleter{_cast});
        dialog->InitBackground(Strip(w, h, {kBack}), false);
        return dialog;
    }
    // OK (exit code 1) and cancel (exit code 2) declared, and a check box.
    CastMemberDialogImage* DialogWithButtons() {
        CastMemberDialogImage* dialog = NewImageDialog(200, 120);
        // Arguments after the position are the item ID and the exit code, so OK is item 7 with
        // exit code 1 and cancel is item 8 with exit code 2.
        dialog->InitButton(ButtonImage(50, 20, kOk), FrPoint(20, 90), 7, 1);
        dialog->InitButton(ButtonImage(50, 20, kCancel), FrPoint(120, 90), 8, 2);
        // The check box is item 15, the ID that the itemSet reports are counted against.
        _check = dialog->AddCheckBox("Music", 20, 20, 15, false, 8, kWhite, _font.get(), false,
                                     Strip(16, 16, {kOff, kOn, kOff, kOn}), 0);
        return dialog;
    }
    // Counts reports whose name and item ID both match.
    int Count(const std::string& what, int itemId) {
        int n = 0;
        for (const auto& r : _recorder.reports) {
            n += r.what == what && r.itemId == itemId ? 1 : 0;
        }
        return n;
    }

    DialogItem* _check = nullptr;
};

TEST_F(ImageDialogTest, TheBackgroundIsDrawnOnceAtItsSizeWithTheDeclaredButtons) {
    CastMemberDialogImage* dialog = DialogWithButtons();
    EXPECT_EQ(dialog->GetClassMemberType(), 7);
    // With -1, -1 as the position the dialog is centred, as the checks on X and Y below expect.
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 200));
    Frame();
    EXPECT_EQ(dialog->GetW(), 200);
    EXPECT_EQ(dialog->GetH(), 120);
    EXPECT_EQ(dialog->GetX(), (kWidth - 200) / 2);
    EXPECT_EQ(dialog->GetY(), (kHeight - 120) / 2);
    const int x = dialog->GetX();
    const int y = dialog->GetY();
    EXPECT_EQ(Rgb(x + 1, y + 1), Rgb(kBack)) << "no border";
    EXPECT_EQ(Rgb(x + 199, y + 119), Rgb(kBack));
    // 45,100 lies inside the OK button, which covers 20..70 by 90..110; 145,100 lies inside
    // cancel, which covers 120..170 by 90..110.
    EXPECT_EQ(Rgb(x + 45, y + 100), Rgb(kOk));
    EXPECT_EQ(Rgb(x + 145, y + 100), Rgb(kCancel));
    // The exit codes alone choose the keys: Return goes to the committing button and Escape to the
    // reverting one.
    EXPECT_EQ(dialog->GetEnterKeyItem()->GetID(), 7);
    EXPECT_EQ(dialog->GetEscKeyItem()->GetID(), 8);
}

TEST_F(ImageDialogTest, ExitCodesDecideClosingOnClicksAndKeys) {
    struct Case {
        const char* what;
        bool useKey;
        SDLKey key;
        int x;           // where to click, in the dialog
        int closingId;   // the item reported
        int checkAfter;  // the check box once closed
    };
    const Case cases[] = {
        {"Escape reverts", true, SDLK_ESCAPE, 0, 8, 0},
        {"cancel reverts", false, SDLK_UNKNOWN, 145, 8, 0},
        {"OK commits", false, SDLK_UNKNOWN, 45, 7, 1},
        {"Return commits", true, SDLK_RETURN, 0, 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CastMemberDialogImage* dialog = DialogWithButtons();
        ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false, 200));
        // Waits out the time after showing in which presses are ignored.
        Run(400);
        // Clicks inside the 16x16 check box at 20,20 of the dialog.
        Click(100 + 25, 100 + 28);
        ASSERT_EQ(_check->GetState(), 1);
        // Only the reports that closing produces are counted.
        _recorder.reports.clear();
        if (c.useKey) {
            Key(c.key);
        } else {
            Click(100 + c.x, 100 + 100);
        }
        Frame();
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_EQ(_check->GetState(), c.checkAfter);
        EXPECT_EQ(Count("clicked", c.closingId), 1);
        // Exit code 1 commits, so the check box's change is reported once; exit code 2 restores it
        // to 0 and reports nothing.
        EXPECT_EQ(Count("itemSet", 15), c.checkAfter);
        EXPECT_EQ(Count("detached", 0), 1);
    }
}

TEST_F(ImageDialogTest, AButtonWithoutExitCodeReportsAndTheDialogStays) {
    CastMemberDialogImage* dialog = NewImageDialog(200, 120);
    dialog->InitButton(ButtonImage(50, 20, kOk), FrPoint(20, 90), 9, 0);
    ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false, 200));
    Run(400);
    Click(100 + 45, 100 + 100);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_EQ(Count("clicked", 9), 1);
}

TEST_F(ImageDialogTest, ShowingAgainKeepsOneSetOfDeclaredButtons) {
    CastMemberDialogImage* dialog = DialogWithButtons();
    // Three shows in a row must each leave exactly two buttons; declared buttons must not be added
    // again on every show.
    for (int show = 0; show < 3; ++show) {
        ASSERT_TRUE(dialog->Show(0, 0, 100, 100, false, 200));
        Run(400);
        int buttons = 0;
        for (DialogItem* item : dialog->GetItems()) {
            buttons += item->GetKind() == DialogItem::kButton ? 1 : 0;
        }
        EXPECT_EQ(buttons, 2);
        Key(SDLK_ESCAPE);
        Frame();
        ASSERT_FALSE(dialog->IsShown());
    }
}

TEST_F(ImageDialogTest, SizeIsClampedAndADialogWithoutPictureIsRefused) {
    CastMemberDialogImage* large = NewImageDialog(900, 700);
    // A 900x700 background is cut down to the 800x600 that this test expects.
    ASSERT_TRUE(large->Show(0, 0, 0, 0, false, 200));
    EXPECT_EQ(large->GetW(), 800);
    EXPECT_EQ(large->GetH(), 600);
    large->DetachDialog();
    Frame();

    auto* bare = new CastMemberDialogImage(_cast, 13, nullptr, &_recorder);
    _dialogs.emplace_back(bare, Deleter{_cast});
    // Only log text written after this point is searched, so the message must come from this
    // refused show.
    const size_t start = TestFolders::LogText().size();
    EXPECT_FALSE(bare->Show(0, 0, -1, -1, false, 200));
    EXPECT_TRUE(TestFolders::Contains(TestFolders::LogText().substr(start),
                                      "framework/src/CastMemberDialogImage"));
    Frame();
    // The refused dialog never became the cast's current dialog.
    EXPECT_EQ(_cast->GetDialog(), nullptr);
}

}  // namespace
