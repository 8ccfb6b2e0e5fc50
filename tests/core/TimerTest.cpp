/*
 * Checks a countdown timer that a timer list drives once per frame. The fixture advances a fake
 * tick source and hands the game clock's time to TimerList::DoTimers. A Recorder listener writes
 * each callback as a text line, so a test can compare whole sequences. Most tests call Start, run
 * one frame with no time passed, and then advance time. Take empties the record between steps, so
 * each check sees only the calls made since the last one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameTime.h"
#include "TestClock.h"
#include "Timer.h"
#include "TimerList.h"
#include "TimerListener.h"

namespace {

using Events = std::vector<std::string>;

// Writes every listener call as one line: "<call> <id> <remaining> [x<ticks>]".
class Recorder : public TimerListener {
public:
    void TimerStarted(int id, unsigned remaining) override { Add("started", id, remaining); }
    void TimerAdjusted(int id, unsigned remaining) override { Add("adjusted", id, remaining); }
    void TimerPause(int id, unsigned remaining) override { Add("pause", id, remaining); }
    void TimerUnpause(int id, unsigned remaining) override { Add("unpause", id, remaining); }
    void TimerStopped(int id, unsigned remaining) override { Add("stopped", id, remaining); }
    // The tick count rides on the same line, so a frame that covers several intervals shows as one
    // call, as in "ticked 1 0 x5".
    void TimerTicked(int id, unsigned remaining, int ticks) override {
        Add("ticked", id, remaining);
        _events.back() += " x" + std::to_string(ticks);
    }
    void TimerExpired(int id) override {
        _events.push_back("expired " + std::to_string(id));
        // The hook runs after the line is recorded, so a callback that deletes timers leaves its
        // own "expired" line ahead of whatever those deletions report.
        if (_onExpired) {
            _onExpired(id);
        }
    }

    Events Take() { return std::exchange(_events, {}); }
    std::function<void(int)> _onExpired;

private:
    void Add(const char* call, int id, unsigned remaining) {
        _events.push_back(std::string(call) + " " + std::to_string(id) + " " +
                          std::to_string(remaining));
    }
    Events _events;
};

class TimerTest : public ::testing::Test {
protected:
    // Moves game time on and runs one frame of the timer list.
    void Frame(unsigned milliseconds = 0) {
        // Only the fake ticks move here; DoTimers gets _clock's time, which stays put once
        // _clock.Stop() has been called.
        _ticks.Advance(milliseconds);
        _timers.DoTimers(_clock.Time());
    }
    std::unique_ptr<Timer> MakeTimer(int id) {
        return std::make_unique<Timer>(&_clock, id, &_timers, &_listener);
    }

    TestClock _ticks{1000};
    GameTime _clock{0};
    TimerList _timers;
    Recorder _listener;
};

}  // namespace

TEST_F(TimerTest, TicksThenStopsAndExpiresOnTheFirstFrameAtTheEnd) {
    auto timer = MakeTimer(7);
    timer->Start(5000, 1000);
    EXPECT_TRUE(_timers.Contains(timer.get()));
    Frame();
    // Frames land every 250 ms, and a tick needs more than one full interval since the last tick.
    // So the 1000 ms frame is quiet, and ticks come at 1250, 2500, 3750 and 5000 ms, leaving 3750,
    // 2500, 1250 and 0; the 5000 ms frame also stops and expires the timer.
    for (int frame = 0; frame < 24; ++frame) {
        Frame(250);
    }
    const Events expected = {"started 7 5000",   "ticked 7 3750 x1", "ticked 7 2500 x1",
                             "ticked 7 1250 x1", "ticked 7 0 x1",    "stopped 7 0",
                             "expired 7"};
    EXPECT_EQ(_listener.Take(), expected);
    EXPECT_FALSE(timer->Started());
}

TEST_F(TimerTest, TickCountsWholeIntervalsSinceTheLastTick) {
    struct Case {
        unsigned gap;
        int ticks;  // 0: no tick on that frame
    };
    // A gap of exactly one interval gives no tick; past that, the count is the number of whole
    // intervals in the gap: 1999 gives 1, 3500 gives 3.
    const Case cases[] = {{1000, 0}, {1001, 1}, {1999, 1}, {2001, 2}, {3500, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        auto timer = MakeTimer(1);
        timer->Start(100000, 1000);
        Frame();
        // Also clears the stopped line from the previous case's timer, which was destroyed at the
        // end of its iteration while still started.
        _listener.Take();
        Frame(c.gap);
        Events expected;
        if (c.ticks > 0) {
            expected.push_back("ticked 1 " + std::to_string(100000 - c.gap) + " x" +
                               std::to_string(c.ticks));
        }
        EXPECT_EQ(_listener.Take(), expected);
    }
}

TEST_F(TimerTest, NextTickCountsFromTheTickingFrameNotFromAGrid) {
    auto timer = MakeTimer(1);
    timer->Start(100000, 1000);
    Frame();
    Frame(1500);
    _listener.Take();
    Frame(600);  // 2,100 ms after the start, but only 600 after the tick
    EXPECT_TRUE(_listener.Take().empty());
    // 401 ms more makes 1001 ms since the tick at 1500, so it ticks once with 100000 - 2501 =
    // 97499 left.
    Frame(401);
    EXPECT_EQ(_listener.Take(), Events{"ticked 1 97499 x1"});
}

TEST_F(TimerTest, PauseAddsThePauseLengthToTheEnd) {
    auto timer = MakeTimer(3);
    timer->Start(5000, 100000);
    Frame();
    Frame(1000);
    _listener.Take();

    // 4000 of 5000 ms remain; the 2000 ms paused frame leaves that untouched, so the end moves to
    // 7000 ms after the start.
    timer->Pause();
    EXPECT_FALSE(timer->Running());
    Frame(2000);
    EXPECT_EQ(timer->GetTimeRemaining(), 4000);
    timer->Unpause();
    EXPECT_EQ(_listener.Take(), (Events{"pause 3 4000", "unpause 3 4000"}));

    Frame(3999);
    EXPECT_EQ(timer->GetTimeRemaining(), 1);
    EXPECT_TRUE(_listener.Take().empty());
    Frame(1);
    EXPECT_EQ(_listener.Take(), (Events{"stopped 3 0", "expired 3"}));
}

TEST_F(TimerTest, StoppedClockHoldsARunningTimer) {
    auto timer = MakeTimer(1);
    timer->Start(5000, 1000);
    Frame();
    _clock.Stop();
    Frame(10000);
    EXPECT_EQ(timer->GetTimeRemaining(), 5000);
    EXPECT_TRUE(timer->Running());
}

TEST_F(TimerTest, AddAndSubtractMoveTheCountdownForLaterFrames) {
    struct Case {
        unsigned elapsed;  // game time run before the change; 0: before the first frame
        bool add;
        unsigned ms;
        bool clamp;
        int remaining;
    };
    // With 4000 left after 1000 ms, clamping caps an add at the 5000 it started with and stops a
    // subtract at 0; unclamped, these give 14000 and -6000.
    const Case cases[] = {
        {1000, true, 500, false, 4500},    {1000, true, 10000, true, 5000},
        {1000, true, 10000, false, 14000}, {0, true, 10000, true, 5000},
        {1000, false, 1000, false, 3000},  {0, false, 1000, false, 4000},
        {1000, false, 10000, true, 0},     {1000, false, 10000, false, -6000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.add ? "Add " : "Subtract ") << c.ms << " clamp "
                                          << c.clamp << " after " << c.elapsed);
        auto timer = MakeTimer(1);
        timer->Start(5000, 100000);
        if (c.elapsed > 0) {
            Frame();
            Frame(c.elapsed);
        }
        _listener.Take();
        c.add ? timer->Add(c.ms, c.clamp) : timer->Subtract(c.ms, c.clamp);
        EXPECT_EQ(timer->GetTimeRemaining(), c.remaining);
        // The listener never gets a negative remainder: an overdrawn timer reports 0.
        const int reported = c.remaining > 0 ? c.remaining : 0;
        EXPECT_EQ(_listener.Take(), Events{"adjusted 1 " + std::to_string(reported)});

        // The next frames go on from the adjusted time; nothing left expires at once.
        Frame();
        // After one frame with no time passed, the timer is still started only if time was left,
        // so both overdrawn cases end here.
        EXPECT_EQ(timer->Started(), c.remaining > 0);
        if (c.remaining > 0) {
            Frame(500);
            EXPECT_EQ(timer->GetTimeRemaining(), c.remaining - 500);
        }
    }
}

TEST_F(TimerTest, StartOnAStartedTimerChangesNothing) {
    auto timer = MakeTimer(1);
    timer->Start(5000, 1000);
    Frame();
    Frame(900);
    _listener.Take();

    // This call is ignored, and 5000 - 900 = 4100 stays along with the 1000 ms interval, so the 50
    // ms frame stays quiet.
    timer->Start(9000, 10);
    EXPECT_TRUE(_listener.Take().empty());
    EXPECT_EQ(timer->GetTimeRemaining(), 4100);
    Frame(50);  // would tick with a 10 ms interval
    EXPECT_TRUE(_listener.Take().empty());
    // No tick has come since the start, so reaching 5000 ms reports five whole intervals in one
    // call, together with the stop and the expiry.
    Frame(4050);
    EXPECT_EQ(_listener.Take(), (Events{"ticked 1 0 x5", "stopped 1 0", "expired 1"}));
}

TEST_F(TimerTest, RestartRunsTheFullDurationAgainWithoutAStopCall) {
    auto timer = MakeTimer(1);
    timer->Start(5000, 100000);
    Frame();
    Frame(3000);
    _listener.Take();

    timer->Restart();
    EXPECT_EQ(_listener.Take(), Events{"started 1 5000"});
    EXPECT_EQ(_timers.Size(), 1u);
    Frame();
    Frame(4999);
    EXPECT_TRUE(timer->Started());
    Frame(1);
    EXPECT_FALSE(timer->Started());
}

TEST_F(TimerTest, NotifiedStopLeavesTheListSilentStopStays) {
    auto notified = MakeTimer(1);
    auto silent = MakeTimer(2);
    notified->Start(5000, 1000);
    silent->Start(5000, 1000);
    Frame();
    _listener.Take();

    // Stop(false) reports the stop and marks the timer to leave the list on the next frame;
    // Stop(true) reports nothing and keeps it listed, just not started.
    notified->Stop(false);
    silent->Stop(true);
    EXPECT_EQ(_listener.Take(), Events{"stopped 1 5000"});
    EXPECT_TRUE(notified->CanDetach());
    EXPECT_FALSE(silent->CanDetach());

    Frame();
    EXPECT_FALSE(_timers.Contains(notified.get()));
    EXPECT_FALSE(notified->CanDetach());
    Frame();
    EXPECT_TRUE(_timers.Contains(silent.get()));
    EXPECT_FALSE(silent->Started());

    // Stopping an idle timer does nothing.
    notified->Stop(false);
    EXPECT_TRUE(_listener.Take().empty());
    EXPECT_FALSE(notified->CanDetach());
}

TEST_F(TimerTest, TimersExpiringOnOneFrameLeaveOnSuccessiveFrames) {
    auto first = MakeTimer(1);
    auto second = MakeTimer(2);
    first->Start(1000, 1000);
    second->Start(1000, 1000);
    Frame();
    // Both expire on the 1000 ms frame, but the list still holds both; each later frame takes one
    // out, the first started going first.
    Frame(1000);
    EXPECT_FALSE(first->Started());
    EXPECT_FALSE(second->Started());
    EXPECT_EQ(_timers.Size(), 2u);

    Frame();
    EXPECT_FALSE(_timers.Contains(first.get()));
    EXPECT_TRUE(_timers.Contains(second.get()));
    Frame();
    EXPECT_EQ(_timers.Size(), 0u);
}

TEST_F(TimerTest, DestroyedTimerLeavesItsList) {
    auto timer = MakeTimer(1);
    timer->Start(5000, 1000);
    _listener.Take();
    // Destroying a started timer reports its stop with the time left and takes it out of the list,
    // so the later frame runs over an empty list.
    timer.reset();
    EXPECT_EQ(_timers.Size(), 0u);
    EXPECT_EQ(_listener.Take(), Events{"stopped 1 5000"});
    Frame(6000);
}

TEST_F(TimerTest, ListenerMayDeleteTimersWhileTheListRuns) {
    auto first = MakeTimer(1);
    auto second = MakeTimer(2);
    auto third = MakeTimer(3);
    first->Start(1000, 100000);
    second->Start(5000, 100000);
    third->Start(1000, 100000);
    // The first to expire deletes itself and the timer after it.
    _listener._onExpired = [&](int id) {
        if (id == 1) {
            first.reset();
            second.reset();
        }
    };
    Frame();
    Frame(1000);
    // Deleting the second timer inside the first one's expiry reports its stop with all 5000 left.
    // The list still reaches the third timer, which expires on the same frame and leaves on the
    // next.
    const Events expected = {"started 1 1000", "started 2 5000", "started 3 1000", "stopped 1 0",
                             "expired 1",      "stopped 2 5000", "stopped 3 0",    "expired 3"};
    EXPECT_EQ(_listener.Take(), expected);
    EXPECT_EQ(_timers.Size(), 1u);
    Frame();
    EXPECT_EQ(_timers.Size(), 0u);
}

TEST_F(TimerTest, TimerOutlivingItsListIsSafeToDestroy) {
    auto timers = std::make_unique<TimerList>();
    Timer timer(&_clock, 1, timers.get(), &_listener);
    timer.Start(5000, 1000);
    // The list is gone before the timer, and Restart and the timer's destructor then run without
    // it.
    timers.reset();
    timer.Restart();
    EXPECT_TRUE(timer.Started());
}

TEST_F(TimerTest, TimerWithoutListOrListenerRunsThroughDoIt) {
    Timer timer(&_clock, 1, nullptr, nullptr);
    timer.Start(100, 10);
    // DoIt runs the timer directly with no list or listener: 50 ms in leaves 50, and 100 ms in
    // ends it.
    timer.DoIt();
    _ticks.Advance(50);
    timer.DoIt();
    EXPECT_EQ(timer.GetTimeRemaining(), 50);
    _ticks.Advance(50);
    timer.DoIt();
    EXPECT_FALSE(timer.Started());
}

TEST_F(TimerTest, ZeroIntervalNeverTicksAndStillExpires) {
    auto timer = MakeTimer(1);
    // A zero interval counts and reports no ticks; expiry comes on the 1200 ms frame, the first at
    // or past 1000.
    timer->Start(1000, 0);
    EXPECT_EQ(timer->GetTicksRemaining(), 0);
    Frame();
    Frame(600);
    Frame(600);
    EXPECT_EQ(_listener.Take(), (Events{"started 1 1000", "stopped 1 0", "expired 1"}));
}

TEST_F(TimerTest, TicksRemainingCountsWholeIntervals) {
    auto timer = MakeTimer(1);
    timer->Start(5000, 1000);
    Frame();
    // 4500 ms left holds four whole 1000 ms intervals; the part of an interval left over is
    // dropped.
    Frame(500);
    EXPECT_EQ(timer->GetTicksRemaining(), 4);
}
