#pragma once

class AnimationManager;
class Canvas;
class CueListener;
class Image;
class Rectangle;

// A picture effect that replaces the plain screen fade during one fade-out: a game derives its
// transition, paints it in DoIt and starts it with Start; the manager runs it for the time given
// and tells the listener when the fade-out ends. Neither the image nor the listener is owned.
class ScreenTransition {
public:
    ScreenTransition(AnimationManager* manager, Image* image, int time, CueListener* listener);
    ScreenTransition(const ScreenTransition&) = delete;
    ScreenTransition& operator=(const ScreenTransition&) = delete;
    virtual ~ScreenTransition() = default;

    // Length of the fade-out in milliseconds.
    virtual void SetTime(int ms);
    virtual int GetTime();
    virtual void SetImage(Image* image);
    virtual Image* GetImage();
    // Schedules the transition with the manager; it begins on the next frame.
    virtual void Start();
    // Called when the fade-out begins and when it has ended; nothing in the base.
    virtual void TransitionBegin();
    // Paints the transition into one dirty area of the frame, where the fade would go.
    virtual void DoIt(Canvas* canvas, Rectangle* area);
    virtual void TransitionEnded();
    virtual void SetListener(CueListener* listener);
    virtual CueListener* GetListener();

protected:
    AnimationManager* _manager;
    Image* _image;
    int _time;
    CueListener* _listener;
};
