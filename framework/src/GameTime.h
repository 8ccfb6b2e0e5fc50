#pragma once

#include <SDL.h>

// The game clock: milliseconds that advance only while it runs, so pausing the game stops
// everything measured against it.
class GameTime {
public:
    // The largest slow-test factor: 91 ms of sleep at every clock read.
    static constexpr int kMaxTestSlow = 10;

    // A new clock runs and reads the tick count, so it counts from SDL's start. A non-zero
    // testSlow switches every clock to slow testing (see SetTestSlow).
    explicit GameTime(int testSlow = 0);
    virtual ~GameTime() = default;

    virtual void Start();
    virtual void Stop();
    virtual bool Stopped();
    // Milliseconds accumulated while running.
    virtual unsigned Time();

    // Slow testing: while n is non-zero every Time call sleeps 10 * n - 9 ms and the clock
    // advances by exactly 1 ms per call, starting from the tick count when n is set.
    // A negative n is refused with a log line and means off; above kMaxTestSlow it is lowered.
    static void SetTestSlow(int n);

private:
    static int ValidTestSlow(int n);
    static Uint32 Now();

    Uint32 _startTick = 0;
    Uint32 _total = 0;
    bool _running = true;

    static int _testSlow;
    static Uint32 _slowTime;
};
