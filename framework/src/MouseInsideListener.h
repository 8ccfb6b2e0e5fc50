#pragma once

class AnimationManager;

// Offered to games that want to know when the pointer is inside the animation manager.
class MouseInsideListener {
public:
    virtual ~MouseInsideListener() = default;
    // A game's own hook: the library itself never calls it.
    virtual void AnimManagerMouseInside(AnimationManager* /*manager*/) {}
};
