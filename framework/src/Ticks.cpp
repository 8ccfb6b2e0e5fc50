/*
 * Keeps the tick source in an atomic, so SetSource and Now may run on different threads.
 */
#include "Ticks.h"

#include <atomic>

namespace {
std::atomic<Ticks::Source> tickSource{nullptr};
}

Uint32 Ticks::Now() {
    Source source = tickSource.load(std::memory_order_acquire);
    return source ? source() : SDL_GetTicks();
}

void Ticks::SetSource(Source source) {
    tickSource.store(source, std::memory_order_release);
}
