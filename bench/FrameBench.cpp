// The cost of one frame of the animation manager with moving sprites, painted through the merged
// dirty rectangles and, for comparison, with a full-screen repaint; and the cost of the
// dirty-rectangle merge alone, next to the merge by repeated whole passes it replaces.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <list>
#include <memory>
#include <random>
#include <vector>

#include "AnimationManager.h"
#include "Cast.h"
#include "CastMember.h"
#include "Rectangle.h"
#include "ReferenceMerge.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kSpriteSize = 32;

SDL_Surface* NewSurface(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

// A 32x32 picture that moves a few pixels each frame and bounces off the screen edges.
class Sprite : public CastMember {
public:
    Sprite(Cast* cast, int x, int y, int dx, int dy, Uint32 seed, bool moving)
        : CastMember(cast, x, y, 10), _dx(dx), _dy(dy), _moving(moving) {
        _picture = NewSurface(kSpriteSize, kSpriteSize);
        SDL_FillRect(_picture, nullptr, seed & 0x00FFFFFF);
        SetDimensions(kSpriteSize, kSpriteSize);
    }
    ~Sprite() override { SDL_FreeSurface(_picture); }

    void Animate(unsigned time) override {
        CastMember::Animate(time);
        if (!_moving) {
            return;
        }
        if (GetX() + _dx < -kSpriteSize / 2 || GetX() + _dx > kWidth - kSpriteSize / 2) {
            _dx = -_dx;
        }
        if (GetY() + _dy < -kSpriteSize / 2 || GetY() + _dy > kHeight - kSpriteSize / 2) {
            _dy = -_dy;
        }
        Move(GetX() + _dx, GetY() + _dy, false);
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
    bool _moving;
};

// The background: a full-screen picture behind every sprite.
class Backdrop : public CastMember {
public:
    explicit Backdrop(Cast* cast) : CastMember(cast, 0, 0, 1000) {
        _picture = NewSurface(kWidth, kHeight);
        auto* pixels = static_cast<Uint32*>(_picture->pixels);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                pixels[y * _picture->pitch / 4 + x] =
                    static_cast<Uint32>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF));
            }
        }
        SetDimensions(kWidth, kHeight);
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

// An 800x600x32 window with a backdrop and n moving sprites in the manager's default cast.
class Scene {
public:
    explicit Scene(int sprites, bool moving = true) {
        SDL_Surface* screen = SDL_SetVideoMode(kWidth, kHeight, 32, SDL_SWSURFACE);
        _manager = std::make_unique<AnimationManager>(nullptr, screen, false);
        Cast* cast = _manager->GetCast();
        new Backdrop(cast);
        std::mt19937 random(1234);
        std::uniform_int_distribution<int> x(0, kWidth - kSpriteSize), y(0, kHeight - kSpriteSize),
            step(-4, 4);
        for (int i = 0; i < sprites; ++i) {
            new Sprite(cast, x(random), y(random), step(random) | 1, step(random) | 1, random(),
                       moving);
        }
        // Settle the first frames' full repaints.
        for (int i = 0; i < 3; ++i) {
            _manager->DoIt();
        }
    }
    AnimationManager& Manager() { return *_manager; }

private:
    std::unique_ptr<AnimationManager> _manager;
};

// One frame: sprites animate and move, the changed areas are merged and repainted and the screen is
// updated rectangle by rectangle (each frame also yields 1 ms; see the CPU column).
void BM_DirtyFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.Manager().DoIt();
    }
    state.SetLabel("sprites moving, dirty rectangles");
}

// The same frame with the whole screen repainted.
void BM_FullRepaintFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.Manager().RepaintAll(false);
        scene.Manager().DoIt();
    }
    state.SetLabel("sprites moving, full repaint");
}

// A frame in which nothing moves, by CPU time: the frame loop with nothing to paint (and its 1 ms
// yield, which takes no CPU time).
void BM_IdleFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        scene.Manager().DoIt();
    }
    state.SetLabel("nothing moves");
}

// The full repaint of the same still scene by CPU time, the measure the idle frame is held to.
void BM_FullRepaintStill(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        scene.Manager().RepaintAll(false);
        scene.Manager().DoIt();
    }
    state.SetLabel("nothing moves, full repaint");
}

