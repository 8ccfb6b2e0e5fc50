#pragma once

#include <SDL.h>

#include <vector>

#include "Color.h"
#include "Debug.h"
#include "FrPoint.h"
#include "PaintAreas.h"
#include "Rectangle.h"
#include "TimeTransform.h"

class AnimationManager;
class Canvas;
class Cast;
class CueListener;
class Receiver;
class RemoveListener;

// Base of every sprite: identity, geometry, visibility and dirty areas, priority, mouse and key
// gestures, drop targets, motion with easing, alpha, blinking, scaling, rotation, drop shadow,
// a delayed state script and cues. A member lives in one Cast, which paints it and routes input
// to it; a member in a cast is deleted only through the cast (Cast::SafeDelete).
class CastMember : public Debug {
public:
    CastMember();
    CastMember(Cast* cast, int x, int y, int priority = 1);
    CastMember(const CastMember&) = delete;
    CastMember& operator=(const CastMember&) = delete;
    ~CastMember() override;

    // Blinking.
    virtual void DoBlinkState(int state);
    virtual void ChangeBlinkState(int state);
    virtual void ChangeBlinkState(int state, int delay);
    virtual void DoBlinkScript();

    // Identity, cast membership and gestures.
    virtual int MoveToPrev();
    // The kind of member: 0 plain, 1 image, 2 button, 3 text, 4 progress bar, 5 cursor, 10 text
    // field, 11 text image.
    virtual int GetClassMemberType();
    // The game's own number for the member, reported with its clicks (ButtonListener).
    virtual void SetID(int id);
    virtual int GetID();
    // The cast the member is in; null when it is in none.
    virtual Cast* GetCast();
    // Moves the member into another cast; null takes it out (the cast then releases it at the end
    // of the frame).
    virtual void SetCast(Cast* cast);
    virtual void SetDragPriority(int priority);
    virtual void CancelDragging();
    virtual void CancelTracking();
    virtual bool PreventInput();

