/*
 * Implements the base sprite that a Cast lists, animates, paints and feeds input to. Animate is
 * given the frame time and drives, in order, the current motion, the time cue, the blink and state
 * scripts, the alpha fade, and timed or continuous scaling and rotation. The motion is one of
 * three kinds: a velocity flight under gravity, a chase that closes a fixed step per frame, or a
 * timed move eased by a transform or one of the 101-entry tables. Each change of place or look
 * queues the painted area (picture plus drop shadow) with the cast as a dirty rectangle, and the
 * paint pass calls the virtual Paint only for visible members that are dirty and overlap an area.
 * A press starts either a drag, which lifts the member to the front and ends in a drop on a
 * receiver or a move back, or tracking, which ends in a click when released over the member. Most
 * virtual methods here are empty or return fixed results, and RemovedFromCast lets a member delete
 * itself when the cast releases it.
 */
#include "CastMember.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "AnimationManager.h"
#include "Application.h"
#include "Canvas.h"
#include "Cast.h"
#include "CueListener.h"
#include "PaintAreas.h"
#include "Receiver.h"
#include "RemoveListener.h"
#include "Ticks.h"

namespace {

// A release at this x marks a cancelled gesture.
constexpr int kCancelledX = 10000;
// A release within this many pixels (each axis) and milliseconds of the press is a click.
constexpr int kClickSlop = 10;
constexpr Uint32 kClickTime = 1000;
// Farther than this from where it started, a member is flown back instead of snapped back.
constexpr int kSnapBackDistance = 30;
// InPlayArea bounds: a flight, chase or timed move whose computed position leaves this range on
// either axis is ended.
constexpr double kPlayAreaMin = -1000;
constexpr double kPlayAreaMax = 5000;
// Motion limits: a chase or timed move that runs this many frames is ended.
constexpr int kMaxChaseFrames = 10000;
constexpr int kMaxTimedMoveFrames = 50000;

// Cue codes raised by members.
constexpr int kCueMoveEnded = 1;
constexpr int kCueTime = 2;
constexpr int kCueBlinkEnded = 3;
constexpr int kCueScaleEnded = 4;
constexpr int kCueRotationEnded = 5;
constexpr int kCueFadeEnded = 6;
constexpr int kCueDropAccepted = 10;

// Blink script states.
constexpr int kBlinkIdle = 0;
constexpr int kBlinkStart = 1;
constexpr int kBlinkHide = 2;
constexpr int kBlinkShow = 3;

// Milliseconds from start to now on the member clock; 0 when now is before start.
long long ElapsedSince(unsigned start, unsigned now) {
    // The subtraction is done only when now is not before start, so a start stamped later than now
    // (start 500, now 300) gives 0 rather than an unsigned wrap near four billion.
    return now >= start ? static_cast<long long>(now - start) : 0;
}

// Whether a step requested at start with the delay is due at now (unsigned clock arithmetic).
bool StepDue(unsigned start, int delay, unsigned now) {
    // The unsigned difference keeps working across a wrap of the 32-bit clock: start 4294967000
    // and now 100 differ by 396. Callers check for a positive delay first, because a negative one
    // would turn into a huge unsigned value here.
    return now - start >= static_cast<unsigned>(delay);
}

// Both bounds are inclusive, so -1000 and 5000 are still inside.
bool InPlayArea(double value) {
    return value >= kPlayAreaMin && value <= kPlayAreaMax;
}

// True when the two rectangles share at least one pixel.
bool Overlaps(const Rectangle& a, const Rectangle& b) {
    // Edges are half-open: a rectangle at x 0 with w 10 and one at x 10 touch but share no pixel,
    // so this is false. An empty rectangle never overlaps anything.
    return !a.IsEmpty() && !b.IsEmpty() && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
           b.y < a.y + a.h;
}

}  // namespace

// Shared by every member. HandleVelocityStep applies it as pixels per second squared: gravity * t
// * t / 2000000 with t in ms equals half of gravity times t squared in seconds.
int CastMember::_systemGravity = 600;

// Read by GetTimeTransformValue with the whole percent of elapsed time as index, 0 to 100,
// interpolating linearly between neighbouring entries. TableForTransform pairs it with tail 100.
double CastMember::_startEndSlow[101] = {
    0,        0.004387, 0.008864, 0.013436, 0.018106, 0.022879, 0.027759, 0.032751, 0.03786,
    0.043093, 0.048455, 0.053953, 0.059593, 0.065384, 0.071334, 0.077451, 0.083746, 0.090228,
    0.09691,  0.103804, 0.110924, 0.118286, 0.125906, 0.133803, 0.141998, 0.150515, 0.159379,
    0.168621, 0.178274, 0.188375, 0.19897,  0.210108, 0.221849, 0.234261, 0.247425, 0.261439,
    0.276421, 0.292513, 0.309894, 0.328789, 0.345213, 0.361636, 0.37806,  0.394483, 0.410906,
    0.42733,  0.443753, 0.460177, 0.4766,   0.493024, 0.509447, 0.525871, 0.542294, 0.558718,
    0.575141, 0.591565, 0.607988, 0.624412, 0.640835, 0.657259, 0.673682, 0.690106, 0.707487,
    0.723579, 0.738561, 0.752575, 0.765739, 0.778151, 0.789892, 0.80103,  0.811625, 0.821726,
    0.831379, 0.840621, 0.849485, 0.858002, 0.866197, 0.874094, 0.881714, 0.889076, 0.896196,
    0.90309,  0.909772, 0.916254, 0.922549, 0.928666, 0.934616, 0.940407, 0.946047, 0.951545,
    0.956907, 0.96214,  0.967249, 0.972241, 0.977121, 0.981894, 0.986564, 0.991136, 0.993613,
    0.997613, 1};

// Same lookup as the other tables; TableForTransform pairs it with tail 90, so from 89 percent on,
// its distance from 1 is multiplied by the transform scale.
double CastMember::_slowStartRattleEnd1[101] = {
    0,        0.002622, 0.005275, 0.007961, 0.010682, 0.013436, 0.016226, 0.019052, 0.021916,
    0.024818, 0.027759, 0.03074,  0.033763, 0.036829, 0.039938, 0.043093, 0.046294, 0.049543,
    0.052842, 0.056191, 0.059593, 0.063049, 0.066561, 0.070131, 0.07376,  0.077451, 0.081206,
    0.085027, 0.088916, 0.092876, 0.09691,  0.10102,  0.10521,  0.109482, 0.113839, 0.118286,
    0.122826, 0.127463, 0.132201, 0.137044, 0.141998, 0.147068, 0.152259, 0.157577, 0.163029,
    0.168621, 0.174361, 0.180257, 0.186317, 0.192551, 0.19897,  0.205584, 0.212406, 0.219449,
    0.226729, 0.234261, 0.242063, 0.250156, 0.258563, 0.267309, 0.276421, 0.285933, 0.29588,
    0.306305, 0.317256, 0.328789, 0.340968, 0.353872, 0.367591, 0.382236, 0.39794,  0.414869,
    0.433231, 0.453289, 0.475391, 0.5,      0.527759, 0.559593, 0.59691,  0.641998, 0.69897,
    0.776421, 0.89794,  1.1,      1.033333, 0.966667, 0.9,      0.96,     1.01,     1.06,
    1.02,     0.98,     0.94,     0.97,     1,        1.03,     1.01,     0.99,     0.97,
    0.985,    1};

// Paired with tail 83 by TableForTransform, so the transform scale applies from 82 percent on.
double CastMember::_slowStartRattleEnd2[101] = {
    0,        0.002622, 0.005275, 0.007961, 0.010682, 0.013436, 0.016226, 0.019052, 0.021916,
    0.024818, 0.027759, 0.03074,  0.033763, 0.036829, 0.039938, 0.043093, 0.046294, 0.049543,
    0.052842, 0.056191, 0.059593, 0.063049, 0.066561, 0.070131, 0.07376,  0.077451, 0.081206,
    0.085027, 0.088916, 0.092876, 0.09691,  0.10102,  0.10521,  0.109482, 0.113839, 0.118286,
    0.122826, 0.127463, 0.132201, 0.137044, 0.141998, 0.147068, 0.152259, 0.157577, 0.163029,
    0.168621, 0.174361, 0.180257, 0.186317, 0.192551, 0.19897,  0.205584, 0.212406, 0.219449,
    0.226729, 0.234261, 0.242063, 0.250156, 0.258563, 0.267309, 0.276421, 0.285933, 0.29588,
    0.306305, 0.317256, 0.328789, 0.340968, 0.353872, 0.367591, 0.382236, 0.39794,  0.414869,
    0.433231, 0.453289, 0.475391, 0.5,      0.527759, 0.559593, 0.59691,  0.641998, 0.69897,
    0.776421, 0.89794,  1.1,      1.033333, 0.966667, 0.9,      0.96,     1.01,     1.06,
    1.02,     0.98,     0.94,     0.97,     1,        1.03,     1.01,     0.99,     0.97,
    0.985,    1};

// Paired with tail 50, so the transform scale applies to the second half of the move.
double CastMember::_slowStartRattleEnd3[101] = {
    0,        0.004387, 0.008864, 0.013436, 0.018106, 0.022879, 0.027759, 0.032751, 0.03786,
    0.043093, 0.048455, 0.053953, 0.059593, 0.065384, 0.071334, 0.077451, 0.083746, 0.090228,
    0.09691,  0.103804, 0.110924, 0.118286, 0.125906, 0.133803, 0.141998, 0.150515, 0.159379,
    0.168621, 0.178274, 0.188375, 0.19897,  0.210108, 0.221849, 0.234261, 0.247425, 0.261439,
    0.276421, 0.292513, 0.309894, 0.328789, 0.349485, 0.372364, 0.39794,  0.426936, 0.460409,
    0.5,      0.548455, 0.610924, 0.69897,  0.849485, 1,        1.025,    1.05,     1.075,
    1.1,      1.075,    1.05,     1.025,    1,        0.975,    0.95,     0.925,    0.9,
    0.925,    0.95,     0.975,    1,        1.02,     1.04,     1.06,     1.08,     1.06,
    1.04,     1.02,     1,        0.98,     0.96,     0.94,     0.92,     0.94,     0.96,
    0.98,     1,        1.015,    1.03,     1.045,    1.06,     1.045,    1.03,     1.015,
    1,        0.985,    0.97,     0.955,    0.97,     0.985,    1,        1.01,     1.02,
    1.01,     1};

