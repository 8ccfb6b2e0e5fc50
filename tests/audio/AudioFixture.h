#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Audio.h"
#include "Channel.h"
#include "CueListener.h"
#include "Sound.h"
#include "TestFolders.h"
#include "TestWav.h"

// Records the end-of-sound reports it hears.
class RecordingListener : public CueListener {
public:
    struct Heard {
        CastMember* member;
        int code;
        std::string text;
    };
    void Cue(CastMember* member, int code, std::string text) override {
        cues.push_back({member, code, text});
    }
    void ChangeStateSound(int state, int value) override { stateChanges.push_back({state, value}); }

    std::vector<Heard> cues;
    std::vector<std::pair<int, int>> stateChanges;
};

// The device open as the application opens it, ten channels, and short synthesised sounds:
// "blip.wav" lasts 20 ms, "hum.wav" 300 ms (played looping wherever a channel must stay busy).
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(0, SDL_Init(SDL_INIT_AUDIO));
        // The mixer marks a paused channel with the tick of the pause, and tick 0 reads as not
        // paused; the clock must move past SDL's start first.
        while (SDL_GetTicks() == 0) {
            SDL_Delay(1);
        }
        ASSERT_TRUE(Audio::Open(512, 22050, AUDIO_S16MSB, 2));
        ASSERT_TRUE(Channel::Allocate(10));
        ASSERT_TRUE(TestWav::WriteTone(Path("blip.wav"), 20));
        ASSERT_TRUE(TestWav::WriteTone(Path("hum.wav"), 300, 220));
    }

    void TearDown() override {
        for (const Sound::SoundTable& table : _registered) {
            Sound::UnRegisterSounds(table);
        }
        Channel::Allocate(0);
        Audio::Close();
        SDL_Quit();
    }

    static std::string Path(const std::string& name) { return TestFolders::Work() + "/" + name; }

    // A sound owned by the test.
    Sound* MakeSound(const std::string& file, bool delayLoad = false) {
        _owned.push_back(std::make_unique<Sound>(Path(file).c_str(), delayLoad));
        return _owned.back().get();
    }

    // Registers a table of name -> file, every name a new sound of that file.
    Sound::SoundTable Register(const std::vector<std::pair<std::string, std::string>>& entries,
                               bool delayLoad = false) {
        Sound::SoundTable table;
        for (const auto& [name, file] : entries) {
            table[name] = MakeSound(file, delayLoad);
        }
        Sound::RegisterSounds(table);
        _registered.push_back(table);
        return table;
    }

    // Waits, boundedly, for the mixing thread to finish a channel; the dummy driver mixes in
    // real time. This is synchronisation, not a timing check.
    static bool WaitUntilStopped(int channel) {
        for (int i = 0; i < 5000 && Mix_Playing(channel); ++i) {
            SDL_Delay(1);
        }
        return !Mix_Playing(channel);
    }

    // The sample now playing on a channel.
    static Mix_Chunk* ChunkOn(int channel) {
        return Mix_Playing(channel) ? Mix_GetChunk(channel) : nullptr;
    }

    std::vector<std::unique_ptr<Sound>> _owned;
    std::vector<Sound::SoundTable> _registered;
};
