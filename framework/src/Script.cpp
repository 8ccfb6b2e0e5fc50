#include "Script.h"

Script::Script(GameTime* gameTime) : _gameTime(gameTime) {
    SetName("Script");
}

void Script::DoState(int /*state*/) {}

void Script::DoScript(unsigned now) {
    _scriptTime = now;
    if (_delay <= 0) {
        return;
    }
    // Signed, so that a change time moved past now by a pause adjustment waits instead of
    // wrapping round to a huge elapsed time.
    const int elapsed = static_cast<int>(now - _changeTime);
    if (elapsed < _delay) {
        return;
    }
    _delay = 0;
    _locked = false;
    _prevState = _state;
    _state = _nextState;
    _nextState = -1;
    DoState(_state);
}

int Script::GetState() {
    return _state;
}

int Script::GetPrevState() {
    return _prevState;
}

int Script::GetNextState() {
    return _nextState;
}

void Script::ChangeState() {
    ChangeState(_state + 1, 1);
}

void Script::ChangeState(int state) {
    ChangeState(state, 1);
}

void Script::ChangeState(int state, int delay) {
    if (_locked) {
        return;
    }
    _nextState = state == -1 ? _state + 1 : state;
    _delay = delay;
    _state = _nextState;
    _changeTime = _scriptTime;
}

void Script::ChangeStateLock(bool lock) {
    _locked = lock;
}

void Script::SameState() {
    ChangeState(_state, 1);
}

void Script::SameState(int delay) {
    ChangeState(_state, delay);
}

void Script::SetState(int state) {
    _state = state;
}

void Script::PositionCursor() {}

void Script::UserActivity(int /*x*/, int /*y*/, unsigned /*time*/) {}

bool Script::KeyDown(SDLKey /*key*/, SDLMod /*mod*/, unsigned short /*unicode*/,
                     bool /*alphaNumeric*/) {
    return false;
}

bool Script::KeyUp(SDLKey /*key*/, SDLMod /*mod*/, unsigned short /*unicode*/,
                   bool /*alphaNumeric*/) {
    return false;
}

bool Script::LoadMenuResources(bool /*onThread*/) {
    return false;
}

void Script::AdjustPauseTime(unsigned ms) {
    if (_delay > 0) {
        _changeTime += ms;
    }
}
