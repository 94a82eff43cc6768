/*
 * Checks the conversion of numbers to text and back. The format functions must give the shortest
 * text that still reads back as the same value, which the round-trip tests confirm bit by bit. The
 * read functions come in two kinds: the prefix readers take a number from the front of a text and
 * return how many characters they used, while the whole readers accept nothing but whitespace
 * around the number and return a bool.
 */
#include "services/engine/core/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>

namespace {

using engine::formatDouble;
using engine::formatFloat;
using engine::readDouble;
using engine::readFloat;
using engine::readLeadingInteger;
using engine::readWholeDouble;
using engine::readWholeInteger;

// memcpy reinterprets the bits without breaking the aliasing rules, so any pattern can be tried,
// including subnormals and NaNs.
float floatFromBits(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double doubleFromBits(uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(NumberTextTest, ShortestFormsForCommonValues) {
    EXPECT_EQ(formatFloat(0.8f), "0.8");
    EXPECT_EQ(formatFloat(1.0f), "1");
    EXPECT_EQ(formatFloat(-0.25f), "-0.25");
    EXPECT_EQ(formatDouble(0.1), "0.1");
    EXPECT_EQ(formatDouble(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(formatDouble(1e21), "1e+21");
    EXPECT_EQ(formatDouble(std::nan("")), "nan");
    EXPECT_EQ(formatDouble(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(formatFloat(std::numeric_limits<float>::infinity()), "inf");
}

// A float's text must come back as the same float whether it is read as a float or as a double that is
// then narrowed (the property-list reader does the latter).
TEST(NumberTextTest, FloatTextReadsBackExactlyBothWays) {
    // The counter is 64 bits wide because a 32-bit one would wrap before reaching the limit and
    // never end the loop. The step samples about 214,600 patterns across the whole range of
    // floats.
    for (uint64_t bits = 0; bits < 0x100000000ull; bits += 20011) {
        const float value = floatFromBits(static_cast<uint32_t>(bits));
        if (!std::isfinite(value)) continue;
        const std::string text = formatFloat(value);
        float asFloat = 0;
        double asDouble = 0;
        ASSERT_EQ(readFloat(text, asFloat), text.size()) << text;
        ASSERT_EQ(readDouble(text, asDouble), text.size()) << text;
        // Comparing bytes tells -0 from 0, which == would treat as equal.
        ASSERT_EQ(std::memcmp(&asFloat, &value, sizeof value), 0) << text;
        const float narrowed = static_cast<float>(asDouble);
        ASSERT_EQ(std::memcmp(&narrowed, &value, sizeof value), 0) << text;
    }
}

TEST(NumberTextTest, DoubleTextReadsBackExactly) {
    // A fixed start and unsigned arithmetic, which wraps by definition, give the same sequence of
    // bit patterns in every run.
    uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 100000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double value = doubleFromBits(state);
        if (!std::isfinite(value)) continue;
        const std::string text = formatDouble(value);
        double back = 0;
        ASSERT_TRUE(readWholeDouble(text, back)) << text;
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
    for (const double edge : {DBL_MIN, DBL_MAX, DBL_TRUE_MIN, -0.0, 1.0 / 3.0}) {
        // Starts at 1, a value none of the edges has, so a reader that writes nothing cannot pass
        // by accident.
        double back = 1;
        ASSERT_TRUE(readWholeDouble(formatDouble(edge), back));
        EXPECT_EQ(std::memcmp(&back, &edge, sizeof edge), 0) << formatDouble(edge);
    }
}

// used counts every character taken, leading spaces and sign included: "  +3.5" uses 6. A used of
// 0 means no number was found, and value is then ignored.
struct Prefix {
    const char* text;
    size_t used;
    double value;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const Prefix& c, std::ostream* os) {
    *os << "\"" << c.text << "\"";
}

class ReadDoubleTest : public ::testing::TestWithParam<Prefix> {};

TEST_P(ReadDoubleTest, ReadsTheLeadingNumber) {
    const Prefix& p = GetParam();
    double value = -12345;
    EXPECT_EQ(readDouble(p.text, value), p.used);
    // When nothing is read the output variable must keep what it held, here -12345.
    EXPECT_EQ(value, p.used ? p.value : -12345.0);
}

// Hexadecimal is not recognised, so "0x10" stops after the first 0. Numbers out of range are still
// consumed whole: 1e999 uses 5 characters and gives infinity, and 1e-999 gives 0.
INSTANTIATE_TEST_SUITE_P(Table, ReadDoubleTest,
                         ::testing::Values(Prefix{"12", 2, 12}, Prefix{"12abc", 2, 12},
                                           Prefix{"  +3.5", 6, 3.5}, Prefix{"-0.25e2x", 7, -25},
                                           Prefix{"0x10", 1, 0}, Prefix{"abc", 0, 0}, Prefix{"", 0, 0},
                                           Prefix{"+-1", 0, 0}, Prefix{"- 1", 0, 0},
                                           Prefix{"1e999", 5, HUGE_VAL}, Prefix{"-1e999", 6, -HUGE_VAL},
                                           Prefix{"1e-999", 6, 0}, Prefix{"inf", 3, HUGE_VAL}));

TEST(NumberTextTest, WholeReadsRejectTrailingText) {
    double real = 0;
    EXPECT_TRUE(readWholeDouble(" 2.5\n", real));
    EXPECT_EQ(real, 2.5);
    EXPECT_FALSE(readWholeDouble("2.5x", real));
    EXPECT_FALSE(readWholeDouble("", real));

    long long whole = 0;
    EXPECT_TRUE(readWholeInteger(" -42 ", whole));
    EXPECT_EQ(whole, -42);
    EXPECT_TRUE(readWholeInteger("+7", whole));
    EXPECT_EQ(whole, 7);
    EXPECT_TRUE(readWholeInteger("9223372036854775807", whole));
    EXPECT_EQ(whole, std::numeric_limits<long long>::max());
    // The last entry is one more than the largest long long and must be refused, not clamped.
    // whole is set back to 99 for each text to show that a refusal leaves it alone.
    for (const char* bad : {"", "4.0", "1e3", "+-3", "12a", "9223372036854775808"}) {
        whole = 99;
        EXPECT_FALSE(readWholeInteger(bad, whole)) << bad;
        EXPECT_EQ(whole, 99) << bad;
    }
}

// atoi's reading, except that nothing overflows: a number past every int stays past it, with its sign.
TEST(NumberTextTest, LeadingIntegersReadAsAtoiWithoutOverflowing) {
    struct Case {
        const char* text;
        long long expected;
    } const cases[] = {{"42", 42},
                       {"  \t-17abc", -17},
                       {"+8,", 8},
                       {"", 0},
                       {"x12", 0},
                       {"- 3", 0},
                       {"2147483647", INT_MAX},
                       {"-2147483648", INT_MIN}};
    for (const Case& c : cases) EXPECT_EQ(readLeadingInteger(c.text), c.expected) << c.text;
    // These do not fit a long long either. The exact result is left open; it only has to lie
    // beyond the int range on the side of its sign.
    EXPECT_GT(readLeadingInteger("99999999999999999999999999"), INT_MAX);
    EXPECT_LT(readLeadingInteger("-99999999999999999999999999"), INT_MIN);
}

}  // namespace
