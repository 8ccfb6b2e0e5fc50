/*
 * Keeps test time in one atomic counter shared by every clock object. Constructing a clock points
 * the tick source at that counter, and destroying one clears the source.
 */
#include "TestClock.h"

#include <atomic>

#include "Ticks.h"

namespace {
std::atomic<Uint32> testNow{0};
Uint32 ReadTestNow() {
    return testNow.load();
}
}  // namespace

TestClock::TestClock(Uint32 start) {
    testNow.store(start);
    Ticks::SetSource(&ReadTestNow);
}

TestClock::~TestClock() {
    Ticks::SetSource(nullptr);
}

void TestClock::Set(Uint32 now) {
    testNow.store(now);
}

void TestClock::Advance(Uint32 milliseconds) {
    testNow.fetch_add(milliseconds);
}

Uint32 TestClock::Now() const {
    return testNow.load();
}