// The 1 ms yield of every windowed frame alone, by CPU time: what the frame costs the process
// besides its own work (the sleep's system call and the switches away and back).
void BM_FrameYield(benchmark::State& state) {
    for (auto _ : state) {
        SDL_Delay(1);
    }
    state.SetLabel("SDL_Delay (1)");
}

BENCHMARK(BM_FrameYield)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrame)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaintStill)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirtyFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRepaintFrame)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Rectangle layouts: the areas of moving sprites (old and new place together) scattered over the
// screen; small scattered areas that rarely touch; and a staircase of small squares, each touching
// only the next, listed in bit-reversed order so that every pass over the list joins only
// neighbouring pieces (about log2(n) passes).
enum Layout { kSpriteAreas, kSparse, kStaircase };

int BitReversed(int value, int bits) {
    int reversed = 0;
    for (int b = 0; b < bits; ++b) {
        reversed = reversed << 1 | ((value >> b) & 1);
    }
    return reversed;
}

std::vector<Rectangle> MakeLayout(Layout layout, int count) {
    std::mt19937 random(99);
    std::vector<Rectangle> rects;
    if (layout == kStaircase) {
        int bits = 0;
        while ((1 << bits) < count) {
            ++bits;
        }
        std::vector<int> steps(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) {
            steps[static_cast<size_t>(k)] = k;
        }
        std::sort(steps.begin(), steps.end(),
                  [bits](int a, int b) { return BitReversed(a, bits) < BitReversed(b, bits); });
        for (int step : steps) {
            rects.emplace_back(step * 3, step * 3, 3, 3);
        }
        return rects;
    }
    for (int i = 0; i < count; ++i) {
        if (layout == kSpriteAreas) {
            std::uniform_int_distribution<int> x(-16, kWidth - 16), y(-16, kHeight - 16);
            rects.emplace_back(x(random), y(random), kSpriteSize + 4, kSpriteSize + 4);
        } else {
            std::uniform_int_distribution<int> x(0, kWidth - 4), y(0, kHeight - 4);
            rects.emplace_back(x(random), y(random), 3, 3);
        }
    }
    return rects;
}

template <void (*Merge)(std::list<Rectangle*>&)>
void BM_Merge(benchmark::State& state) {
    const std::vector<Rectangle> layout =
        MakeLayout(static_cast<Layout>(state.range(1)), static_cast<int>(state.range(0)));
    size_t survivors = 0;
    for (auto _ : state) {
        std::list<Rectangle*> rects;
        for (const Rectangle& r : layout) {
            rects.push_back(new Rectangle(r));
        }
        const auto start = std::chrono::steady_clock::now();
        Merge(rects);
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        survivors = rects.size();
        for (Rectangle* r : rects) {
            delete r;
        }
    }
    state.counters["merged_to"] = static_cast<double>(survivors);
    static const char* const names[] = {"sprite areas", "sparse", "staircase"};
    state.SetLabel(names[state.range(1)]);
}

void MergeOnce(std::list<Rectangle*>& rects) {
    AnimationManager::MergeDirtyRects(rects);
}

void MergeArgs(benchmark::internal::Benchmark* bench) {
    for (int layout : {kSpriteAreas, kSparse, kStaircase}) {
        for (int count : {10, 100, 1000, 10000}) {
            bench->Args({count, layout});
        }
    }
    bench->UseManualTime()->Unit(benchmark::kMicrosecond);
}

// The reference merge takes seconds for 10,000 rectangles; it stops at 1,000.
void ReferenceMergeArgs(benchmark::internal::Benchmark* bench) {
    for (int layout : {kSpriteAreas, kSparse, kStaircase}) {
        for (int count : {10, 100, 1000}) {
            bench->Args({count, layout});
        }
    }
    bench->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK_TEMPLATE(BM_Merge, MergeOnce)->Name("BM_MergeDirtyRects")->Apply(MergeArgs);
BENCHMARK_TEMPLATE(BM_Merge, MergeByPasses)->Name("BM_MergeByPasses")->Apply(ReferenceMergeArgs);

}  // namespace

int main(int argc, char** argv) {
    // Headless unless a video driver is chosen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
