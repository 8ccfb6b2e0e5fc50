/*
 * Drives the SDL_mixer device through static calls, running each mixer call through Guarded. The
 * device's state is never cached; every query asks the mixer again.
 */
#include "Audio.h"

#include <SDL_mixer.h>

namespace {

struct DeviceState {
    int timesOpened = 0;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
};

DeviceState QueryDevice() {
    return Audio::Guarded(DeviceState{}, [] {
        DeviceState device;
        // Mix_QuerySpec returns how many times the device is open; while it is closed, every field
        // is reported as 0.
        device.timesOpened = Mix_QuerySpec(&device.frequency, &device.format, &device.channels);
        return device.timesOpened > 0 ? device : DeviceState{};
    });
}

}  // namespace

bool Audio::Open(int bufferSize, int frequency, unsigned short format, int channels) {
    // Closing first resets the mixer's nested open count, so a later Close has a single open to
    // undo.
    Close();
    return Guarded(false,
                   [&] { return Mix_OpenAudio(frequency, format, channels, bufferSize) == 0; });
}

void Audio::Close() {
    // The mixer counts nested opens; a bound keeps a misbehaving count from looping for ever.
    for (int closes = 0; closes < 1000 && IsOpen(); ++closes) {
        Guarded(0, [] {
            Mix_CloseAudio();
            return 0;
        });
    }
}

bool Audio::IsOpen() {
    return QueryDevice().timesOpened > 0;
}

int Audio::GetFrequency() {
    return QueryDevice().frequency;
}

unsigned short Audio::GetFormat() {
    return QueryDevice().format;
}

int Audio::GetChannels() {
    return QueryDevice().channels;
}