    // Mouse and keys. A release at x = 10000 marks a cancelled gesture.
    virtual bool MouseDown(int x, int y, int button);
    virtual bool MouseUp(int x, int y, int button);
    virtual bool MouseDrag(int x, int y);
    virtual bool MouseMove(int x, int y, bool checkPixel);
    // While a press on the member is tracked: called when the pointer comes back onto its
    // pixels.
    virtual void OnMouseEnter(int x, int y);
    // While a press on the member is tracked: called when the pointer leaves its pixels.
    virtual void OnMouseExit(int x, int y);
    // Called when a mouse button is pressed on the member.
    virtual void OnMouseDown(int x, int y, int button);
    // Called when the button pressed on the member is released.
    virtual void OnMouseUp(int x, int y, int button);
    // Called for each pointer move while the member is dragged.
    virtual void OnMouseDrag(int x, int y);
    // Called for each pointer move over the member with no button held.
    virtual void OnMouseOver(int x, int y, bool inside);
    // Called when the pointer has rested on the member for a second.
    virtual void OnMouseHover(int x, int y);
    // Called when that rest ends.
    virtual void OnMouseHoverEnded();
    // Called with each key press while the member takes keystrokes (AllowKeystrokes); true takes
    // the key from the members behind.
    virtual bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric);
    virtual bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric);
    virtual void StartDragging();
    virtual void StartMoving();
    // A drop on the receiver (null when none took it); true when the drop is accepted.
    virtual bool Dragged(Receiver* receiver);
    // Called when a press and release on the member make a click (within 10 pixels and a second),
    // with the drop target that accepts the member on a click, if any.
    virtual bool Clicked(Receiver* receiver, int button);
    virtual Receiver* GetReceiver();
    virtual void SetReceiver(Receiver* receiver);

    // Painting and geometry.
    virtual void Paint(Canvas* canvas, Rectangle* area);
    virtual void Update(Canvas* canvas, Rectangle* area);
    // Shows or hides the member; its area is repainted.
    virtual void Show(bool show);
    virtual void Show();
    virtual void Hide();
    virtual void Repaint();
    virtual bool IsDirty();
    virtual bool IsVisible();
    virtual bool HasVelocity();
    virtual FrPoint PredictNextLocation();
    virtual Rectangle* GetRect();
    virtual Rectangle* GetScaledRect();
    virtual Rectangle* GetShadowRect();
    virtual Rectangle* GetTotalScreenRect();
    virtual void SetTotalScreenRect();
    virtual Rectangle* GetFromRect();
    virtual int GetX();
    virtual int GetY();
    virtual int GetW();
    virtual int GetH();

    // Velocity, in pixels per second.
    virtual float GetVelX();
    virtual float GetVelY();
    virtual void SetVelX(float velocity);
    virtual void SetVelY(float velocity);
    virtual float GetCurVelX();
    virtual float GetCurVelY();
    virtual float GetVelocitySquared();
    virtual bool IsMovingDown();

    // Position, dirty area, priority and input permissions.
    virtual void Move(int x, int y, bool notify);
    virtual void SetDimensions(int w, int h);
    virtual void SetDirtyRect();
    virtual Rectangle* GetDirtyRect();
    virtual void ResetDirty();
    // The drawing priority: smaller numbers are painted in front and get input first.
    virtual int GetPriority();
    // Priorities of 0 and below become 1 unless allowBelowOne.
    virtual void SetPriority(int priority, bool allowBelowOne = false);
    virtual void SetHighestPriorityOnDrag(bool on);
    virtual void AllowMouseMoves(bool allow);
    virtual bool AllowMouseMoves();
    // Whether the member takes mouse input at all; AllowClicks, AllowDragging and AllowKeystrokes
    // refine it.
    virtual void AllowInput(bool allow);
    virtual bool AllowInput();
    virtual void AllowDragging(bool allow);
    virtual bool AllowDragging();
    virtual void AllowClicks(bool allow);
    virtual bool AllowClicks();
    virtual void AllowKeystrokes(bool allow);
    virtual bool AllowKeystrokes();

    // Motion: timed moves with easing, chases and ballistic velocity.
    virtual void MoveTo(int x, int y, unsigned ms, bool follow, float step);
    // The caller owns the table, which holds 101 values (one per percent of the duration).
    virtual void MoveTo(int x, int y, unsigned ms, double* table, float scale, int tail);
    // A timed move to (x, y) over ms game milliseconds with one of the easing curves; its end
    // raises cue 1 when SetMoveCue was called.
    virtual void MoveTo(int x, int y, unsigned ms, TimeTransform transform, float scale);
    virtual double GetTimeTransformValue(double fraction, TimeTransform transform, double* table,
                                         double scale, int tail);
    virtual void SetVelocity(float vx, float vy, bool flag, int gravity,
                             int horizontalAcceleration);
    virtual void ResetVelocity();
    virtual void HandleMove();
    // Called after each step of a move, with the new position.
    virtual void OnMove(int x, int y, bool moving);
    virtual void HandleScaleAndRotate();
    virtual void HandleCycle();
    virtual bool CanMove(int x, int y);

    virtual void SetPrevPri(int priority);
    virtual int GetPrevPri();
    virtual bool Contains(int x, int y);
    virtual void SetPrevPosition(int x, int y);
    virtual void SetMouseDownAdjustment(int dx, int dy);
    virtual int GetPrevX();
    virtual int GetPrevY();

    // Cues, blinking, state script and alpha.
    virtual void MoveEnded();
    // Who hears the member's cues (ends of moves, fades, blinks, scalings and rotations).
    virtual void SetCueListener(CueListener* listener);
    virtual void SetMoveCue();
    // Raises cue 2 after ms game milliseconds.
    virtual void SetTimeCue(int ms);
    virtual void SetBlinkCue();
    virtual void CancelAllCues();
    virtual bool IsMoving();
    // The per-frame step, with the game-clock time of the frame.
    virtual void Animate(unsigned time);
    virtual void DoTimeCue();
    virtual void SetBlinkRate(int ms);
    virtual void SetBlinkRate(int visibleMs, int hiddenMs);
    virtual void HideAfterBlink(bool hide);
    virtual void Flash();
    virtual void StopFlashing();
    virtual void Flash(int times);
    virtual void Flash(int times, int visibleMs);
    virtual void Blink();
    virtual void Blink(int times);
    virtual void Blink(int times, int visibleMs);
    virtual void StopBlinking();
    virtual void DoScript();
    // Runs one state of the member's own state script (ChangeState with a delay); animation scripts
    // run their sections through it. Called during a frame when the state's delay is over.
    virtual void DoState(int state);
    virtual void SameState();
    virtual void SameState(int delay);
    virtual void ChangeState();
    virtual void ChangeState(int state);
    virtual void ChangeState(int state, int delay);
    virtual void ChangeStateLock(bool lock);
    virtual void SetState(int state);
    virtual int GetState();
    virtual int GetPrevState();
    virtual int GetNextState();
    virtual void ResetScript();
    virtual bool CheckInputOverride();
    virtual AnimationManager* GetAnimationManager();
    virtual void UseTransparentBackground();
    virtual void DoAlpha();
    virtual void OnAlpha(int alpha);
    // Opacity 0 (invisible) to 255 (opaque).
    virtual void SetAlpha(int alpha);
    virtual int GetAlpha();
    // Fades to the target alpha over ms; the listener hears cue 6 at the end. FadeOut likewise.
    virtual void FadeIn(int target, unsigned ms, CueListener* listener);
    virtual void FadeOut(int target, unsigned ms, CueListener* listener);
    virtual bool Fading();
    virtual bool FadingIn();
    virtual bool FadingOut();
    virtual int LimitAlpha(int alpha);

    // Drop shadow, scaling and rotation.
    virtual void SetDropShadow(int dx, int dy, Color color, int alpha);
    virtual FrPoint GetShadowPos();
    // The pixel format of the screen the member is painted on; null without a manager.
    virtual SDL_PixelFormat* GetSWPixelFormat();
    virtual bool OnPixel(int x, int y);
    virtual float GetScale();
    virtual float GetScaleX();
    virtual float GetScaleY();
    virtual void SetScale(float sx, float sy);
    virtual void SetUnscaled();
    virtual int GetScaledX();
    virtual int GetScaledY();
    virtual int GetScaledWidth();
    virtual int GetScaledHeight();
    virtual bool ScaleIsFullSize();
    virtual float GetRotation();
    virtual int GetRotatingMills();
    virtual float GetRotatingIncrement();
    // A target scale y of 0 means the same as x.
    virtual void ScaleTo(float sx, int ms, CueListener* listener, float sy = 0.0f);
    virtual void ScaleTo(float sx, int ms, CueListener* listener, TimeTransform transform,
                         float transformScale, float sy = 0.0f);
    virtual void ScaleTo(float sx, int ms, CueListener* listener, double* table,
                         float transformScale, int tail, float sy = 0.0f);
    virtual void OnScale();
    virtual void RotateTo(float angle, int ms, CueListener* listener);
    virtual void RotateTo(float angle, int ms, CueListener* listener, TimeTransform transform,
                          float transformScale);
    virtual void RotateTo(float angle, int ms, CueListener* listener, double* table,
                          float transformScale, int tail);
    virtual void SetRotation(float angle);
    virtual void UseSmoothing(bool smooth);
    virtual void Rotate(float increment, int ms);
    virtual void StopRotating(bool atZero);
    // A new scaled or rotated copy of the picture, owned by the member; null in the base.
    virtual SDL_Surface* CreateScaledSurface(float rotation, float sx, float sy, bool smooth);
    virtual void RefactorDropShadow();
    virtual void UsePerPixelAccuracy(bool on);

    // Dialogs, removal and pausing.
    virtual bool IsADialog();
    // Called by the cast at the end of the frame in which the member left it.
    virtual void RemovedFromCast();
    // Lets the cast delete the member once it has left it.
    virtual void DeleteOnRemovedFromCast(bool on);
    virtual void SetRemoveListener(RemoveListener* listener);
    // Whether the member stops while the game is paused (AnimationManager::PauseMode).
    virtual void SetPauseable(bool on);
    virtual bool Pauseable();
    virtual void HideOnPause(bool on);
    virtual void AdjustPauseTimes(unsigned ms);
    virtual unsigned GetCurTime();
    virtual int GetNumber();
    virtual void SetNumber(int number);
    virtual bool ShowDropShadow();

    void Init();
    // Shows a hidden member at alpha 0 first, then fades it in.
    void FadeShow(int target, unsigned ms, CueListener* listener);
    // Fades to alpha 0 and hides the member at the end.
    void FadeHide(unsigned ms, CueListener* listener);
    // Paints the member into one dirty area of a frame when it needs it. True when the member
    // is off screen, so that the painter skips its remaining areas.
    bool UpdateIfNeeded(Canvas* canvas, Rectangle* area, bool force);
    // UpdateIfNeeded over the areas of a frame, in order, with the member's screen rectangle
    // worked out once; only the areas it overlaps are looked at.
    void UpdateAreasIfNeeded(Canvas* canvas, const PaintAreas& areas, bool force);
    static void SetSystemGravity(int gravity);

    // Frame bookkeeping shared with the cast and the animation manager.
    void MarkDirty() { _dirty = true; }
    bool DirtyAreaTaken() const { return _dirtyAreaTaken; }
    void SetDirtyAreaTaken(bool taken) { _dirtyAreaTaken = taken; }
    bool HidesOnPause() const { return _hideOnPause; }
    bool HiddenByPause() const { return _hiddenByPause; }
    void SetHiddenByPause(bool hidden) { _hiddenByPause = hidden; }

