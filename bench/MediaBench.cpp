// Text rendering, image loading, and the opaque 32-bit copy that paints most of a frame: SDL's
// blit next to the canvas's own copy, on areas of even and of odd width.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "Canvas.h"
#include "Color.h"
#include "Font.h"
#include "Rectangle.h"
#include "TextSurface.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

SDL_Surface* NewSurface(int w, int h) {
    return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

void Pattern(SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            row[x] = static_cast<Uint32>((x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x ^ y) & 0xFF));
        }
    }
}

// One line of menu text rendered anti-aliased into a new surface.
void BM_RenderText(benchmark::State& state) {
    Font font(kFont, static_cast<int>(state.range(0)));
    const Color white(255, 255, 255);
    for (auto _ : state) {
        TextSurface text("Start a new game, Player 1", &font, white);
        benchmark::DoNotOptimize(text.GetSurface());
    }
    state.SetLabel(std::to_string(state.range(0)) + " pt");
}
BENCHMARK(BM_RenderText)->Arg(16)->Arg(48)->Unit(benchmark::kMicrosecond);

// A 256 x 256 picture loaded through the canvas, which reads the scrambled twin it wrote on the
// first load.
void BM_LoadImage(benchmark::State& state) {
    char pattern[] = "/tmp/arvo-media-bench.XXXXXX";
    const std::string folder = mkdtemp(pattern) ? pattern : "/tmp";
    const std::string name = folder + "/picture.bmp";
    SDL_Surface* picture = NewSurface(256, 256);
    Pattern(picture);
    SDL_SaveBMP(picture, name.c_str());
    SDL_FreeSurface(picture);
    for (auto _ : state) {
        std::unique_ptr<Canvas> canvas(Canvas::LoadImg(name));
        benchmark::DoNotOptimize(canvas.get());
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadImage)->Unit(benchmark::kMicrosecond);

// The painting of one dirty area: a w x 36 part of a full-screen picture copied to the same place
// on an 800 x 600 screen, through SDL_BlitSurface and through the canvas.
void BM_CopyArea(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const bool throughCanvas = state.range(1) != 0;
    SDL_Surface* source = NewSurface(800, 600);
    Pattern(source);
    Canvas screen(NewSurface(800, 600));
    SDL_Surface* target = screen.GetSurface();
    int x = 101;
    for (auto _ : state) {
        Rectangle area(static_cast<Sint16>(x), 200, static_cast<Sint16>(width), 36);
        if (throughCanvas) {
            Rectangle to(area);
            screen.Blit(&to, source, &area);
        } else {
            SDL_Rect from = *area.SdlRect();
            SDL_Rect to = from;
            SDL_BlitSurface(source, &from, target, &to);
        }
        x = x == 101 ? 301 : 101;
    }
    SDL_FreeSurface(source);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * width * 36);
    state.SetLabel(throughCanvas ? "canvas copy" : "SDL_BlitSurface");
}
BENCHMARK(BM_CopyArea)
    ->ArgsProduct({{32, 33, 36, 37}, {0, 1}})
    ->ArgNames({"width", "canvas"})
    ->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TTF_Quit();
    SDL_Quit();
    return 0;
}
