#pragma once

#include <SDL.h>

#include <list>
#include <memory>
#include <vector>

#include "Canvas.h"
#include "Color.h"
#include "Dimension.h"
#include "TimerList.h"

class Cast;
class CastMember;
class CueListener;
class Event;
class Font;
class Framework;
class GameTime;
class MouseMoveListener;
class ScreenTransition;
class Script;
class Timer;

// The screen and the frame loop: a canvas over the video surface that, once per pass of the
// application loop, switches casts, runs timers and the script, steps the screen fade, delivers the
// queued mouse events, animates the current cast and repaints and presents only the merged areas
// that changed. It owns the game clock, the default cast "GameCast", the fade canvas, the screen
// mode and the game's pause mode.
class AnimationManager : public Canvas {
public:
    // The framework may be null: its settings then fall back to the screen's size and defaults.
    AnimationManager(Framework* framework, SDL_Surface* screen, bool fullScreen);
    AnimationManager(const AnimationManager&) = delete;
    AnimationManager& operator=(const AnimationManager&) = delete;
    ~AnimationManager() override;

    using Canvas::AddDirtyRect;
    // Forwarded to the paint canvas, which then owns the rectangle. Refused (the caller frees it)
    // while a full repaint is queued.
    bool AddDirtyRect(Rectangle* rect) override;
    void ClearDirtyRects() override;

    // One frame.
    void DoIt();

    // The cast set here becomes current at the start of the next frame. The manager never deletes a
    // cast other than its default one.
    void SetCast(Cast* cast);
    // The cast shown now.
    Cast* GetCast() { return _currentCast; }
    // A cast about to be destroyed: it is no longer pending, and when it is current the default
    // cast takes its place at once.
    void ForgetCast(Cast* cast);
    // The script run once per frame (the game's AppScript); it also hears every key.
    void SetScript(Script* script) { _script = script; }
    Script* GetScript() { return _script; }
    // A listener offered every pointer move before the cast.
    void SetMouseMoveListener(MouseMoveListener* listener) { _mouseMoveListener = listener; }
    // While off, no member takes mouse or key input (the shell turns it off during its fades).
    void SetMasterInput(bool on) { _masterInput = on; }
    bool MasterInput() const { return _masterInput; }
    void DefaultDialogDragging(bool on) { _defaultDialogDragging = on; }
    bool DefaultDialogDragging() const { return _defaultDialogDragging; }
    Dimension* GetDimension() { return _dimension.get(); }
    Canvas* GetFadeCanvas() { return _fadeCanvas.get(); }
    int GetLastMouseX() const { return _lastMouseX; }
    int GetLastMouseY() const { return _lastMouseY; }
    bool IsFullScreen() const { return _fullScreen; }
    bool PauseMode() const { return _pauseMode; }
    bool PauseButtonPressed() const { return _pauseButtonPressed; }
    bool AboutToSetNewScreenMode() const { return _modeSwitchPending; }
    // Game time spent in pause mode so far; 0 outside it.
    unsigned GetElapsedTimePaused() const;
    // The game clock that moves, fades, timers and scripts measure against; it stops while the
    // window is minimised and, on the shell's screens, while the window has no focus.
    GameTime* GetGameTime() { return _gameTime.get(); }
    unsigned GetCurrentFrameTime() const { return _currentFrameTime; }
    int GetFrameCount() const { return _frameCount; }
    bool DoubleBufferAllowed() const { return _doubleBufferAllowed; }
    // Below this much video memory (KB) full screen uses single buffering.
    void SetMinimumVideoMemory(int kilobytes) { _minimumVideoMemory = kilobytes; }
    int GetMinimumVideoMemory() const { return _minimumVideoMemory; }

    // Mouse input is queued (while master input is on) and delivered at the next frame.
    bool MouseDown(int x, int y, int button);
    bool MouseUp(int x, int y, int button);
    bool MouseMove(int x, int y);
    bool MouseDrag(int x, int y);
    // Keys go to the current cast (while master input is on) and to the script at once.
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode);
    bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode);
    // The character when it is plain ASCII, else 127.
    static unsigned short TranslateKey(SDLKey key, SDLMod mod, unsigned short unicode);
    // Letters, digits, the underscore and the blank. A digit typed with shift alone is not.
    static bool AlphaNumeric(SDLKey key, SDLMod mod, unsigned short ch);

    void AttachTimer(Timer* timer);
    void DoTimers(unsigned time);

    // Queues one full-screen dirty rectangle for this frame (and two more frames in full screen).
    // The argument is not used.
    void RepaintAll(bool unused);
    // Where frames are painted: the back canvas in full screen with double buffering, else the
    // screen itself.
    Canvas* GetPaintCanvas();

    // 255 shows the scene, 0 covers it completely with the fade colour.
    void SetMasterAlpha(int alpha);
    int GetMasterAlpha() const { return _masterAlpha; }
    // Screen fades on the game clock. The listener gets cue 7 (faded in to 255), 8 (faded out to 0)
    // or 9 (any other level), with a null member.
    void FadeIn(unsigned ms, CueListener* listener);
    void FadeOut(unsigned ms, CueListener* listener);
    void FadeTo(int alpha, unsigned ms, CueListener* listener);
    bool FadingIn() const { return _fadingIn; }
    bool FadingOut() const { return _fadingOut; }
    int GetFadeOrigin() const { return _fadeOrigin; }
    int GetFadeTarget() const { return _fadeTarget; }
    void SetFadePriority(int priority);
    void SetFadeColor(Color color);
    // A screen-sized canvas of opaque black, laid over the scene with surface alpha 255 - alpha.
    Canvas* CreateFadeCanvas(int alpha);

    // The transition starts with the next frame's fade-out and ends with it.
    void ScheduleScreenTransition(ScreenTransition* transition);
    void StartScreenTransition();
    ScreenTransition* GetScreenTransition() { return _screenTransition; }

    // Mode switches are applied at the end of the frame.
    void SetScreenMode(bool fullScreen);
    void ResetScreenMode();
    void SetScreenModeNow();

    // Entering pause mode stops pauseable members; leaving it shifts their times by its length.
    void PauseMode(bool on, bool pauseButton);

    // Steps of the frame.
    void ProcessDirtyRects(bool doubleBuffered);
    void ProcessMouseEvents();
    void DoFades();
    // Merges the rectangles in place until no two of them touch or overlap: each group of
    // rectangles that merge becomes their bounding box, kept in the group's first rectangle (the
    // others are deleted), and the survivors keep their order.
    static void MergeDirtyRects(std::list<Rectangle*>& rects);

    // The merge's working lists, kept from frame to frame.
    struct MergeScratch;