// Paired with tail 90, like the first rattle table.
double CastMember::_overshoot[101] = {
    0,        0.1,      0.19897,  0.287016, 0.349485, 0.39794,  0.437531, 0.471004, 0.5,
    0.539591, 0.573064, 0.60206,  0.627636, 0.650515, 0.671211, 0.690106, 0.707487, 0.723579,
    0.738561, 0.752575, 0.765739, 0.778151, 0.789892, 0.80103,  0.811625, 0.821726, 0.831379,
    0.840621, 0.849485, 0.858002, 0.866197, 0.874094, 0.881714, 0.889076, 0.896196, 0.90309,
    0.909772, 0.916254, 0.922549, 0.928666, 0.934616, 0.940407, 0.946047, 0.951545, 0.956907,
    0.96214,  0.967249, 0.972241, 0.977121, 0.981894, 0.986564, 0.991136, 0.995613, 1,
    1.0043,   1.008517, 1.012653, 1.016712, 1.020696, 1.024609, 1.028452, 1.032229, 1.035941,
    1.039591, 1.04318,  1.046711, 1.050185, 1.053605, 1.056972, 1.060287, 1.063552, 1.066769,
    1.06994,  1.073064, 1.076144, 1.079181, 1.082176, 1.085131, 1.088046, 1.090922, 1.09376,
    1.096562, 1.099329, 1.09376,  1.088046, 1.082176, 1.076144, 1.06994,  1.063552, 1.056972,
    1.050185, 1.04318,  1.035941, 1.028452, 1.024609, 1.020696, 1.016712, 1.012653, 1.008517,
    1.0043,   1};

// The member has no cast, so SetCast never runs and the member stays hidden until a cast is given
// to it.
CastMember::CastMember() : Debug("CastMember 1") {
    Init();
}

// The position and priorities are set before Init, which leaves them alone. SetCast comes last
// because the cast sorts the member by priority when it is added, and Show needs _cast to be set.
CastMember::CastMember(Cast* cast, int x, int y, int priority) : Debug("CastMember 2") {
    _rect.SetPoint(x, y);
    _priority = priority;
    _prevPriority = priority;
    Init();
    SetCast(cast);
}

// The scaled copy belongs to the member and is freed here. The destructor makes no call into the
// cast, so taking the member out of its cast is left to Remove or SafeDelete.
CastMember::~CastMember() {
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
    }
    _cast = nullptr;
}

// Resets every field except the position, the priorities and the cast membership, which the
// constructors and SetCast own.
void CastMember::Init() {
    // A new or reset member starts dirty, so its first paint pass draws it.
    _dirty = true;
    _visible = false;
    _curTime = 0;
    _id = 0;
    _rect.SetDim(0, 0);
    _fromRect.SetEmpty();
    _scaledRect.SetEmpty();
    _shadowRect.SetEmpty();
    _totalScreenRect.SetEmpty();
    _emptyRect.SetEmpty();
    _receiver = nullptr;
    // With this on, a press on a draggable member lifts it to priority 0, the front.
    _highestPriorityOnDrag = true;
    _allowInput = _allowDragging = _allowClicks = _allowKeystrokes = false;
    _moving = _cycling = _dragging = _tracking = false;
    _mouseDownTime = 0;
    // Tracking uses 1 for the pointer over the member and 2 for the pointer off it.
    _inside = 1;
    _prevX = _prevY = _grabX = _grabY = 0;
    _mouseDownX = _mouseDownY = _mouseDownAdjustX = _mouseDownAdjustY = 0;
    _cueListener = nullptr;
    _removeListener = nullptr;
    _deleteOnRemoved = false;
    // When Init runs from a constructor, this virtual call resolves to CastMember's own version,
    // which returns 0.
    _classMemberType = GetClassMemberType();
    _number = 0;
    _transparentBackground = false;
    _perPixelAccuracy = true;
    _scaledRectAllowed = false;
    _dirtyAreaTaken = false;

    _preciseX = _preciseY = 0;
    _velX = _velY = 0;
    // Copies the system gravity in force at the moment Init runs; a later SetSystemGravity does
    // not change it.
    _gravity = _systemGravity;
    _horizontalAcceleration = 0;
    _velocityStartTime = 0;
    _transform = TransformLinear;
    _transformTable = nullptr;
    _transformScale = 1.0;
    // A tail of 100 means the tail scaling in GetTimeTransformValue starts at 99 percent.
    _tailIndex = 100;
    _startX = _startY = _targetX = _targetY = 0;
    _duration = 0;
    _moveToStartTime = 0;
    _follow = false;
    _distance = 0;
    _moveMode = 1;
    _moveFrames = 0;
    _done = false;
    _followStep = 0;
    _flying = false;

    _fadeStart = 0;
    _scaleTransform = _rotateTransform = TransformLinear;
    _scaleTable = _rotateTable = nullptr;
    _scaleTransformScale = _rotateTransformScale = 1.0;
    _scaleTailIndex = _rotateTailIndex = 100;
    _blinkState = _nextBlinkState = _prevBlinkState = 0;
    _blinkDelay = 0;
    _blinkStepStart = 0;
    _blinkCount = 0;
    _blinksWanted = 1;
    _hideAfterBlink = false;
    // Blink timings in ms on the member clock.
    _visibleTime = _hiddenTime = 100;
    _state = _nextState = _prevState = 0;
    _stateStart = 0;
    _stateLock = false;
    _moveCue = false;
    _timeCueStart = 0;
    _timeCueDuration = 0;
    _blinkCue = false;
    _fadeListener = nullptr;
    _fadeOrigin = _fadeTarget = 255;
    _alpha = 255;
    _fadeDuration = 0;
    _hideWhenFaded = _fadingIn = _fadingOut = false;
    _shadowDx = _shadowDy = 0;
    _shadowColor = Color(0, 0, 0, 255);
    // Half-opaque shadow by default.
    _shadowAlpha = 128;
    // Init can run again on a live member, so a scaled copy left from before is freed first.
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
    }
    _scaling = false;
    _scaleTargetX = _scaleTargetY = _scaleOriginX = _scaleOriginY = 1.0f;
    _scaleDuration = 0;
    _scaleListener = nullptr;
    _scaleStart = 0;
    _rotation = _rotateTarget = _rotateIncrement = _rotateOrigin = 0;
    _rotating = false;
    _rotateInterval = 0;
    _rotateListener = nullptr;
    _rotateStart = 0;
    _continuousRotation = _stopAtZero = false;
    _smoothing = true;
    _pictureChanged = false;
    _pauseable = true;
    _hideOnPause = _hiddenByPause = false;

    // ResetScript leaves state 0 due after 1 ms from _stateStart 0, so the first Animate at a
    // frame time of 1 or more runs DoState(0) once, provided the member has a cast.
    SetUnscaled();
    ResetScript();
}

// ---- Blinking (stepped by the effects code) ----

void CastMember::DoBlinkState(int state) {
    // Each state schedules the next one. Blink(2) runs start, hide, show (count 1), hide after the
    // visible time, show (count 2), then idle. Start waits 1 ms, and hide waits the hidden time
    // before it shows.
    switch (state) {
        case kBlinkStart:
            _blinkCount = 0;
            ChangeBlinkState(kBlinkHide);
            break;
        case kBlinkHide:
            Hide();
            ChangeBlinkState(kBlinkShow, _hiddenTime);
            break;
        case kBlinkShow:
            Show();
            ++_blinkCount;
            // After StopBlinking has set the wanted count to 0, the next show reaches 1 < 0, which
            // is false, so the script ends there.
            if (_blinkCount < _blinksWanted) {
                ChangeBlinkState(kBlinkHide, _visibleTime);
                break;
            }
            if (_hideAfterBlink) {
                Hide();
            }
            // Idle before the cue, so that a listener may start the next blink from it.
            ChangeBlinkState(kBlinkIdle);
            if (_cueListener && _blinkCue) {
                // The flag is cleared before the cue, so a listener can arm it again for the next
                // blink.
                _blinkCue = false;
                _cueListener->Cue(this, kCueBlinkEnded, 0);
            }
            break;
        default:
            break;
    }
}

// A delay of 1 ms makes the state run on the first frame whose time is at least 1 ms later.
void CastMember::ChangeBlinkState(int state) {
    ChangeBlinkState(state, 1);
}

// The delay counts from _curTime, the time of this member's last Animate, not from the wall clock.
void CastMember::ChangeBlinkState(int state, int delay) {
    _blinkState = _nextBlinkState = state;
    _blinkDelay = delay;
    _blinkStepStart = _curTime;
}

// A delay of 0 or less marks the script as idle.
void CastMember::DoBlinkScript() {
    if (_blinkDelay <= 0 || !StepDue(_blinkStepStart, _blinkDelay, _curTime)) {
        return;
    }
    _prevBlinkState = _blinkState;
    _blinkState = _nextBlinkState;
    // -1 marks that no step is pending until DoBlinkState schedules one.
    _nextBlinkState = -1;
    // Cleared before the state runs, so the delay that ChangeBlinkState sets inside it is kept.
    _blinkDelay = 0;
    DoBlinkState(_blinkState);
}

// ---- Identity, cast membership and gestures ----

int CastMember::MoveToPrev() {
    // The distance is the larger of the two axis offsets. From (100,100) to (120,90) it is 20, so
    // the member snaps back. At 31 or more it stays put and the distance is returned, so that
    // MouseUp can fly it back instead.
    const int distance = std::max(std::abs(GetX() - _prevX), std::abs(GetY() - _prevY));
    if (distance <= kSnapBackDistance) {
        Move(_prevX, _prevY, true);
        // Only a priority raised by SetDragPriority is undone; a priority the member was given by
        // other means stays.
        if (_liftedForDrag) {
            SetPriority(GetPrevPri(), false);
        }
    }
    return distance;
}

