#pragma once

// Real SDL input events for tests that drive the event loop: built here, pushed onto SDL's queue.

#include <SDL.h>

namespace SdlEvents {

inline SDL_Event Button(Uint8 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Uint16>(x);
    event.button.y = static_cast<Uint16>(y);
    return event;
}

inline SDL_Event InputFocus(bool gained) {
    SDL_Event event{};
    event.type = SDL_ACTIVEEVENT;
    event.active.state = SDL_APPINPUTFOCUS;
    event.active.gain = gained ? 1 : 0;
    return event;
}

inline void Push(SDL_Event event) {
    SDL_PushEvent(&event);
}

// A key pressed and released.
inline void Key(SDLKey key, Uint16 unicode) {
    for (Uint8 type : {Uint8(SDL_KEYDOWN), Uint8(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.unicode = unicode;
        Push(event);
    }
}

}  // namespace SdlEvents
