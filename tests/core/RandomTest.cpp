/*
 * Tests the Mersenne Twister against the standard library's mt19937 and published check values,
 * and then tests the application object's random helpers. The twister must give the same 32-bit
 * outputs as std::mt19937 for several seeds, restart when reseeded, and scale its outputs
 * correctly for Random and IRandom. Framework's RandInt and RandFloat take the next value from the
 * C library generator that SetSeed seeds, accept their bounds in either order and repeat after a
 * reseed. RandInt32 is checked against a twister seeded with the current second.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <set>

#include "Framework.h"
#include "TRandomMersenne.h"

// ---- The Mersenne Twister ----

class MersenneSeedTest : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MersenneSeedTest, FirstThousandOutputsMatchTheReferenceGenerator) {
    // Both generators start from the same seed, so any divergence fails at the first output that
    // differs.
    TRandomMersenne generator(GetParam());
    std::mt19937 reference(GetParam());
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(generator.BRandom(), reference()) << "output " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MersenneSeedTest,
                         ::testing::Values(5489u, 0u, 1u, 4357u, 19650218u, 0xFFFFFFFFu));

TEST(Mersenne, TenThousandthOutputOfTheDefaultSeedIsTheStandardCheckValue) {
    TRandomMersenne generator(5489u);
    std::uint32_t value = 0;
    for (int i = 0; i < 10000; ++i) {
        value = generator.BRandom();
    }
    EXPECT_EQ(value, 4123659995u);
}

TEST(Mersenne, ReseedingRestartsTheSequence) {
    TRandomMersenne generator(42u);
    const std::uint32_t first = generator.BRandom();
    generator.BRandom();
    // Reseeding with the same value must give the first output again, not carry on from the third.
    generator.RandomInit(42u);
    EXPECT_EQ(generator.BRandom(), first);
}

TEST(Mersenne, SeedingByArrayGivesTheReferenceSequence) {
    // The published output of the reference implementation for the key {0x123, 0x234, 0x345,
    // 0x456}.
    const std::uint32_t key[] = {0x123, 0x234, 0x345, 0x456};
    const std::uint32_t expected[] = {1067595299u, 955945823u, 477289528u, 4107218783u,
                                      4228976476u};
    TRandomMersenne generator(0u);
    // This replaces the state the constructor set, so the seed 0 given there has no effect on
    // these outputs.
    generator.RandomInitByArray(key, 4);
    for (std::uint32_t value : expected) {
        EXPECT_EQ(generator.BRandom(), value);
    }
}

TEST(Mersenne, RandomIsTheNextThirtyTwoBitsScaledBelowOne) {
    TRandomMersenne generator(7u);
    std::mt19937 reference(7u);
    for (int i = 0; i < 1000; ++i) {
        const double value = generator.Random();
        // The output is the next 32-bit value divided by 2^32: 2147483648 gives exactly 0.5, and
        // the largest value, 4294967295, still stays below 1.
        ASSERT_EQ(value, reference() / 4294967296.0);
        ASSERT_GE(value, 0.0);
        ASSERT_LT(value, 1.0);
    }
}

TEST(Mersenne, IRandomStaysWithinItsBoundsAndReachesBoth) {
    struct Case {
        int min;
        int max;
    };
    // The cases include a single value, ranges around zero, and the full int range, whose span
    // does not fit in int.
    const Case cases[] = {{0, 0}, {-3, 3}, {1, 6}, {INT_MIN, INT_MAX}, {0, 2147483647}};
    TRandomMersenne generator(99u);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int value = generator.IRandom(c.min, c.max);
            ASSERT_GE(value, c.min);
            ASSERT_LE(value, c.max);
            seen.insert(value);
        }
        // Only spans under 10 are checked for full coverage, since 5000 draws over a few values
        // should reach all of them; for example, -3..3 must show 7 values.
        if (static_cast<long long>(c.max) - c.min < 10) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.max - c.min + 1))
                << c.min << ".." << c.max;
        }
    }
}

TEST(Mersenne, IRandomWithMaxBelowMinAnswersOnlyTheTopBit) {
    TRandomMersenne generator(1u);
    // With max below min the result is the bit pattern 0x80000000, the same as INT_MIN.
    EXPECT_EQ(static_cast<std::uint32_t>(generator.IRandom(5, 1)), 0x80000000u);
}

// ---- The application object's generators ----

TEST(FrameworkRandom, RandIntCoversEveryValueBetweenTheBoundsGivenInEitherOrder) {
    struct Case {
        int a;
        int b;
        int low;
        int high;
    };
    // Swapped bounds must give the same range, and equal bounds must give that one value.
    const Case cases[] = {{5, 1, 1, 5}, {1, 5, 1, 5}, {3, 3, 3, 3}, {-2, 2, -2, 2}, {0, 1, 0, 1}};
    Framework::SetSeed(12345);
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int value = Framework::RandInt(c.a, c.b);
            ASSERT_GE(value, c.low);
            ASSERT_LE(value, c.high);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), static_cast<size_t>(c.high - c.low + 1)) << c.a << "," << c.b;
    }
}

TEST(FrameworkRandom, RandIntOverTheWholeIntRangeDoesNotOverflow) {
    Framework::SetSeed(1);
    for (int i = 0; i < 1000; ++i) {
        // The result is read into long long so the bound checks themselves cannot overflow.
        const long long value = Framework::RandInt(INT_MIN, INT_MAX);
        ASSERT_GE(value, INT_MIN);
        ASSERT_LE(value, INT_MAX);
    }
}

TEST(FrameworkRandom, RandIntScalesTheNextCLibraryNumber) {
    Framework::SetSeed(777);
    // The first std::rand after SetSeed(777) is the value RandInt must scale next, so the seed is
    // set again before RandInt runs.
    const long long r = std::rand();
    Framework::SetSeed(777);
    // RandInt scales into ten slots by 10*r/2^31; an r of 1073741824 gives 10+5 = 15.
    EXPECT_EQ(Framework::RandInt(10, 19), 10 + (10 * r) / 2147483648LL);
}

TEST(FrameworkRandom, RandFloatStaysWithinTheBoundsGivenInEitherOrder) {
    Framework::SetSeed(3);
    for (int i = 0; i < 1000; ++i) {
        const double value = Framework::RandFloat(2.5, -1.5);
        ASSERT_GE(value, -1.5);
        // The small tolerance lets the upper bound itself be reached.
        ASSERT_LT(value, 2.5 + 0.000001);
    }
    // Equal bounds still give a value within the tolerance above 4.0.
    const double pinned = Framework::RandFloat(4.0, 4.0);
    EXPECT_GE(pinned, 4.0);
    EXPECT_LT(pinned, 4.0 + 0.000001);
}

TEST(FrameworkRandom, SetSeedRepeatsTheSequence) {
    Framework::SetSeed(2024);
    const int first = Framework::RandInt(0, 1000000);
    const double second = Framework::RandFloat(0.0, 1.0);
    Framework::SetSeed(2024);
    EXPECT_EQ(Framework::RandInt(0, 1000000), first);
    // Reseeding restarts both draws in the same order.
    EXPECT_EQ(Framework::RandFloat(0.0, 1.0), second);
}

TEST(FrameworkRandom, RandInt32IsTheTwisterSeededWithTheCurrentSecond) {
    // Retried when the second changes between the reads, which makes the comparison unsound.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        // The bounds are given in both orders; equal results show that each call reseeds from the
        // current second instead of continuing a sequence, and that the order of the bounds does
        // not matter.
        const unsigned first = Framework::RandInt32(2147483647, 0);
        const unsigned second = Framework::RandInt32(0, 2147483647);
        const std::time_t after = std::time(nullptr);
        if (before != after) {
            continue;
        }
        // The expected value is the first draw, over 0..2147483647, of a twister seeded with that
        // second.
        TRandomMersenne reference(static_cast<std::uint32_t>(before));
        EXPECT_EQ(first, static_cast<unsigned>(reference.IRandom(0, 2147483647)));
        EXPECT_EQ(second, first);
        EXPECT_LE(first, 2147483647u);
        return;
    }
    FAIL() << "the clock kept changing second";
}