// Subclasses return their own type number; Init stores the result in _classMemberType.
int CastMember::GetClassMemberType() {
    return 0;
}

void CastMember::SetID(int id) {
    _id = id;
}

int CastMember::GetID() {
    return _id;
}

Cast* CastMember::GetCast() {
    return _cast;
}

// When a new cast is given, keep is true and the old cast only unlists the member. When null is
// given, the old cast repaints the area and releases the member at the end of its frame.
void CastMember::SetCast(Cast* cast) {
    if (_cast) {
        _cast->Remove(this, cast != nullptr);
    }
    _cast = cast;
    if (!cast) {
        return;
    }
    // Taking the manager's frame time makes delays started before the first Animate count from the
    // current frame rather than from 0.
    _animationManager = cast->GetAnimationManager();
    if (_animationManager) {
        _curTime = _animationManager->GetCurrentFrameTime();
    }
    cast->Add(this);
    // Show repaints only a member with a non-empty rect; the flag is then set in any case, so a
    // member sized later is already visible.
    Show();
    _visible = true;
}

// Records the priority to come back to, then, if lifting is on, re-sorts the member by removing
// and re-adding it. It is re-added only when still listed, so a removed member is never put back.
// Priority 0 skips the clamp to 1 that SetPriority applies, so the member sorts in front of
// members at 1. _dragging is set whether or not the member was lifted.
void CastMember::SetDragPriority(int priority) {
    if (!_cast) {
        return;
    }
    _prevPriority = _priority;
    if (_highestPriorityOnDrag) {
        _priority = priority;
        _liftedForDrag = true;
        if (_cast->Contains(this)) {
            _cast->Remove(this, true);
            _cast->Add(this);
        }
        Repaint();
    }
    _dragging = true;
}

// The release at x 10000 is far from any press, so MouseUp takes neither the click branch nor a
// drop; the member still snaps or flies back.
void CastMember::CancelDragging() {
    MouseUp(kCancelledX, 0, 1);
}

void CastMember::CancelTracking() {
    MouseUp(kCancelledX, 0, 1);
}

// A member in motion, hidden, or with input turned off takes no press or release;
// CheckInputOverride lets a subclass block input too.
bool CastMember::PreventInput() {
    return !_visible || !_allowInput || _moving || CheckInputOverride();
}

// ---- Mouse and keys ----

bool CastMember::MouseDown(int x, int y, int button) {
    // OnPixel lets a subclass refuse presses on transparent pixels; the base accepts every point.
    if (PreventInput() || !OnPixel(x, y)) {
        return false;
    }
    _mouseDownX = x;
    _mouseDownY = y;
    // The press time and place are kept for the click test in MouseUp.
    _mouseDownTime = Ticks::Now();
    // The position before the press adjustment is saved, so a snap back undoes the adjustment too.
    _prevX = GetX();
    _prevY = GetY();
    Move(GetX() + _mouseDownAdjustX, GetY() + _mouseDownAdjustY, true);
    if (AllowDragging()) {
        // The grab offset keeps the same point under the pointer: a member at (100,50) pressed at
        // (110,60) has a grab of (10,10), and a drag to (200,200) places it at (190,190).
        _grabX = x - GetX();
        _grabY = y - GetY();
        SetDragPriority(0);
        if (_cast) {
            _cast->Dragging(this);
        }
        StartDragging();
    } else {
        // Without dragging, the press is tracked instead: the member stays put and MouseUp decides
        // whether it was a click.
        _tracking = true;
        if (_cast) {
            _cast->Tracking(this);
        }
        _inside = 1;
    }
    OnMouseDown(x, y, button);
    return true;
}

bool CastMember::MouseUp(int x, int y, int button) {
    if (PreventInput()) {
        return false;
    }
    const bool cancelled = x == kCancelledX;
    const bool nearPress =
        std::abs(x - _mouseDownX) <= kClickSlop && std::abs(y - _mouseDownY) <= kClickSlop;
    // A quick release near the press is a click even for a draggable member. A press at (100,100)
    // at 5000 ms and a release at (108,95) at 5600 ms are within 10 px on each axis and 1000 ms,
    // so the member snaps back and Clicked runs.
    if (AllowClicks() && nearPress && Ticks::Now() - _mouseDownTime <= kClickTime) {
        MoveToPrev();
        if (_cast) {
            Clicked(_cast->DetermineReceiverOnClick(this), button);
        }
        OnMouseUp(x, y, button);
        _dragging = _tracking = false;
        if (_cast) {
            _cast->Dragging(nullptr);
            _cast->Tracking(nullptr);
        }
        // Clearing the press time makes a later release count from a new press only.
        _mouseDownTime = 0;
        return true;
    }
    if (_tracking) {
        MoveToPrev();
        // Tracking clicks only when the pointer was still over the member at release; a drag off
        // the member and back counts again.
        if (!cancelled && _inside == 1 && _cast) {
            Clicked(_cast->DetermineReceiverOnClick(this), button);
        }
    } else if (AllowDragging() && _cast) {
        bool accepted = false;
        if (!cancelled) {
            // Dragged returns whether the receiver took the member; the base returns false.
            accepted = Dragged(_cast->DetermineReceiverOnDrag(this));
            if (accepted && _cueListener) {
                _cueListener->Cue(this, kCueDropAccepted, 0);
            }
        }
        // The && order means MoveToPrev runs only for a refused drop. Within 30 px it snaps back
        // at once; farther away it flies back over 1000 ms with accelerating easing.
        if (!accepted && MoveToPrev() > kSnapBackDistance) {
            MoveTo(_prevX, _prevY, 1000, TransformAccelerating, 1.0f);
        }
    }
    // Both gestures are cleared on the cast after the hook, so OnMouseUp still sees the cast's
    // drag or track object.
    OnMouseUp(x, y, button);
    if (_cast) {
        _cast->Dragging(nullptr);
        _cast->Tracking(nullptr);
    }
    _mouseDownTime = 0;
    _dragging = _tracking = false;
    return true;
}

bool CastMember::MouseDrag(int x, int y) {
    // Moves follow the pointer minus the grab offset; notify makes Move call OnMove with moving
    // false.
    if (_dragging) {
        Move(x - _grabX, y - _grabY, true);
        OnMouseDrag(x, y);
    } else if (_tracking && !(_cast && _cast->ModalDialogUp())) {
        const bool onMember = OnPixel(x, y);
        if (_inside == 1 && !onMember) {
            _inside = 2;
            OnMouseExit(x, y);
        } else if (_inside != 1 && onMember) {
            _inside = 1;
            OnMouseEnter(x, y);
        }
    }
    return true;
}

// With checkPixel false, every point reaches OnMouseOver and true is returned.
bool CastMember::MouseMove(int x, int y, bool checkPixel) {
    if (checkPixel && !OnPixel(x, y)) {
        return false;
    }
    OnMouseOver(x, y, checkPixel);
    return true;
}

// Empty hooks for subclasses; the base reacts to none of these gesture events itself.
void CastMember::OnMouseEnter(int /*x*/, int /*y*/) {}
void CastMember::OnMouseExit(int /*x*/, int /*y*/) {}
void CastMember::OnMouseDown(int /*x*/, int /*y*/, int /*button*/) {}
void CastMember::OnMouseUp(int /*x*/, int /*y*/, int /*button*/) {}
void CastMember::OnMouseDrag(int /*x*/, int /*y*/) {}
void CastMember::OnMouseOver(int /*x*/, int /*y*/, bool /*inside*/) {}
void CastMember::OnMouseHover(int /*x*/, int /*y*/) {}
void CastMember::OnMouseHoverEnded() {}

// Returning false reports the key as not taken.
bool CastMember::KeyDown(SDLKey /*key*/, SDLMod /*mod*/, unsigned short /*unicode*/,
                         bool /*alphaNumeric*/) {
    return false;
}

bool CastMember::KeyUp(SDLKey /*key*/, SDLMod /*mod*/, unsigned short /*unicode*/,
                       bool /*alphaNumeric*/) {
    return false;
}

// Hooks called at the start of a drag and of a MoveTo; empty here.
void CastMember::StartDragging() {}
void CastMember::StartMoving() {}

// Records the receiver and refuses the drop, so MouseUp moves the member back and raises no
// kCueDropAccepted.
bool CastMember::Dragged(Receiver* receiver) {
    SetReceiver(receiver);
    return false;
}

// Records the receiver; the result is not read by MouseUp.
bool CastMember::Clicked(Receiver* receiver, int /*button*/) {
    SetReceiver(receiver);
    return false;
}

Receiver* CastMember::GetReceiver() {
    return _receiver;
}

void CastMember::SetReceiver(Receiver* receiver) {
    _receiver = receiver;
}

// ---- Painting and geometry ----

void CastMember::Paint(Canvas* /*canvas*/, Rectangle* /*area*/) {}

// Hidden members paint nothing even when the paint is forced.
void CastMember::Update(Canvas* canvas, Rectangle* area) {
    if (_visible) {
        Paint(canvas, area);
    }
}

void CastMember::Show(bool show) {
    if (show) {
        Show();
    } else {
        Hide();
    }
}

// A member needs a cast and a non-empty rect to show. The flag is set before Repaint because
// Repaint queues an area only for a visible member.
void CastMember::Show() {
    if (_visible || _rect.IsEmpty() || !_cast) {
        return;
    }
    _visible = true;
    Repaint();
}

// The area is queued while the member still counts as visible, since SetDirtyRect queues nothing
// for a hidden member; the flag is cleared last for that reason.
void CastMember::Hide() {
    if (!_visible) {
        return;
    }
    SetDirtyRect();
    Repaint();
    _visible = false;
}

void CastMember::Repaint() {
    if (_visible) {
        SetDirtyRect();
    }
}

