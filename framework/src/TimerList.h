#pragma once

#include <cstddef>
#include <vector>

class AnimationManager;
class Timer;

// The timers attached to an animation manager, driven once per frame. It does not own them;
// a timer leaves the list when it is destroyed, and the list forgets its timers when it goes.
class TimerList {
public:
    TimerList() = default;
    ~TimerList();
    TimerList(const TimerList&) = delete;
    TimerList& operator=(const TimerList&) = delete;

    // Appends the timer unless it is already here; a timer is in at most one list.
    void Attach(Timer* timer);
    void Remove(Timer* timer);
    // One frame: the first timer that can detach leaves (at most one per frame), then every
    // timer runs its frame in attach order. The time is the frame's; each timer reads its clock.
    void DoTimers(unsigned time);
    bool Contains(Timer* timer) const;
    size_t Size() const;

private:
    void DetachFirstDone();
    void DropRemovedSlots();

    // Slots emptied while DoTimers walks the list are null until the walk ends.
    std::vector<Timer*> _timers;
    bool _walking = false;
};

// The timer list of an animation manager; null for a null manager. Defined with the manager.
TimerList* TimersOf(AnimationManager* manager);
