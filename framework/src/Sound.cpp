/*
 * Loads samples lazily through the mixer and plays them on a free channel, either one Sound
 * directly or by name through registered sound tables. The tables are searched in registration
 * order, so the first table holding a name wins. Named plays and fades all go through
 * PlayRegistered with a Request; variant groups are first resolved to one name by GetOneOf, which
 * keeps the last index played for each base in _playedsoundnum. The tables, that record and the
 * random generator are only touched under registryMutex. Each play calls Init first, so a sound
 * made with delayed loading loads on its first play.
 */
#include "Sound.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "Audio.h"
#include "Channel.h"
#include "File.h"

namespace {

const char* const kSource = "framework/src/Sound";

// Sound tables are registered by whichever thread reads a configuration file, a loading thread
// among them, while the main thread plays sounds by name: the tables and the record of played
// variants are guarded. No listener is ever called while the lock is held.
std::mutex registryMutex;

// The C library generator scaled to the range, as the application object's RandInt does.
int CLibraryRandInt(int a, int b) {
    // The bounds may come in either order; 64-bit arithmetic keeps high - low + 1 from overflowing
    // when they span the whole int range.
    const long long low = std::min(a, b);
    const long long high = std::max(a, b);
    // Dividing by 2^31 gives a fraction in [0, 1) for any rand result up to 2^31 - 1; for bounds 1
    // and 3 and a fraction of 0.5, value is 1 + (3 * 0.5 truncated) = 2.
    const double fraction = std::rand() / 2147483648.0;
    const long long value = low + static_cast<long long>((high - low + 1) * fraction);
    return static_cast<int>(std::min(value, high));
}

Sound::RandomIntFunction randomInt = CLibraryRandInt;

int RandomIndex(int count) {
    // Callers pass a count of at least 1; the clamp keeps a replacement generator that strays
    // outside its bounds from indexing past the variants.
    return std::clamp(randomInt(0, count - 1), 0, count - 1);
}

}  // namespace

// The play options that named plays share, so Play, FadeIn, PlayOneOf and PlayInOrder all end in
// PlayRegistered; fade selects FadeIn with ms as its length.
struct Sound::Request {
    bool fade;
    int ms;
    int loops;
    CueListener* listener;
    int state;
    int value;
};

std::vector<Sound::SoundTable> Sound::_sounds;
// Last variant index played for each base, shared by the random and the in-order choices of that
// base.
std::map<std::string, int> Sound::_playedsoundnum;

Sound::Sound(const char* fileName, bool delayLoad)
    : Debug(std::string("Sound: ") + (fileName ? fileName : "")) {
    const char* name = fileName ? fileName : "";
    const std::size_t length = std::strlen(name);
    // Only a name shorter than the buffer is copied, terminator included; otherwise _fileName
    // stays all zero, so Init sees no name and never loads.
    if (length < MAX_FILENAME_LEN) {
        std::memcpy(_fileName, name, length + 1);
    } else {
        // A cut name could open some other file: such a sound stays empty.
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Assertion failed: strlen(fileName) < MAX_FILENAME_LEN");
    }
    // With delayLoad the file is read on the first Init, which every play makes.
    if (!delayLoad) {
        Init();
    }
}

Sound::~Sound() {
    if (_chunk) {
        Audio::Guarded(0, [&] {
            Mix_FreeChunk(_chunk);
            return 0;
        });
    }
}

Sound* Sound::LoadSound(const std::string& path, bool delayLoad) {
    return new Sound(path.c_str(), delayLoad);
}

bool Sound::Init() {
    // Already loaded, or no name to load from: report whether a chunk exists without touching the
    // file.
    if (_chunk || _fileName[0] == '\0') {
        return _chunk != nullptr;
    }
    // A refusal is remembered, so the file check is not repeated on later plays.
    if (_refused || File::RefusedForReading(_fileName, File::kSoundFile)) {
        _refused = true;
        return false;
    }
    _chunk = Audio::Guarded<Mix_Chunk*>(nullptr, [&] {
        SDL_RWops* stream = SDL_RWFromFile(_fileName, "rb");
        // Passing 1 as freesrc makes Mix_LoadWAV_RW close the stream itself.
        return stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    });
    // Every play retries a failed load; one report is enough.
    if (!_chunk && !_failureReported) {
        _failureReported = true;
        DebugSet(kSource, __LINE__);
        DebugVar(-1, "Could not load sound %s: %s", _fileName, Mix_GetError());
    }
    return _chunk != nullptr;
}