// A forced paint, or a dirty member whose painted area overlaps the area, calls Update and gives
// false. A member whose rect is off screen and that was not painted has its dirty flag dropped and
// gives true.
bool CastMember::UpdateIfNeeded(Canvas* canvas, Rectangle* area, bool force) {
    if (force) {
        Update(canvas, area);
        return false;
    }
    if (_dirty && Overlaps(*GetTotalScreenRect(), *area)) {
        Update(canvas, area);
        return false;
    }
    if (!_rect.OnScreen()) {
        _dirty = false;
        return true;
    }
    return false;
}

namespace {

// Members overlapping more areas than this test every area in turn.
constexpr int kMaxIndexedAreas = 32;

}  // namespace

// Members that are clean and not forced paint nowhere. Each area overlapping the member's painted
// area gets one Update, found through the index that PaintAreas keeps where possible.
void CastMember::UpdateAreasIfNeeded(Canvas* canvas, const PaintAreas& areas, bool force) {
    const std::vector<PaintAreas::Area>& entries = areas.Entries();
    // A forced paint goes into every area, overlapping or not; Update still skips hidden members.
    if (force) {
        for (const PaintAreas::Area& area : entries) {
            Update(canvas, area.rect);
        }
        return;
    }
    // A clean member paints into no area.
    if (!_dirty) {
        return;
    }
    // The total rectangle is copied once, because painting may move the member while the area list
    // is walked.
    const Rectangle total = *GetTotalScreenRect();
    // An empty rectangle overlaps nothing.
    const PaintAreas::Box box{total.x, total.y, total.IsEmpty() ? INT_MIN : total.x + total.w,
                              total.y + total.h};
    // Off screen, the member stops at the first area it misses: only the walk in order knows
    // which that is.
    if (!_rect.OnScreen()) {
        UpdateAreasInOrder(canvas, entries, 0, box, false);
        return;
    }
    // Holds up to 32 indices of overlapping areas.
    uint32_t overlapped[kMaxIndexedAreas];
    const int count = areas.Overlapping(box, overlapped, kMaxIndexedAreas);
    // A negative count means the overlapping areas did not fit in the 32 slots, so every area is
    // tested in order while the member counts as on screen.
    if (count < 0) {
        UpdateAreasInOrder(canvas, entries, 0, box, true);
        return;
    }
    // The areas it misses change nothing while it stays on screen.
    for (int k = 0; k < count; ++k) {
        // A paint may leave the member clean, and then the remaining areas are skipped.
        if (!_dirty) {
            continue;
        }
        Update(canvas, entries[overlapped[k]].rect);
        // If the paint moved the member off screen, the walk goes on in order from the next area,
        // so that the first missed area ends it.
        if (!_rect.OnScreen()) {
            UpdateAreasInOrder(canvas, entries, overlapped[k] + 1, box, false);
            return;
        }
    }
}

// With areas A, B and C and a member off screen that overlaps only A: A is painted, B is missed,
// so the dirty flag is cleared and C is never tested. While the member is on screen a miss only
// skips that area.
void CastMember::UpdateAreasInOrder(Canvas* canvas, const std::vector<PaintAreas::Area>& areas,
                                    size_t first, const PaintAreas::Box& box, bool onScreen) {
    // Only painting can move the member; until then its place on screen stands.
    for (size_t k = first; k < areas.size(); ++k) {
        if (_dirty && PaintAreas::Overlap(box, areas[k])) {
            Update(canvas, areas[k].rect);
            onScreen = _rect.OnScreen();
        } else if (!onScreen) {
            _dirty = false;
            return;
        }
    }
}

bool CastMember::IsDirty() {
    return _dirty;
}

bool CastMember::IsVisible() {
    return _visible;
}

// Either axis counts; a pure vertical velocity is still a velocity.
bool CastMember::HasVelocity() {
    return _velX != 0 || _velY != 0;
}

// Adding 0.5 and truncating rounds half up for positive positions (12.6 gives 13), but truncation
// goes toward zero, so -2.4 gives -1.
FrPoint CastMember::PredictNextLocation() {
    return FrPoint(static_cast<int>(_preciseX + 0.5f), static_cast<int>(_preciseY + 0.5f));
}

Rectangle* CastMember::GetRect() {
    return &_rect;
}

// The scaled rectangle is rebuilt from the virtual GetScaled methods on every call; the base
// versions return 0. Only subclasses that allow it get it, and the others use the plain rect.
Rectangle* CastMember::GetScaledRect() {
    const bool unscaled = _scaleX == 1.0f && _scaleY == 1.0f && _rotation == 0.0f;
    if (unscaled || !_scaledRectAllowed) {
        return &_rect;
    }
    _scaledRect.Set(GetScaledX(), GetScaledY(), GetScaledWidth(), GetScaledHeight());
    return &_scaledRect;
}

// The shadow has the size of the scaled picture and is offset by the shadow displacement.
Rectangle* CastMember::GetShadowRect() {
    _shadowRect = *GetScaledRect();
    _shadowRect.Offset(_shadowDx, _shadowDy);
    return &_shadowRect;
}

// The rectangle grows by the shadow offset and moves left or up for a negative one. A rect
// (100,50,40,30) with a shadow of (5,-3) becomes (100,47,45,33), covering the picture at y 50 to
// 80 and the shadow at 47 to 77.
void CastMember::SetTotalScreenRect() {
    _totalScreenRect = *GetScaledRect();
    _totalScreenRect.SetDim(_totalScreenRect.w + std::abs(_shadowDx),
                            _totalScreenRect.h + std::abs(_shadowDy));
    _totalScreenRect.Offset(std::min(_shadowDx, 0), std::min(_shadowDy, 0));
}

Rectangle* CastMember::GetTotalScreenRect() {
    SetTotalScreenRect();
    return &_totalScreenRect;
}

// The source area within the member's own picture: its origin, at the member's unscaled size.
Rectangle* CastMember::GetFromRect() {
    _fromRect.Set(0, 0, _rect.w, _rect.h);
    return &_fromRect;
}

int CastMember::GetX() {
    return _rect.x;
}

int CastMember::GetY() {
    return _rect.y;
}

int CastMember::GetW() {
    return _rect.w;
}

int CastMember::GetH() {
    return _rect.h;
}

// ---- Velocity ----

float CastMember::GetVelX() {
    return _velX;
}

float CastMember::GetVelY() {
    return _velY;
}

void CastMember::SetVelX(float velocity) {
    _velX = velocity;
}

void CastMember::SetVelY(float velocity) {
    _velY = velocity;
}

// Outside a flight the stored velocities are the current ones: gravity acts only in flight.
float CastMember::GetCurVelX() {
    // The horizontal acceleration is an int and the elapsed time is a long long, so the division
    // truncates toward zero: -600 over 250 ms gives -150, but over 1 ms gives 0.
    if (!_flying || _velX == 0 || _horizontalAcceleration == 0) {
        return _velX;
    }
    const long long elapsed = ElapsedSince(_velocityStartTime, _curTime);
    return _velX + static_cast<float>(_horizontalAcceleration * elapsed / 1000);
}

// Speed after elapsed ms: vy plus gravity times seconds. With vy -300 and gravity 600, it reaches
// 0 after 500 ms.
float CastMember::GetCurVelY() {
    if (!_flying) {
        return _velY;
    }
    const double elapsed = static_cast<double>(ElapsedSince(_velocityStartTime, _curTime));
    return static_cast<float>(_velY + _gravity * elapsed / 1000.0);
}

float CastMember::GetVelocitySquared() {
    const float vx = GetCurVelX();
    const float vy = GetCurVelY();
    return vx * vx + vy * vy;
}

// Screen y grows downward, so a positive speed is a fall.
bool CastMember::IsMovingDown() {
    return GetCurVelY() > 0;
}

// ---- Position, dirty area, priority and permissions ----

void CastMember::Move(int x, int y, bool notify) {
    // The old area is queued before the move and the new one after, so both are repainted. Motion
    // code passes notify false and calls OnMove with moving true itself.
    SetDirtyRect();
    _rect.SetPoint(x, y);
    Repaint();
    if (notify) {
        OnMove(x, y, false);
    }
}

// Both the old and the new size are queued, so a shrink clears the pixels the member no longer
// covers.
void CastMember::SetDimensions(int w, int h) {
    SetDirtyRect();
    _rect.SetDim(w, h);
    SetDirtyRect();
}

// Tested against the whole painted area (scaled picture and shadow), not only the plain rect,
// so that a part still on screen is repainted when the rest has left it.
void CastMember::SetDirtyRect() {
    if (!_visible || !_cast) {
        return;
    }
    Rectangle* total = GetTotalScreenRect();
    // Areas wholly off screen are not queued.
    if (!total->OnScreen()) {
        return;
    }
    // The cast owns the copy once AddDirtyRect accepts it; a refused copy is deleted here.
    auto* dirty = new Rectangle(total);
    if (!_cast->AddDirtyRect(dirty)) {
        delete dirty;
    }
}

// A clean member reports an empty rectangle, which overlaps nothing.
Rectangle* CastMember::GetDirtyRect() {
    if (_dirty) {
        return GetTotalScreenRect();
    }
    _emptyRect.SetEmpty();
    return &_emptyRect;
}

void CastMember::ResetDirty() {
    _dirty = false;
}

int CastMember::GetPriority() {
    return _priority;
}

// A priority of 0 or less becomes 1 unless allowBelowOne is set: SetPriority(0,false) gives 1, and
// SetPriority(-5,true) gives -5. Clearing the lift flag keeps MoveToPrev and HandleMove from later
// restoring the priority saved before a drag.
void CastMember::SetPriority(int priority, bool allowBelowOne) {
    _prevPriority = _priority;
    _priority = (priority <= 0 && !allowBelowOne) ? 1 : priority;
    _liftedForDrag = false;
    // Only a member still listed is re-sorted, so a removed member is never put back.
    if (_cast && _cast->Contains(this)) {
        _cast->Remove(this, true);
        _cast->Add(this);
    }
}

void CastMember::SetHighestPriorityOnDrag(bool on) {
    _highestPriorityOnDrag = on;
}

