#pragma once

// What bench/spritestorm and bench/sdl-baseline share: their options, the sprites' starting places
// and steps (the same for both programs), the picture pixels, and the CPU clock they report.
#include <SDL.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace storm {

constexpr int kSpriteSize = 32;

struct Options {
    int sprites = 100;
    int frames = 300;
    int warmup = 30;
    int width = 800;
    int height = 600;
    bool full = false;
    bool delay = false;
    bool countAllocations = false;
    bool countAreas = false;
};

inline void Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--sprites N] [--frames N] [--warmup N] [--size WxH] [--dirty | --full]"
                 " [--delay] [--allocs] [--areas]\n",
                 program);
}

// False (after printing the usage) on an unknown option or a bad value.
inline bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--sprites" && hasValue) {
            options.sprites = std::atoi(argv[++i]);
        } else if (option == "--frames" && hasValue) {
            options.frames = std::atoi(argv[++i]);
        } else if (option == "--warmup" && hasValue) {
            options.warmup = std::atoi(argv[++i]);
        } else if (option == "--size" && hasValue &&
                   std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) == 2) {
        } else if (option == "--dirty") {
            options.full = false;
        } else if (option == "--full") {
            options.full = true;
        } else if (option == "--delay") {
            options.delay = true;
        } else if (option == "--allocs") {
            options.countAllocations = true;
        } else if (option == "--areas") {
            options.countAreas = true;
        } else {
            Usage(argv[0]);
            return false;
        }
    }
    if (options.sprites < 0 || options.frames < 1 || options.warmup < 0 ||
        options.width < kSpriteSize || options.height < kSpriteSize) {
        Usage(argv[0]);
        return false;
    }
    return true;
}

// Where a sprite starts, its step per frame and its colour.
struct SpriteStart {
    int x;
    int y;
    int dx;
    int dy;
    Uint32 color;
};

inline std::vector<SpriteStart> SpriteStarts(const Options& options) {
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> x(0, options.width - kSpriteSize),
        y(0, options.height - kSpriteSize), step(-4, 4);
    std::vector<SpriteStart> starts;
    for (int i = 0; i < options.sprites; ++i) {
        SpriteStart start;
        start.x = x(random);
        start.y = y(random);
        start.dx = step(random) | 1;
        start.dy = step(random) | 1;
        start.color = static_cast<Uint32>(random()) & 0x00FFFFFF;
        starts.push_back(start);
    }
    return starts;
}

// One step of a sprite that bounces off the screen edges, half of it allowed past them.
inline void Step(int& x, int& y, int& dx, int& dy, int width, int height) {
    if (x + dx < -kSpriteSize / 2 || x + dx > width - kSpriteSize / 2) {
        dx = -dx;
    }
    if (y + dy < -kSpriteSize / 2 || y + dy > height - kSpriteSize / 2) {
        dy = -dy;
    }
    x += dx;
    y += dy;
}

inline SDL_Surface* NewSurface(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

// The backdrop: every pixel differs from its neighbours.
inline SDL_Surface* NewBackdrop(int w, int h) {
    SDL_Surface* picture = NewSurface(w, h);
    auto* pixels = static_cast<Uint32*>(picture->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels[y * picture->pitch / 4 + x] =
                static_cast<Uint32>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF));
        }
    }
    return picture;
}

// User plus system CPU time of the process in microseconds.
inline double CpuMicroseconds() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

inline double WallSeconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline void Report(int frames, double wallSeconds, double cpuMicroseconds) {
    std::printf("frames/s: %.1f  cpu-us/frame: %.1f", frames / wallSeconds,
                cpuMicroseconds / frames);
}

// Headless unless a video driver is chosen; the screen at 32 bits per pixel.
inline SDL_Surface* OpenScreen(const Options& options) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return nullptr;
    }
    SDL_Surface* screen = SDL_SetVideoMode(options.width, options.height, 32, SDL_SWSURFACE);
    if (!screen) {
        std::fprintf(stderr, "SDL_SetVideoMode: %s\n", SDL_GetError());
        SDL_Quit();
    }
    return screen;
}

}  // namespace storm
