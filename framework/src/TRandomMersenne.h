#pragma once

#include <array>
#include <cstdint>

// The MT19937 Mersenne Twister: 32-bit random numbers with the reference seeding and tempering,
// so a given seed yields the same sequence as every other MT19937.
class TRandomMersenne {
public:
    static constexpr int kStateSize = 624;
    // What IRandom answers when max is below min: only the top bit set.
    static constexpr int kInvalidRange = static_cast<int>(0x80000000u);

    explicit TRandomMersenne(std::uint32_t seed);

    void RandomInit(std::uint32_t seed);
    // Seeds from several words (the reference init_by_array); no words seeds as 19650218 does.
    void RandomInitByArray(const std::uint32_t* seeds, int count);
    // 32 random bits.
    std::uint32_t BRandom();
    // A number in [0, 1) made from 32 random bits.
    double Random();
    // A whole number from min to max inclusive; kInvalidRange when max < min.
    int IRandom(int min, int max);

private:
    void Regenerate();

    std::array<std::uint32_t, kStateSize> _state{};
    int _index = kStateSize;
};
