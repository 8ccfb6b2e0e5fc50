#pragma once

#include <SDL.h>

#include "Debug.h"

// The input-method handler's interface that the event loop uses: it is asked about every key
// before the application and checks its event queue once per pass of the loop.
class ImeHandler : public Debug {
public:
    ImeHandler();
    // Uninstalls itself from the application when it is the installed handler.
    ~ImeHandler() override;

    // False withholds the key from the application.
    virtual bool OnKeyDown(SDLKey key, SDLMod mod, Uint16 unicode);
    virtual bool OnKeyUp(SDLKey key, SDLMod mod, Uint16 unicode);
    // Handles at most one queued input-method event.
    virtual void ImeCheck();
};