// The setter stores nothing and the getter accepts moves for every member; subclasses replace
// both.
void CastMember::AllowMouseMoves(bool /*allow*/) {}

bool CastMember::AllowMouseMoves() {
    return true;
}

void CastMember::AllowInput(bool allow) {
    _allowInput = allow;
}

bool CastMember::AllowInput() {
    return _allowInput;
}

void CastMember::AllowDragging(bool allow) {
    _allowDragging = allow;
}

bool CastMember::AllowDragging() {
    return _allowDragging;
}

void CastMember::AllowClicks(bool allow) {
    _allowClicks = allow;
}

bool CastMember::AllowClicks() {
    return _allowClicks;
}

void CastMember::AllowKeystrokes(bool allow) {
    _allowKeystrokes = allow;
}

bool CastMember::AllowKeystrokes() {
    return _allowKeystrokes;
}

// ---- Motion ----

void CastMember::TableForTransform(TimeTransform transform, double** table, int* tail) {
    // Linear, accelerating and decelerating easing use no table, since GetTimeTransformValue
    // computes them, and they get tail 100. A custom-table transform also falls to the default
    // case, and its caller sets the table and tail afterwards.
    switch (transform) {
        case TransformStartEndSlow:
            *table = _startEndSlow;
            *tail = 100;
            break;
        case TransformSlowStartRattleEnd1:
            *table = _slowStartRattleEnd1;
            *tail = 90;
            break;
        case TransformSlowStartRattleEnd2:
            *table = _slowStartRattleEnd2;
            *tail = 83;
            break;
        case TransformSlowStartRattleEnd3:
            *table = _slowStartRattleEnd3;
            *tail = 50;
            break;
        case TransformOvershoot:
            *table = _overshoot;
            *tail = 90;
            break;
        default:
            *table = nullptr;
            *tail = 100;
            break;
    }
}

// The straight-line distance from (0,0) to (30,40) is 50. The precise position restarts at the
// start point, which the step methods compute from. The transform is reset to linear, and the
// other overloads change it after this call.
void CastMember::MoveTo(int x, int y, unsigned ms, bool follow, float step) {
    _startX = GetX();
    _startY = GetY();
    _targetX = x;
    _targetY = y;
    _duration = ms;
    _moveToStartTime = _curTime;
    _transform = TransformLinear;
    _moveMode = 1;
    _follow = follow;
    const double dx = static_cast<double>(x) - _startX;
    const double dy = static_cast<double>(y) - _startY;
    _distance = std::sqrt(dx * dx + dy * dy);
    _moveFrames = 0;
    _done = false;
    _preciseX = static_cast<float>(_startX);
    _preciseY = static_cast<float>(_startY);
    // For a chase, the step is the number of pixels closed per frame; a timed move keeps 0.
    _followStep = follow ? step : 0.0f;
    // A new move replaces a flight in progress, which would otherwise take precedence.
    _velX = _velY = 0;
    _flying = false;
    _moving = true;
    StartMoving();
}

// The call through the transform overload sets a null table and tail 100, which is why the table
// and tail are assigned after it.
void CastMember::MoveTo(int x, int y, unsigned ms, double* table, float scale, int tail) {
    if (!table) {
        ReportMissingTable("MoveTo", __LINE__);
        MoveTo(x, y, ms, TransformLinear, scale);
        return;
    }
    MoveTo(x, y, ms, TransformCustomTable, scale);
    _tailIndex = tail;
    _transformTable = table;
}

// Calls the base overload first, because it resets the transform to linear. TableForTransform then
// replaces the tail of 100 for table transforms.
void CastMember::MoveTo(int x, int y, unsigned ms, TimeTransform transform, float scale) {
    MoveTo(x, y, ms, false, 0.0f);
    _transform = transform;
    _tailIndex = 100;
    _transformScale = scale;
    TableForTransform(transform, &_transformTable, &_tailIndex);
}

// A linear transform, and any fraction of 1 or more (1.2 stays 1.2), comes back unchanged.
double CastMember::GetTimeTransformValue(double fraction, TimeTransform transform, double* table,
                                         double scale, int tail) {
    if (transform == TransformLinear || fraction >= 1.0) {
        return fraction;
    }
    // Percent never goes below 1, which keeps log10 defined. A fraction of 0 or less is taken as 1
    // percent.
    const double percent = std::max(100.0 * fraction, 1.0);
    if (transform == TransformAccelerating) {
        // At 50 percent this gives (2 - log10 50) * 0.5, about 0.15, and at 99 percent it gives 1.
        // Since the fraction is below 1 here, 100 - percent stays positive.
        return (2.0 - std::log10(100.0 - percent)) * 0.5;
    }
    if (transform == TransformDecelerating) {
        // At 50 percent this gives about 0.85; at 1 percent it gives 0.
        return std::log10(percent) * 0.5;
    }
    if (!table) {
        return percent;
    }
    // With a fraction below 1, the index is at most 99, so index + 1 stays within the 101 entries.
    const int index = static_cast<int>(percent);
    double value = table[index];
    if (index > 99) {
        return value;
    }
    value += (table[index + 1] - value) * (percent - index);
    // From the percent one below the tail on, the distance from 1 is scaled: with a scale of 0.5,
    // a looked-up value of 1.06 becomes 1.03, and a scale of 1 leaves it unchanged.
    if (percent + 1.0 >= tail) {
        return (value - 1.0) * scale + 1.0;
    }
    return value;
}

// A gravity or horizontal acceleration of -1 takes the system gravity. The precise start is the
// current position, and the flight is computed from it and the time since _velocityStartTime. The
// bool parameter is not used.
void CastMember::SetVelocity(float vx, float vy, bool /*flag*/, int gravity,
                             int horizontalAcceleration) {
    _preciseX = static_cast<float>(GetX());
    _preciseY = static_cast<float>(GetY());
    _gravity = gravity == -1 ? _systemGravity : gravity;
    const int deceleration =
        std::abs(horizontalAcceleration == -1 ? _systemGravity : horizontalAcceleration);
    _velX = vx;
    _velY = vy;
    _moving = true;
    _flying = true;
    _velocityStartTime = _curTime;
    _done = false;
    // The horizontal acceleration always works against the horizontal velocity, whatever sign
    // the caller gave it, so that the member slows down and stops.
    _horizontalAcceleration = vx > 0 ? -deceleration : deceleration;
    DebugVar(0, "Set Velocity %f, %f, %d, %d", vx, vy, _gravity, _horizontalAcceleration);
}

// Stops at once, without the end handling: with _moving cleared, HandleMove does not run, so no
// MoveEnded, priority restore or receiver notice follows.
void CastMember::ResetVelocity() {
    _moving = false;
    _flying = false;
    _velX = _velY = 0;
    _horizontalAcceleration = 0;
    _done = true;
}

// The end is handled on the frame after the step that set _done: the member reaches the target on
// one frame, and the priority restore, MoveEnded and the receiver notice follow on the next.
void CastMember::HandleMove() {
    if (_done) {
        ++_moveFrames;
        _moving = false;
        _flying = false;
        // Only a member lifted by a drag goes back down: a move of its own keeps the priority
        // it was given.
        if (_liftedForDrag) {
            SetPriority(GetPrevPri(), false);
        }
        MoveEnded();
        if (_receiver) {
            _receiver->ReceiverMoveEnded(this);
        }
        return;
    }
    // A flight takes precedence over a chase, and a chase over a timed move.
    if (InFlight()) {
        HandleVelocityStep();
    } else if (_follow) {
        HandleChaseStep();
    } else {
        HandleTimedMoveStep();
    }
}

bool CastMember::InFlight() {
    return _flying || HasVelocity();
}

// While velocity is paused, the flight's start moves forward by each frame's time so the elapsed
// time stays frozen: a previous time of 1000 and now 1016 shift it by 16.
void CastMember::HoldFlight(unsigned previousTime) {
    if (_moving && InFlight() && _curTime > previousTime) {
        _velocityStartTime += _curTime - previousTime;
    }
}

// The position is computed from the start point and the whole elapsed time, not step by step. With
// vy -300, gravity 600 and 500 ms, y is -150 + 75, so the member stands 75 px above where it
// started.
void CastMember::HandleVelocityStep() {
    const long long elapsed = ElapsedSince(_velocityStartTime, _curTime);
    double y = std::trunc(_preciseY + _velY * elapsed / 1000.0);
    y = std::trunc(y + _gravity * static_cast<double>(elapsed) * elapsed / 2000000.0);
    const int acceleration = _horizontalAcceleration;
    long long stopTime = -1;
    long long horizontalTime = elapsed;
    if (acceleration != 0) {
        // The time at which the horizontal speed reaches 0: vx 200 with -600 gives 333 ms. Past
        // it, horizontalTime stays at 333, so x rests at 66 - 33, which truncates to 32 px from
        // the start.
        stopTime = static_cast<long long>(_velX * -1000.0 / acceleration);
        DebugVar(0, "The Time = %d, %d", static_cast<int>(elapsed), static_cast<int>(stopTime));
        horizontalTime = std::min(elapsed, stopTime);
    }
    double x = std::trunc(_preciseX + _velX * horizontalTime / 1000.0);
    x = std::trunc(x +
                   acceleration * static_cast<double>(horizontalTime) * horizontalTime / 2000000.0);
    // Far outside the play area the exact value no longer matters; keep it within int range.
    const int newX = static_cast<int>(std::clamp(x, -1.0e6, 1.0e6));
    const int newY = static_cast<int>(std::clamp(y, -1.0e6, 1.0e6));
    // CanMove lets a subclass refuse a step; time goes on, so the next allowed step may jump.
    if (CanMove(newX, newY)) {
        // The move ends outside the play area without taking the last position; the end is then
        // handled next frame.
        if (!InPlayArea(x) || !InPlayArea(y)) {
            _done = true;
        } else {
            Move(newX, newY, false);
            OnMove(newX, newY, true);
        }
    }
    // Once elapsed has reached the stop time, e.g. 333 ms above, the flight restarts from the
    // current rect. The new flight falls with the vertical speed reached so far and with the
    // system gravity in place of the member's own gravity.
    if (acceleration != 0 && horizontalTime == stopTime) {
        // Horizontal motion is over: fall on from here under the system gravity.
        SetVelocity(0, GetCurVelY(), false, -1, 0);
    }
}

