/*
 * Tests the frame loop of an animation manager driven by a test clock under SDL's dummy video
 * driver. The fixture builds the screen, a recording manager and its cast, then runs one frame;
 * each test queues input, timers, pauses, repaints, screen-mode switches or transitions and checks
 * what one or more later frames did with them. Mouse events are queued and take effect only when a
 * frame runs, while keys reach the cast at once. Frame both advances the clock and calls DoIt, so
 * clock time passes only through it or a direct Advance.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "AnimationManager.h"
#include "Canvas.h"
#include "Cast.h"
#include "CastMember.h"
#include "GameTime.h"
#include "MouseMoveListener.h"
#include "ScreenTransition.h"
#include "StageFixture.h"
#include "TestClock.h"
#include "TestFolders.h"
#include "Timer.h"
#include "TimerListener.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// Counts the frames that present the whole screen.
class RecordingManager : public AnimationManager {
public:
    using AnimationManager::AnimationManager;
    // Records the manager's own dirty list before the base class consumes it, so the record
    // reflects this frame's painting.
    void UpdateRects() override {
        Record(GetDirtyRects());
        AnimationManager::UpdateRects();
    }
    // Records the paint canvas's dirty list instead, since that canvas, not the manager, holds the
    // areas presented by a flip.
    bool Flip() override {
        Record(GetPaintCanvas()->GetDirtyRects());
        return AnimationManager::Flip();
    }
    // One entry per UpdateRects or Flip call: true only when that call's dirty list was exactly
    // the whole 800x600 screen.
    std::vector<bool> wholeScreen;

private:
    // A list of two rectangles that together cover the screen still counts as false; only a single
    // rectangle at the origin of full screen size counts.
    void Record(const std::list<Rectangle*>& rects) {
        wholeScreen.push_back(rects.size() == 1 &&
                              *rects.front() == Rectangle(0, 0, kWidth, kHeight));
    }
};

// An 800x600x32 screen under the dummy driver, a manager over it and its default cast; time is the
// test clock's, for the game clock and for the mouse timing alike.
class FrameTest : public ::testing::Test {
protected:
    // The setup ends with one frame, so every test starts after the manager's first frame has been
    // handled.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        _screen = SDL_SetVideoMode(kWidth, kHeight, 32, SDL_SWSURFACE);
        ASSERT_NE(_screen, nullptr) << SDL_GetError();
        _manager = std::make_unique<RecordingManager>(nullptr, _screen, false);
        _cast = _manager->GetCast();
        Frame();
    }
    // The second cast is released while the manager it was built over still exists, and SDL is
    // shut down last.
    void TearDown() override {
        _otherCast.reset();
        _manager.reset();
        SDL_Quit();
    }

    // The default 20 ms step is what most tests use between queueing input and checking its
    // effect.
    void Frame(Uint32 ms = 20) {
        _clock.Advance(ms);
        _manager->DoIt();
    }
    // Members are 50x50 squares at the given corner, so one at (100,100) covers x and y from 100
    // to 149.
    PaintedMember* Member(int x, int y, int priority, bool acceptsInput = true) {
        auto* member = new PaintedMember(_cast, x, y, 50, 50, priority, Color(200, 0, 0));
        if (acceptsInput) {
            member->AcceptInput(false);
        }
        return member;
    }
    // Red, green and blue of a pixel as "r,g,b".
    static std::string Rgb(const Color& c) {
        // Comparing colours as strings makes a failing expectation print the channels readably.
        return std::to_string(c.GetR()) + "," + std::to_string(c.GetG()) + "," +
               std::to_string(c.GetB());
    }
    void Click(int x, int y) {
        _manager->MouseDown(x, y, 1);
        _manager->MouseUp(x, y, 1);
    }

    TestClock _clock{10000};
    SDL_Surface* _screen = nullptr;
    std::unique_ptr<RecordingManager> _manager;
    Cast* _cast = nullptr;
    std::unique_ptr<Cast> _otherCast;
};

TEST_F(FrameTest, AClickReachesOnlyTheFrontMostMemberThatAcceptsIt) {
    struct Case {
        const char* what;
        bool frontAcceptsInput;
        bool frontVisible;
        int frontClicks;
        int backClicks;
    };
    const Case cases[] = {
        {"the front member takes it", true, true, 1, 0},
        {"a front member without input lets it through", false, true, 0, 1},
        {"a hidden front member lets it through", true, false, 0, 1},
    };
    // Each case builds fresh members and deletes them afterwards, with a frame in between, so one
    // case's members never receive the next case's click.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintedMember* back = Member(100, 100, 5);
        PaintedMember* front = Member(120, 120, 2, c.frontAcceptsInput);
        front->Show(c.frontVisible);
        // The point (130,130) lies inside both squares: the back one spans 100..149 and the front
        // one 120..169; the lower priority value, 2, is the member expected to be checked first.
        Click(130, 130);
        EXPECT_EQ(front->clicks + back->clicks, 0) << "delivered before the frame";
        Frame();
        EXPECT_EQ(front->clicks, c.frontClicks);
        EXPECT_EQ(back->clicks, c.backClicks);
        EXPECT_EQ(_manager->GetLastMouseX(), 130);
        EXPECT_EQ(_manager->GetLastMouseY(), 130);
        _cast->SafeDelete(front);
        _cast->SafeDelete(back);
        // This frame lets the deletions take effect before the next case's members are made.
        Frame();
    }
}

TEST_F(FrameTest, ADialogInItsSlotKeepsClicksFromTheRestOfTheCast) {
    PaintedMember* member = Member(100, 100, 5);
    auto* dialog = new SlotDialog(_cast, 400, 300, 50, 50, 1);
    ASSERT_TRUE(_cast->AttachDialog(dialog, false, false));
    _clock.Advance(400);  // past the guard against presses right after an attach
    // Both clicks fall inside their targets: (110,110) in the member's 100..149 square and
    // (410,310) in the dialog's 400..449 by 300..349 square; the member's count of presses must
    // stay zero.
    Click(110, 110);
    Click(410, 310);
    Frame();
    EXPECT_EQ(member->downs, 0);
    EXPECT_EQ(dialog->clicks, 1);
}

TEST_F(FrameTest, ACastSwitchTakesEffectAtTheNextFrameAndDropsTheQueuedMouseEvents) {
    PaintedMember* member = Member(100, 100, 5);
    // The second cast paints on the manager's fade canvas and is owned by the fixture, not the
    // manager.
    _otherCast = std::make_unique<Cast>(_manager.get(), _manager->GetFadeCanvas());
    auto* other = new PaintedMember(_otherCast.get(), 100, 100, 50, 50, 5, Color(0, 0, 200));
    other->AcceptInput(false);
    Click(110, 110);
    // The switch is deferred, so the cast reported right after is still the first one, and the
    // click queued before it reaches neither cast.
    _manager->SetCast(_otherCast.get());
    EXPECT_EQ(_manager->GetCast(), _cast);
    Frame();
    EXPECT_EQ(_manager->GetCast(), _otherCast.get());
    EXPECT_EQ(member->downs + other->downs, 0);
    // Events queued after the switch reach the new cast.
    Click(110, 110);
    Frame();
    EXPECT_EQ(other->clicks, 1);
    EXPECT_EQ(member->downs, 0);
    // Back to the first cast, whose members were kept.
    _manager->SetCast(_cast);
    Frame();
    Click(110, 110);
    Frame();
    EXPECT_EQ(member->clicks, 1);
}

TEST_F(FrameTest, AHoverStartsOnceAfterTheMouseRestsAThousandMilliseconds) {
    PaintedMember* resting = Member(100, 100, 5);
    PaintedMember* next = Member(300, 100, 5);
    _manager->MouseMove(110, 110);
    // The move is handled in this 10 ms frame, so rest is timed from here: 999 ms later there is
    // no hover, and after one more millisecond the total is exactly 1000.
    Frame(10);
    Frame(999);
    EXPECT_EQ(resting->hovers, 0) << "999 ms of rest";
    Frame(1);
    EXPECT_EQ(resting->hovers, 1) << "1,000 ms of rest";
    Frame(3000);
    EXPECT_EQ(resting->hovers, 1) << "a hover starts once";
    // A move within the member keeps the hover; a move onto another member ends it.
    _manager->MouseMove(112, 112);
    Frame();
    EXPECT_EQ(resting->hoverEnds, 0);
    // The point (310,110) lies in the second member's 300..349 square, which ends the first hover
    // and starts a fresh 1000 ms wait for the new member.
    _manager->MouseMove(310, 110);
    Frame();
    EXPECT_EQ(resting->hoverEnds, 1);
    Frame(999);
    EXPECT_EQ(next->hovers, 0);
    Frame(1);
    EXPECT_EQ(next->hovers, 1);
}

// Takes the moves (and, when asked, the drags) before the cast sees them.
class MoveTaker : public MouseMoveListener {
public:
    // Returning true takes the event, so the cast never sees it; the counters record every offer
    // whether taken or not.
    bool MouseMoved(int, int) override {
        ++moves;
        return takeMoves;
    }
    bool MouseDragged(int, int) override {
        ++drags;
        return takeDrags;
    }
    bool takeMoves = false;
    bool takeDrags = false;
    int moves = 0;
    int drags = 0;
};

TEST_F(FrameTest, AMouseMoveListenerTakesMovesAndDragsBeforeTheCast) {
    PaintedMember* member = Member(100, 100, 5);
    MoveTaker taker;
    _manager->SetMouseMoveListener(&taker);
    // With moves taken, the member records no mouse-over at all.
    taker.takeMoves = true;
    _manager->MouseMove(110, 110);
    Frame();
    EXPECT_EQ(taker.moves, 1);
    EXPECT_TRUE(member->overs.empty());
    // A drag is offered as a move first and then as a drag.
    taker.takeMoves = false;
    taker.takeDrags = true;
    // The drag counts as the second move and the first drag, and since the drag is taken it too
    // leaves the member untouched.
    _manager->MouseDrag(115, 115);
    Frame();
    EXPECT_EQ(taker.moves, 2);
    EXPECT_EQ(taker.drags, 1);
    // Moves it does not take reach the cast.
    _manager->MouseMove(111, 111);
    Frame();
    // Only the untaken move reaches the member, recorded as a single entry.
    EXPECT_EQ(member->overs, std::vector<bool>{true});
}

TEST_F(FrameTest, WithMasterInputOffMouseEventsAreDroppedAndKeysKeptFromTheCast) {
    PaintedMember* member = Member(100, 100, 5);
    member->AllowKeystrokes(true);
    _manager->SetMasterInput(false);
    // Events sent while master input is off are dropped for good: turning it back on before the
    // frame does not bring the click back.
    Click(110, 110);
    // KeyDown reports true even though the cast gets no keystroke while input is off.
    EXPECT_TRUE(_manager->KeyDown(SDLK_a, KMOD_NONE, 'a'));
    _manager->SetMasterInput(true);
    Frame();
    EXPECT_EQ(member->downs, 0);
    EXPECT_EQ(member->keyDowns, 0);
    _manager->KeyDown(SDLK_a, KMOD_NONE, 'a');
    _manager->KeyUp(SDLK_a, KMOD_NONE, 'a');
    EXPECT_EQ(member->keyDowns, 1) << "keys are delivered at once";
    EXPECT_EQ(member->keyUps, 1);
}

// Notes how far the cast had animated when the timer ran out.
class ExpiryWatcher : public TimerListener {
public:
    explicit ExpiryWatcher(PaintedMember* member) : _member(member) {}
    // Stores the member's animation count at the moment of expiry, which shows whether the timer
    // ran before or after the cast animated within that frame.
    void TimerExpired(int) override { animationsAtExpiry.push_back(_member->animations); }
    std::vector<int> animationsAtExpiry;

private:
    PaintedMember* _member;
};

TEST_F(FrameTest, AttachedTimersRunEveryFrameBeforeTheCastAnimates) {
    PaintedMember* member = Member(100, 100, 5);
    ExpiryWatcher watcher(member);
    // The timer reads the manager's game time and reports to the watcher.
    Timer timer(_manager->GetGameTime(), 1, _manager.get(), &watcher);
    timer.Start(100, 1000);
    _manager->AttachTimer(&timer);
    // The attach is expected to add exactly one entry to the manager's timer list.
    EXPECT_EQ(TimersOf(_manager.get())->Size(), 1u) << "attached once";
    Frame(50);
    const int animationsBefore = member->animations;
    Frame(60);
    Frame(60);
    ASSERT_EQ(watcher.animationsAtExpiry.size(), 1u);
    // With A animations after the 50 ms frame, the next frame animates once to reach A+1; the
    // expiry seeing A+1 means it fired in the third frame, before that frame's animation.
    EXPECT_EQ(watcher.animationsAtExpiry[0], animationsBefore + 1);
    Frame();
    Frame();
    // Two more frames give the manager time to drop the expired timer from its list.
    EXPECT_EQ(TimersOf(_manager.get())->Size(), 0u) << "an expired timer leaves the list";
}

TEST_F(FrameTest, APauseHoldsPauseableMembersAndShiftsTheirMovesByItsLength) {
    PaintedMember* mover = Member(0, 100, 5, false);
    PaintedMember* steady = Member(0, 300, 5, false);
    PaintedMember* hider = Member(600, 100, 5, false);
    steady->SetPauseable(false);
    hider->HideOnPause(true);
    // Both moves cover 100 pixels in 1000 ms, so x grows by 1 per 10 ms: 200 ms gives x=20.
    mover->MoveTo(100, 100, 1000, false, 0);
    steady->MoveTo(100, 300, 1000, false, 0);
    Frame(200);
    EXPECT_EQ(mover->GetX(), 20);
    _manager->PauseMode(true, true);
    EXPECT_TRUE(_manager->PauseMode());
    EXPECT_TRUE(_manager->PauseButtonPressed());
    EXPECT_FALSE(hider->IsVisible());
    Frame(250);
    Frame(250);
    EXPECT_EQ(_manager->GetElapsedTimePaused(), 500u);
    EXPECT_EQ(mover->GetX(), 20) << "pauseable members stand still";
    // The non-pauseable member keeps moving through the 500 ms pause: 200+500 = 700 ms gives x=70.
    EXPECT_EQ(steady->GetX(), 70) << "members that are not pauseable go on";
    _manager->PauseMode(false, false);
    EXPECT_FALSE(_manager->PauseButtonPressed());
    // Leaving the pause resets the paused-time count and shows the member that was hidden on pause
    // again.
    EXPECT_EQ(_manager->GetElapsedTimePaused(), 0u);
    EXPECT_TRUE(hider->IsVisible());
    Frame(200);
    // The 500 paused ms are added to the mover's schedule, so 200 more ms bring its elapsed move
    // time to 400 and x to 40; another 600 ms complete the 1000 and reach x=100.
    EXPECT_EQ(mover->GetX(), 40) << "the move resumes where it stood";
    Frame(600);
    EXPECT_EQ(mover->GetX(), 100);
}

TEST_F(FrameTest, AFullRepaintCoversOneFrameWindowedAndThreeInFullScreen) {
    struct Case {
        bool fullScreen;
        std::vector<bool> wholeScreen;
    };
    const Case cases[] = {
        {false, {true, false, false, false}},
        {true, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fullScreen ? "full screen" : "windowed");
        _manager->SetScreenMode(c.fullScreen);
        // Five frames let any repaint left from a mode switch finish before the recording is
        // cleared.
        for (int i = 0; i < 5; ++i) {
            Frame();
        }
        _manager->wholeScreen.clear();
        // A windowed full repaint shows the whole screen for one frame; full screen shows it for
        // three, and the fourth frame is partial in both modes.
        _manager->RepaintAll(false);
        for (size_t i = 0; i < c.wholeScreen.size(); ++i) {
            Frame();
        }
        EXPECT_EQ(_manager->wholeScreen, c.wholeScreen);
    }
}

TEST_F(FrameTest, ARefusedDirtyAreaWhileAFullRepaintIsQueued) {
    auto* area = new Rectangle(10, 10, 20, 20);
    // Before the full repaint is queued, an area is accepted into the dirty list.
    EXPECT_TRUE(_manager->AddDirtyRect(area));
    _manager->RepaintAll(false);
    Rectangle stays(30, 30, 5, 5);
    // Once a full repaint is queued, further areas are refused, and the list keeps the single
    // earlier entry.
    EXPECT_FALSE(_manager->AddDirtyRect(&stays));
    EXPECT_EQ(_manager->GetDirtyRects().size(), 1u);
    Frame();
    auto* next = new Rectangle(10, 10, 20, 20);
    EXPECT_TRUE(_manager->AddDirtyRect(next)) << "the mark lasts one frame";
}

TEST_F(FrameTest, AScreenModeSwitchWaitsForTheEndOfTheFrame) {
    // The log level is raised so the mode switch writes the lines checked below.
    _manager->SetLogLevel(2);
    // Classic SDL's dummy driver reports no video memory, sdl12-compat some: the minimum is set
    // above whatever this one reports.
    const int videoMemory = static_cast<int>(SDL_GetVideoInfo()->video_mem);
    // One byte more than whatever the driver reports makes the memory always too small, forcing
    // single buffering whichever SDL build runs the test.
    _manager->SetMinimumVideoMemory(videoMemory + 1);
    // The switch is only pending until the frame ends; the manager is still windowed here.
    _manager->SetScreenMode(true);
    EXPECT_TRUE(_manager->AboutToSetNewScreenMode());
    EXPECT_FALSE(_manager->IsFullScreen());
    Frame();
    EXPECT_FALSE(_manager->AboutToSetNewScreenMode());
    EXPECT_TRUE(_manager->IsFullScreen());
    EXPECT_EQ(_manager->GetSurface(), SDL_GetVideoSurface());
    EXPECT_EQ(_manager->GetW(), kWidth);
    EXPECT_EQ(_manager->GetH(), kHeight);
    EXPECT_FALSE(_manager->DoubleBufferAllowed());
    // With single buffering the manager itself is the paint canvas.
    EXPECT_EQ(_manager->GetPaintCanvas(), _manager.get());
    // Flushing the debug output lets the log file be read back with the switch's messages in it.
    Debug reader("LogReader");
    reader.DebugFlush();
    const std::string log = TestFolders::ReadFile(TestFolders::Support() + "debug.txt");
    EXPECT_NE(log.find("SET SCREEN MODE 1"), std::string::npos);
    EXPECT_NE(log.find("Not enough video memory -- using single buffering: " +
                       std::to_string(videoMemory)),
              std::string::npos);
    EXPECT_NE(log.find("Not Using Double Buffering"), std::string::npos);

    // Asking for the mode in use withdraws a pending switch.
    _manager->SetScreenMode(false);
    _manager->SetScreenMode(true);
    EXPECT_FALSE(_manager->AboutToSetNewScreenMode());
    Frame();
    EXPECT_TRUE(_manager->IsFullScreen());
    // A reset applies the full-screen mode again.
    _manager->ResetScreenMode();
    EXPECT_TRUE(_manager->AboutToSetNewScreenMode());
    Frame();
    _manager->SetScreenMode(false);
    Frame();
    EXPECT_FALSE(_manager->IsFullScreen());
    _manager->ResetScreenMode();
    EXPECT_FALSE(_manager->AboutToSetNewScreenMode()) << "nothing to reset in a window";
}

TEST_F(FrameTest, EnoughVideoMemoryGivesFullScreenABackCanvasPresentedThroughTheScreen) {
    PaintedMember* member = Member(100, 100, 5);
    // A minimum of zero is met by any reported amount, so double buffering is allowed.
    _manager->SetMinimumVideoMemory(0);
    _manager->SetScreenMode(true);
    Frame();
    ASSERT_TRUE(_manager->DoubleBufferAllowed());
    Canvas* back = _manager->GetPaintCanvas();
    ASSERT_NE(back, _manager.get());
    EXPECT_EQ(back->GetW(), kWidth);
    member->Move(200, 200, false);
    Frame();
    // The member now spans 200..249, so (210,210) must be red both on the back canvas and on the
    // screen it is presented through.
    EXPECT_EQ(Rgb(_manager->GetPixel(210, 210)), Rgb(Color(200, 0, 0)));
    EXPECT_EQ(Rgb(back->GetPixel(210, 210)), Rgb(Color(200, 0, 0)));
    // Back in a window the screen is painted directly.
    _manager->SetScreenMode(false);
    Frame();
    EXPECT_EQ(_manager->GetPaintCanvas(), _manager.get());
}

// Notes the calls the manager makes on a transition.
class CountingTransition : public ScreenTransition {
public:
    using ScreenTransition::ScreenTransition;
    void TransitionBegin() override { ++begins; }
    void TransitionEnded() override { ++ends; }
    // Paints the fade's areas itself, instead of the fade colour.
    void DoIt(Canvas* canvas, Rectangle* rect) override {
        ++paints;
        canvas->FillRect(*rect, Color(0, 0, 255));
    }
    int begins = 0, ends = 0, paints = 0;
};

TEST_F(FrameTest, AScreenTransitionRunsWithTheNextFadeOutAndEndsWithIt) {
    Member(100, 100, 5);
    RecordingListener listener;
    CountingTransition transition(_manager.get(), nullptr, 300, &listener);
    // Start registers the transition with the manager at once, but TransitionBegin waits for the
    // next frame.
    transition.Start();
    EXPECT_EQ(_manager->GetScreenTransition(), &transition);
    EXPECT_EQ(transition.begins, 0) << "it begins with the next frame";
    Frame();
    EXPECT_EQ(transition.begins, 1);
    EXPECT_TRUE(_manager->FadingOut());
    Frame(150);
    // Halfway through the 300 ms fade the master alpha reads 128; at the end it reads 0.
    EXPECT_EQ(_manager->GetMasterAlpha(), 128);
    EXPECT_GT(transition.paints, 0);
    // The member at (100,100) is red, so blue at (110,110) shows the transition, not the member,
    // painted that area.
    EXPECT_EQ(Rgb(_manager->GetPixel(110, 110)), "0,0,255")
        << "the transition paints the member's area";
    EXPECT_EQ(_manager->GetScreenTransition(), &transition);
    EXPECT_EQ(transition.ends, 0);
    Frame(150);
    // The transition ends when the fade completes, the manager drops it, and the listener receives
    // exactly one cue.
    EXPECT_EQ(transition.ends, 1);
    EXPECT_EQ(_manager->GetScreenTransition(), nullptr);
    ASSERT_EQ(listener.cues.size(), 1u);
    EXPECT_EQ(listener.cues[0].code, 8);
    EXPECT_EQ(_manager->GetMasterAlpha(), 0);
}

TEST_F(FrameTest, AScreenTransitionStartedWhenAlreadyFadedOutEndsAtOnce) {
    // With the master alpha already at 0 there is nothing to fade, so the first frame both begins
    // and ends the transition.
    _manager->SetMasterAlpha(0);
    RecordingListener listener;
    CountingTransition transition(_manager.get(), nullptr, 300, &listener);
    transition.Start();
    Frame();
    EXPECT_EQ(transition.begins, 1);
    EXPECT_EQ(transition.ends, 1);
    EXPECT_EQ(_manager->GetScreenTransition(), nullptr);
    ASSERT_EQ(listener.cues.size(), 1u);
    EXPECT_EQ(listener.cues[0].code, 8);
}

}  // namespace
