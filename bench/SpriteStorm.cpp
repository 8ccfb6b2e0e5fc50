// The sprite scene on the framework's real frame loop: a full-screen backdrop member and moving
// 32 x 32 sprite members in the animation manager's default cast, painted through the dirty
// rectangles (or, with --full, by a full repaint every frame). Prints one line
// "frames/s: F  cpu-us/frame: C" over the timed frames; with --allocs it adds the heap allocations
// per timed frame, counted by the operator new below. The frame loop always yields 1 ms per frame
// in a window, as the baseline does with --delay.
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "AnimationManager.h"
#include "Canvas.h"
#include "Cast.h"
#include "CastMember.h"
#include "Rectangle.h"
#include "StormOptions.h"

namespace {

std::atomic<long long> allocations{0};

// A picture member that moves each frame and bounces off the screen edges.
class Sprite : public CastMember {
public:
    Sprite(Cast* cast, const storm::SpriteStart& start, int width, int height)
        : CastMember(cast, start.x, start.y, 10),
          _dx(start.dx),
          _dy(start.dy),
          _width(width),
          _height(height) {
        _picture = storm::NewSurface(storm::kSpriteSize, storm::kSpriteSize);
        SDL_FillRect(_picture, nullptr, start.color);
        SetDimensions(storm::kSpriteSize, storm::kSpriteSize);
    }
    ~Sprite() override { SDL_FreeSurface(_picture); }

    void Animate(unsigned time) override {
        CastMember::Animate(time);
        int x = GetX();
        int y = GetY();
        storm::Step(x, y, _dx, _dy, _width, _height);
        Move(x, y, false);
    }
    void Paint(Canvas* canvas, Rectangle* area) override {
        const Rectangle clip = canvas->GetClipRect();
        canvas->SetClipRect(area);
        canvas->Blit(_picture, GetX(), GetY());
        canvas->SetClipRect(clip);
    }

private:
    SDL_Surface* _picture;
    int _dx;
    int _dy;
    int _width;
    int _height;
};

// The full-screen picture behind every sprite.
class Backdrop : public CastMember {
public:
    Backdrop(Cast* cast, int width, int height) : CastMember(cast, 0, 0, 1000) {
        _picture = storm::NewBackdrop(width, height);
        SetDimensions(width, height);
    }
    ~Backdrop() override { SDL_FreeSurface(_picture); }

    void Paint(Canvas* canvas, Rectangle* area) override {
        const Rectangle clip = canvas->GetClipRect();
        canvas->SetClipRect(area);
        canvas->Blit(_picture, 0, 0);
        canvas->SetClipRect(clip);
    }

private:
    SDL_Surface* _picture;
};

// Adds up the pixels of the areas each frame presents.
class MeasuringManager : public AnimationManager {
public:
    using AnimationManager::AnimationManager;
    void UpdateRects() override {
        for (const Rectangle* area : GetDirtyRects()) {
            if (area) {
                presentedPixels += static_cast<long long>(area->w) * area->h;
                ++presentedAreas;
            }
        }
        AnimationManager::UpdateRects();
    }
    long long presentedPixels = 0;
    long long presentedAreas = 0;
};

}  // namespace

// Counts every allocation of the program and of the framework library it loads.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size ? size : 1)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}
#pragma GCC diagnostic pop

int main(int argc, char** argv) {
    storm::Options options;
    if (!storm::ParseOptions(argc, argv, options)) {
        return 2;
    }
    SDL_Surface* screen = storm::OpenScreen(options);
    if (!screen) {
        return 1;
    }
    {
        MeasuringManager manager(nullptr, screen, false);
        Cast* cast = manager.GetCast();
        new Backdrop(cast, options.width, options.height);
        for (const storm::SpriteStart& start : storm::SpriteStarts(options)) {
            new Sprite(cast, start, options.width, options.height);
        }
        for (int i = 0; i < options.warmup; ++i) {
            if (options.full) {
                manager.RepaintAll(false);
            }
            manager.DoIt();
        }
        manager.presentedPixels = manager.presentedAreas = 0;
        const long long allocationsBefore = allocations.load();
        const double cpuBefore = storm::CpuMicroseconds();
        const double wallBefore = storm::WallSeconds();
        for (int i = 0; i < options.frames; ++i) {
            if (options.full) {
                manager.RepaintAll(false);
            }
            manager.DoIt();
        }
        const double wall = storm::WallSeconds() - wallBefore;
        const double cpu = storm::CpuMicroseconds() - cpuBefore;
        const long long counted = allocations.load() - allocationsBefore;
        storm::Report(options.frames, wall, cpu);
        if (options.countAllocations) {
            std::printf("  allocs/frame: %.2f", static_cast<double>(counted) / options.frames);
        }
        if (options.countAreas) {
            std::printf("  areas/frame: %.1f  pixels/frame: %.0f",
                        static_cast<double>(manager.presentedAreas) / options.frames,
                        static_cast<double>(manager.presentedPixels) / options.frames);
        }
        std::printf("\n");
    }
    SDL_Quit();
    return 0;
}