void CastMember::HandleChaseStep() {
    ++_moveFrames;
    const double dx = std::fabs(_preciseX - _targetX);
    const double dy = std::fabs(_preciseY - _targetY);
    const double distance = std::sqrt(dx * dx + dy * dy);
    // The step is a fraction of the remaining distance: 100 px away with a step of 20 moves 0.2 of
    // the way, leaving 80. A step covering the rest gives 1.
    const double step = distance > 0 ? std::min(_followStep / distance, 1.0) : 1.0;
    // The chase ends within one step, after 10000 frames, within 1 px on both axes, or, for a
    // negative step that moves away from the target, on leaving the play area. On every ending the
    // member is placed exactly on the target.
    _done = step >= 1.0 || _moveFrames > kMaxChaseFrames || (dx <= 1 && dy <= 1) ||
            (_followStep < 0 && (!InPlayArea(_preciseX) || !InPlayArea(_preciseY)));
    if (_done) {
        _preciseX = static_cast<float>(_targetX);
        _preciseY = static_cast<float>(_targetY);
        Move(_targetX, _targetY, false);
    } else {
        _preciseX -= static_cast<float>(step * (_preciseX - _targetX));
        _preciseY -= static_cast<float>(step * (_preciseY - _targetY));
        // The integer place truncates the precise one, which keeps the fraction for the next
        // frame.
        Move(static_cast<int>(_preciseX), static_cast<int>(_preciseY), false);
    }
    OnMove(static_cast<int>(_preciseX), static_cast<int>(_preciseY), true);
}

void CastMember::HandleTimedMoveStep() {
    ++_moveFrames;
    double fraction = 1.0;
    if (_curTime < _moveToStartTime) {
        DebugSet("framework/src/CastMember", __LINE__);
        DebugVar(-1, "ERROR: _curTime is < _moveToStartTime - THIS SHOULD NEVER HAPPEN");
        DebugFlush();
        fraction = 0.0;
    } else if (_duration > 0) {
        // The fraction of the duration that has passed; a duration of 0 gives 1 and ends the move
        // on its first step.
        fraction = static_cast<double>(_curTime - _moveToStartTime) / _duration;
    }
    _done = fraction >= 1.0 || fraction < 0.0 || _moveFrames > kMaxTimedMoveFrames;
    const double value =
        GetTimeTransformValue(fraction, _transform, _transformTable, _transformScale, _tailIndex);
    if (_done) {
        _preciseX = static_cast<float>(_targetX);
        _preciseY = static_cast<float>(_targetY);
        Move(_targetX, _targetY, false);
    } else {
        // From (0,0) to (200,100) over 1000 ms, at 250 ms linear easing gives (50,25).
        // Accelerating easing gives about 0.0625, so (12.5,6.25), placed at (12,6).
        double x = _startX + (_targetX - _startX) * value;
        double y = _startY + (_targetY - _startY) * value;
        // An eased value far outside the range, as a large transform scale could give, jumps the
        // member to its target and ends the move.
        if (!InPlayArea(x) || !InPlayArea(y)) {
            _done = true;
            x = _targetX;
            y = _targetY;
        }
        _preciseX = static_cast<float>(x);
        _preciseY = static_cast<float>(y);
        // No whole pixel changed, so neither Move nor OnMove runs on this frame.
        if (static_cast<int>(_preciseX) == GetX() && static_cast<int>(_preciseY) == GetY()) {
            return;
        }
        Move(static_cast<int>(_preciseX), static_cast<int>(_preciseY), false);
    }
    OnMove(static_cast<int>(_preciseX), static_cast<int>(_preciseY), true);
}

void CastMember::OnMove(int /*x*/, int /*y*/, bool /*moving*/) {}

// Hidden members keep their angle and scale. Rotation is stepped before scaling so that a new
// scale is built at the new angle.
void CastMember::HandleScaleAndRotate() {
    if (!_visible) {
        return;
    }
    bool rotated = false;
    if (_rotating) {
        rotated = _continuousRotation ? StepContinuousRotation() : StepTimedRotation();
    }
    const bool scaled = _scaling && StepTimedScale();
    // A new scale already rebuilt the copy at the current angle.
    if (!scaled && (rotated || (_pictureChanged && _scaledSurface))) {
        SetScale(_scaleX, _scaleY);
    }
}

// A duration of 0 or less finishes at once. The fraction is capped at 1: start 1000, duration 400
// and now 1100 give 0.25.
double CastMember::EffectFraction(unsigned start, int duration) {
    if (duration <= 0) {
        return 1.0;
    }
    const double fraction = static_cast<double>(_curTime - start) / duration;
    return std::min(fraction, 1.0);
}

// One increment is added per interval, timed from the last step. The angle wraps once per step:
// 355 + 10 gives 5, and -3 gives 357.
bool CastMember::StepContinuousRotation() {
    if (static_cast<long long>(_curTime) < static_cast<long long>(_rotateStart) + _rotateInterval) {
        return false;
    }
    _rotateStart = _curTime;
    _rotation += _rotateIncrement;
    if (_rotation < 0) {
        _rotation += 360;
    }
    if (_rotation > 360) {
        _rotation -= 360;
    }
    // When asked to stop at zero, the turn stops on the first angle within one increment above 0.
    // With an increment of 10, 355 becomes 5, which is set to 0 and ends the turn.
    if (_stopAtZero && _rotation <= std::fabs(_rotateIncrement)) {
        _rotation = 0;
        _rotating = false;
        _stopAtZero = false;
    }
    return true;
}

// Returns true when the angle changed, or on the final frame. Origin 0 and target -90 at 500 of
// 1000 ms, linear, give -45. The listener is cued once, at the end.
bool CastMember::StepTimedRotation() {
    const double fraction = EffectFraction(_rotateStart, _rotateInterval);
    const double value = GetTimeTransformValue(fraction, _rotateTransform, _rotateTable,
                                               _rotateTransformScale, _rotateTailIndex);
    const auto angle = static_cast<float>(
        _rotateOrigin + (static_cast<double>(_rotateTarget) - _rotateOrigin) * value);
    bool rotated = angle != _rotation;
    _rotation = angle;
    if (fraction >= 1.0) {
        _rotating = false;
        _rotation = _rotateTarget;
        rotated = true;
        if (_rotateListener) {
            _rotateListener->Cue(this, kCueRotationEnded, 0);
        }
    }
    return rotated;
}

bool CastMember::StepTimedScale() {
    const double fraction = EffectFraction(_scaleStart, _scaleDuration);
    const double value = GetTimeTransformValue(fraction, _scaleTransform, _scaleTable,
                                               _scaleTransformScale, _scaleTailIndex);
    // Origin 1 and target 2 at 250 of 1000 ms, linear, give 1.25.
    const auto x = static_cast<float>(_scaleOriginX +
                                      (static_cast<double>(_scaleTargetX) - _scaleOriginX) * value);
    const auto y = static_cast<float>(_scaleOriginY +
                                      (static_cast<double>(_scaleTargetY) - _scaleOriginY) * value);
    // Compared as SetScale would store them, so that a target beyond the limits does not
    // rebuild the copy on every frame.
    const float limitedX = LimitScale(x);
    // A y of 0 means the same as x, as in SetScale.
    const float limitedY = y == 0.0f ? limitedX : LimitScale(y);
    bool scaled = false;
    if (limitedX != _scaleX || limitedY != _scaleY) {
        SetScale(x, y);
        scaled = true;
    }
    // At the end a final SetScale runs even when the last step had already reached the target, so
    // the copy is rebuilt and OnScale runs once more before the listener is cued.
    if (fraction >= 1.0) {
        if (!scaled) {
            SetScale(_scaleTargetX, _scaleTargetY);
            scaled = true;
        }
        _scaling = false;
        if (_scaleListener) {
            _scaleListener->Cue(this, kCueScaleEnded, 0);
        }
    }
    return scaled;
}

void CastMember::HandleCycle() {}

// Subclasses may refuse a flight step; the base allows every step.
bool CastMember::CanMove(int /*x*/, int /*y*/) {
    return true;
}

void CastMember::SetPrevPri(int priority) {
    _prevPriority = priority;
}

int CastMember::GetPrevPri() {
    return _prevPriority;
}

// Right and bottom edges are outside. A scaled or rotated member uses the geometry from the
// virtual GetScaled methods.
bool CastMember::Contains(int x, int y) {
    if (ScaleIsFullSize()) {
        return x >= _rect.x && x < _rect.x + _rect.w && y >= _rect.y && y < _rect.y + _rect.h;
    }
    const int left = GetScaledX();
    const int top = GetScaledY();
    return x >= left && x < left + GetScaledWidth() && y >= top && y < top + GetScaledHeight();
}

// Sets where MoveToPrev, and so a refused drop or a click, sends the member back.
void CastMember::SetPrevPosition(int x, int y) {
    _prevX = x;
    _prevY = y;
}

// This offset is added to the member's position on each accepted press, after the snap-back point
// is saved.
void CastMember::SetMouseDownAdjustment(int dx, int dy) {
    _mouseDownAdjustX = dx;
    _mouseDownAdjustY = dy;
}

int CastMember::GetPrevX() {
    return _prevX;
}

int CastMember::GetPrevY() {
    return _prevY;
}

// ---- Cues, blinking, state script and alpha ----

void CastMember::MoveEnded() {
    // A one-shot cue: it is cleared before the listener runs, so the listener can arm it again
    // with SetMoveCue.
    if (_cueListener && _moveCue) {
        _moveCue = false;
        _cueListener->Cue(this, kCueMoveEnded, 0);
    }
}

void CastMember::SetCueListener(CueListener* listener) {
    _cueListener = listener;
}

void CastMember::SetMoveCue() {
    _moveCue = true;
}