int Sound::SetVolume(int volume) {
    // Mix_VolumeChunk returns the previous volume; with no loaded chunk 0 is returned and nothing
    // is set.
    return _chunk ? Audio::Guarded(0, [&] { return Mix_VolumeChunk(_chunk, volume); }) : 0;
}

int Sound::GetVolume() const {
    // A volume of -1 asks Mix_VolumeChunk for the current volume without changing it.
    return _chunk ? Audio::Guarded(0, [&] { return Mix_VolumeChunk(_chunk, -1); }) : 0;
}

int Sound::Play(int loops, CueListener* listener) {
    // Any exception from loading or from finding and starting a channel gives -1 instead of
    // leaving Play.
    try {
        Init();
        Channel* channel = Channel::GetChannel(-1);
        channel->Play(this, loops, -1, listener, _fileName, -1, 1);
        return channel->GetChannelNum();
    } catch (...) {
        return -1;
    }
}

void Sound::RegisterSounds(const SoundTable& table) {
    std::lock_guard<std::mutex> lock(registryMutex);
    // The table is copied, so entries the caller adds later are not seen; UnRegisterSounds removes
    // the first registered copy that compares equal by content.
    _sounds.push_back(table);
}

void Sound::UnRegisterSounds(const SoundTable& table) {
    std::lock_guard<std::mutex> lock(registryMutex);
    const auto found = std::find(_sounds.begin(), _sounds.end(), table);
    if (found != _sounds.end()) {
        _sounds.erase(found);
    }
}

Sound* Sound::FindLocked(const std::string& name) {
    // Tables are searched in registration order; the first one holding the name wins.
    for (const SoundTable& table : _sounds) {
        const auto found = table.find(name);
        if (found != table.end()) {
            return found->second;
        }
    }
    return nullptr;
}

Sound* Sound::GetSound(const std::string& name) {
    std::lock_guard<std::mutex> lock(registryMutex);
    return FindLocked(name);
}

void Sound::Init(const std::string& name) {
    // Loading runs with the lock held, so the entry stays registered while its sample loads.
    std::lock_guard<std::mutex> lock(registryMutex);
    if (Sound* sound = FindLocked(name)) {
        sound->Init();
    }
}

// The variants base1 ... base20 of the first table that holds any, in number order.
std::vector<std::string> Sound::VariantsLocked(const std::string& base) {
    for (const SoundTable& table : _sounds) {
        std::vector<std::string> variants;
        // For base "pop", names pop1 to pop20 are tried; a table with only pop1 and pop3 gives
        // {pop1, pop3}, and later tables are not searched.
        for (int number = 1; number <= kMaxVariants; ++number) {
            std::string name = base + std::to_string(number);
            if (table.count(name)) {
                variants.push_back(std::move(name));
            }
        }
        if (!variants.empty()) {
            return variants;
        }
    }
    return {};
}

void Sound::InitGroup(const std::string& base) {
    std::lock_guard<std::mutex> lock(registryMutex);
    for (const std::string& name : VariantsLocked(base)) {
        if (Sound* sound = FindLocked(name)) {
            sound->Init();
        }
    }
}

int Sound::PlayRegistered(const std::string& name, const std::string& cueText,
                          const Request& request) {
    try {
        // An unknown name returns 0 before any channel is taken.
        if (!GetSound(name)) {
            return 0;
        }
        // Finding a free channel may deliver its pending end cue, so it happens unlocked.
        Channel* channel = Channel::GetChannel(-1);
        std::lock_guard<std::mutex> lock(registryMutex);
        Sound* sound = FindLocked(name);  // a listener may have unregistered it meanwhile
        if (!sound) {
            return 0;
        }
        sound->Init();
        if (request.fade) {
            channel->FadeIn(sound, request.ms, request.loops, -1, request.listener, cueText,
                            request.state, request.value);
        } else {
            channel->Play(sound, request.loops, -1, request.listener, cueText, request.state,
                          request.value);
        }
        return channel->GetChannelNum();
    } catch (...) {
        return -1;
    }
}

