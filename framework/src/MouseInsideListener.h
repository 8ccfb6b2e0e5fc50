#pragma once

class AnimationManager;

// Offered to games that want to know when the pointer is inside the animation manager.
class MouseInsideListener {
public:
    virtual ~MouseInsideListener() = default;
    virtual void AnimManagerMouseInside(AnimationManager* /*manager*/) {}
};
