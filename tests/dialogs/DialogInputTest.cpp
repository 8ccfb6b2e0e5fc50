/*
 * Tests how a shown dialog answers clicks, keys, typing and hovering, driven through the
 * DialogTest fixture's Click, Key, Type, Frame and Run helpers, with the recorder collecting the
 * reports its listener receives. The DialogInputTest fixture builds one dialog at (100, 100)
 * holding a check box, two radio buttons, a text input, clickable text, a custom button, a list
 * box and a slider, plus the standard buttons. It then runs 400 ms and clears the recorder, so
 * each test sees only the reports its own actions cause. Tests that need another dialog detach the
 * fixture's dialog and run a frame before showing their own.
 */
#include <gtest/gtest.h>

#include "DialogFixture.h"

namespace {

const Color kWhite(255, 255, 255);
const Color kRed(220, 30, 30);
const Color kYellow(230, 230, 0);
const Color kBoxColor(20, 20, 60);

// A dialog at (100, 100) with one item of each clickable kind and the two standard buttons.
class DialogInputTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        _dialog = NewDialog(7);
        _dialog->SetButtonImages(ButtonImage(60, 20, kRed), ButtonImage(60, 20, kYellow));
        // Four frames per toggle, in the order off, on, off-inactive, on-inactive (as
        // DialogItemTest checks), so the 200,200,200 frame is the ticked one looked for in the
        // first test.
        Image* box = Strip(
            16, 16,
            {Color(10, 10, 10), Color(200, 200, 200), Color(60, 60, 60), Color(120, 120, 120)});
        // Check box id 21; the confirm test expects this id in the itemSet reports.
        _check =
            _dialog->AddCheckBox("Sound", 10, 10, 21, false, 8, kWhite, _font.get(), false, box, 0);
        // Both radios share id 30 and differ in the value GetRadioSetting returns: 1 for Easy, 2
        // for Hard.
        _radioA =
            _dialog->AddRadioButton("Easy", 10, 40, 30, 1, true, kWhite, _font.get(), false, box);
        _radioB =
            _dialog->AddRadioButton("Hard", 10, 70, 30, 2, false, kWhite, _font.get(), false, box);
        // Text input id 40 with a maximum of 8 characters, which the "beyond the maximum" typing
        // case relies on.
        _input = _dialog->AddTextInput("", 10, 100, 150, 24, 40, _font.get(), kWhite, kBoxColor, 8,
                                       true, 0);
        _link = _dialog->AddClickableText("More", 200, 10, kWhite, _font.get(), 50);
        _custom = _dialog->AddCustomButton(ButtonImage(30, 30, kRed), 200, 40, 60, 4, 0);
        _list = _dialog->AddListBox({"one", "two", "three"}, 0, 200, 80, 120, 60, 70, _font.get(),
                                    kWhite, kBoxColor, Color(0, 90, 0), 16);
        // Horizontal slider with id 80 at (10, 140), on a 110-pixel track with a 10-pixel knob.
        _slider = _dialog->AddSlider(
            Strip(110, 12, {Color(0, 0, 150)}), Strip(110, 12, {Color(0, 150, 0)}),
            Strip(10, 12, {Color(250, 250, 250)}), 0, true, 0, 10, 140, 80);
        // An ASSERT failing in SetUp ends the test, so the test bodies may dereference these items
        // freely.
        ASSERT_TRUE(_check && _radioA && _radioB && _input && _link && _custom && _list && _slider);
        ASSERT_TRUE(_dialog->Show(1, 0, 100, 100, false));
        // Runs past the guard against presses right after the attach; without it the first clicks
        // would be ignored.
        Run(400);
        _recorder.reports.clear();
    }

    // Clicks 3 pixels in from the item's on-screen top-left corner unless other offsets are given.
    void ClickItem(DialogItem* item, int dx = 3, int dy = 3) {
        Click(item->GetScreenX() + dx, item->GetScreenY() + dy);
    }

    RecordingDialog* _dialog = nullptr;
    DialogItem* _check = nullptr;
    DialogItem* _radioA = nullptr;
    DialogItem* _radioB = nullptr;
    DialogItem* _input = nullptr;
    DialogItem* _link = nullptr;
    DialogItem* _custom = nullptr;
    DialogItem* _list = nullptr;
    DialogItem* _slider = nullptr;
};

