/*
 * Builds mono sounds by adding synthesised voices into a float sample buffer and writes them as
 * 16-bit PCM WAV. Tone, Note and Noise each convert start and length from seconds to sample
 * indices at Rate and stop at the buffer's end. They add into the existing samples, so calls layer
 * in any order and the sum can exceed 1. Normalise rescales the whole buffer to a chosen peak, and
 * SaveWav clamps anything still beyond −1..1.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {
constexpr float TwoPi = 6.2831853f;

// Writes the lowest byte first, because WAV fields are little-endian.
void PutLe(std::FILE* file, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        std::fputc(static_cast<int>((value >> (8 * i)) & 0xff), file);
    }
}
}  // namespace

// The sample count is truncated, so 0.14 s at 22050 Hz gives 3087 samples.
Sound::Sound(float seconds) : _samples(static_cast<size_t>(seconds * Rate)) {}

void Sound::Tone(float start, float length, float from, float to, float volume, float decay,
                 float brightness) {
    const int first = static_cast<int>(start * Rate);
    const int count = static_cast<int>(length * Rate);
    float phase = 0;
    for (int i = 0; i < count && first + i < Length(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float hz = from + (to - from) * (t / length);
        // Phase is accumulated sample by sample, so a gliding frequency stays continuous. From 880
        // to 1320 Hz over 0.11 s, hz is 1100 at t = 0.055.
        phase += TwoPi * hz / Rate;
        const float attack = std::min(1.0f, t / 0.004f);
        const float release = std::min(1.0f, (length - t) / 0.01f);
        // A 4 ms linear attack and a 10 ms ramp down at the end stop clicks, and the exponential
        // decay shapes what is in between.
        const float envelope = attack * release * std::exp(-t / decay);
        const float wave = std::sin(phase) + brightness * 0.35f * std::sin(2 * phase) +
                           brightness * 0.15f * std::sin(3 * phase);
        _samples[first + i] += volume * envelope * wave;
    }
}

void Sound::Note(float start, float length, float hz, float volume, float brightness) {
    const int first = static_cast<int>(start * Rate);
    const int count = static_cast<int>(length * Rate);
    for (int i = 0; i < count && first + i < Length(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float phase = TwoPi * hz * t;
        const float attack = std::min(1.0f, t / 0.01f);
        const float release = std::min(1.0f, (length - t) / 0.06f);
        // Unlike Tone, the level sinks only to 70% over about 0.15 s, so notes sustain. Attack is
        // 10 ms and release 60 ms.
        const float envelope = attack * release * (0.7f + 0.3f * std::exp(-t / 0.15f));
        const float wave = std::sin(phase) + brightness * 0.3f * std::sin(2 * phase) +
                           brightness * 0.12f * std::sin(3 * phase + 0.5f);
        _samples[first + i] += volume * envelope * wave;
    }
}

void Sound::Noise(float start, float length, float volume, float decay, float smooth) {
    const int first = static_cast<int>(start * Rate);
    const int count = static_cast<int>(length * Rate);
    // Seeding from the start index makes the noise repeatable for the same start.
    std::uint32_t state = 0x12345678u + static_cast<std::uint32_t>(first);
    float low = 0;
    for (int i = 0; i < count && first + i < Length(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits of the linear congruential state span 0..2²⁴−1. Dividing by 2²³ and
        // subtracting 1 maps them to roughly −1..1.
        const float white = static_cast<float>(state >> 8) / (1 << 23) - 1.0f;
        // This is a one-pole low-pass. The later division by (1 − 0.8·smooth) partly restores the
        // level lost to smoothing, so smooth 0.85 divides by 0.32.
        low = low * smooth + white * (1 - smooth);
        const float t = static_cast<float>(i) / Rate;
        const float attack = std::min(1.0f, t / 0.002f);
        const float release = std::min(1.0f, (length - t) / 0.01f);
        _samples[first + i] +=
            volume * low * attack * release * std::exp(-t / decay) / (1 - smooth * 0.8f);
    }
}

void Sound::Normalise(float peak) {
    float loudest = 0;
    for (float s : _samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    // A silent buffer has loudest 0 and is left unchanged rather than divided by zero.
    if (loudest > 0) {
        for (float& s : _samples) {
            s *= peak / loudest;
        }
    }
}

bool Sound::SaveWav(const std::string& path) const {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"),
                                                         &std::fclose);
    if (!file) {
        return false;
    }
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(_samples.size() * 2);
    std::fputs("RIFF", file.get());
    // The RIFF size counts everything after this field: 36 header bytes plus the sample data.
    PutLe(file.get(), 36 + dataBytes, 4);
    std::fputs("WAVEfmt ", file.get());
    PutLe(file.get(), 16, 4);        // format chunk size
    PutLe(file.get(), 1, 2);         // PCM
    PutLe(file.get(), 1, 2);         // mono
    PutLe(file.get(), Rate, 4);      // samples per second
    PutLe(file.get(), Rate * 2, 4);  // bytes per second
    PutLe(file.get(), 2, 2);         // bytes per sample frame
    PutLe(file.get(), 16, 2);        // bits per sample
    std::fputs("data", file.get());
    PutLe(file.get(), dataBytes, 4);
    for (float s : _samples) {
        const auto value =
            static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        PutLe(file.get(), static_cast<std::uint16_t>(value), 2);
    }
    return std::ferror(file.get()) == 0;
}
