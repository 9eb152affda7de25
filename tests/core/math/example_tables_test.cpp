// Example tables: reading the tables file once, splitting example texts, button values, shuffles.
#include "core/math/example_tables.h"

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/service_env.h"

namespace {

using tw::ExampleTables;
using tw::MathExample;

// A temporary resource tree with its own tables file; the cache is dropped before and after.
struct TablesEnv {
    twtest::ServiceEnv env;
    explicit TablesEnv(const std::string& file_text) {
        env.res.write("assets/data/math_tables.json", file_text);
        ExampleTables::reset();
    }
    TablesEnv() { ExampleTables::reset(); }
    ~TablesEnv() { ExampleTables::reset(); }
};

TEST(ExampleTables, ParsesTheFourOperators) {
    struct Case { const char* text; MathExample want; };
    for (const Case& c : {Case{"12:3=4", {12, 3, 4, ":"}}, Case{"6*7=42", {6, 7, 42, "*"}},
                          Case{"3+4=7", {3, 4, 7, "+"}}, Case{"12-3=9", {12, 3, 9, "-"}},
                          Case{" 7 + 8 = 15 ", {7, 8, 15, "+"}}, Case{"0-0=0", {0, 0, 0, "-"}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ExampleTables::parse(c.text), c.want);
        ASSERT_TRUE(ExampleTables::try_parse(c.text).has_value());
        EXPECT_EQ(*ExampleTables::try_parse(c.text), c.want);
    }
}

TEST(ExampleTables, TextsWithoutAUsableOperatorGiveZeros) {
    const MathExample zeros{0, 0, 0, "+"};
    // The only operator is the first character, no operator at all, an operator but no "=", pieces
    // that are not whole numbers, and a number beyond int: none of them is an example.
    for (const char* text : {"-5", "+", "", "42", "abc", "3+4", "3+x=7", "3+4=7=8", "3+4=", "2.5+1=3.5",
                             "99999999999+1=100000000000"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ExampleTables::parse(text), zeros);
        EXPECT_FALSE(ExampleTables::try_parse(text).has_value());
    }
}

TEST(ExampleTables, TheLastOperatorOfTheOrderWins) {
    // "+" is tried before "-", so in "5+3-2=6" the "-" wins and "5+3" is not a number.
    EXPECT_FALSE(ExampleTables::try_parse("5+3-2=6").has_value());
    // A leading minus is a sign, not the operator.
    EXPECT_EQ(ExampleTables::parse("-2+5=3"), (MathExample{-2, 5, 3, "+"}));
}

TEST(ExampleTables, TablesOfTheFileByKey) {
    TablesEnv t(R"({"sExampleArray_Add_2": ["0+2=2", "1+1=2", "2+0=2"],
                    "sButtonList_Div": [1, "2", 3],
                    "anObject": {"a": 1}, "aNumber": 7, "aText": "1+1=2"})");
    EXPECT_EQ(ExampleTables::table("sExampleArray_Add_2").size(), 3u);
    EXPECT_EQ(ExampleTables::table("sButtonList_Div").size(), 3u);
    for (const char* key : {"noSuchKey", "anObject", "aNumber", "aText"}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(ExampleTables::table(key).is_array());
        EXPECT_TRUE(ExampleTables::table(key).empty());
    }
    EXPECT_NE(t.env.log.text().find("math table is not an array: anObject"), std::string::npos);
    EXPECT_NE(t.env.log.text().find("math table is not an array: aNumber"), std::string::npos);
    EXPECT_EQ(t.env.log.text().find("sButtonList_Div"), std::string::npos);
    EXPECT_EQ(ExampleTables::examples("sExampleArray_Add_2"),
              (std::vector<MathExample>{{0, 2, 2, "+"}, {1, 1, 2, "+"}, {2, 0, 2, "+"}}));
}

TEST(ExampleTables, TheFileIsReadOnceForTheRun) {
    TablesEnv t(R"({"k": ["1+1=2"]})");
    EXPECT_EQ(ExampleTables::table("k").size(), 1u);
    t.env.res.write("assets/data/math_tables.json", R"({"k": ["1+1=2", "2+2=4"]})");
    EXPECT_EQ(ExampleTables::table("k").size(), 1u);
    ExampleTables::reset();
    EXPECT_EQ(ExampleTables::table("k").size(), 2u);
}

TEST(ExampleTables, ABrokenFileMakesEveryTableEmpty) {
    for (const char* text : {"", "not json", "[\"1+1=2\"]", "\"k\"", "{\"k\": [\"1+1=2\"]"}) {
        SCOPED_TRACE(text);
        TablesEnv t(text);
        EXPECT_TRUE(ExampleTables::table("k").empty());
        EXPECT_TRUE(ExampleTables::examples("k").empty());
        EXPECT_NE(t.env.log.text().find("math tables unreadable"), std::string::npos);
    }
    TablesEnv missing;  // no file at all
    EXPECT_TRUE(ExampleTables::table("k").empty());
    EXPECT_NE(missing.env.log.text().find("math tables missing"), std::string::npos);
    EXPECT_TRUE(ExampleTables::table("sExampleArray_Add_5").empty());
    EXPECT_TRUE(ExampleTables::button_values("sButtonList_Add_To_10").empty());
}

TEST(ExampleTables, MalformedEntriesAreSkipped) {
    TablesEnv t(R"({"ex": ["1+1=2", 5, "oops", null, "3*3=9", "4:=1"],
                    "buttons": [0, "7", 2.0, "-3", " 4", "4a", 2.5, -1, true, null, "", 12]})");
    EXPECT_EQ(ExampleTables::examples("ex"), (std::vector<MathExample>{{1, 1, 2, "+"}, {3, 3, 9, "*"}}));
    EXPECT_EQ(ExampleTables::button_values("buttons"), (std::vector<int>{0, 7, 2, 12}));
}

TEST(ExampleTables, ShuffledIndicesHoldEachIndexOnce) {
    std::vector<int> six = ExampleTables::shuffled_indices(6);
    std::vector<int> sorted = six;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(ExampleTables::shuffled_indices(0).empty());
    EXPECT_TRUE(ExampleTables::shuffled_indices(-3).empty());
    EXPECT_EQ(ExampleTables::shuffled_indices(1), std::vector<int>{0});
}

TEST(ExampleTables, ShufflesReachEveryPlace) {
    // Over many shuffles of four, every index turns up in every place: the order is not fixed.
    std::set<std::pair<int, int>> seen;  // (place, index)
    std::set<std::vector<int>> orders;
    for (int round = 0; round < 400; ++round) {
        std::vector<int> v = ExampleTables::shuffled_indices(4);
        orders.insert(v);
        for (int place = 0; place < 4; ++place) seen.insert({place, v[static_cast<size_t>(place)]});
    }
    EXPECT_EQ(seen.size(), 16u);
    EXPECT_EQ(orders.size(), 24u);  // all 4! orders appear in 400 draws
}

}  // namespace
