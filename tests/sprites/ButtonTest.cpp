/*
 * Tests CastMemberButton on the fixture's four-cell sheet through its cast, clock and a recording
 * listener. Mouse calls go to the cast, which passes them to the button. The tests check which
 * press-and-release pairs report a click, which frame shows for each mouse state, how Blink times
 * its flashes, and how a button driven by a config script waits for its blink before moving on.
 * GetFrame gives the state and PixelAt shows what was painted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CastMemberButton.h"
#include "SpriteFixture.h"

using SpritePictures::FrameColor;

namespace {

// Buttons on the four-cell sheet: column 0 up, 1 pressed, 2 over, 3 disabled.
class ButtonTest : public SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        // Identifier 17 is what the click test expects back as the first value of a reported
        // click.
        _button = new CastMemberButton(_cast.get(), "strip4", 17, 100, 100, 5);
        _button->SetButtonListener(&_listener);
        // One frame is run so the button is painted and placed before any mouse input arrives.
        RunFrame(20);
    }

    CastMemberButton* _button = nullptr;
    RecordingButtonListener _listener;
};

TEST_F(ButtonTest, OnlyAPressAndReleaseInsideAnEnabledButtonReportsAClick) {
    struct Case {
        const char* what;
        bool enabled;
        int dragX, dragY;  // a drag before the release; 0, 0 for none
        int releaseX, releaseY;
        int clicks;
    };
    // The release point decides the outcome. "left and came back" drags out to 300,300 and back to
    // 106,106 before releasing, so it counts. "released outside in the same pass" sends MouseUp at
    // 300,300 with no drag at all.
    const Case cases[] = {
        {"inside", true, 0, 0, 105, 105, 1},
        {"dragged out and released outside", true, 300, 300, 300, 300, 0},
        {"released outside in the same pass", true, 0, 0, 300, 300, 0},
        {"left and came back", true, 300, 300, 106, 106, 1},
        {"disabled", false, 0, 0, 105, 105, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _listener.clicks.clear();
        _button->SetEnabled(c.enabled);
        _cast->MouseDown(105, 105, 1);
        // An enabled button shows the pressed cell 1 while held, and a disabled one keeps cell 3.
        EXPECT_EQ(_button->GetFrame(), c.enabled ? 1 : 3);
        if (c.dragX != 0) {
            _cast->MouseDrag(c.dragX, c.dragY);
            _cast->MouseDrag(c.releaseX, c.releaseY);
        }
        // The 1.5 s hold between press and release does not stop the release from counting as a
        // click.
        _clock.Advance(1500);
        _cast->MouseUp(c.releaseX, c.releaseY, 1);
        EXPECT_EQ(static_cast<int>(_listener.clicks.size()), c.clicks);
        if (c.clicks == 1) {
            EXPECT_EQ(_listener.clicks[0], std::make_pair(17, 1));
        }
        // After the release the button is back on cell 0 in every case, even when the mouse is
        // still over it.
        EXPECT_EQ(_button->GetFrame(), c.enabled ? 0 : 3);
    }
}

TEST_F(ButtonTest, TheLookFollowsTheMouseAndADisabledButtonShowsItsDisabledFrame) {
    _cast->MouseMove(105, 105);
    EXPECT_EQ(_button->GetFrame(), 2);
    RunFrame(40);
    EXPECT_TRUE(SameColor(PixelAt(105, 105), FrameColor(2)));
    _cast->MouseMove(300, 300);
    EXPECT_EQ(_button->GetFrame(), 0);

    _button->SetEnabled(false);
    RunFrame(60);
    EXPECT_TRUE(SameColor(PixelAt(105, 105), FrameColor(3)));
    _cast->MouseMove(105, 105);
    EXPECT_EQ(_button->GetFrame(), 3) << "a disabled button ignores the mouse";
    _button->SetEnabled(true);
    // Enabling again gives cell 0 at once, although the mouse still rests on the button.
    EXPECT_EQ(_button->GetFrame(), 0);
}

TEST_F(ButtonTest, BlinkFlashesThePressedLookTheGivenTimesAndEndsUp) {
    _button->Animate(1000);
    _button->Blink(3, 50);
    std::vector<int> frames;
    // This gives 16 samples, 1001 through 1376 in 25 ms steps, two per 50 ms half-period.
    for (unsigned t = 1001; t <= 1400; t += 25) {
        _button->Animate(t);
        frames.push_back(_button->GetFrame());
    }
    // Highlighted from 1001, then every 50 ms up and highlighted in turn, up for good at 1301.
    const std::vector<int> expected = {1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(frames, expected);
}

TEST_F(ButtonTest, AScriptedButtonWaitsForItsBlinkAndReportsClicksWithIdentifierZero) {
    ASSERT_TRUE(TestFolders::WriteFile("cfg/button.cfg",
                                       "[Init]\nImage=strip4\nMove=300,300\n"
                                       "[State0]\nBlink=2\nBlinkTimeOn=50\nBlinkCue=1\n"
                                       "[State1]\nMoveRel=10,0\n"));
    // The script's Init moves it to 300,300. State0 blinks twice and raises a cue at the end, and
    // State1 shifts it 10 to the right.
    auto* scripted = new CastMemberButton("cfg/button.cfg", nullptr, nullptr, nullptr);
    scripted->SetCast(_cast.get());
    scripted->SetButtonListener(&_listener);
    scripted->StartAnimation(0, false);
    for (unsigned t = 40; t <= 400; t += 10) {
        RunFrame(t);
    }
    // 300 from Move plus 10 from State1's MoveRel gives 310, which State1 only reaches after the
    // blink cue.
    EXPECT_EQ(scripted->GetX(), 310) << "the end of the blink advanced the script";
    EXPECT_EQ(scripted->GetFrame(), 0);
    // The point 315,305 lies inside the 10x10 cell now placed at 310,300.
    _cast->MouseDown(315, 305, 1);
    _cast->MouseUp(315, 305, 1);
    ASSERT_EQ(_listener.clicks.size(), 1u);
    EXPECT_EQ(_listener.clicks[0].first, 0);
}

}  // namespace
