#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Debug.h"

class CueListener;
class Sound;

// One mixer channel: plays sounds and remembers who wants to hear when the sound on it ends.
class Channel : public Debug {
public:
    static constexpr int kSoundEndedCue = 11;

    explicit Channel(int number);
    ~Channel() override;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;

    // Asks the mixer for count channels and keeps one object per granted channel; true when all
    // were granted. Below 1 releases every channel object without asking the mixer.
    static bool Allocate(int count);
    static int ChannelCount();
    // The channel at index; -1 asks for the first channel that is not playing, whose pending end
    // cue is delivered first. Otherwise, and when every channel plays, the null channel, which
    // the mixer reads as every channel.
    static Channel* GetChannel(int index);
    // Called once per frame: reports the end of every finished sound to its listener, once.
    // Returns the number of ends reported.
    static int CheckSoundEndCues();
    // Channels listening through listener forget it; null clears every channel's listener.
    static void DetachCueListener(CueListener* listener);
    static void StopChannel(int number);
    static void FadeOutChannel(int number, int ms);
    static void StopAll();
    static void PauseAll();
    static void ResumeAll();
    static void FadeAll(int ms);
    static bool AllStopped();

    // The end is reported as cue 11 with text, or, with a state of 0 or more, through
    // ChangeStateSound (state, value). ticks -1 plays without a time limit.
    bool Play(Sound* sound, int loops, int ticks, CueListener* listener, const std::string& text,
              int state, int value);
    bool FadeIn(Sound* sound, int ms, int loops, int ticks, CueListener* listener,
                const std::string& text, int state, int value);
    bool Pause();
    bool Resume();
    bool Stop();
    bool FadeOut(int ms);
    bool Expire(int ms);
    // Levels from 0 to 255 for each side; values outside are held to that range.
    bool Pan(int left, int right);
    // A paused channel counts as playing.
    bool IsPlaying();
    bool IsPaused();
    bool IsFading();
    bool IsFadingOut();
    bool IsFadingIn();
    int GetChannelNum() const { return _number; }

private:
    void SetCue(CueListener* listener, const std::string& text, int state, int value);
    void ClearCue();
    bool DeliverEndCue();
    int FadingState();

    int _number;
    CueListener* _cueListener = nullptr;
    std::string _cueText;
    int _cueState = -1;
    int _cueValue = 1;

    static std::vector<std::unique_ptr<Channel>> _channelList;
    static Channel _nullChannel;
};
