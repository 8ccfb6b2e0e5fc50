#pragma once

#include <string>
#include <vector>

// Synthesised sound: mono samples in -1..1 at a fixed rate, written as 16-bit PCM WAV files.
class Sound {
public:
    static constexpr int Rate = 22050;

    explicit Sound(float seconds);

    int Length() const { return static_cast<int>(_samples.size()); }
    float Seconds() const { return static_cast<float>(_samples.size()) / Rate; }

    // Adds a tone starting at `start` seconds: frequency gliding from `from` to `to` Hz, a fast
    // attack and an exponential decay of `decay` seconds, with a little of the octave and the
    // twelfth mixed in for `brightness` (0 pure sine, 1 bright bell).
    void Tone(float start, float length, float from, float to, float volume, float decay,
              float brightness = 0.0f);
    // Adds a note that holds and releases smoothly (pads, bass and melody of the music).
    void Note(float start, float length, float hz, float volume, float brightness);
    // Adds noise, low-passed by `smooth` (0 raw, close to 1 dull), with an exponential decay.
    void Noise(float start, float length, float volume, float decay, float smooth);
    // Scales the whole sound so its loudest sample reaches `peak`.
    void Normalise(float peak);

    bool SaveWav(const std::string& path) const;

private:
    std::vector<float> _samples;
};
