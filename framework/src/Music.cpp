/*
 * Wraps one SDL_mixer music stream per object and drives the mixer's single music channel through
 * static calls. Every mixer call goes through UnlessOff, which returns a fallback while the
 * run-wide off switch is set and otherwise goes through Audio::Guarded. A Music that could not
 * load keeps a null stream, and Play and FadeIn refuse it.
 */
#include "Music.h"

#include "Audio.h"
#include "File.h"

namespace {

// Nothing reaches the music part of the mixer once music has been switched off.
template <typename Result, typename Call>
Result UnlessOff(Result fallback, Call call) {
    // The switch is checked at each call, so MusicOff affects every call made after it; nothing in
    // the class clears the switch again.
    if (Music::IsMusicOff()) {
        return fallback;
    }
    return Audio::Guarded(fallback, call);
}

bool Playable(Music* music) {
    return music && music->IsValid() && Audio::IsOpen();
}

}  // namespace

bool Music::_noMusic = false;

Music::Music(const char* fileName) : Debug(std::string("Music") + (fileName ? fileName : "")) {
    // Any of these leaves _music null, so IsValid is false and the destructor frees nothing.
    if (_noMusic || !fileName || !Audio::IsOpen() ||
        File::RefusedForReading(fileName, File::kMusicFile)) {
        return;
    }
    _music = Audio::Guarded<Mix_Music*>(nullptr, [&] { return Mix_LoadMUS(fileName); });
    if (!_music) {
        DebugSet("framework/src/Music", __LINE__);
        DebugVar(-1, "Could not load music %s: %s", fileName, Mix_GetError());
    }
}

Music::~Music() {
    if (_music) {
        Audio::Guarded(0, [&] {
            Mix_FreeMusic(_music);
            return 0;
        });
    }
}

Music* Music::LoadMusic(const std::string& path) {
    return new Music(path.c_str());
}

int Music::GetType() const {
    // The mixer reads a null stream as the music now playing, so it is never handed on.
    if (!_music) {
        return 0;
    }
    return Audio::Guarded(0, [&] { return static_cast<int>(Mix_GetMusicType(_music)); });
}

// Converts the header's count of plays to the mixer's argument: 3 becomes 2, while 0 and -1 pass
// unchanged.
int Music::MixerLoops(int loops) {
    return loops > 0 ? loops - 1 : loops;
}

bool Music::Play(Music* music, int loops) {
    return UnlessOff(false, [&] {
        return Playable(music) && Mix_PlayMusic(music->_music, MixerLoops(loops)) == 0;
    });
}

bool Music::FadeIn(Music* music, int ms, int loops, double position) {
    return UnlessOff(false, [&] {
        // The current music stops before the new stream is checked, so a null or unloaded music
        // still silences what was playing.
        Stop();
        return Playable(music) &&
               Mix_FadeInMusicPos(music->_music, MixerLoops(loops), ms, position) == 0;
    });
}

bool Music::Pause() {
    return UnlessOff(false, [] {
        Mix_PauseMusic();
        return true;
    });
}

bool Music::Resume() {
    return UnlessOff(false, [] {
        Mix_ResumeMusic();
        return true;
    });
}

bool Music::Rewind() {
    return UnlessOff(false, [] {
        Mix_RewindMusic();
        return true;
    });
}

bool Music::Stop() {
    return UnlessOff(false, [] { return Mix_HaltMusic() == 0; });
}

bool Music::FadeOut(int ms) {
    // False when the mixer reports that no fade was started.
    return UnlessOff(false, [&] { return Mix_FadeOutMusic(ms) != 0; });
}

int Music::SetVolume(int volume) {
    return UnlessOff(0, [&] { return Mix_VolumeMusic(volume); });
}

int Music::GetVolume() {
    return UnlessOff(0, [] { return Mix_VolumeMusic(-1); });
}

bool Music::IsPlaying() {
    return UnlessOff(false, [] { return Mix_PlayingMusic() != 0; });
}

bool Music::IsPaused() {
    return UnlessOff(false, [] { return Mix_PausedMusic() != 0; });
}

int Music::FadingState() {
    // While music is off the answer is MIX_NO_FADING, so the three fading tests below all report
    // false.
    return UnlessOff(static_cast<int>(MIX_NO_FADING),
                     [] { return static_cast<int>(Mix_FadingMusic()); });
}

bool Music::IsFading() {
    return FadingState() != MIX_NO_FADING;
}

bool Music::IsFadingOut() {
    return FadingState() == MIX_FADING_OUT;
}

bool Music::IsFadingIn() {
    return FadingState() == MIX_FADING_IN;
}

void Music::MusicOff() {
    _noMusic = true;
}
