// Preferences text: every value and key round-trips with its type; damaged text keeps what parses.
#include "services/prefs/prefs_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using tw::PrefMap;
using tw::PrefValue;

// The explicit length keeps the byte after the NUL; built from the pointer alone the string would
// end at "a".
const std::string NUL_TEXT("a\0b", 3);
// Kept as an array so that sizeof gives the full length with the NUL bytes; the case that uses it
// takes off one for the closing NUL.
const char NUL_FILE[] = "[prefs]\n\0\0\0\na=1\n\0b=2\n";

// The keys are as awkward as the values: they hold "=", brackets, quotes, a line break or nothing
// at all, and each must come back unchanged without being taken for syntax.
TEST(PrefsFormat, EveryTypeAndAnyTextRoundTrips) {
    PrefMap values = {
        {"whole", int64_t(42)},
        {"negative", int64_t(-1)},
        {"min", std::numeric_limits<int64_t>::min()},
        {"max", std::numeric_limits<int64_t>::max()},
        {"half", 0.5},
        {"one", 1.0},
        {"tiny", 5e-324},
        {"huge", 1e300},
        {"minus_zero", -0.0},
        {"third", 1.0 / 3.0},
        {"inf", std::numeric_limits<double>::infinity()},
        {"ninf", -std::numeric_limits<double>::infinity()},
        {"empty", std::string()},
        {"digits", std::string("42")},        // a text that looks like a number stays a text
        {"real_like", std::string("0.5")},
        {"lines", std::string("one\ntwo\r\nthree\r")},
        {"quotes", std::string("say \"hi\" \\ back\\")},
        {"ini", std::string("k=v\n[prefs]\n; not a comment\n# nor this")},
        {"scripts", std::string("مرحبا · 日本語のテキスト · ქართული")},
        {"controls", std::string("\t\x01\x1f\x7f")},
        {"nul", NUL_TEXT},
        {"bad_utf8", std::string("\xff\xfe\xc3")},
        {"spaces", std::string("  padded  ")},
        {"with space", std::string("key needs quotes")},
        {"a=b", int64_t(1)},
        {"[section]", int64_t(2)},
        {"\"q\"", int64_t(3)},
        {"ключ", std::string("value")},
        {"", std::string("empty key")},
        {"line\nbreak", 0.25},
    };
    std::string text = tw::encode_prefs(values);
    EXPECT_EQ(text.rfind("[prefs]\n", 0), 0u);
    PrefMap back = tw::decode_prefs(text);
    ASSERT_EQ(back.size(), values.size());
    for (const auto& [key, value] : values) {
        ASSERT_TRUE(back.count(key)) << key;
        // The type is compared before the value, so 1.0 may not return as the whole number 1, nor
        // the text "42" as a number. It also makes the std::get below valid.
        ASSERT_EQ(back[key].index(), value.index()) << key;
        if (auto* d = std::get_if<double>(&value)) {
            double r = std::get<double>(back[key]);
            // -0.0 == 0.0 is true, so only the sign bit shows whether the minus survived.
            EXPECT_EQ(std::signbit(r), std::signbit(*d)) << key;
            EXPECT_EQ(r, *d) << key;
        } else {
            EXPECT_EQ(back[key], value) << key;
        }
    }
    // Every entry is one line: no raw line break or control character leaks into the file.
    for (unsigned char c : text) EXPECT_TRUE(c == '\n' || c >= 0x20) << int(c);
    // One line for the header and one for each entry.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), (long)values.size() + 1);
}

// Tested apart from the round trip above because NaN is not equal to itself.
TEST(PrefsFormat, NanStaysARealNumber) {
    PrefMap back = tw::decode_prefs(tw::encode_prefs({{"x", std::nan("")}}));
    ASSERT_TRUE(std::holds_alternative<double>(back["x"]));
    EXPECT_TRUE(std::isnan(std::get<double>(back["x"])));
}

// A real number keeps its decimal point even when it is whole, since "1" would be read back as an
// integer. Quotes, backslashes and control characters inside a text are escaped, which keeps an
// entry on one line.
TEST(PrefsFormat, ValueForms) {
    struct Case { PrefValue value; const char* text; };
    for (const Case& c : {Case{int64_t(42), "42"}, Case{0.5, "0.5"}, Case{1.0, "1.0"}, Case{-3.0, "-3.0"},
                          Case{std::string("a\"b\n"), "\"a\\\"b\\n\""}, Case{std::string("\x01"), "\"\\u0001\""}})
        EXPECT_EQ(tw::encode_pref_value(c.value), c.text);
}