private:
    // The parts of a frame.
    void SwitchToPendingCast();
    void RunCastFrame(Canvas* paintCanvas);
    void PaintDirtyAreas(Canvas* paintCanvas);
    void Present(Canvas* paintCanvas);
    void EndFrame();
    void DiscardMouseEvents();
    void DeliverMouseEvent(Event& event);
    void StartHoverAfterRest(Uint32 now);
    void QueueMouseEvent(int type, int x, int y, int button);
    void QueueFullScreenRect();
    // The merge of the paint canvas's list; the rectangles merged away leave it through
    // ClearDirtyRect, so its list nodes are reused.
    void MergePaintCanvasRects(Canvas* paintCanvas);

    // Screen fades.
    void BeginFade(int target, unsigned ms, CueListener* listener, bool fadingIn);
    void StopFade();
    void EndFadeAtOnce(int code, CueListener* listener);
    void EndScreenTransition();

    // Screen modes.
    bool DecideDoubleBuffering();
    void ApplyVideoMode(Uint32 flags);
    SDL_Surface* SetVideoMode(int bitsPerPixel, Uint32 flags);

    // Services of the application object. Without one, the screen's size and defaults apply.
    void ShowFrameRate();
    int FrameworkAverageFps();
    void FrameworkSetFps(int fps);
    bool FrameworkAllowsDoubleBuffering();
    bool FrameworkHighDetail();
    int AppWidth();
    int AppHeight();
    int AppBitsPerPixel();
    SDL_PixelFormat* FrameworkSWPixelFormat();
    void FrameworkIconifyWindow();
    void FrameworkShowCursor();
    int FrameworkTestSlow();

    void PositionScriptCursor();
    // The script's usage tracker; done only once a script is set.
    void TrackerLevelPaused(bool resumed);
    // End-of-sound cues of the mixer channels.
    void CheckSoundEndCues();

    ScreenTransition* _screenTransition = nullptr;
    bool _transitionScheduled = false;
    std::unique_ptr<Canvas> _backCanvas;
    std::unique_ptr<Canvas> _fadeCanvas;
    bool _fullScreen;
    bool _doubleBufferAllowed = true;
    int _frameCount = 0;
    Cast* _currentCast = nullptr;
    std::unique_ptr<Cast> _defaultCast;
    Cast* _pendingCast = nullptr;
    Script* _script = nullptr;
    MouseMoveListener* _mouseMoveListener = nullptr;
    std::vector<std::unique_ptr<Event>> _events;
    TimerList _timers;
    std::unique_ptr<Dimension> _dimension;
    bool _defaultDialogDragging = true;
    bool _pauseButtonPressed = false;
    bool _repaintAll = false;
    int _repaintCountdown = 0;
    bool _masterInput = true;
    int _lastMouseX = 0;
    int _lastMouseY = 0;
    Uint32 _lastMouseEventTime = 0;
    bool _hovering = false;
    bool _fadingIn = false;
    bool _fadingOut = false;
    unsigned _fadeDuration = 1;
    unsigned _fadeStart = 0;
    CueListener* _fadeListener = nullptr;
    bool _requestedMode = false;
    bool _modeSwitchPending = false;
    bool _pauseMode = false;
    unsigned _pauseStart = 0;
    int _masterAlpha = 255;
    unsigned _currentFrameTime = 0;
    int _fadeTarget = 0;
    int _fadeOrigin = 0;
    std::unique_ptr<GameTime> _gameTime;
    Framework* _framework;
    int _minimumVideoMemory = 4000;
    bool _modeWasReset = false;
    // Set while the frame paints and presents the dirty list; a full repaint asked for then waits
    // for the end of the frame, so the list is not replaced while it is walked.
    bool _painting = false;
    bool _repaintAfterFrame = false;
    std::unique_ptr<MergeScratch> _mergeScratch;
    // The cast's members as the dirty areas are taken, kept between frames.
    std::vector<CastMember*> _memberSnapshot;

    friend TimerList* TimersOf(AnimationManager* manager);
};
