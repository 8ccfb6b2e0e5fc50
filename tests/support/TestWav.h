#pragma once

#include <string>

// Writes small PCM WAV files (16-bit, little-endian) for audio tests.
namespace TestWav {
// A sine tone of the given length; a tone of 0 Hz is silence. False when the file cannot be
// written.
bool WriteTone(const std::string& path, int milliseconds, int toneHz = 440, int sampleRate = 22050,
               int channels = 1);
}  // namespace TestWav
