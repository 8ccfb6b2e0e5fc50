#pragma once

#include <SDL.h>

#include "Debug.h"

class GameTime;

// A small state machine the animation manager runs once per frame: a state number, a pending
// next state and a delay in game milliseconds. A change is requested with ChangeState and runs
// (DoState) on the first frame at or after its delay; GetState already answers the new state
// while the change waits.
class Script : public Debug {
public:
    explicit Script(GameTime* gameTime = nullptr);

    // Runs one state; subclasses give the states their meaning.
    virtual void DoState(int state);
    // Called once per frame with the game time: runs the pending state when its delay is over.
    virtual void DoScript(unsigned now);
    // The current state; while a change waits, already the state it will run.
    virtual int GetState();
    // The state before the last one that ran.
    virtual int GetPrevState();
    // The state a pending change will run; -1 once it has run.
    virtual int GetNextState();
    // The next state after 1 ms.
    virtual void ChangeState();
    // Runs the given state after 1 ms.
    virtual void ChangeState(int state);
    // Ignored while locked. -1 means the state after the current one; a delay of 0 or less
    // records the state without ever running it.
    virtual void ChangeState(int state, int delay);
    // While locked, change requests are dropped until a state runs.
    virtual void ChangeStateLock(bool lock);
    // Runs the current state again.
    virtual void SameState();
    // Runs the current state again after delay milliseconds.
    virtual void SameState(int delay);
    // Sets the state number only.
    virtual void SetState(int state);
    // Called around a switch of the screen mode so the script can put its cursor back; does nothing
    // here.
    virtual void PositionCursor();
    // Called after every mouse event the frame delivers, with the pointer position and the event's
    // time; does nothing here.
    virtual void UserActivity(int x, int y, unsigned time);
    // Called for every key press after the current cast has seen it; true when the script used it.
    virtual bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric);
    // Called for every key release after the current cast has seen it; true when the script used
    // it.
    virtual bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric);
    // Called by the framework to load the menu's resources, on a loading thread when onThread is
    // true; false here.
    virtual bool LoadMenuResources(bool onThread);
    // Time spent paused does not count toward a pending change.
    virtual void AdjustPauseTime(unsigned ms);

    int GetDelay() const { return _delay; }
    GameTime* GetGameTime() { return _gameTime; }

protected:
    int _state = 0;
    int _nextState = 0;
    int _prevState = 0;
    int _delay = 1;
    unsigned _changeTime = 0;
    unsigned _scriptTime = 0;
    GameTime* _gameTime;
    bool _locked = false;
};
