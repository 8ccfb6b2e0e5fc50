#include "TimerList.h"

#include <algorithm>

#include "Timer.h"

TimerList::~TimerList() {
    for (Timer* timer : _timers) {
        if (timer) {
            timer->_timers = nullptr;
            if (timer->_home == this) {
                timer->_home = nullptr;
            }
        }
    }
}

void TimerList::Attach(Timer* timer) {
    if (!timer || Contains(timer)) {
        return;
    }
    if (timer->_timers) {
        timer->_timers->Remove(timer);
    }
    _timers.push_back(timer);
    timer->_timers = this;
}

void TimerList::Remove(Timer* timer) {
    auto found = std::find(_timers.begin(), _timers.end(), timer);
    if (!timer || found == _timers.end()) {
        return;
    }
    // A listener may destroy a timer while DoTimers walks the list; erasing then would shift
    // the timers still to run.
    if (_walking) {
        *found = nullptr;
    } else {
        _timers.erase(found);
    }
    timer->_timers = nullptr;
}

void TimerList::DoTimers(unsigned /*time*/) {
    DetachFirstDone();
    _walking = true;
    // By index: timers attached during the walk are appended and run this frame too.
    for (size_t i = 0; i < _timers.size(); ++i) {
        if (_timers[i]) {
            _timers[i]->DoIt();
        }
    }
    _walking = false;
    DropRemovedSlots();
}

bool TimerList::Contains(Timer* timer) const {
    return timer && std::find(_timers.begin(), _timers.end(), timer) != _timers.end();
}

size_t TimerList::Size() const {
    return _timers.size() - std::count(_timers.begin(), _timers.end(), nullptr);
}

void TimerList::DetachFirstDone() {
    auto done = std::find_if(_timers.begin(), _timers.end(),
                             [](Timer* timer) { return timer && timer->CanDetach(); });
    if (done != _timers.end()) {
        Timer* timer = *done;
        Remove(timer);
        timer->Detached();
    }
}

void TimerList::DropRemovedSlots() {
    _timers.erase(std::remove(_timers.begin(), _timers.end(), nullptr), _timers.end());
}
