// The sprite scene of bench/spritestorm written directly on SDL 1.2, the way a hand-written game
// loop does it: each frame erases every sprite's old place with the backdrop, steps and blits the
// sprites, and presents the old and new places with one SDL_UpdateRects (with --full: blits the
// whole backdrop and every sprite and presents the whole screen). With --delay each frame yields
// 1 ms, like the framework's frame loop. Prints one line "frames/s: F  cpu-us/frame: C".
#include <SDL.h>

#include <cstdio>
#include <vector>

#include "StormOptions.h"

namespace {

struct Sprite {
    SDL_Surface* picture;
    int x;
    int y;
    int dx;
    int dy;
};

SDL_Rect Place(const Sprite& sprite) {
    return SDL_Rect{static_cast<Sint16>(sprite.x), static_cast<Sint16>(sprite.y),
                    storm::kSpriteSize, storm::kSpriteSize};
}

// The part of the rectangle on the screen, as SDL_UpdateRects wants it.
bool ClipToScreen(SDL_Rect& rect, int width, int height) {
    int left = rect.x, top = rect.y;
    int right = rect.x + rect.w, bottom = rect.y + rect.h;
    left = left < 0 ? 0 : left;
    top = top < 0 ? 0 : top;
    right = right > width ? width : right;
    bottom = bottom > height ? height : bottom;
    if (right <= left || bottom <= top) {
        return false;
    }
    rect = SDL_Rect{static_cast<Sint16>(left), static_cast<Sint16>(top),
                    static_cast<Uint16>(right - left), static_cast<Uint16>(bottom - top)};
    return true;
}

class Scene {
public:
    Scene(SDL_Surface* screen, const storm::Options& options) : _screen(screen), _options(options) {
        _backdrop = storm::NewBackdrop(options.width, options.height);
        for (const storm::SpriteStart& start : storm::SpriteStarts(options)) {
            SDL_Surface* picture = storm::NewSurface(storm::kSpriteSize, storm::kSpriteSize);
            SDL_FillRect(picture, nullptr, start.color);
            _sprites.push_back({picture, start.x, start.y, start.dx, start.dy});
        }
        _updates.reserve(_sprites.size() * 2);
        PaintAll();
    }
    ~Scene() {
        for (Sprite& sprite : _sprites) {
            SDL_FreeSurface(sprite.picture);
        }
        SDL_FreeSurface(_backdrop);
    }

    void Frame() {
        if (_options.full) {
            Step();
            PaintAll();
        } else {
            _updates.clear();
            for (const Sprite& sprite : _sprites) {
                SDL_Rect old = Place(sprite);
                SDL_Rect to = old;
                SDL_BlitSurface(_backdrop, &old, _screen, &to);
                if (ClipToScreen(old, _options.width, _options.height)) {
                    _updates.push_back(old);
                }
            }
            Step();
            for (Sprite& sprite : _sprites) {
                SDL_Rect to = Place(sprite);
                SDL_BlitSurface(sprite.picture, nullptr, _screen, &to);
                SDL_Rect now = Place(sprite);
                if (ClipToScreen(now, _options.width, _options.height)) {
                    _updates.push_back(now);
                }
            }
            SDL_UpdateRects(_screen, static_cast<int>(_updates.size()), _updates.data());
        }
        if (_options.delay) {
            SDL_Delay(1);
        }
    }

private:
    void Step() {
        for (Sprite& sprite : _sprites) {
            storm::Step(sprite.x, sprite.y, sprite.dx, sprite.dy, _options.width, _options.height);
        }
    }
    void PaintAll() {
        SDL_BlitSurface(_backdrop, nullptr, _screen, nullptr);
        for (Sprite& sprite : _sprites) {
            SDL_Rect to = Place(sprite);
            SDL_BlitSurface(sprite.picture, nullptr, _screen, &to);
        }
        SDL_UpdateRect(_screen, 0, 0, 0, 0);
    }

    SDL_Surface* _screen;
    storm::Options _options;
    SDL_Surface* _backdrop;
    std::vector<Sprite> _sprites;
    std::vector<SDL_Rect> _updates;
};

}  // namespace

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
        Scene scene(screen, options);
        for (int i = 0; i < options.warmup; ++i) {
            scene.Frame();
        }
        const double cpuBefore = storm::CpuMicroseconds();
        const double wallBefore = storm::WallSeconds();
        for (int i = 0; i < options.frames; ++i) {
            scene.Frame();
        }
        const double wall = storm::WallSeconds() - wallBefore;
        storm::Report(options.frames, wall, storm::CpuMicroseconds() - cpuBefore);
        std::printf("\n");
    }
    SDL_Quit();
    return 0;
}
