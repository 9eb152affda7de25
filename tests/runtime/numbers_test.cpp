// Reading whole and real numbers from text: the accepted grammar, what is refused, and exact round trips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "runtime/platform/numbers.h"

namespace {

TEST(ParseReal, AcceptsTheNumberGrammarOnly) {
    struct Case { const char* text; bool ok; double value; } cases[] = {
        {"0", true, 0.0},         {"-2.5", true, -2.5},     {"1e3", true, 1000.0},     {"1E-2", true, 0.01},
        {"1e+2", true, 100.0},    {".5", true, 0.5},        {"5.", true, 5.0},         {"", false, 0},
        {" 1", false, 0},         {"1 ", false, 0},         {"+1", false, 0},          {"0x10", false, 0},
        {"1,5", false, 0},        {"12px", false, 0},       {"-", false, 0},           {"e5", false, 0},
        {"1e999", false, 0},      {"--1", false, 0},
    };
    for (const auto& c : cases) {
        // A marker value: refused text must leave the output as it was, so after a failure 42 has
        // to be still there.
        double out = 42.0;
        EXPECT_EQ(rt::parse_real(c.text, out), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(out, c.ok ? c.value : 42.0) << "'" << c.text << "'";
    }
    // Infinity and NaN are accepted when spelled out, while 1e999 in the table is refused. A
    // number too large for a double therefore never turns silently into infinity.
    double v = 0;
    EXPECT_TRUE(rt::parse_real("inf", v));
    EXPECT_TRUE(std::isinf(v));
    EXPECT_TRUE(rt::parse_real("-Infinity", v));
    EXPECT_TRUE(std::isinf(v) && v < 0);
    EXPECT_TRUE(rt::parse_real("nan", v));
    EXPECT_TRUE(std::isnan(v));
}

TEST(ParseInt, AcceptsDigitsWithinTheRangeOnly) {
    // Both limits are inclusive: 10 passes for 0 to 10 and 11 does not. 1e2 is refused although
    // 100 would fit its range, so an exponent is wrong for an integer whatever its value.
    struct Case { const char* text; int min, max; bool ok; int value; } cases[] = {
        {"0", 0, 10, true, 0},          {"10", 0, 10, true, 10},         {"-3", -5, 5, true, -3},
        {"11", 0, 10, false, 0},        {"-1", 0, 10, false, 0},         {"", 0, 10, false, 0},
        {"+1", 0, 10, false, 0},        {" 1", 0, 10, false, 0},         {"1 ", 0, 10, false, 0},
        {"1.0", 0, 10, false, 0},       {"1e2", 0, 1000, false, 0},      {"0x1", 0, 10, false, 0},
        {"-", 0, 10, false, 0},         {"3a", 0, 10, false, 0},
        {"2147483647", INT32_MIN, INT32_MAX, true, 2147483647},
        {"2147483648", INT32_MIN, INT32_MAX, false, 0},
        {"99999999999999999999", INT32_MIN, INT32_MAX, false, 0},
    };
    for (const auto& c : cases) {
        int out = 42;
        EXPECT_EQ(rt::parse_int(c.text, out, c.min, c.max), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(out, c.ok ? c.value : 42) << "'" << c.text << "'";
    }
    // With no limits given, the range is that of the output type. The lowest int64_t has a
    // magnitude one above the highest, so parsing the digits as a positive number and negating
    // afterwards would overflow.
    int64_t big = 0;
    EXPECT_TRUE(rt::parse_int("-9223372036854775808", big));
    EXPECT_EQ(big, INT64_MIN);
    EXPECT_FALSE(rt::parse_int("9223372036854775808", big));
}

TEST(ParseReal, ShortestTextsReadBackExactly) {
    // Includes the smallest normal and the largest finite double, where a slip in scaling or
    // rounding would underflow or overflow.
    for (double d : {0.1, 1.0 / 3.0, 2.2250738585072014e-308, 1.7976931348623157e308, 123456.789, -0.35}) {
        char buf[64];
        // Seventeen significant digits are enough to identify any double, which is why the check
        // below can ask for exact equality and not just closeness.
        std::snprintf(buf, sizeof buf, "%.17g", d);
        double back = 0;
        ASSERT_TRUE(rt::parse_real(buf, back)) << buf;
        EXPECT_EQ(back, d) << buf;
    }
}

}  // namespace
