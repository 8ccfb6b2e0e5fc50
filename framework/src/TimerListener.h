#pragma once

// Receives what a countdown timer does; every call carries the id the timer was built with.
class TimerListener {
public:
    virtual ~TimerListener() = default;
    // Called when Start begins the countdown, with the time remaining in milliseconds.
    virtual void TimerStarted(int /*id*/, unsigned /*remaining*/) {}
    // Called after Add or Subtract changed the time remaining.
    virtual void TimerAdjusted(int /*id*/, unsigned /*remaining*/) {}
    // Called when the timer is paused.
    virtual void TimerPause(int /*id*/, unsigned /*remaining*/) {}
    // Called when a paused timer runs again.
    virtual void TimerUnpause(int /*id*/, unsigned /*remaining*/) {}
    // Called when the timer stops: stopped by the game or run out (then TimerExpired follows).
    virtual void TimerStopped(int /*id*/, unsigned /*remaining*/) {}
    // Called during a frame when more than one interval has passed since the last tick; ticks
    // counts the whole intervals.
    virtual void TimerTicked(int /*id*/, unsigned /*remaining*/, int /*ticks*/) {}
    // The last call of an expiry: the listener may delete the timer here.
    virtual void TimerExpired(int /*id*/) {}
};
