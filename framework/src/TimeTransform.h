#pragma once

// Easing kinds shared by timed moves, scaling and rotation. Any other value means "no built-in
// curve": a custom table installed by the table forms of MoveTo, ScaleTo and RotateTo.
enum TimeTransform : int {
    TransformLinear = 0,
    TransformAccelerating = 1,
    TransformDecelerating = 2,
    TransformStartEndSlow = 3,
    TransformSlowStartRattleEnd1 = 4,
    TransformSlowStartRattleEnd2 = 5,
    TransformSlowStartRattleEnd3 = 6,
    TransformOvershoot = 7,
    TransformCustomTable = 1000,
};
