// Lenient number reading: the leading number counts, the rest is ignored.
#include "model/lenient_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// used is the count of characters consumed, leading whitespace included, or 0 when no number
// starts the text.
struct IntCase { const char* text; int value; size_t used; };

TEST(LenientNumber, Integers) {
    // "  -17xyz" uses 5 characters: two spaces and "-17". An overflowing value saturates yet still
    // consumes all its digits. "0x1F" and "1e3" stop after their first digit.
    const IntCase cases[] = {
        {"42", 42, 2},        {"  -17xyz", -17, 5}, {"+8", 8, 2},         {"", 0, 0},
        {"abc", 0, 0},        {"-", 0, 0},          {"12.9", 12, 2},      {"\t\r\n7", 7, 4},
        {"70000", 70000, 5},  {"99999999999", 2147483647, 11},            {"-99999999999", -2147483647 - 1, 12},
        {"0x1F", 0, 1},       {"1e3", 1, 1},
    };
    for (const IntCase& c : cases) {
        // used starts at 99 so every case proves the call writes it, even when nothing is read.
        size_t used = 99;
        EXPECT_EQ(LenientInt(c.text, &used), c.value) << '"' << c.text << '"';
        EXPECT_EQ(used, c.used) << '"' << c.text << '"';
    }
}

struct DoubleCase { const char* text; double value; };

TEST(LenientNumber, Decimals) {
    // A trailing "e" or "e+" without digits is left unread. inf, nan and hex floats read as 0. A
    // comma ends the number, and underflow gives 0.
    const DoubleCase cases[] = {
        {"1.25", 1.25},   {" -0.68", -0.68}, {"14.7abc", 14.7}, {".5", 0.5},     {"5.", 5.0},
        {"2.5e1", 25.0},  {"2.5e", 2.5},     {"2.5e+", 2.5},    {"1E-2", 0.01},  {"", 0.0},
        {"inf", 0.0},     {"nan", 0.0},      {"0x1p3", 0.0},    {"-.", 0.0},     {"1,5", 1.0},
        {"+3", 3.0},      {"1e-400", 0.0},   {"0.0000000000000000000000000000000000000001e-400", 0.0},
    };
    for (const DoubleCase& c : cases) EXPECT_EQ(LenientDouble(c.text), c.value) << '"' << c.text << '"';
    // Overflow gives HUGE_VAL with its sign, as does a run of 400 nines without any exponent.
    EXPECT_EQ(LenientDouble("1e400"), HUGE_VAL);
    EXPECT_EQ(LenientDouble("-1e400"), -HUGE_VAL);
    EXPECT_EQ(LenientDouble(std::string(400, '9')), HUGE_VAL);
}

TEST(LenientNumber, DecimalsAreCorrectlyRounded) {
    // The results must equal the compiler's own literals, so the reading is correctly rounded and
    // not merely close.
    EXPECT_EQ(LenientDouble("0.1"), 0.1);
    EXPECT_EQ(LenientDouble("1.0000000357"), 1.0000000357);
    EXPECT_EQ(static_cast<float>(LenientDouble("0.700")), 0.7f);
}

}  // namespace
