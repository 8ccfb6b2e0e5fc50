#pragma once

#include <SDL.h>

// The one place the library reads the millisecond tick count. Tests replace the source to
// control time without sleeping; everything else sees SDL's ticks.
class Ticks {
public:
    using Source = Uint32 (*)();

    // Milliseconds since SDL started, or the installed source's value.
    static Uint32 Now();
    // Installs a replacement source; null restores SDL's tick count.
    static void SetSource(Source source);
};