int Sound::Play(const std::string& name, int loops, CueListener* listener, int state, int value) {
    return PlayRegistered(name, name, {false, 0, loops, listener, state, value});
}

int Sound::Play(const std::string& name, CueListener* listener, int state, int value) {
    return Play(name, 0, listener, state, value);
}

int Sound::FadeIn(const std::string& name, int ms, int loops, CueListener* listener, int state,
                  int value) {
    return PlayRegistered(name, name, {true, ms, loops, listener, state, value});
}

int Sound::FadeIn(const std::string& name, int ms, CueListener* listener, int state, int value) {
    return FadeIn(name, ms, 0, listener, state, value);
}

int Sound::PlayOneOf(const std::string& base, int loops, CueListener* listener, int state,
                     int value, bool allowRepeat) {
    // allowRepeat becomes GetOneOf's flag; firstAtStart matters only for in-order choices.
    const std::string chosen = GetOneOf(base, false, allowRepeat, true);
    if (chosen.empty()) {
        return 0;
    }
    return PlayRegistered(chosen, base, {false, 0, loops, listener, state, value});
}

int Sound::PlayOneOf(const std::string& base, CueListener* listener, int state, int value,
                     bool allowRepeat) {
    return PlayOneOf(base, 0, listener, state, value, allowRepeat);
}

int Sound::PlayInOrder(const std::string& base, int loops, CueListener* listener, int state,
                       int value, bool restart, bool firstAtStart) {
    // restart becomes GetOneOf's flag, sending the sequence back to the first variant.
    const std::string chosen = GetOneOf(base, true, restart, firstAtStart);
    if (chosen.empty()) {
        return 0;
    }
    return PlayRegistered(chosen, base, {false, 0, loops, listener, state, value});
}

int Sound::PlayInOrder(const std::string& base, CueListener* listener, int state, int value,
                       bool restart, bool firstAtStart) {
    return PlayInOrder(base, 0, listener, state, value, restart, firstAtStart);
}

std::string Sound::GetOneOf(const std::string& base, bool inOrder, bool flag, bool firstAtStart) {
    std::lock_guard<std::mutex> lock(registryMutex);
    const std::vector<std::string> variants = VariantsLocked(base);
    if (variants.empty()) {
        return "";
    }
    const int count = static_cast<int>(variants.size());
    const auto last = _playedsoundnum.find(base);
    const bool playedBefore = last != _playedsoundnum.end();
    int index;
    // In order, the stored index advances by one and wraps: with 3 variants and index 2 played
    // last, 3 is out of range so 0 follows. Every in-order choice is recorded.
    if (inOrder) {
        if (flag) {
            index = 0;
        } else if (!playedBefore) {
            // A base never played starts at the first variant or, without firstAtStart, at a
            // random one.
            index = firstAtStart ? 0 : RandomIndex(count);
        } else {
            index = last->second + 1;
            if (index < 0 || index >= count) {
                index = 0;
            }
        }
        _playedsoundnum[base] = index;
    } else {
        // At random with repeats disallowed and two or more variants, a pick equal to the last one
        // moves on by one (3 variants, last 1, pick 1 gives 2) and the pick is recorded; with
        // repeats allowed or a single variant nothing is recorded.
        index = RandomIndex(count);
        if (!flag && count >= 2) {
            if (playedBefore && index == last->second) {
                index = (index + 1) % count;
            }
            _playedsoundnum[base] = index;
        }
    }
    return variants[index];
}

void Sound::Pause() {
    Channel::PauseAll();
}

void Sound::Resume() {
    Channel::ResumeAll();
}

void Sound::SetRandomIntFunction(RandomIntFunction function) {
    std::lock_guard<std::mutex> lock(registryMutex);
    // The swap happens under the lock because GetOneOf calls the generator while holding it.
    randomInt = function ? function : CLibraryRandInt;
}
