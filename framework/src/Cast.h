#pragma once

#include <SDL.h>

#include <list>
#include <string>
#include <vector>

#include "CastMember.h"
#include "Color.h"
#include "Debug.h"
#include "Rectangle.h"

class AnimationManager;
class Canvas;
class CastMemberCursor;
class CastMemberDialog;
class CastMemberText;
class DialogAttachListener;
class Font;
class Image;
class InputCatcher;
class Receiver;

// The sprites of one screen: keeps its members sorted by priority, animates them each frame,
// collects the areas that changed, paints background, members, the screen fade and the cursor
// into them, routes mouse and key input, holds the dialog slots and the drop targets, and
// releases removed members at the end of the frame. It does not own its members.
class Cast : public Debug {
public:
    Cast(AnimationManager* manager, Canvas* fadeCanvas);
    Cast(const Cast&) = delete;
    Cast& operator=(const Cast&) = delete;
    ~Cast() override;

    // Membership. Among equal priorities the member added last is in front.
    void Add(CastMember* member);
    // keep = true only takes the member out of the list (re-sorting, moving to another cast);
    // otherwise its area is repainted and it is released at the end of the frame.
    void Remove(CastMember* member, bool keep);
    void RemoveAll();
    // Deletes the member at the end of the frame, or at once when it is not in the cast.
    void SafeDelete(CastMember* member);
    void EndAnimationCycle();
    bool Contains(CastMember* member);
    bool RemovedMembersContains(CastMember* member);
    // Front (smallest priority number) first.
    const std::vector<CastMember*>& GetCastMembers() const { return _members; }
    int Size() const { return static_cast<int>(_members.size()); }
    AnimationManager* GetAnimationManager() { return _manager; }
    bool IsMoving();
    void DestroyCastMembers();
    void Start();
    void Stop();

    // Background picture; one given by pointer is not owned.
    void SetBackground(Image* background);
    // The frame sheet of that name in cfg/images.cfg, locked in the image cache while shown.
    void SetBackground(const std::string& name);
    Image* GetBackground() { return _background; }
    void DeleteBackground();
    void SetBackgroundOffset(int offset, Color color);
    void ZoomBackground(float zoom, int x, int y);

    // Dialog slots. A null dialog detaches the top one. The modal slot sits above the first.
    bool AttachDialog(CastMemberDialog* dialog, bool keepGestures, bool modal);
    // Takes this dialog out of whichever slot holds it; false when it holds none.
    bool DetachDialog(CastMemberDialog* dialog);
    bool IsDialogAttached(CastMemberDialog* dialog);
    CastMemberDialog* GetDialog();
    bool ModalDialogUp();
    bool ForceDialogsDispose();
    void SetDialogAttachListener(DialogAttachListener* listener);

    // Drop targets, tried in the order added.
    void AddReceiver(Receiver* receiver);
    void RemoveReceiver(Receiver* receiver);
    void RemoveAllReceivers();
    void SetRestrictionOn(Receiver* receiver);
    void LiftRestrictionOn(Receiver* receiver);
    void RemoveAllRestricted();
    bool ReceiversContains(Receiver* receiver);
    bool RestrictedContains(Receiver* receiver);
    Receiver* DetermineReceiverOnDrag(CastMember* member);
    Receiver* DetermineReceiverOnClick(CastMember* member);

    // Gestures in progress.
    void Dragging(CastMember* member);
    void Tracking(CastMember* member);
    CastMember* GetDragObj() { return _dragObj; }
    CastMember* GetTrackObj() { return _trackObj; }
    void CancelDragging();
    void CancelTracking();
    void ResetMouseOverObj();

    // Screen fade, pause and frame ticks.
    void AdjustAlpha(int alpha);
    void SetFadePriority(int priority);
    void SetFadeColor(Color color);
    void PauseVelocity() { _velocityPaused = true; }
    void UnPauseVelocity() { _velocityPaused = false; }
    bool VelocityPaused() const { return _velocityPaused; }
    void AdjustPauseTimes(unsigned ms);
    void OnPause();
    void OnResume();
    void SetTicksPerSecond(double ticksPerSecond);
    int GetTicksThisFrame() const { return _ticksThisFrame; }
    void SetCursor(CastMemberCursor* cursor) { _cursor = cursor; }
    CastMemberCursor* GetCursor() { return _cursor; }
    void SetInputCatcher(InputCatcher* catcher) { _inputCatcher = catcher; }
    // Shows or hides the frame-rate text, which is made once, in this cast, the first time.
    void ShowFPS(bool on, Font* font);
    CastMemberText* GetFPSText() { return _fpsText; }

