#pragma once

#include <string>

#include "Control.h"

// A frame strip inside a dialog that steps through its frames at a fixed speed for a number of
// loops, optionally playing a sound as it leaves its first frame. The dialog drives Animate.
class ControlAnimation : public Control {
public:
    ControlAnimation();
    ~ControlAnimation() override;

    using Control::AddTo;
    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* config, const std::string& section) override;
    // Steps the frame when its time has come.
    virtual void Animate(unsigned now);

    // Starts again from the current frame: running when there is an image and loops to play.
    void Reset(unsigned now);
    bool IsRunning() const { return _running; }
    int GetFrame() const { return _frame; }
    Image* GetImage() { return _image; }

private:
    bool _perPixel = false;
    Image* _image = nullptr;
    int _frames = 2;
    int _speed = 100;
    std::string _sound;
    int _loops = 1;
    bool _running = false;
    int _frame = 0;
    int _loopsDone = 0;
    unsigned _lastStep = 0;
};