// SetTimeCue(500) at 2000 ms fires on the first frame at 2500 or later; 0 or less disables the
// cue.
void CastMember::SetTimeCue(int ms) {
    _timeCueDuration = ms;
    _timeCueStart = _curTime;
}

void CastMember::SetBlinkCue() {
    _blinkCue = true;
}

// Disarms the one-shot cues only; blinking, motion and fades go on.
void CastMember::CancelAllCues() {
    _blinkCue = false;
    _moveCue = false;
    _timeCueDuration = 0;
}

bool CastMember::IsMoving() {
    return _moving;
}

void CastMember::Animate(unsigned time) {
    const unsigned previousTime = _curTime;
    // The previous time is kept for HoldFlight, which shifts a paused flight by the time this
    // frame covers.
    _curTime = time;
    _dirtyAreaTaken = false;
    const bool velocityPaused = _cast && _cast->VelocityPaused();
    // The move is handled before the cues and scripts, so a handler running in the same frame sees
    // the new position. Only a flight has its clock held while velocity is paused; the start of a
    // timed move is not shifted here.
    if (_moving && !velocityPaused) {
        HandleMove();
    }
    if (_cycling) {
        HandleCycle();
    }
    if (velocityPaused) {
        HoldFlight(previousTime);
    }
    if (_timeCueDuration > 0 && _cueListener) {
        DoTimeCue();
    }
    if (_blinkDelay > 0) {
        DoBlinkScript();
    }
    if (_fadingIn || _fadingOut) {
        DoAlpha();
    }
    DoScript();
    HandleScaleAndRotate();
}

// A one-shot cue: the duration is zeroed before the listener runs, so the listener may set a new
// one.
void CastMember::DoTimeCue() {
    if (!_cueListener || _timeCueDuration <= 0 ||
        !StepDue(_timeCueStart, _timeCueDuration, _curTime)) {
        return;
    }
    _timeCueDuration = 0;
    _cueListener->Cue(this, kCueTime, 0);
}

void CastMember::SetBlinkRate(int ms) {
    _visibleTime = _hiddenTime = ms;
}

void CastMember::SetBlinkRate(int visibleMs, int hiddenMs) {
    _visibleTime = visibleMs;
    _hiddenTime = hiddenMs;
}

void CastMember::HideAfterBlink(bool hide) {
    _hideAfterBlink = hide;
}

void CastMember::Flash() {
    Blink();
}

void CastMember::StopFlashing() {
    StopBlinking();
}

void CastMember::Flash(int times) {
    Blink(times);
}

void CastMember::Flash(int times, int visibleMs) {
    Blink(times, visibleMs);
}

void CastMember::Blink() {
    Blink(1);
}

// Blink(0) still blinks once: the first show brings the count to 1, which is not below 0.
void CastMember::Blink(int times) {
    _blinksWanted = times;
    ChangeBlinkState(1);
}

void CastMember::Blink(int times, int visibleMs) {
    _visibleTime = visibleMs;
    Blink(times);
}

// The step already pending still runs. The script ends at the next show, which leaves the member
// shown unless it is set to hide after the blink.
void CastMember::StopBlinking() {
    _blinkCount = 0;
    _blinksWanted = 0;
}

// Only members in a cast run the script, and at most one state per frame. The lock is released
// before DoState, so the state can schedule the next one.
void CastMember::DoScript() {
    if (!_cast || _stateDelay <= 0 || !StepDue(_stateStart, _stateDelay, _curTime)) {
        return;
    }
    _stateDelay = 0;
    _stateLock = false;
    _prevState = _state;
    _state = _nextState;
    _nextState = -1;
    DoState(_state);
}

void CastMember::DoState(int /*state*/) {}

// Runs the current state again after the delay.
void CastMember::SameState() {
    ChangeState(_state, 1);
}

void CastMember::SameState(int delay) {
    ChangeState(_state, delay);
}

// Schedules the next state number after 1 ms.
void CastMember::ChangeState() {
    ChangeState(_state + 1, 1);
}

void CastMember::ChangeState(int state) {
    ChangeState(state, 1);
}

// A locked script ignores the request. _state takes the new number at once, so GetState reports it
// before it has run.
void CastMember::ChangeState(int state, int delay) {
    if (_stateLock) {
        return;
    }
    _state = _nextState = state;
    _stateDelay = delay;
    _stateStart = _curTime;
}

void CastMember::ChangeStateLock(bool lock) {
    _stateLock = lock;
}

// Changes the number without scheduling a step.
void CastMember::SetState(int state) {
    _state = state;
}

int CastMember::GetState() {
    return _state;
}

int CastMember::GetPrevState() {
    return _prevState;
}

int CastMember::GetNextState() {
    return _nextState;
}

// The delay of 1 leaves state 0 due to run on a frame at least 1 ms after _stateStart.
void CastMember::ResetScript() {
    _stateDelay = 1;
    _state = _nextState = _prevState = 0;
}

bool CastMember::CheckInputOverride() {
    return false;
}

AnimationManager* CastMember::GetAnimationManager() {
    return _animationManager;
}

void CastMember::UseTransparentBackground() {
    _transparentBackground = true;
}

// Origin 255, target 0 and 1000 ms: at 250 ms the amount is 255 * 0.25 truncated to 63, giving
// 192. SetAlpha runs only when the value changed. The fade ends on the frame the target is
// reached, and the member is hidden, if FadeHide asked for it, before the listener is cued.
void CastMember::DoAlpha() {
    if (!Fading()) {
        return;
    }
    const int before = _alpha;
    const long long elapsed = ElapsedSince(_fadeStart, _curTime);
    float fraction = 1.0f;
    if (_fadeDuration > 0) {
        fraction = std::min(static_cast<float>(elapsed) / static_cast<float>(_fadeDuration), 1.0f);
    }
    const int amount =
        static_cast<int>(static_cast<float>(std::abs(_fadeOrigin - _fadeTarget)) * fraction);
    // The alpha heads for the target, so that a fade asked in the wrong direction still ends.
    int alpha = _fadeTarget >= _fadeOrigin ? _fadeOrigin + amount : _fadeOrigin - amount;
    alpha = LimitAlpha(alpha);
    if (alpha != before) {
        SetAlpha(alpha);
    }
    if (alpha != _fadeTarget) {
        return;
    }
    _fadingIn = _fadingOut = false;
    if (_hideWhenFaded) {
        Hide();
        _hideWhenFaded = false;
    }
    if (_fadeListener) {
        _fadeListener->Cue(this, kCueFadeEnded, 0);
    }
}

void CastMember::OnAlpha(int /*alpha*/) {}

// A negative alpha is ignored, not taken as 0. Above 255 the stored alpha is capped, but OnAlpha
// gets the value as given: 300 stores 255 and passes 300.
void CastMember::SetAlpha(int alpha) {
    if (alpha < 0) {
        return;
    }
    _alpha = LimitAlpha(alpha);
    OnAlpha(alpha);
}

int CastMember::GetAlpha() {
    return _alpha;
}

// The fade starts from the current alpha. 0 ms becomes 1 ms, so the fade ends on the first frame
// at least 1 ms later.
void CastMember::StartFade(int target, unsigned ms, CueListener* listener, bool fadeIn) {
    _fadeOrigin = _alpha;
    _fadeStart = _curTime;
    _fadeDuration = ms == 0 ? 1 : ms;
    _fadeTarget = LimitAlpha(target);
    _fadeListener = listener;
    // A new fade replaces a FadeHide in progress, which must then no longer hide the member.
    _hideWhenFaded = false;
    _fadingIn = fadeIn;
    _fadingOut = !fadeIn;
}

// Only a visible member fades; a hidden one keeps its alpha.
void CastMember::FadeIn(int target, unsigned ms, CueListener* listener) {
    if (_visible) {
        StartFade(target, ms, listener, true);
    }
}

void CastMember::FadeOut(int target, unsigned ms, CueListener* listener) {
    if (_visible) {
        StartFade(target, ms, listener, false);
    }
}

bool CastMember::Fading() {
    return _fadingIn || _fadingOut;
}

bool CastMember::FadingIn() {
    return _fadingIn;
}

bool CastMember::FadingOut() {
    return _fadingOut;
}

int CastMember::LimitAlpha(int alpha) {
    return std::clamp(alpha, 0, 255);
}

// A hidden member starts from alpha 0. If Show refuses it (no cast or an empty rect), FadeIn does
// nothing, because the member is still hidden.
void CastMember::FadeShow(int target, unsigned ms, CueListener* listener) {
    if (!_visible) {
        SetAlpha(0);
        Show();
    }
    FadeIn(target, ms, listener);
}

// The hide flag and the fade-out flags are set after FadeIn, because StartFade clears the first
// and sets the others for a fade in.
void CastMember::FadeHide(unsigned ms, CueListener* listener) {
    if (!_visible) {
        return;
    }
    FadeIn(0, ms, listener);
    _hideWhenFaded = true;
    _fadingIn = false;
    _fadingOut = true;
}

// ---- Drop shadow, scaling and rotation ----

void CastMember::SetDropShadow(int dx, int dy, Color color, int alpha) {
    // The old shadow area is repainted too, or its pixels would stay behind.
    SetDirtyRect();
    // Offsets in pixels: they widen the total screen rect by their absolute values.
    _shadowDx = dx;
    _shadowDy = dy;
    _shadowColor = color;
    _shadowAlpha = alpha;
    // A scaled or rotated copy carries its own shadow, which must be rebuilt.
    if (!ScaleIsFullSize()) {
        SetScale(_scaleX, _scaleY);
    }
    Repaint();
}

FrPoint CastMember::GetShadowPos() {
    return FrPoint(_shadowDx, _shadowDy);
}

// The pixel format of the manager's paint canvas surface, or null when the manager, canvas or
// surface is missing.
SDL_PixelFormat* CastMember::GetSWPixelFormat() {
    if (!_animationManager) {
        return nullptr;
    }
    Canvas* paintCanvas = _animationManager->GetPaintCanvas();
    SDL_Surface* surface = paintCanvas ? paintCanvas->GetSurface() : nullptr;
    return surface ? surface->format : nullptr;
}

