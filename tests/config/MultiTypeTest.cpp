/*
 * Checks how MultiType converts between numbers and text. Numbers become text with six significant
 * digits, whether passed to the constructor or assigned over old text. Text reads as the number at
 * its start. Copies keep their own text after the source changes, and a null C string counts as
 * empty text and zero.
 */
#include <gtest/gtest.h>

#include <string>

#include "MultiType.h"

namespace {

struct NumberToTextCase {
    double value;
    const char* text;
};

// The six-digit limit shows in 1.0 / 3, which rounds to 0.333333, and in 1234567, which needs
// seven digits and so switches to the exponent form 1.23457e+06.
const NumberToTextCase kNumberToText[] = {
    {2.5, "2.5"},       {100, "100"},          {-92573, "-92573"},       {0.1, "0.1"},
    {0, "0"},           {1.0 / 3, "0.333333"}, {1234567, "1.23457e+06"}, {0.00001, "1e-05"},
    {123456, "123456"}, {-0.5, "-0.5"},
};

TEST(MultiType, NumberBecomesTextWithSixSignificantDigits) {
    for (const NumberToTextCase& testCase : kNumberToText) {
        EXPECT_EQ(std::string(MultiType(testCase.value)), testCase.text) << testCase.value;
        MultiType assigned("old");
        assigned = testCase.value;
        EXPECT_EQ(std::string(assigned), testCase.text) << testCase.value;
    }
}

struct TextToNumberCase {
    const char* text;
    double value;
};

// Text after a leading number is ignored, and text with no leading number gives 0. "1,5" stops at
// the comma, and "- 3" gives 0 because the sign must touch the digits.
const TextToNumberCase kTextToNumber[] = {
    {"12abc", 12}, {"  -3.5e2x", -350}, {"abc", 0},   {"", 0},    {"+7", 7},
    {".5", 0.5},   {"1,5", 1},          {"\t42", 42}, {"- 3", 0}, {"2.5", 2.5},
};

TEST(MultiType, TextReadsAsNumberByAtofRules) {
    for (const TextToNumberCase& testCase : kTextToNumber) {
        EXPECT_DOUBLE_EQ(double(MultiType(testCase.text)), testCase.value) << testCase.text;
        EXPECT_DOUBLE_EQ(double(MultiType(std::string(testCase.text))), testCase.value)
            << testCase.text;
    }
}

TEST(MultiType, TextIsKeptAsGivenAndReplacedByAssignment) {
    MultiType value(std::string("  spaced text "));
    EXPECT_EQ(std::string(value), "  spaced text ");

    MultiType copy(value);
    value = std::string("changed");
    EXPECT_EQ(std::string(copy), "  spaced text ");
    EXPECT_EQ(std::string(value), "changed");

    copy = value;
    EXPECT_EQ(std::string(copy), "changed");
}

TEST(MultiType, NullTextIsEmptyAndReadsAsZero) {
    const char* none = nullptr;
    MultiType value(none);
    EXPECT_EQ(std::string(value), "");
    EXPECT_DOUBLE_EQ(double(value), 0.0);
}

}  // namespace
