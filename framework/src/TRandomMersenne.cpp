/*
 * Generates pseudo-random numbers with the Mersenne Twister: a seed fills _state, and BRandom
 * hands out one tempered state word per call. Once _index has used up the state, BRandom calls
 * Regenerate to refresh all of it, and Random and IRandom scale the 32-bit words to [0, 1) and to
 * an integer range.
 */
#include "TRandomMersenne.h"

#include <algorithm>

namespace {

constexpr int kShift = 397;
constexpr std::uint32_t kMatrix = 0x9908B0DFu;
constexpr std::uint32_t kUpperMask = 0x80000000u;
constexpr std::uint32_t kLowerMask = 0x7FFFFFFFu;
constexpr std::uint32_t kArraySeed = 19650218u;

std::uint32_t Twist(std::uint32_t upper, std::uint32_t lower, std::uint32_t shifted) {
    const std::uint32_t y = (upper & kUpperMask) | (lower & kLowerMask);
    return shifted ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
}

}  // namespace

TRandomMersenne::TRandomMersenne(std::uint32_t seed) {
    RandomInit(seed);
}

void TRandomMersenne::RandomInit(std::uint32_t seed) {
    _state[0] = seed;
    for (int i = 1; i < kStateSize; ++i) {
        const std::uint32_t previous = _state[i - 1];
        _state[i] = 1812433253u * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(i);
    }
    // Set past the end so the first BRandom regenerates before it draws.
    _index = kStateSize;
}

void TRandomMersenne::RandomInitByArray(const std::uint32_t* seeds, int count) {
    // Starts from the fixed-seed state; null or empty seeds leave just that state.
    RandomInit(kArraySeed);
    if (!seeds || count < 1) {
        return;
    }
    int i = 1;
    int j = 0;
    // Runs max(kStateSize, count) steps, so every seed word and every state word is mixed in at
    // least once; j wraps to reuse a short seed array.
    for (int k = std::max(kStateSize, count); k > 0; --k) {
        const std::uint32_t previous = _state[i - 1];
        _state[i] = (_state[i] ^ ((previous ^ (previous >> 30)) * 1664525u)) + seeds[j] +
                    static_cast<std::uint32_t>(j);
        ++i;
        ++j;
        if (i >= kStateSize) {
            _state[0] = _state[kStateSize - 1];
            i = 1;
        }
        if (j >= count) {
            j = 0;
        }
    }
    for (int k = kStateSize - 1; k > 0; --k) {
        const std::uint32_t previous = _state[i - 1];
        _state[i] = (_state[i] ^ ((previous ^ (previous >> 30)) * 1566083941u)) -
                    static_cast<std::uint32_t>(i);
        ++i;
        if (i >= kStateSize) {
            _state[0] = _state[kStateSize - 1];
            i = 1;
        }
    }
    // The first word is non-zero, so the state can never be all zeros.
    _state[0] = kUpperMask;
}

void TRandomMersenne::Regenerate() {
    for (int i = 0; i < kStateSize; ++i) {
        const int next = (i + 1) % kStateSize;
        const int far = (i + kShift) % kStateSize;
        // Updated in place: near the end, next and far wrap to words this pass has already
        // replaced.
        _state[i] = Twist(_state[i], _state[next], _state[far]);
    }
    _index = 0;
}

std::uint32_t TRandomMersenne::BRandom() {
    if (_index >= kStateSize) {
        Regenerate();
    }
    std::uint32_t y = _state[_index++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

double TRandomMersenne::Random() {
    // Divides by 2^32, so the result is below 1: a word of 0x80000000 gives 0.5.
    return BRandom() * (1.0 / 4294967296.0);
}

int TRandomMersenne::IRandom(int min, int max) {
    if (max < min) {
        return kInvalidRange;
    }
    // 64-bit, because the span of the whole int range does not fit an int.
    const long long span = static_cast<long long>(max) - min + 1;
    // For 1 to 6, the span is 6, and a Random() of 0.5 gives 1 + 3 = 4.
    const long long value = min + static_cast<long long>(span * Random());
    return static_cast<int>(std::min<long long>(value, max));
}
