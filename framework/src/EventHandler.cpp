/*
 * Routes each raw SDL event to one virtual handler of EventHandler. OnEvent first lets FilterEvent
 * drop the event, then switches on its type. Activation, key and mouse-button events go through
 * private helpers that split them further. Motion, joystick, resize, expose and user events are
 * unpacked inline. Keys go to the input-method handler before the key handlers see them.
 */
#include "EventHandler.h"

#include "ImeHandler.h"

void EventHandler::OnEvent(SDL_Event* event) {
    // A null event, or one for which FilterEvent answers non-zero, stops here before any handler
    // runs.
    if (!event || FilterEvent(event) != 0) {
        return;
    }
    switch (event->type) {
        case SDL_ACTIVEEVENT:
            DispatchActive(event->active);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            DispatchKey(event->key);
            break;
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& motion = event->motion;
            // The button bitmask becomes three flags: with left and right held, left and right are
            // true and middle is false.
            OnMouseMove(motion.x, motion.y, motion.xrel, motion.yrel,
                        (motion.state & SDL_BUTTON_LMASK) != 0,
                        (motion.state & SDL_BUTTON_RMASK) != 0,
                        (motion.state & SDL_BUTTON_MMASK) != 0);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            DispatchButtonDown(event->button);
            break;
        case SDL_MOUSEBUTTONUP:
            DispatchButtonUp(event->button);
            break;
        case SDL_JOYAXISMOTION:
            OnJoyAxis(event->jaxis.which, event->jaxis.axis, event->jaxis.value);
            break;
        case SDL_JOYBALLMOTION:
            OnJoyBall(event->jball.which, event->jball.ball, event->jball.xrel, event->jball.yrel);
            break;
        case SDL_JOYHATMOTION:
            OnJoyHat(event->jhat.which, event->jhat.hat, event->jhat.value);
            break;
        case SDL_JOYBUTTONDOWN:
            OnJoyButtonDown(event->jbutton.which, event->jbutton.button);
            break;
        case SDL_JOYBUTTONUP:
            OnJoyButtonUp(event->jbutton.which, event->jbutton.button);
            break;
        // Quit and window-manager events get no handler call here.
        case SDL_QUIT:
        case SDL_SYSWMEVENT:
            break;
        case SDL_VIDEORESIZE:
            OnResize(event->resize.w, event->resize.h);
            break;
        case SDL_VIDEOEXPOSE:
            OnExpose();
            break;
        default:
            // Every type not listed above ends up here, so each SDL_USEREVENT code, and any other
            // unlisted type, reaches OnUser with the fields of the user union.
            OnUser(event->user.type, event->user.code, event->user.data1, event->user.data2);
            break;
    }
}

// Mouse focus is reported before input focus, and both before the application's own state.
void EventHandler::DispatchActive(const SDL_ActiveEvent& active) {
    // One activation event can carry several state bits; each bit present is handled on its own,
    // in this order.
    if (active.state & SDL_APPMOUSEFOCUS) {
        if (active.gain) {
            OnMouseFocus();
        } else {
            OnMouseBlur();
        }
    }
    if (active.state & SDL_APPINPUTFOCUS) {
        if (active.gain) {
            OnInputFocus();
        } else {
            OnInputBlur();
        }
    }
    if (active.state & SDL_APPACTIVE) {
        if (active.gain) {
            // ResetScreenMode runs before OnRestore on every restore.
            ResetScreenMode();
            OnRestore();
        } else {
            OnMinimize();
        }
    }
}

// The input-method handler sees every key first and may withhold it.
void EventHandler::DispatchKey(const SDL_KeyboardEvent& key) {
    const SDL_keysym& keysym = key.keysym;
    const bool down = key.type == SDL_KEYDOWN;
    // With no IME, every key goes straight to the handlers. With one, a false answer from its
    // OnKeyDown or OnKeyUp means it consumed the key.
    if (ImeHandler* ime = GetIme()) {
        const bool passOn = down ? ime->OnKeyDown(keysym.sym, keysym.mod, keysym.unicode)
                                 : ime->OnKeyUp(keysym.sym, keysym.mod, keysym.unicode);
        if (!passOn) {
            return;
        }
    }
    if (down) {
        OnKeyDown(keysym.sym, keysym.mod, keysym.unicode);
    } else {
        OnKeyUp(keysym.sym, keysym.mod, keysym.unicode);
    }
}

// Buttons other than left, middle and right (the wheel) are ignored.
void EventHandler::DispatchButtonDown(const SDL_MouseButtonEvent& button) {
    switch (button.button) {
        case SDL_BUTTON_LEFT:
            OnLButtonDown(button.x, button.y);
            break;
        case SDL_BUTTON_MIDDLE:
            OnMButtonDown(button.x, button.y);
            break;
        case SDL_BUTTON_RIGHT:
            OnRButtonDown(button.x, button.y);
            break;
        default:
            break;
    }
}

// Handles releases the same way DispatchButtonDown handles presses, for the same three buttons.
void EventHandler::DispatchButtonUp(const SDL_MouseButtonEvent& button) {
    switch (button.button) {
        case SDL_BUTTON_LEFT:
            OnLButtonUp(button.x, button.y);
            break;
        case SDL_BUTTON_MIDDLE:
            OnMButtonUp(button.x, button.y);
            break;
        case SDL_BUTTON_RIGHT:
            OnRButtonUp(button.x, button.y);
            break;
        default:
            break;
    }
}
