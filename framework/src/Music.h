#pragma once

#include <SDL_mixer.h>

#include <string>

#include "Debug.h"

// The one music stream of the mixer, with a switch that turns all music off for the run.
class Music : public Debug {
public:
    // Loads nothing while music is off or the device is closed.
    explicit Music(const char* fileName);
    ~Music() override;
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    static Music* LoadMusic(const std::string& path);

    Mix_Music* GetMusic() const { return _music; }
    bool IsValid() const { return _music != nullptr; }
    // The mixer's music type; 0 without a stream.
    int GetType() const;

    // While music is off each of these does nothing and answers false or 0. A loop count above
    // 0 means that many plays; 0 plays once and -1 plays for ever.
    static bool Play(Music* music, int loops);
    // Stops the current music, then fades this one in over ms from position (in seconds).
    static bool FadeIn(Music* music, int ms, int loops, double position);
    static bool Pause();
    static bool Resume();
    static bool Rewind();
    static bool Stop();
    static bool FadeOut(int ms);
    // 0 to 128; returns the previous volume.
    static int SetVolume(int volume);
    static int GetVolume();
    static bool IsPlaying();
    static bool IsPaused();
    static bool IsFading();
    static bool IsFadingOut();
    static bool IsFadingIn();

    // Turns all music off for the rest of the run, as when the device cannot be opened.
    static void MusicOff();
    static bool IsMusicOff() { return _noMusic; }

private:
    static int MixerLoops(int loops);
    static int FadingState();

    Mix_Music* _music = nullptr;

    static bool _noMusic;
};
