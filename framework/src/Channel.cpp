#include "Channel.h"

#include <SDL_mixer.h>

#include <algorithm>

#include "Audio.h"
#include "CueListener.h"
#include "Sound.h"

namespace {

// Once the device closes the mixer frees its channel table but keeps its channel count, so a
// channel call would read freed memory: no channel call reaches the mixer while it is closed.
template <typename Result, typename Call>
Result WhileOpen(Result fallback, Call call) {
    if (!Audio::IsOpen()) {
        return fallback;
    }
    return Audio::Guarded(fallback, call);
}

// The mixing thread changes a channel's state while holding the audio lock; reading it under
// the same lock gives the main thread a consistent view of a channel that has just finished.
template <typename Call>
int QueryLocked(Call call) {
    return WhileOpen(0, [&] {
        SDL_LockAudio();
        const int result = Audio::Guarded(0, call);
        SDL_UnlockAudio();
        return result;
    });
}

int ClampToByte(int level) {
    return std::clamp(level, 0, 255);
}

}  // namespace

std::vector<std::unique_ptr<Channel>> Channel::_channelList;
Channel Channel::_nullChannel{-1};

Channel::Channel(int number) : Debug("Channel"), _number(number) {
    if (number < 0) {
        // The null channel lives for the whole run.
        ExcludeFromLeakReport();
    }
}

Channel::~Channel() = default;

bool Channel::Allocate(int count) {
    int granted = 0;
    if (count >= 1) {
        granted = WhileOpen(0, [&] { return Mix_AllocateChannels(count); });
        granted = std::max(granted, 0);
    }
    while (static_cast<int>(_channelList.size()) > granted) {
        _channelList.pop_back();
    }
    while (static_cast<int>(_channelList.size()) < granted) {
        _channelList.push_back(std::make_unique<Channel>(static_cast<int>(_channelList.size())));
    }
    return granted == count;
}

int Channel::ChannelCount() {
    return static_cast<int>(_channelList.size());
}

Channel* Channel::GetChannel(int index) {
    if (index == -1) {
        // Indexes, not iterators: a listener called below may play sounds of its own.
        for (std::size_t i = 0; i < _channelList.size(); ++i) {
            Channel* channel = _channelList[i].get();
            if (channel->IsPlaying()) {
                continue;
            }
            channel->DeliverEndCue();
            // The listener may have taken this channel for a sound of its own.
            if (channel->IsPlaying() || channel->_cueListener) {
                continue;
            }
            return channel;
        }
        return &_nullChannel;
    }
    if (index >= 0 && index < ChannelCount()) {
        return _channelList[index].get();
    }
    return &_nullChannel;
}

int Channel::CheckSoundEndCues() {
    int delivered = 0;
    for (std::size_t i = 0; i < _channelList.size(); ++i) {
        Channel* channel = _channelList[i].get();
        if (channel->_cueListener && !channel->IsPlaying() && channel->DeliverEndCue()) {
            ++delivered;
        }
    }
    return delivered;
}

void Channel::DetachCueListener(CueListener* listener) {
    for (const auto& channel : _channelList) {
        if (!listener || channel->_cueListener == listener) {
            channel->_cueListener = nullptr;
        }
    }
}

void Channel::StopChannel(int number) {
    // A number beyond the list would give the null channel, and stopping that stops them all.
    if (number < 0 || number >= ChannelCount()) {
        return;
    }
    Channel* channel = GetChannel(number);
    if (channel->IsPlaying()) {
        channel->Stop();
    }
}

void Channel::FadeOutChannel(int number, int ms) {
    if (number < 0 || number >= ChannelCount()) {
        return;
    }
    Channel* channel = GetChannel(number);
    if (channel->IsPlaying()) {
        channel->FadeOut(ms);
    }
}

void Channel::StopAll() {
    WhileOpen(0, [] { return Mix_HaltChannel(-1); });
}

void Channel::PauseAll() {
    WhileOpen(0, [] {
        Mix_Pause(-1);
        return 0;
    });
}

