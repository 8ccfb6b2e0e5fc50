/*
 * Counts a duration down on a GameTime clock and reports start, stop, pause, unpause, ticks,
 * adjustments and expiry to a listener. On each call, DoIt recomputes the remaining time from the
 * elapsed clock time rather than subtracting from it. Paused spans accumulate in _pausedTotal and
 * are taken off every reading, while Add and Subtract are folded into _adjustment. Start attaches
 * the timer to its home list, and a stop that is reported marks it detachable for that list.
 */
#include "Timer.h"

#include <algorithm>
#include <limits>

#include "GameTime.h"
#include "TimerListener.h"

namespace {
int ClampedToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}
}  // namespace

Timer::Timer(GameTime* clock, int id, TimerList* timers, TimerListener* listener)
    : Debug("Timer"), _clock(clock), _id(id), _listener(listener), _home(timers) {
    // Without a clock, ClockTime returns 0, so elapsed time stays 0.
    if (!_clock) {
        DebugSet("framework/src/Timer", __LINE__);
        DebugVar(-1, "Timer %d has no clock; it will never run down", id);
    }
}

Timer::~Timer() {
    Stop(false);
    if (_timers) {
        _timers->Remove(this);
    }
}

void Timer::Start(int duration, unsigned interval) {
    if (_started) {
        return;
    }
    _remaining = duration;
    _duration = duration;
    _interval = interval;
    _canDetach = false;
    _originSet = false;
    _adjustment = 0;
    if (_home) {
        _home->Attach(this);
    }
    _paused = false;
    _started = true;
    if (_listener) {
        _listener->TimerStarted(_id, ReportedRemaining());
    }
}

void Timer::Restart() {
    // The silent stop clears _started, so Start does not return early, and no TimerStopped is
    // sent.
    Stop(true);
    Start(_duration, _interval);
}

void Timer::Add(unsigned ms, bool clamp) {
    long long remaining = static_cast<long long>(_remaining) + ms;
    Adjust(clamp ? std::min<long long>(remaining, _duration) : remaining);
}

void Timer::Subtract(unsigned ms, bool clamp) {
    long long remaining = static_cast<long long>(_remaining) - ms;
    Adjust(clamp ? std::max<long long>(remaining, 0) : remaining);
}

void Timer::Stop(bool silent) {
    if (!_started) {
        return;
    }
    _originSet = false;
    _started = false;
    _paused = true;
    if (!silent) {
        _canDetach = true;
        if (_listener) {
            _listener->TimerStopped(_id, ReportedRemaining());
        }
    }
}

void Timer::Pause() {
    if (!_started || _paused) {
        return;
    }
    _pauseStart = ClockTime();
    _paused = true;
    if (_listener) {
        _listener->TimerPause(_id, ReportedRemaining());
    }
}

void Timer::Unpause() {
    if (!_started || !_paused) {
        return;
    }
    _pausedTotal += ClockTime() - _pauseStart;
    _pauseStart = 0;
    _paused = false;
    if (_listener) {
        _listener->TimerUnpause(_id, ReportedRemaining());
    }
}

int Timer::GetID() {
    return _id;
}

void Timer::DoIt() {
    const Uint32 now = ClockTime() - _pausedTotal;
    if (!Running()) {
        return;
    }
    // The origin is set by the first DoIt after Start, not by Start itself.
    if (!_originSet) {
        _originSet = true;
        _origin = now;
        _lastTick = now;
    }
    // With duration 5000, no adjustment, origin 1000 and now 3500, the remaining time is 2500.
    _remaining = ClampedToInt(_duration + _adjustment - (now - _origin));
    const Uint32 sinceTick = now - _lastTick;
    // A tick fires only once more than one interval has passed. With interval 1000 and 2500 ms
    // since the last tick, the listener hears 2, and the spare 500 ms is dropped.
    if (_interval != 0 && sinceTick > _interval) {
        _lastTick = now;
        if (_listener) {
            _listener->TimerTicked(_id, ReportedRemaining(),
                                   static_cast<int>(sinceTick / _interval));
        }
    }
    if (_remaining <= 0) {
        // The listener may delete the timer in TimerExpired, so nothing of it is read after.
        TimerListener* listener = _listener;
        const int id = _id;
        Stop(false);
        if (listener) {
            listener->TimerExpired(id);
        }
    }
}

bool Timer::CanDetach() {
    return _canDetach;
}

void Timer::Detached() {
    _canDetach = false;
}

int Timer::GetTimeRemaining() {
    return _remaining;
}

int Timer::GetTicksRemaining() {
    if (_interval == 0) {
        return 0;
    }
    // 2500 ms at interval 1000 gives 2; interval 0 gives 0 rather than dividing.
    return static_cast<int>(_remaining / static_cast<long long>(_interval));
}

bool Timer::Paused() {
    return _paused;
}

bool Timer::Started() {
    return _started;
}

bool Timer::Running() {
    return _started && !_paused;
}

Uint32 Timer::ClockTime() {
    return _clock ? _clock->Time() : 0;
}

void Timer::Adjust(long long remaining) {
    remaining = ClampedToInt(remaining);
    // Add(500) at 2000 remaining adds 500 to _adjustment, so the next DoIt computes 2500 less
    // whatever time has elapsed since.
    _adjustment += remaining - _remaining;
    _remaining = static_cast<int>(remaining);
    if (_listener) {
        _listener->TimerAdjusted(_id, ReportedRemaining());
    }
}

unsigned Timer::ReportedRemaining() const {
    return _remaining > 0 ? static_cast<unsigned>(_remaining) : 0u;
}
