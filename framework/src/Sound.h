#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

#include "Debug.h"

class CueListener;

// A sample loaded from a file; registered sound tables make sounds playable by name, with
// groups of numbered variants (pop1, pop2 ...) played at random or in turn.
class Sound : public Debug {
public:
    static constexpr int MAX_FILENAME_LEN = 100;
    static constexpr int kMaxVariants = 20;

    // Name to sound, as a configuration file registers it; the file keeps the sounds.
    using SoundTable = std::map<std::string, Sound*>;
    // Returns a whole number from the smaller to the larger bound, both included.
    using RandomIntFunction = int (*)(int, int);

    // A name of MAX_FILENAME_LEN characters or more is reported and nothing is ever loaded.
    Sound(const char* fileName, bool delayLoad);
    ~Sound() override;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    static Sound* LoadSound(const std::string& path, bool delayLoad);

    // Loads the data unless it is loaded already; true when it is loaded.
    bool Init();
    Mix_Chunk* GetChunk() const { return _chunk; }
    bool IsValid() const { return _chunk != nullptr; }
    const char* GetFileName() const { return _fileName; }
    // The sample's own volume, 0 to 128; SetVolume returns the previous one.
    int SetVolume(int volume);
    int GetVolume() const;
    // Plays on a free channel, the file name as the cue text; the channel's number, or -1.
    int Play(int loops, CueListener* listener);

    static void RegisterSounds(const SoundTable& table);
    static void UnRegisterSounds(const SoundTable& table);
    static Sound* GetSound(const std::string& name);
    static void Init(const std::string& name);
    // Loads every variant base1 ... base20 of the first table that holds any of them.
    static void InitGroup(const std::string& base);

    // Play by name on a free channel. A name no table holds plays nothing and gives 0;
    // otherwise the channel's number, -1 when no channel was free.
    static int Play(const std::string& name, int loops, CueListener* listener, int state = -1,
                    int value = 1);
    static int Play(const std::string& name, CueListener* listener, int state = -1, int value = 1);
    static int FadeIn(const std::string& name, int ms, int loops, CueListener* listener,
                      int state = -1, int value = 1);
    static int FadeIn(const std::string& name, int ms, CueListener* listener, int state = -1,
                      int value = 1);
    // A variant of base at random; the cue text is base, not the variant's name.
    static int PlayOneOf(const std::string& base, int loops, CueListener* listener, int state,
                         int value, bool allowRepeat);
    static int PlayOneOf(const std::string& base, CueListener* listener, int state, int value,
                         bool allowRepeat);
    // The variants of base in turn; restart goes back to the first.
    static int PlayInOrder(const std::string& base, int loops, CueListener* listener, int state,
                           int value, bool restart, bool firstAtStart);
    static int PlayInOrder(const std::string& base, CueListener* listener, int state, int value,
                           bool restart, bool firstAtStart);
    // The name of the chosen variant, "" when no table holds one. flag allows repeats when
    // choosing at random and restarts at the first variant when choosing in order.
    static std::string GetOneOf(const std::string& base, bool inOrder, bool flag,
                                bool firstAtStart);

    static void Pause();
    static void Resume();

    // The generator behind random variant choices; null restores the C library's rand scaled
    // to the range, as the application object's RandInt does.
    static void SetRandomIntFunction(RandomIntFunction function);

private:
    struct Request;
    static int PlayRegistered(const std::string& name, const std::string& cueText,
                              const Request& request);
    static Sound* FindLocked(const std::string& name);
    static std::vector<std::string> VariantsLocked(const std::string& base);

    char _fileName[MAX_FILENAME_LEN] = {};
    Mix_Chunk* _chunk = nullptr;
    bool _failureReported = false;
    // A refused file (not a regular file, or too large) is never opened again.
    bool _refused = false;

    static std::vector<SoundTable> _sounds;
    static std::map<std::string, int> _playedsoundnum;
};