TEST(PrefsFormat, DamagedTextKeepsEveryLineThatParsesAndCountsTheRest) {
    // skipped: the lines a rewrite would lose.
    struct Case { const char* what; std::string text; PrefMap expected; size_t skipped; };
    // Lines before any header are read as preferences. A foreign section costs its header as well
    // as its entries, so "[other]" and "b=2" make 2. A number beyond int64_t is dropped, not
    // clamped. Blank lines, comments and an overwritten duplicate are not counted.
    std::vector<Case> cases = {
        {"empty", "", {}, 0},
        {"header only", "[prefs]\n", {}, 0},
        {"no header", "a=1\nb=\"x\"\n", {{"a", int64_t(1)}, {"b", std::string("x")}}, 0},
        {"other section skipped", "[prefs]\na=1\n[other]\nb=2\n[prefs]\nc=3\n",
         {{"a", int64_t(1)}, {"c", int64_t(3)}}, 2},
        {"last duplicate wins", "[prefs]\na=1\na=\"two\"\n", {{"a", std::string("two")}}, 0},
        {"unknown value types", "[prefs]\nb=true\nc=@Vector2(1,2)\nd=[1, 2]\ne=\nok=5\n", {{"ok", int64_t(5)}}, 4},
        {"truncated text", "[prefs]\nok=1\ncut=\"no end", {{"ok", int64_t(1)}}, 1},
        {"truncated escape", "[prefs]\ncut=\"abc\\", {}, 1},
        {"bad escapes", "[prefs]\na=\"\\q\"\nb=\"\\u12\"\nc=\"\\ud800\"\nok=\"\\u00e9\"\n", {{"ok", std::string("é")}}, 3},
        {"junk after text", "[prefs]\na=\"x\" y\nb=\"y\"  \n", {{"b", std::string("y")}}, 1},
        {"whole out of range", "[prefs]\na=99999999999999999999\nb=-5\n", {{"b", int64_t(-5)}}, 1},
        {"numbers with letters", "[prefs]\na=12abc\nb=1.5.5\nc=0x10\nd=2.5e3\n", {{"d", 2500.0}}, 3},
        {"no equals or key", "[prefs]\njust words\n=5\nk = 7 \n", {{"k", int64_t(7)}}, 2},
        {"bad key characters", "[prefs]\nbad key=1\n\"good key\"=2\n\"open=3\n", {{"good key", int64_t(2)}}, 2},
        {"crlf and comments", "[prefs]\r\n; note\r\n# note\r\na=1\r\nb=\"t\"\r\n",
         {{"a", int64_t(1)}, {"b", std::string("t")}}, 0},
        {"unclosed header", "[prefs\na=1\n", {{"a", int64_t(1)}}, 1},
        {"nul bytes", std::string(NUL_FILE, sizeof NUL_FILE - 1), {{"a", int64_t(1)}}, 2},
    };
    for (const Case& c : cases) {
        // No case expects 99, so a decoder that left the counter untouched would fail.
        size_t skipped = 99;
        EXPECT_EQ(tw::decode_prefs(c.text, &skipped), c.expected) << c.what;
        EXPECT_EQ(skipped, c.skipped) << c.what;
    }
}

TEST(PrefsFormat, BinaryGarbageAroundGoodLines) {
    std::string text = "[prefs]\n";
    // The fixed seed gives the same bytes in every run. That matters because garbage that happened
    // to form a section header would hide the good lines after it.
    uint32_t x = 12345;
    for (int line = 0; line < 200; ++line) {
        for (int i = 0; i < 60; ++i) {
            // The multiplication wraps around, which is well defined for unsigned numbers. The
            // byte comes from the upper half, as the low bits of such a generator repeat quickly.
            x = x * 1103515245u + 12345u;
            text += char(x >> 16);
        }
        // The leading break ends the garbage, so the good entry starts on a line of its own.
        text += "\nkeep" + std::to_string(line) + "=" + std::to_string(line) + "\n";
    }
    PrefMap back = tw::decode_prefs(text);
    // Only the good keys are looked up and the size is not compared, since a stretch of garbage
    // may itself parse as an entry.
    for (int line = 0; line < 200; ++line) {
        auto it = back.find("keep" + std::to_string(line));
        ASSERT_NE(it, back.end()) << line;
        EXPECT_EQ(it->second, PrefValue(int64_t(line)));
    }
}

}  // namespace
