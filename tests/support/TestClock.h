#pragma once

#include <SDL.h>

// Replaces the library's tick source while it lives, so tests set the time instead of sleeping.
class TestClock {
public:
    explicit TestClock(Uint32 start = 1000);
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void Set(Uint32 now);
    void Advance(Uint32 milliseconds);
    Uint32 Now() const;
};
