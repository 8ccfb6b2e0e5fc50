#pragma once

#include <SDL.h>

// Locks a surface for direct pixel access when SDL requires it, for one scope.
class SurfaceLock {
public:
    explicit SurfaceLock(SDL_Surface* surface) : _surface(surface) {
        _locked = _surface && SDL_MUSTLOCK(_surface) && SDL_LockSurface(_surface) == 0;
    }
    ~SurfaceLock() {
        if (_locked) {
            SDL_UnlockSurface(_surface);
        }
    }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

private:
    SDL_Surface* _surface;
    bool _locked;
};
