/*
 * Loads a strip of frames and its timing keys from a config section, adds it to a dialog as a
 * framed image item, and advances that item's frame each time Animate is called with the current
 * time. Load must run before AddTo. AddTo sets the frame to 0 and starts the clock at the dialog's
 * animation-manager time. Animate steps once every _speed time units, wraps after _frames, and
 * stops after _loops passes.
 */
#include "ControlAnimation.h"

#include "AnimationManager.h"
#include "CastMemberDialog.h"
#include "DialogItem.h"
#include "Image.h"
#include "Sound.h"

ControlAnimation::ControlAnimation() : Control(kAnimation) {}

ControlAnimation::~ControlAnimation() {
    delete _image;
}

bool ControlAnimation::Load(ConfigFile* config, const std::string& section) {
    if (!Control::Load(config, section)) {
        return false;
    }
    _perPixel = ReadBool(config, section, "perpixel", false);
    // The frames lie side by side in one picture; the dialog item cuts them.
    _image = NewImage(config, _image, section, "img", _perPixel, 1, 1);
    _frames = ReadInt(config, section, "frames", 2);
    _speed = ReadInt(config, section, "speed", 100);
    _sound = ReadString(config, section, "sound", "");
    _loops = ReadInt(config, section, "loops", 1);
    return _image != nullptr;
}

void ControlAnimation::AddTo(CastMemberDialog* dialog) {
    if (!dialog) {
        return;
    }
    SetItem(dialog->AddImage(_image, _pos.x, _pos.y, _frames, 0, !_perPixel, _id));
    _frame = 0;
    AnimationManager* manager = dialog->GetAnimationManager();
    // Without an animation manager, the clock starts at 0.
    Reset(manager ? manager->GetCurrentFrameTime() : 0);
}

void ControlAnimation::Reset(unsigned now) {
    // With no image, or with loops of 0 or less, the animation stays stopped.
    _running = _image && _loops > 0;
    _lastStep = now;
    _loopsDone = 0;
}

void ControlAnimation::Animate(unsigned now) {
    // The checks are on unsigned values. If now is below _lastStep, the subtraction wraps to a
    // huge number, so the last test keeps time running backwards from causing a step. Example:
    // with speed 100 and _lastStep 1000, now 1050 returns early and now 1100 steps.
    if (!_item || !_running || now - _lastStep < static_cast<unsigned>(_speed) || now < _lastStep) {
        return;
    }
    _lastStep = now;
    // The sound plays on the step that leaves frame index 1. An empty sound key or "none" turns it
    // off.
    if (_frame == 1 && !_sound.empty() && _sound != "none") {
        Sound::Play(_sound, nullptr, -1, 1);
    }
    // With 4 frames and 2 loops, the frames go 1,2,3,0,1,2,3,0 and then stop at 0. _loopsDone goes
    // back to 0 so that a later Reset counts afresh.
    if (++_frame >= _frames) {
        _frame = 0;
        if (++_loopsDone >= _loops) {
            _running = false;
            _loopsDone = 0;
        }
    }
    _item->SetFrame(_frame);
}

int ControlAnimation::GetW() {
    // One frame's width: a 400-wide strip with 4 frames gives 100. A frame count of 0 returns 0
    // instead of dividing.
    return _image && _frames > 0 ? _image->GetW() / _frames : 0;
}

int ControlAnimation::GetH() {
    return _image ? _image->GetH() : 0;
}
