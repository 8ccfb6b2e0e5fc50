/*
 * Defines the game's sound effects and its looping music as recipes built on Sound. SynthesiseAll
 * normalises each recipe to its own peak and pairs it with a file path under sounds/. Each
 * recipe's buffer is at least as long as its latest-ending voice.
 */
#include <cmath>

#include "Art.h"

namespace {
float NoteHz(int midi) {
    // Converts an equal-tempered MIDI note number to Hz, where 69 is 440 Hz and each 12 steps
    // doubles it, so 81 gives 880.
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

Sound Select() {
    Sound s(0.14f);
    s.Tone(0, 0.11f, 880, 1320, 0.6f, 0.05f, 0.5f);
    s.Tone(0.01f, 0.07f, 1760, 1760, 0.2f, 0.025f);
    return s;
}

Sound Swap() {
    Sound s(0.24f);
    s.Noise(0, 0.22f, 0.5f, 0.09f, 0.85f);
    s.Tone(0, 0.2f, 300, 680, 0.5f, 0.1f, 0.25f);
    return s;
}

Sound Match() {
    Sound s(0.7f);
    const int chord[] = {84, 88, 91};  // C6 E6 G6, struck one after another like bells
    for (int i = 0; i < 3; ++i) {
        // Each bell starts 50 ms after the previous one and is 50 ms shorter, so all three end
        // together at 0.6 s.
        s.Tone(0.05f * i, 0.6f - 0.05f * i, NoteHz(chord[i]), NoteHz(chord[i]), 0.45f, 0.17f, 0.8f);
    }
    s.Noise(0, 0.35f, 0.12f, 0.12f, 0.15f);
    return s;
}

Sound Fall() {
    Sound s(0.2f);
    s.Tone(0, 0.18f, 260, 110, 0.8f, 0.07f, 0.3f);
    s.Noise(0, 0.05f, 0.35f, 0.015f, 0.6f);
    return s;
}

Sound LevelUp() {
    Sound s(1.1f);
    const int run[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        // The final C6 rings longest, starting at 0.3 s and ending at 1.05 s, inside the 1.1 s
        // buffer.
        const float length = i == 3 ? 0.75f : 0.3f;
        s.Tone(0.1f * i, length, NoteHz(run[i]), NoteHz(run[i]), 0.4f, i == 3 ? 0.3f : 0.12f, 0.9f);
    }
    s.Tone(0.3f, 0.7f, NoteHz(88), NoteHz(88), 0.18f, 0.25f, 0.6f);
    s.Tone(0.35f, 0.7f, NoteHz(91), NoteHz(91), 0.15f, 0.25f, 0.6f);
    s.Noise(0.3f, 0.6f, 0.08f, 0.2f, 0.1f);
    return s;
}

Sound DialogSelect() {
    Sound s(0.12f);
    s.Tone(0, 0.07f, 660, 700, 0.6f, 0.03f, 0.6f);
    s.Tone(0.035f, 0.075f, 990, 990, 0.4f, 0.03f, 0.3f);
    return s;
}

// Eight seconds at 120 beats a minute: four bars of C, A minor, F and G with bass, pads, a
// pentatonic tune and light drums. Every note ends inside the loop, so it repeats seamlessly.
Sound Music() {
    const float beat = 0.5f;
    // Sixteen beats of 0.5 s make an 8 s loop, four bars of four beats.
    Sound s(16 * beat);
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}};
    const int roots[4] = {48, 45, 41, 43};
    const int tune[4][8] = {{76, 79, 81, 79, 76, 74, 72, 74},
                            {76, 0, 72, 74, 76, 79, 76, 0},
                            {77, 76, 74, 72, 74, 76, 72, 0},
                            {74, 76, 79, 81, 79, 0, 74, 0}};
    for (int bar = 0; bar < 4; ++bar) {
        const float start = bar * 4 * beat;
        for (int note : chords[bar]) {
            // Pads last 0.02 s less than a bar, so they end before the next chord starts.
            s.Note(start, 4 * beat - 0.02f, NoteHz(note), 0.09f, 0.2f);
        }
        const float bassAt[] = {0, 1.5f, 2, 3};
        for (int i = 0; i < 4; ++i) {
            // Bass hits fall on beats 0, 1.5, 2 and 3, and the second hit is an octave up.
            const int root = roots[bar] + (i == 1 ? 12 : 0);
            s.Note(start + bassAt[i] * beat, beat * 0.9f, NoteHz(root), 0.28f, 0.6f);
        }
        for (int step = 0; step < 8; ++step) {
            // Steps are half beats. A zero in tune is a rest, and the hi-hat noise is louder on
            // even steps, which fall on the beat.
            if (tune[bar][step]) {
                s.Tone(start + step * beat / 2, beat * 0.9f, NoteHz(tune[bar][step]),
                       NoteHz(tune[bar][step]), 0.22f, 0.2f, 0.7f);
            }
            s.Noise(start + step * beat / 2, 0.05f, step % 2 ? 0.05f : 0.08f, 0.015f, 0.0f);
        }
        for (float kick : {0.0f, 2.0f}) {
            // Kicks on beats one and three drop from 130 to 45 Hz for a thump.
            s.Tone(start + kick * beat, 0.15f, 130, 45, 0.6f, 0.06f);
        }
        s.Noise(start + 3 * beat, 0.12f, 0.22f, 0.04f, 0.45f);  // a soft snare on beat four
    }
    return s;
}
}  // namespace

namespace Art {
std::vector<Effect> SynthesiseAll() {
    std::vector<Effect> all;
    const auto add = [&all](const char* file, Sound sound, float peak) {
        sound.Normalise(peak);
        // Each normalised sound is moved into the list along with its relative path.
        all.push_back({std::string("sounds/") + file, std::move(sound)});
    };
    add("select.wav", Select(), 0.7f);
    add("swap.wav", Swap(), 0.7f);
    add("match.wav", Match(), 0.8f);
    add("fall.wav", Fall(), 0.6f);
    add("levelup.wav", LevelUp(), 0.8f);
    add("dialog-select.wav", DialogSelect(), 0.6f);
    add("music.wav", Music(), 0.6f);
    return all;
}
}  // namespace Art