    // One frame: animates every member; returns the frame rate measured on this call, or 0.
    int Animate(unsigned time, bool pauseMode, int averageFps);
    // Takes ownership when it returns true; null and off-screen rectangles are refused.
    bool AddDirtyRect(Rectangle* rect);
    const std::vector<Rectangle*>& GetDirtyRects() const { return _dirtyRects; }
    // Each queued rectangle lives two frames, unless all is true.
    void ClearDirtyRects(bool all);
    // Hands the queued rectangles on screen themselves to the frame's list, for a screen whose
    // queue is cleared in the same frame; those the list refuses stay queued.
    void MoveDirtyRectsTo(AnimationManager* manager);
    int MarkMoreDirty(Rectangle* rect);
    // The same for every area of a frame; each member's screen rectangle is worked out once.
    int MarkMoreDirty(const std::list<Rectangle*>& areas);
    void AddCursorDirty();
    void Paint(Canvas* canvas, bool force);
    void PaintBackground(Canvas* canvas, Rectangle* rect);
    void BlitFadeCanvas(Canvas* canvas, Rectangle* rect);
    bool FadeSpecial(Canvas* canvas);
    void PaintCursor(Canvas* canvas, bool force);

    // Input, routed front to back.
    void MouseDown(int x, int y, int button);
    void MouseUp(int x, int y, int button);
    void MouseDrag(int x, int y);
    void MouseMove(int x, int y);
    void MouseHover(int x, int y);
    // True while the hover goes on.
    bool MouseHoverEnded(int x, int y, bool checkPoint);
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric);
    bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric);

private:
    // Runs the end of frame until no removed member waits (used when the cast goes).
    void FinishRemovals();
    // Drops the background, unlocking its sheet and deleting it when the cast built it.
    void ReleaseBackground();
    static bool ListContains(const std::vector<CastMember*>& list, CastMember* member);
    static bool ReceiverListContains(const std::vector<Receiver*>& list, Receiver* receiver);
    void RepaintAll();
    bool TransitionRunning();
    // The dialog that keeps input from the rest of the cast, or null.
    CastMemberDialog* BlockingDialog();
    bool IsModeless(CastMemberDialog* dialog);
    void CancelGestures();
    void ForgetMember(CastMember* member);
    void ForgetCursor(CastMember* member);
    CastMember* FrontMemberAt(int x, int y);
    Receiver* FirstAcceptingReceiverAt(CastMember* member, const int* points, int count);
    void BlitFadeOverDirtyRects(Canvas* canvas);
    // Counts the frame; writes the new figures into the frame-rate text when one was measured.
    int MeasureFrameRate(int averageFps);
    void AdvanceTicks(unsigned time);

    std::vector<CastMember*> _members;
    // The members as a frame animates them, kept between frames.
    std::vector<CastMember*> _animating;
    std::vector<Rectangle*> _dirtyRects;
    std::vector<Rectangle*> _survivingRects;
    // The paint canvas's dirty areas with their edges, built once per Paint for every member.
    PaintAreas _paintAreas;
    std::vector<CastMember*> _removed;
    // The removed members being released by EndAnimationCycle; entries already done are null.
    std::vector<CastMember*> _removing;
    bool _endingCycle = false;
    // The members being deleted by DestroyCastMembers, deleted ones included: a destructor that
    // hands another of them to SafeDelete must not delete it a second time.
    std::vector<CastMember*> _destroying;
    std::vector<Receiver*> _receivers;
    std::vector<Receiver*> _restricted;
    AnimationManager* _manager;
    Image* _background = nullptr;
    // The background was built by the cast from a named cached sheet (SetBackground (name)); one
    // handed over by pointer belongs to the caller.
    bool _backgroundOwned = false;
    SDL_Surface* _zoomedBackground = nullptr;
    int _zoomedX = 0;
    int _zoomedY = 0;
    CastMember* _dragObj = nullptr;
    CastMember* _trackObj = nullptr;
    CastMember* _mouseOverObj = nullptr;
    CastMember* _hoverObj = nullptr;
    CastMemberDialog* _dialog = nullptr;
    CastMemberDialog* _modalDialog = nullptr;
    int _masterAlpha = 255;
    Canvas* _fadeCanvas;
    bool _fading = false;
    int _fadePriority = -2;
    CastMemberDialog* _mouseDownDialog = nullptr;
    CastMemberCursor* _cursor = nullptr;
    InputCatcher* _inputCatcher = nullptr;
    CastMemberText* _fpsText = nullptr;
    bool _showFps = false;
    Uint32 _fpsWindowStart = 0;
    int _fpsValue = 0;
    int _frameCount = 0;
    DialogAttachListener* _dialogAttachListener = nullptr;
    int _backgroundOffset = 0;
    Color _backgroundColor{0, 0, 0, 255};
    std::string _backgroundName;
    Uint32 _dialogAttachTime = 0;
    double _tickCounter = 0;
    double _prevTickCounter = 0;
    unsigned _lastAnimateTime = 0;
    bool _specialFade = true;
    double _ticksPerMs = 0.1;
    bool _velocityPaused = false;
    int _ticksThisFrame = 0;
};
