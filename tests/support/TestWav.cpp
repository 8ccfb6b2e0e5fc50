/*
 * Writes a 16-bit PCM WAV sine tone: a 44-byte RIFF header, then each frame's sample repeated once
 * per channel, all little-endian.
 */
#include "TestWav.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>

namespace {

// Appends the lowest size bytes of value, least significant first.
void PutLittleEndian(std::string& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

}  // namespace

namespace TestWav {

bool WriteTone(const std::string& path, int milliseconds, int toneHz, int sampleRate,
               int channels) {
    // Gives whole frames only. For example, 22050 Hz for 250 ms gives 5512 frames, and the half
    // frame is dropped.
    const std::uint32_t frames = static_cast<std::uint32_t>(sampleRate) * milliseconds / 1000;
    const std::uint32_t blockAlign = 2 * channels;
    const std::uint32_t dataSize = frames * blockAlign;

    std::string bytes = "RIFF";
    // The RIFF size counts everything after this field: the 36 header bytes that follow plus the
    // data.
    PutLittleEndian(bytes, 36 + dataSize, 4);
    bytes += "WAVEfmt ";
    PutLittleEndian(bytes, 16, 4);  // format chunk size
    PutLittleEndian(bytes, 1, 2);   // PCM
    PutLittleEndian(bytes, channels, 2);
    PutLittleEndian(bytes, sampleRate, 4);
    PutLittleEndian(bytes, sampleRate * blockAlign, 4);
    PutLittleEndian(bytes, blockAlign, 2);
    PutLittleEndian(bytes, 16, 2);  // bits per sample
    bytes += "data";
    PutLittleEndian(bytes, dataSize, 4);
    for (std::uint32_t frame = 0; frame < frames; ++frame) {
        const double phase = 2.0 * std::numbers::pi * toneHz * frame / sampleRate;
        // An amplitude of 8000 stays inside the 16-bit range. At 0 Hz the phase is always 0, so
        // every sample is silence.
        const auto sample = static_cast<std::int16_t>(8000.0 * std::sin(phase));
        for (int channel = 0; channel < channels; ++channel) {
            PutLittleEndian(bytes, static_cast<std::uint16_t>(sample), 2);
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

}  // namespace TestWav