// Subclasses refuse points off their picture; the base takes every point.
bool CastMember::OnPixel(int /*x*/, int /*y*/) {
    return true;
}

float CastMember::GetScale() {
    return _scaleX;
}

float CastMember::GetScaleX() {
    return _scaleX;
}

float CastMember::GetScaleY() {
    return _scaleY;
}

// The old area is queued first, and the new one by Repaint. A non-finite scale is logged and
// LimitScale makes it 1. A y of 0 follows x. A copy is built only when scaled or rotated; the base
// CreateScaledSurface returns none.
void CastMember::SetScale(float sx, float sy) {
    _pictureChanged = false;
    SetDirtyRect();
    if (!std::isfinite(sx) || !std::isfinite(sy)) {
        DebugSet("framework/src/CastMember", __LINE__);
        DebugVar(-1, "SetScale: a scale that is no number is taken as 1");
    }
    _scaleX = LimitScale(sx);
    _scaleY = sy == 0.0f ? _scaleX : LimitScale(sy);
    if (_scaledSurface) {
        SDL_FreeSurface(_scaledSurface);
        _scaledSurface = nullptr;
    }
    if (_scaleX != 1.0f || _scaleY != 1.0f || _rotation != 0.0f) {
        _scaledSurface = CreateScaledSurface(_rotation, _scaleX, _scaleY, _smoothing);
    }
    _scaledRect.SetDim(GetScaledWidth(), GetScaledHeight());
    if (ShowDropShadow()) {
        RefactorDropShadow();
    }
    Repaint();
    OnScale();
}

// 0.05 becomes 0.1, 12 becomes 10, and NaN or infinity becomes 1.
float CastMember::LimitScale(float scale) {
    return std::isfinite(scale) ? std::clamp(scale, 0.1f, 10.0f) : 1.0f;
}

void CastMember::SetUnscaled() {
    _scaleX = _scaleY = 1.0f;
}

int CastMember::GetScaledX() {
    return 0;
}

int CastMember::GetScaledY() {
    return 0;
}

int CastMember::GetScaledWidth() {
    return 0;
}

int CastMember::GetScaledHeight() {
    return 0;
}

bool CastMember::ScaleIsFullSize() {
    return _scaleX == 1.0f && _scaleY == 1.0f && _rotation == 0.0f;
}

float CastMember::GetRotation() {
    return _rotation;
}

int CastMember::GetRotatingMills() {
    return _rotateInterval;
}

float CastMember::GetRotatingIncrement() {
    return _rotateIncrement;
}

// A y of 0 follows x. The scale starts from the current one and is stepped by HandleScaleAndRotate
// only while the member is visible. A duration of 0 or less completes on the next visible frame.
void CastMember::ScaleTo(float sx, int ms, CueListener* listener, float sy) {
    _scaleTargetX = sx;
    _scaleTargetY = sy == 0.0f ? sx : sy;
    _scaleTransform = TransformLinear;
    _scaling = true;
    _scaleDuration = ms;
    _scaleListener = listener;
    _scaleStart = _curTime;
    _scaleOriginX = _scaleX;
    _scaleOriginY = _scaleY;
    Repaint();
}

// The base overload resets the transform to linear, so the transform and table are set after it.
void CastMember::ScaleTo(float sx, int ms, CueListener* listener, TimeTransform transform,
                         float transformScale, float sy) {
    ScaleTo(sx, ms, listener, sy);
    _scaleTransform = transform;
    _scaleTransformScale = transformScale;
    TableForTransform(transform, &_scaleTable, &_scaleTailIndex);
}

void CastMember::ScaleTo(float sx, int ms, CueListener* listener, double* table,
                         float transformScale, int tail, float sy) {
    if (!table) {
        ReportMissingTable("ScaleTo", __LINE__);
        ScaleTo(sx, ms, listener, TransformLinear, transformScale, sy);
        return;
    }
    ScaleTo(sx, ms, listener, TransformCustomTable, transformScale, sy);
    _scaleTailIndex = tail;
    _scaleTable = table;
}

void CastMember::OnScale() {}

// The stored angle is the negative of the one given: RotateTo(90) targets -90. The increment's
// sign records the direction, -1 when the target lies below the current angle.
void CastMember::RotateTo(float angle, int ms, CueListener* listener) {
    _rotating = true;
    _rotateIncrement = -angle < _rotation ? -1.0f : 1.0f;
    _continuousRotation = false;
    _rotateTransform = TransformLinear;
    _rotateTarget = -angle;
    _rotateInterval = ms;
    _rotateListener = listener;
    _rotateOrigin = _rotation;
    _rotateStart = _curTime;
    Repaint();
}

void CastMember::RotateTo(float angle, int ms, CueListener* listener, TimeTransform transform,
                          float transformScale) {
    RotateTo(angle, ms, listener);
    _rotateTransform = transform;
    _rotateTransformScale = transformScale;
    TableForTransform(transform, &_rotateTable, &_rotateTailIndex);
}

void CastMember::RotateTo(float angle, int ms, CueListener* listener, double* table,
                          float transformScale, int tail) {
    if (!table) {
        ReportMissingTable("RotateTo", __LINE__);
        RotateTo(angle, ms, listener, TransformLinear, transformScale);
        return;
    }
    RotateTo(angle, ms, listener, TransformCustomTable, transformScale);
    _rotateTailIndex = tail;
    _rotateTable = table;
}

void CastMember::SetRotation(float angle) {
    _rotation = angle;
}

void CastMember::UseSmoothing(bool smooth) {
    _smoothing = smooth;
}

// Rotate(5, 50) adds 5 degrees at most once per frame, once at least 50 ms have passed since the
// last step. Increments are clamped to plus or minus 360.
void CastMember::Rotate(float increment, int ms) {
    _rotateIncrement = std::clamp(increment, -360.0f, 360.0f);
    _continuousRotation = true;
    _rotating = true;
    _rotateInterval = ms;
    _rotateStart = _curTime;
    Repaint();
}

// Only continuous rotation looks at the stop-at-zero flag. A timed rotation asked to stop at zero
// runs on to its target.
void CastMember::StopRotating(bool atZero) {
    _stopAtZero = atZero;
    if (!atZero) {
        _rotating = false;
    }
}

// Subclasses build the scaled and rotated copy; the member frees it in SetScale, Init and the
// destructor.
SDL_Surface* CastMember::CreateScaledSurface(float /*rotation*/, float /*sx*/, float /*sy*/,
                                             bool /*smooth*/) {
    return nullptr;
}

void CastMember::RefactorDropShadow() {}

void CastMember::UsePerPixelAccuracy(bool on) {
    _perPixelAccuracy = on;
}

// ---- Dialogs, removal and pausing ----

bool CastMember::IsADialog() {
    // Subclasses that are dialogs return true.
    return false;
}

void CastMember::RemovedFromCast() {
    // Read before the listener runs: a listener told the member survives may delete it itself.
    const bool deleteMe = _deleteOnRemoved;
    if (_removeListener) {
        // A listener that throws is dropped, so it is not called again.
        try {
            _removeListener->Remove(this, deleteMe);
        } catch (...) {
            _removeListener = nullptr;
        }
    }
    if (!deleteMe) {
        return;
    }
    // The name and number are copied while the object still exists. After delete this, only these
    // copies are used, and the method returns without touching any member.
    const std::string name = GetName();
    const int number = GetObjectNumber();
    try {
        delete this;
    } catch (...) {
        // The object is gone: log through a stand-in carrying its name.
        Debug log(name);
        log.DebugSet("framework/src/CastMember", __LINE__);
        log.DebugVar(-1, "RemovedFromCast Exception trying to delete the same object twice - %d",
                     number);
    }
}

void CastMember::DeleteOnRemovedFromCast(bool on) {
    _deleteOnRemoved = on;
}

void CastMember::SetRemoveListener(RemoveListener* listener) {
    _removeListener = listener;
}

void CastMember::SetPauseable(bool on) {
    _pauseable = on;
}

bool CastMember::Pauseable() {
    return _pauseable;
}

void CastMember::HideOnPause(bool on) {
    _hideOnPause = on;
}

// Shifts each running clock by the pause, so that effects resume where they stood: a fade started
// at 1000 that was paused for 500 ms now counts from 1500. The time cue grows its duration
// instead, which has the same effect. A member that is not pauseable keeps its clocks, so its
// effects jump ahead after the pause.
void CastMember::AdjustPauseTimes(unsigned ms) {
    if (!_pauseable) {
        return;
    }
    if (_cueListener && _timeCueDuration > 0) {
        _timeCueDuration += static_cast<int>(ms);
    }
    if (_blinkDelay > 0) {
        _blinkStepStart += ms;
    }
    // Matches DoScript, which runs only for members in a cast.
    if (_stateDelay > 0 && _cast) {
        _stateStart += ms;
    }
    if (_fadingIn || _fadingOut) {
        _fadeStart += ms;
    }
    if (_rotating) {
        _rotateStart += ms;
    }
    if (_scaling) {
        _scaleStart += ms;
    }
    if (_moving) {
        _moveToStartTime += ms;
        // A flight is shifted too, so that it goes on from where it stood.
        if (InFlight()) {
            _velocityStartTime += ms;
        }
    }
}

unsigned CastMember::GetCurTime() {
    return _curTime;
}

int CastMember::GetNumber() {
    return _number;
}

void CastMember::SetNumber(int number) {
    _number = number;
}

// A shadow needs a non-zero offset, and the application must allow drop shadows.
bool CastMember::ShowDropShadow() {
    return (_shadowDx != 0 || _shadowDy != 0) && Application::DropShadowsAllowed();
}

void CastMember::ReportMissingTable(const char* operation, int line) {
    DebugSet("framework/src/CastMember", line);
    DebugVar(-1, "%s: no easing table given, easing linearly", operation);
}

// Shared by all members. Existing members keep their own gravity; only a later Init, or a
// SetVelocity with -1, reads the new value.
void CastMember::SetSystemGravity(int gravity) {
    _systemGravity = gravity;
}
