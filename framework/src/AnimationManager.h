// Minimal: the frame loop is being written separately.
#pragma once

#include <SDL.h>

#include <memory>

#include "Canvas.h"

class Cast;
class Framework;
class ScreenTransition;

// The screen: a canvas over the video surface that owns the default cast and the fade canvas.
class AnimationManager : public Canvas {
public:
    AnimationManager(Framework* framework, SDL_Surface* screen, bool fullScreen);
    ~AnimationManager() override;

    using Canvas::AddDirtyRect;
    // Refused (the caller frees the rectangle) while a full repaint is queued.
    bool AddDirtyRect(Rectangle* rect) override;
    void ClearDirtyRects() override;
    // Queues one full-screen dirty rectangle for this frame.
    void RepaintAll(bool);
    Canvas* GetPaintCanvas();
    Cast* GetCast() { return _currentCast; }
    Canvas* GetFadeCanvas() { return _fadeCanvas.get(); }
    int GetMasterAlpha() const { return _masterAlpha; }
    unsigned GetCurrentFrameTime() const { return _currentFrameTime; }
    ScreenTransition* GetScreenTransition() { return _screenTransition; }
    int GetFadeOrigin() const { return _fadeOrigin; }
    int GetFadeTarget() const { return _fadeTarget; }
    // A screen-sized canvas of opaque black, laid over the scene with surface alpha 255 - alpha.
    Canvas* CreateFadeCanvas(int alpha);

private:
    ScreenTransition* _screenTransition = nullptr;
    std::unique_ptr<Canvas> _fadeCanvas;
    Cast* _currentCast = nullptr;
    std::unique_ptr<Cast> _defaultCast;
    bool _repaintAll = false;
    int _masterAlpha = 255;
    unsigned _currentFrameTime = 0;
    int _fadeTarget = 0;
    int _fadeOrigin = 0;
};
