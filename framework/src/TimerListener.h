#pragma once

// Receives what a countdown timer does; every call carries the id the timer was built with.
class TimerListener {
public:
    virtual ~TimerListener() = default;
    virtual void TimerStarted(int /*id*/, unsigned /*remaining*/) {}
    virtual void TimerAdjusted(int /*id*/, unsigned /*remaining*/) {}
    virtual void TimerPause(int /*id*/, unsigned /*remaining*/) {}
    virtual void TimerUnpause(int /*id*/, unsigned /*remaining*/) {}
    virtual void TimerStopped(int /*id*/, unsigned /*remaining*/) {}
    virtual void TimerTicked(int /*id*/, unsigned /*remaining*/, int /*ticks*/) {}
    // The last call of an expiry: the listener may delete the timer here.
    virtual void TimerExpired(int /*id*/) {}
};