protected:
    // The built-in table and tail index of an easing kind; no table for the formula kinds.
    static void TableForTransform(TimeTransform transform, double** table, int* tail);
    // Walks the areas from first on: paints into each the box overlaps while dirty, and once off
    // screen stops (clean) at the first one it does not.
    void UpdateAreasInOrder(Canvas* canvas, const std::vector<PaintAreas::Area>& areas,
                            size_t first, const PaintAreas::Box& box, bool onScreen);
    // A scale as SetScale stores it: limited to 0.1 ... 10, and 1 for a value that is no number.
    static float LimitScale(float scale);
    void HandleVelocityStep();
    void HandleChaseStep();
    void HandleTimedMoveStep();
    // True when the motion in progress is ballistic: started by SetVelocity, or a velocity set.
    bool InFlight();
    // Keeps the flight where it stands while the cast holds velocity motion.
    void HoldFlight(unsigned previousTime);
    void StartFade(int target, unsigned ms, CueListener* listener, bool fadeIn);
    // The part of a timed effect that has run, 0 ... 1; an effect without duration is complete.
    double EffectFraction(unsigned start, int duration);
    // One step of each rotation kind and of a timed scale; true when the picture must change.
    bool StepContinuousRotation();
    bool StepTimedRotation();
    bool StepTimedScale();
    // Logs a missing custom easing table; the caller falls back to linear easing.
    void ReportMissingTable(const char* operation, int line);

    bool _dirty = true;
    bool _visible = false;
    unsigned _curTime = 0;
    int _id = 0;
    Cast* _cast = nullptr;
    AnimationManager* _animationManager = nullptr;
    Rectangle _rect;
    Rectangle _fromRect;
    Rectangle _scaledRect;
    Rectangle _shadowRect;
    Rectangle _totalScreenRect;
    Rectangle _emptyRect;
    Receiver* _receiver = nullptr;
    int _priority = 1;
    bool _highestPriorityOnDrag = true;
    // The member was lifted to the drag priority and has not been given a priority since; only
    // then does the end of its move put the previous priority back.
    bool _liftedForDrag = false;
    bool _allowInput = false;
    bool _allowDragging = false;
    bool _allowClicks = false;
    bool _allowKeystrokes = false;
    bool _moving = false;
    bool _cycling = false;
    bool _dragging = false;
    bool _tracking = false;
    Uint32 _mouseDownTime = 0;
    int _inside = 1;
    int _prevPriority = 1;
    int _prevX = 0;
    int _prevY = 0;
    int _grabX = 0;
    int _grabY = 0;
    int _mouseDownX = 0;
    int _mouseDownY = 0;
    int _mouseDownAdjustX = 0;
    int _mouseDownAdjustY = 0;
    CueListener* _cueListener = nullptr;
    RemoveListener* _removeListener = nullptr;
    bool _deleteOnRemoved = false;
    int _classMemberType = 0;
    int _number = 0;
    bool _transparentBackground = false;
    bool _perPixelAccuracy = true;
    bool _scaledRectAllowed = false;
    bool _dirtyAreaTaken = false;

    // Motion.
    float _preciseX = 0;
    float _preciseY = 0;
    float _velX = 0;
    float _velY = 0;
    int _gravity = 600;
    int _horizontalAcceleration = 0;
    unsigned _velocityStartTime = 0;
    TimeTransform _transform = TransformLinear;
    double* _transformTable = nullptr;
    double _transformScale = 1.0;
    int _tailIndex = 100;
    int _startX = 0;
    int _startY = 0;
    int _targetX = 0;
    int _targetY = 0;
    unsigned _duration = 0;
    unsigned _moveToStartTime = 0;
    bool _follow = false;
    double _distance = 0;
    int _moveMode = 1;
    int _moveFrames = 0;
    bool _done = false;
    float _followStep = 0;
    // Set by SetVelocity: the member flies under gravity even while both velocities are 0.
    bool _flying = false;

    // Effects, states and cues.
    unsigned _fadeStart = 0;
    TimeTransform _scaleTransform = TransformLinear;
    double* _scaleTable = nullptr;
    double _scaleTransformScale = 1.0;
    int _scaleTailIndex = 100;
    TimeTransform _rotateTransform = TransformLinear;
    double* _rotateTable = nullptr;
    double _rotateTransformScale = 1.0;
    int _rotateTailIndex = 100;
    int _blinkState = 0;
    int _nextBlinkState = 0;
    int _prevBlinkState = 0;
    int _blinkDelay = 0;
    unsigned _blinkStepStart = 0;
    int _blinkCount = 0;
    int _blinksWanted = 1;
    bool _hideAfterBlink = false;
    int _visibleTime = 100;
    int _hiddenTime = 100;
    int _state = 0;
    int _nextState = 0;
    int _prevState = 0;
    int _stateDelay = 1;
    unsigned _stateStart = 0;
    bool _stateLock = false;
    bool _moveCue = false;
    unsigned _timeCueStart = 0;
    int _timeCueDuration = 0;
    bool _blinkCue = false;
    CueListener* _fadeListener = nullptr;
    int _fadeOrigin = 255;
    int _alpha = 255;
    int _fadeTarget = 255;
    unsigned _fadeDuration = 0;
    bool _hideWhenFaded = false;
    bool _fadingIn = false;
    bool _fadingOut = false;
    int _shadowDx = 0;
    int _shadowDy = 0;
    Color _shadowColor;
    int _shadowAlpha = 128;
    SDL_Surface* _scaledSurface = nullptr;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    bool _scaling = false;
    float _scaleTargetX = 1.0f;
    float _scaleTargetY = 1.0f;
    int _scaleDuration = 0;
    CueListener* _scaleListener = nullptr;
    float _scaleOriginX = 1.0f;
    float _scaleOriginY = 1.0f;
    unsigned _scaleStart = 0;
    float _rotation = 0;
    bool _rotating = false;
    float _rotateTarget = 0;
    float _rotateIncrement = 0;
    int _rotateInterval = 0;
    CueListener* _rotateListener = nullptr;
    float _rotateOrigin = 0;
    unsigned _rotateStart = 0;
    bool _continuousRotation = false;
    bool _stopAtZero = false;
    bool _smoothing = true;
    bool _pictureChanged = false;
    bool _pauseable = true;
    bool _hideOnPause = false;
    bool _hiddenByPause = false;

    static int _systemGravity;
    // Easing tables, 101 values each (index = percent of the duration).
    static double _startEndSlow[101];
    static double _slowStartRattleEnd1[101];
    static double _slowStartRattleEnd2[101];
    static double _slowStartRattleEnd3[101];
    static double _overshoot[101];
};
