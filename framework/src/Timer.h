#pragma once

#include <cstddef>

#include "Debug.h"
#include "TimerList.h"

class AnimationManager;
class GameTime;
class TimerListener;

// A countdown of game time with a periodic tick, reported to a listener; the animation
// manager's timer list runs it once per frame.
class Timer : public Debug {
public:
    // Start attaches the timer to the manager's timer list. The manager and the listener may
    // be null; a timer without a list runs only when its DoIt is called.
    Timer(GameTime* clock, int id, AnimationManager* manager, TimerListener* listener)
        : Timer(clock, id, TimersOf(manager), listener) {}
    // Attaches to the given list instead; the manager's form resolves to this one.
    Timer(GameTime* clock, int id, TimerList* timers, TimerListener* listener);
    // Keeps a literal null manager from being ambiguous between the two forms above.
    Timer(GameTime* clock, int id, std::nullptr_t, TimerListener* listener)
        : Timer(clock, id, static_cast<TimerList*>(nullptr), listener) {}
    // Stops with notification and leaves the list it is in.
    ~Timer() override;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Ignored while started. An interval of 0 means no periodic ticks.
    virtual void Start(int duration, unsigned interval);
    virtual void Restart();
    // Both shift the countdown: later frames continue from the new remaining time. With
    // clamp, Add stops at the duration and Subtract at 0.
    virtual void Add(unsigned ms, bool clamp);
    virtual void Subtract(unsigned ms, bool clamp);
    virtual void Stop(bool silent);
    virtual void Pause();
    virtual void Unpause();
    virtual int GetID();
    // One frame: updates the remaining time, ticks and expires.
    virtual void DoIt();
    // True once the timer stopped with notification: its list drops it on a later frame.
    virtual bool CanDetach();
    virtual void Detached();
    virtual int GetTimeRemaining();
    // Whole intervals left; 0 without an interval.
    virtual int GetTicksRemaining();
    virtual bool Paused();
    virtual bool Started();
    virtual bool Running();

private:
    friend class TimerList;

    Uint32 ClockTime();
    void Adjust(long long remaining);
    // Listeners take the remaining time unsigned; an overdue timer reports 0.
    unsigned ReportedRemaining() const;

    GameTime* _clock;
    int _id;
    bool _started = false;
    bool _paused = true;
    int _remaining = 60;
    int _duration = 60;
    unsigned _interval = 1000;
    TimerListener* _listener;
    // The list the timer is in, kept by TimerList; null when in none.
    TimerList* _timers = nullptr;
    // Where Start attaches the timer; cleared when that list is destroyed while holding it.
    TimerList* _home;
    // The countdown runs from the origin, the game time of the first frame after Start.
    // Times are game-time readings; their differences are taken modulo 2^32 like tick counts.
    bool _originSet = false;
    Uint32 _origin = 0;
    Uint32 _lastTick = 0;
    // Sum of the changes Add and Subtract made since Start.
    long long _adjustment = 0;
    bool _canDetach = false;
    Uint32 _pauseStart = 0;
    Uint32 _pausedTotal = 0;
};
