/*
 * Keeps a transition's manager, image, time and listener, and hands the transition to the manager
 * when started; the painting and the begin and end hooks are empty here, for a derived transition
 * to fill in.
 */
#include "ScreenTransition.h"

#include "AnimationManager.h"

ScreenTransition::ScreenTransition(AnimationManager* manager, Image* image, int time,
                                   CueListener* listener)
    : _manager(manager), _image(image), _time(time), _listener(listener) {}

void ScreenTransition::SetTime(int ms) {
    _time = ms;
}

int ScreenTransition::GetTime() {
    return _time;
}

void ScreenTransition::SetImage(Image* image) {
    _image = image;
}

Image* ScreenTransition::GetImage() {
    return _image;
}

void ScreenTransition::Start() {
    // Without a manager Start does nothing and the transition never runs.
    if (_manager) {
        _manager->ScheduleScreenTransition(this);
    }
}

void ScreenTransition::TransitionBegin() {}

void ScreenTransition::DoIt(Canvas* /*canvas*/, Rectangle* /*area*/) {}

void ScreenTransition::TransitionEnded() {}

void ScreenTransition::SetListener(CueListener* listener) {
    _listener = listener;
}

CueListener* ScreenTransition::GetListener() {
    return _listener;
}