TEST_F(DialogInputTest, EachKindOfItemAnswersAClick) {
    ClickItem(_check);
    EXPECT_EQ(_check->GetState(), 1);
    // The screen shows the ticked frame.
    EXPECT_EQ(Rgb(_check->GetScreenX() + 8, _check->GetScreenY() + 8), "200,200,200");

    ClickItem(_radioB);
    EXPECT_EQ(_radioB->GetState(), 1);
    EXPECT_EQ(_radioA->GetState(), 0);
    EXPECT_EQ(_dialog->GetRadioSetting(), 2);

    ClickItem(_link);
    ClickItem(_custom);
    // Only two reports: the earlier check-box and radio clicks add none, because toggles report
    // when the dialog is confirmed.
    ASSERT_EQ(_recorder.reports.size(), 2u);
    EXPECT_EQ(_recorder.reports[0].itemId, 50);
    EXPECT_EQ(_recorder.reports[1].itemId, 60);
    EXPECT_EQ(_recorder.reports[1].value, 1) << "a click that leaves the dialog open reports "
                                                "the mouse button";
    EXPECT_TRUE(_dialog->IsShown());

    // The second line of the list.
    ClickItem(_list, 10, _font->TextDim("W").h + 3);
    EXPECT_EQ(_list->GetListBoxSelectedText(), "two");
    ASSERT_FALSE(_recorder.reports.empty());
    EXPECT_EQ(_recorder.reports.back().what, "itemSet");
    EXPECT_EQ(_recorder.reports.back().itemId, 70);
    EXPECT_EQ(_recorder.reports.back().value, 1) << "a list box reports its new selection";

    // 110-pixel track, 10-pixel knob: 55 pixels in is the middle.
    Click(_slider->GetScreenX() + 55, _slider->GetScreenY() + 5);
    EXPECT_EQ(_slider->GetSliderValue(), 50);
    // A click 2 pixels into the track sets the slider to its lowest value, 0.
    Click(_slider->GetScreenX() + 2, _slider->GetScreenY() + 5);
    EXPECT_EQ(_slider->GetSliderValue(), 0);

    // Clicking a text input gives it the keyboard focus.
    ClickItem(_input);
    EXPECT_EQ(_dialog->GetFocusedInput(), _input);
}

TEST_F(DialogInputTest, ConfirmCommitsAndReportsEveryToggleCancelRestoresThem) {
    ClickItem(_check);
    ClickItem(_radioB);
    // Drops the reports from the toggle clicks so that only those made by the confirm remain.
    _recorder.reports.clear();
    // The first standard button has id 1 and closes the dialog as a confirm.
    ClickItem(_dialog->GetFirstButtonItem());
    EXPECT_FALSE(_dialog->IsShown());
    std::vector<std::pair<int, int>> set;
    // Keeps only the itemSet reports, as (item id, state) pairs, in the order they arrived.
    for (const auto& r : _recorder.reports) {
        if (r.what == "itemSet") {
            set.push_back({r.itemId, r.state ? 1 : 0});
        }
    }
    // The confirm reports each committed toggle: the check box turning on, then radio group 30
    // with Easy off before Hard on.
    EXPECT_EQ(set, (std::vector<std::pair<int, int>>{{21, 1}, {30, 0}, {30, 1}}));
    ASSERT_FALSE(_recorder.reports.empty());
    EXPECT_EQ(_recorder.reports.back().what, "clicked");
    EXPECT_EQ(_recorder.reports.back().itemId, 1);
    EXPECT_EQ(_recorder.reports.back().value, 0) << "a closing click reports button 0";

    // Shown again, changed, cancelled: back to what was confirmed.
    _dialog->SetListener(&_recorder);
    ASSERT_TRUE(_dialog->Show(1, 0, 100, 100, false));
    Run(400);
    ClickItem(_check);
    ClickItem(_radioA);
    // A second click on the chosen radio button does not commit it either.
    ClickItem(_radioA);
    // The second standard button cancels, which undoes the changes made since the dialog was
    // shown.
    ClickItem(_dialog->GetSecondButtonItem());
    EXPECT_FALSE(_dialog->IsShown());
    // The states return to what the confirm committed: check box on, Hard chosen.
    EXPECT_EQ(_check->GetState(), 1);
    EXPECT_EQ(_radioA->GetState(), 0);
    EXPECT_EQ(_radioB->GetState(), 1);
}