void Channel::ResumeAll() {
    WhileOpen(0, [] {
        Mix_Resume(-1);
        return 0;
    });
}

void Channel::FadeAll(int ms) {
    for (const auto& channel : _channelList) {
        if (channel->IsPlaying()) {
            channel->FadeOut(ms);
        }
    }
}

bool Channel::AllStopped() {
    return QueryLocked([] { return Mix_Playing(-1); }) == 0;
}

bool Channel::Play(Sound* sound, int loops, int ticks, CueListener* listener,
                   const std::string& text, int state, int value) {
    SetCue(listener, text, state, value);
    Mix_Chunk* chunk = sound ? sound->GetChunk() : nullptr;
    if (!chunk) {
        return false;
    }
    return WhileOpen(false,
                     [&] { return Mix_PlayChannelTimed(_number, chunk, loops, ticks) != -1; });
}

bool Channel::FadeIn(Sound* sound, int ms, int loops, int ticks, CueListener* listener,
                     const std::string& text, int state, int value) {
    SetCue(listener, text, state, value);
    Mix_Chunk* chunk = sound ? sound->GetChunk() : nullptr;
    if (!chunk) {
        return false;
    }
    return WhileOpen(
        false, [&] { return Mix_FadeInChannelTimed(_number, chunk, loops, ms, ticks) != -1; });
}

bool Channel::Pause() {
    WhileOpen(0, [&] {
        Mix_Pause(_number);
        return 0;
    });
    return true;
}

bool Channel::Resume() {
    WhileOpen(0, [&] {
        Mix_Resume(_number);
        return 0;
    });
    return true;
}

bool Channel::Stop() {
    WhileOpen(0, [&] { return Mix_HaltChannel(_number); });
    return true;
}

bool Channel::FadeOut(int ms) {
    return WhileOpen(false, [&] { return Mix_FadeOutChannel(_number, ms) > 0; });
}

bool Channel::Expire(int ms) {
    return WhileOpen(false, [&] { return Mix_ExpireChannel(_number, ms) > 0; });
}

bool Channel::Pan(int left, int right) {
    return WhileOpen(false, [&] {
        return Mix_SetPanning(_number, static_cast<Uint8>(ClampToByte(left)),
                              static_cast<Uint8>(ClampToByte(right))) != 0;
    });
}

bool Channel::IsPlaying() {
    return QueryLocked([&] { return Mix_Playing(_number); }) > 0;
}

bool Channel::IsPaused() {
    return QueryLocked([&] { return Mix_Paused(_number); }) > 0;
}

int Channel::FadingState() {
    return QueryLocked([&] { return static_cast<int>(Mix_FadingChannel(_number)); });
}

bool Channel::IsFading() {
    return FadingState() != MIX_NO_FADING;
}

bool Channel::IsFadingOut() {
    return FadingState() == MIX_FADING_OUT;
}

bool Channel::IsFadingIn() {
    return FadingState() == MIX_FADING_IN;
}

void Channel::SetCue(CueListener* listener, const std::string& text, int state, int value) {
    // The null channel never reports an end, so it keeps no listener that could go stale.
    if (_number < 0) {
        return;
    }
    _cueListener = listener;
    _cueText = text;
    _cueState = state;
    _cueValue = value;
}

void Channel::ClearCue() {
    _cueListener = nullptr;
    _cueText.clear();
    _cueState = -1;
    _cueValue = 1;
}

// The fields are cleared before the listener runs: a listener that plays again, perhaps on this
// very channel, must neither hear this end a second time nor lose the cue of its new sound.
bool Channel::DeliverEndCue() {
    CueListener* listener = _cueListener;
    if (!listener) {
        return false;
    }
    const std::string text = _cueText;
    const int state = _cueState;
    const int value = _cueValue;
    ClearCue();
    try {
        if (state < 0) {
            listener->Cue(nullptr, kSoundEndedCue, text);
        } else {
            listener->ChangeStateSound(state, value);
        }
    } catch (...) {
        DebugVar(-2, "Exception in the end cue of sound %s on channel %d", text.c_str(), _number);
    }
    return true;
}
