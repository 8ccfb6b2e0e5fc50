/*
 * Implements the pausable game clock: Start and Stop fold each running span into _total, and Time
 * adds the current span while running. Slow testing is shared by every clock through the two
 * statics: Now then returns a counter instead of the real tick count, and each Time call sleeps
 * and then advances that counter by one.
 */
#include "GameTime.h"

#include "Debug.h"
#include "Ticks.h"

int GameTime::_testSlow = 0;
Uint32 GameTime::_slowTime = 0;

GameTime::GameTime(int testSlow) {
    _testSlow = ValidTestSlow(testSlow);
}

void GameTime::Start() {
    if (!_running) {
        _startTick = Now();
        _running = true;
    }
}

void GameTime::Stop() {
    if (_running) {
        _total += Now() - _startTick;
        _running = false;
    }
}

bool GameTime::Stopped() {
    return !_running;
}

unsigned GameTime::Time() {
    if (_testSlow != 0) {
        // Sleep grows with the factor: 1 gives 1 ms, 3 gives 21 ms, 10 gives 91 ms. The counter
        // moves even on a stopped clock.
        SDL_Delay(10u * static_cast<Uint32>(_testSlow) - 9u);
        ++_slowTime;
    }
    return _running ? _total + (Now() - _startTick) : _total;
}

void GameTime::SetTestSlow(int n) {
    _testSlow = ValidTestSlow(n);
    if (_testSlow != 0) {
        _slowTime = Ticks::Now();
    }
}

// A negative or huge factor would turn the per-call sleep into a wait of weeks.
int GameTime::ValidTestSlow(int n) {
    if (n >= 0 && n <= kMaxTestSlow) {
        return n;
    }
    Debug log("GameTime");
    log.DebugSet("framework/src/GameTime", __LINE__);
    if (n < 0) {
        log.DebugVar(-1, "Slow-test factor %d is negative; slow testing stays off", n);
        return 0;
    }
    log.DebugVar(-1, "Slow-test factor %d is above %d; using %d", n, kMaxTestSlow, kMaxTestSlow);
    return kMaxTestSlow;
}

Uint32 GameTime::Now() {
    return _testSlow != 0 ? _slowTime : Ticks::Now();
}