TEST_F(DialogInputTest, ReturnAndEscapeActThroughTheirKeyItems) {
    struct Case {
        const char* what;
        SDLKey key;
        int exitCode;
        bool closes;
    };
    // A Return on a button with exit code 0 clicks it but leaves the dialog open; Escape closes
    // the dialog even with exit code 0.
    const Case cases[] = {
        {"Return on a closing button", SDLK_RETURN, 1, true},
        {"Return on a button without exit code", SDLK_RETURN, 0, false},
        {"Escape", SDLK_ESCAPE, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingDialog* dialog = NewDialog(9);
        // A single button, id 33, serves as both the Enter item and the Escape item.
        DialogItem* button = dialog->AddButton(ButtonImage(40, 20, kRed), 5, 5, 33, c.exitCode);
        dialog->SetEnterKeyItem(button);
        dialog->SetEscKeyItem(button);
        dialog->AddText("Keys", 5, 40, 0, kWhite, _font.get());
        // Detaching the fixture's dialog and running a frame clear it away before the new dialog
        // is shown.
        _dialog->DetachDialog();
        Frame();
        ASSERT_TRUE(dialog->Show(0, 0, 300, 300, false));
        _recorder.reports.clear();
        Key(c.key);
        EXPECT_EQ(dialog->IsShown(), !c.closes);
        ASSERT_EQ(dialog->own.size(), 1u);
        // The dialog's own record and the listener hear the same key with different button
        // numbers: 0 and 1.
        EXPECT_EQ(dialog->own[0].value, 0) << "the dialog hears button 0";
        int clicks = 0;
        for (const auto& r : _recorder.reports) {
            if (r.what == "clicked") {
                ++clicks;
                EXPECT_EQ(r.itemId, 33);
                EXPECT_EQ(r.value, 1) << "the listener hears button 1";
            }
        }
        EXPECT_EQ(clicks, 1);
        // Each case removes its dialog before the next one is built.
        dialog->DetachDialog();
        Frame();
    }
}

TEST_F(DialogInputTest, TypingFollowsTheInputsLimits) {
    struct Case {
        const char* what;
        bool uppercase;
        std::string typed;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", false, "ab1", "ab1"},
        {"upper case only", true, "abZ", "ABZ"},
        {"beyond the maximum", false, "abcdefghij", "abcdefgh"},
        {"not alphanumeric", false, "a-b", "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from empty text, with the uppercase limit set only for that case.
        _input->SetText("");
        _input->SetUppercaseOnly(c.uppercase);
        Type(c.typed);
        EXPECT_EQ(_input->GetText(), c.expected);
    }
    // Backspace removes the last character; a character the keyboard could not translate
    // arrives as 127 and is swallowed, not typed.
    Key(SDLK_BACKSPACE);
    EXPECT_EQ(_input->GetText(), "a");
    // With the alphanumeric limit lifted, the two keys below can only be dropped for other
    // reasons: 0xE9 lies outside 1 to 127, and with a single input Tab changes nothing.
    _input->SetAlphaNumericOnly(false);
    _manager->KeyDown(SDLK_WORLD_4, KMOD_NONE, 0xE9);
    _manager->KeyDown(SDLK_TAB, KMOD_NONE, 9);
    EXPECT_EQ(_input->GetText(), "a");
}

TEST_F(DialogInputTest, TabCyclesThroughSeveralInputsAndDoesNothingWithOne) {
    // With one input, Tab keeps the focus where it is and types nothing into the text.
    Key(SDLK_TAB, 9);
    EXPECT_EQ(_dialog->GetFocusedInput(), _input);
    EXPECT_EQ(_input->GetText(), "");

    RecordingDialog* dialog = NewDialog(8);
    std::vector<DialogItem*> inputs;
    // Three inputs, ids 70 to 72, stacked 30 pixels apart.
    for (int i = 0; i < 3; ++i) {
        inputs.push_back(dialog->AddTextInput("", 5, 5 + 30 * i, 100, 24, 70 + i, _font.get(),
                                              kWhite, kBoxColor, 10, true, 0));
    }
    _dialog->DetachDialog();
    Frame();
    ASSERT_TRUE(dialog->Show(0, 0, 300, 300, false));
    // Focus starts on the first input; Tab follows the order of adding and wraps from the last
    // input back to the first: 0, 1, 2, 0, 1.
    const int expected[] = {1, 2, 0, 1};
    EXPECT_EQ(dialog->GetFocusedInput(), inputs[0]);
    for (int next : expected) {
        Key(SDLK_TAB, 9);
        EXPECT_EQ(dialog->GetFocusedInput(), inputs[next]);
    }
    // Typed text goes to the input that has the focus, inputs[1] after the last Tab.
    Type("x");
    EXPECT_EQ(inputs[1]->GetText(), "x");
}

TEST_F(DialogInputTest, ButtonsLightUpUnderThePointer) {
    DialogItem* ok = _dialog->GetFirstButtonItem();
    // Two frames after the pointer moves, the OK button is highlighted and painted in 0,200,0.
    _manager->MouseMove(ok->GetScreenX() + 5, ok->GetScreenY() + 5);
    Frame();
    Frame();
    EXPECT_TRUE(ok->IsHighlighted());
    EXPECT_EQ(Rgb(ok->GetScreenX() + 30, ok->GetScreenY() + 10), "0,200,0");
    // (5, 5) lies outside the dialog at (100, 100), so the highlight goes and the red normal frame
    // returns.
    _manager->MouseMove(5, 5);
    Frame();
    Frame();
    EXPECT_FALSE(ok->IsHighlighted());
    EXPECT_EQ(Rgb(ok->GetScreenX() + 30, ok->GetScreenY() + 10), Rgb(kRed));
}

}  // namespace
