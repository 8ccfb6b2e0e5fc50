// Minimal: the frame loop is being written separately.
#include "AnimationManager.h"

#include "Cast.h"

AnimationManager::AnimationManager(Framework* /*framework*/, SDL_Surface* screen,
                                   bool /*fullScreen*/)
    : Canvas(screen) {
    if (screen) {
        Rectangle::SetScreenWH(screen->w, screen->h);
    }
    _fadeCanvas.reset(CreateFadeCanvas(255));
    _defaultCast = std::make_unique<Cast>(this, _fadeCanvas.get());
    _defaultCast->SetName("GameCast");
    _currentCast = _defaultCast.get();
    RepaintAll(false);
}

AnimationManager::~AnimationManager() {
    _defaultCast.reset();
    ClearDirtyRects();
}

bool AnimationManager::AddDirtyRect(Rectangle* rect) {
    if (_repaintAll) {
        return false;
    }
    Canvas* paintCanvas = GetPaintCanvas();
    return paintCanvas == this ? Canvas::AddDirtyRect(rect) : paintCanvas->AddDirtyRect(rect);
}

void AnimationManager::ClearDirtyRects() {
    Canvas* paintCanvas = GetPaintCanvas();
    if (paintCanvas == this) {
        Canvas::ClearDirtyRects();
    } else {
        paintCanvas->ClearDirtyRects();
    }
}

void AnimationManager::RepaintAll(bool /*unused*/) {
    if (_repaintAll) {
        return;
    }
    ClearDirtyRects();
    Canvas::AddDirtyRect(new Rectangle(0, 0, GetW(), GetH()));
    _repaintAll = true;
}

Canvas* AnimationManager::GetPaintCanvas() {
    return this;
}

Canvas* AnimationManager::CreateFadeCanvas(int alpha) {
    SDL_Surface* screen = GetSurface();
    if (!screen) {
        return new Canvas(static_cast<SDL_Surface*>(nullptr));
    }
    SDL_PixelFormat* format = screen->format;
    SDL_Surface* surface =
        SDL_CreateRGBSurface(SDL_SWSURFACE, screen->w, screen->h, format->BitsPerPixel,
                             format->Rmask, format->Gmask, format->Bmask, format->Amask);
    auto* canvas = new Canvas(surface);
    canvas->Clear(Color(0, 0, 0, 255));
    if (surface) {
        SDL_SetAlpha(surface, SDL_SRCALPHA | SDL_RLEACCEL, static_cast<Uint8>(255 - alpha));
    }
    return canvas;
}
