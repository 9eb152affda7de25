// The captions of the drawn sets say what each set holds: its number range and how many examples a
// run draws, in every language; and the pools keep to the range their caption names.
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/math/example_tables.h"
#include "core/math/shipped_tables.h"

namespace {

using tw::ExampleTables;
using tw::MathExample;

// Each code needs two files in the locale folder, such as "de.json" and "math_de.json". A language
// is checked here only once its code is in this list.
const std::vector<std::string> CODES = {"en", "ru", "de", "fr", "es", "pt", "it", "tr", "ja",
                                        "ko", "zh", "pl", "ar", "id", "th", "vi", "kk", "uk",
                                        "be", "hy", "ka", "az", "mn", "lv", "et", "fi", "no"};

// Caption key, pool, the largest number the caption promises, how many examples a run draws.
struct DrawnSet { const char* caption; const char* pool; int up_to; int drawn; };
const std::vector<DrawnSet> SETS = {
    {"labelTrainingButtonAddSub1", "sExampleArray_Random_110", 10, 20},
    {"labelTrainingButtonAddSub2", "sExampleArray_Random_120", 20, 20},
    {"labelTrainingButtonAddSub3", "sExampleArray_Random_220", 20, 30},
    {"labelTrainingButtonAddSub4", "sExampleArray_Random_1000", 100, 20},
    {"labelTrainingButtonAddSub5", "sExampleArray_Random_10000", 1000, 20},
    {"labelTrainingButtonAddSub6", "sExampleArray_Random_10001", 10000, 20},
};

nlohmann::json read_locale(const std::string& name) {
    std::ifstream in(twtest::res_dir() + "/assets/locale/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, a failed parse yields a value that is not an object. A file that
    // cannot be opened ends here too, as empty text. The failure is recorded and the caller gets
    // an empty object it can still query.
    nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
    EXPECT_TRUE(j.is_object()) << name;
    return j.is_object() ? j : nlohmann::json::object();
}

// The whole numbers written in a text, in order ("Up to 20\n30 examples" gives 20, 30).
std::vector<int> numbers_in(const std::string& text) {
    std::vector<int> out;
    // Only ASCII digits count, and the bytes of multi-byte UTF-8 characters never fall in that
    // range. Any other character ends a number, so "1 000" would read as 1 and 0; the captions
    // have to write 1000 without a separator.
    for (size_t i = 0; i < text.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        int v = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') v = v * 10 + (text[i++] - '0');
        out.push_back(v);
    }
    return out;
}

TEST(DrawnSetCaptions, NameTheRangeAndTheCountInEveryLanguage) {
    for (const std::string& code : CODES) {
        SCOPED_TRACE(code);
        const nlohmann::json math = read_locale("math_" + code + ".json");
        const nlohmann::json main = read_locale(code + ".json");
        for (const DrawnSet& s : SETS) {
            SCOPED_TRACE(s.caption);
            ASSERT_TRUE(math.contains(s.caption) && math[s.caption].is_string());
            EXPECT_FALSE(main.contains(s.caption)) << "kept in one file only";
            std::vector<int> n = numbers_in(math[s.caption].get<std::string>());
            // Only the numbers are compared, so the wording is free, but their order is not: the
            // range comes first, then the count, and a further number in the caption fails. For
            // "labelTrainingButtonAddSub3" the result must be 20, 30.
            EXPECT_EQ(n, (std::vector<int>{s.up_to, s.drawn}));
        }
        ASSERT_TRUE(math.contains("labelTrainingButton20Examples"));
        EXPECT_FALSE(main.contains("labelTrainingButton20Examples"));
        EXPECT_EQ(numbers_in(math["labelTrainingButton20Examples"].get<std::string>()), std::vector<int>{20});
    }
}

using DrawnPools = twtest::ShippedTables;

TEST_F(DrawnPools, KeepToTheirCaptionsRange) {
    for (const DrawnSet& s : SETS) {
        SCOPED_TRACE(s.pool);
        std::vector<MathExample> pool = ExampleTables::examples(s.pool);
        // A pool smaller than the run could not fill it without repeating an example.
        ASSERT_GE(pool.size(), static_cast<size_t>(s.drawn));
        int largest = 0;
        std::set<std::string> ops;
        for (const MathExample& e : pool) {
            // All three numbers are looked at because the largest sits in a different place by
            // operation: the sum c in an addition, the starting number a in a subtraction.
            largest = std::max({largest, e.a, e.b, e.c});
            ops.insert(e.op);
        }
        EXPECT_LE(largest, s.up_to);
        // Together with the check above this brackets the largest number: for a caption up to 10
        // it must be 6 to 10, for one up to 1000 it must be 501 to 1000.
        EXPECT_GT(largest, s.up_to / 2) << "a set that stays far below its caption's range";
        EXPECT_EQ(ops, (std::set<std::string>{"+", "-"})) << "a plus-and-minus set holds both";
    }
}

TEST_F(DrawnPools, TheMixedTablesDrawFromEveryTable) {
    // "All tables": every table the multiplication menu offers (1 to 9) is in both mixed pools.
    std::set<int> mul, div;
    // Either factor counts as a table, so 6*7=42 covers 6 and 7. A division covers its divisor and
    // quotient, 42:6=7 again 6 and 7; the dividend is a product and is left out.
    for (const MathExample& e : ExampleTables::examples("sExampleArray_Random_Mul_320")) mul.insert({e.a, e.b});
    for (const MathExample& e : ExampleTables::examples("sExampleArray_Random_Div_420")) div.insert({e.b, e.c});
    for (int n = 1; n <= 9; ++n) {
        EXPECT_TRUE(mul.count(n)) << "no example of the table of " << n << " among the mixed multiplications";
        EXPECT_TRUE(div.count(n)) << "no example of the table of " << n << " among the mixed divisions";
    }
}

}  // namespace
