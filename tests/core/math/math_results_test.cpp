// Result records: appended under the next free index, read back oldest first, damaged ones skipped.
#include "core/math/math_results.h"

#include <gtest/gtest.h>

#include "services/service_env.h"

namespace {

using tw::MathResults;

// MathResults is called without a host or preferences argument, yet its records appear in this
// host's preferences, so a test must keep a ResultsEnv alive around such calls. env is declared
// first because host is built from its options, and it is destroyed last.
struct ResultsEnv {
    twtest::ServiceEnv env;
    tw::ServiceHost host{env.options()};
    tw::Prefs& prefs() { return *host.prefs(); }
};

// Day, month and minute are padded to two digits while the hour is not, hence "9:07". The line
// break between date and time belongs to the stamp.
TEST(MathResults, StampAndRecordFormats) {
    EXPECT_EQ(MathResults::format_stamp({2026, 3, 5, 9, 7, 30}), "05.03.2026\n9:07");
    EXPECT_EQ(MathResults::format_stamp({2025, 12, 31, 23, 59, 0}), "31.12.2025\n23:59");
    EXPECT_EQ(MathResults::format_record("05.03.2026\n9:07", 42.5, 3), "05.03.2026\n9:07|42.50|3|");
    // Nonsense in, sane record out.
    EXPECT_EQ(MathResults::format_record("s", -4.0, -2), "s|0.00|0|");
    // NaN needs its own case because every ordered comparison with it is false, so a test for
    // values below zero would not catch it.
    EXPECT_EQ(MathResults::format_record("s", std::numeric_limits<double>::quiet_NaN(), 1), "s|0.00|1|");
    EXPECT_EQ(MathResults::format_record("s", std::numeric_limits<double>::infinity(), 1), "s|0.00|1|");
}

// Two kinds of bad input are told apart. A number that can be read but makes no sense is
// corrected, such as -30 seconds to 0 or 1e300 to MAX_SECONDS. Text that is not a number, a
// missing piece, a leading space or an error count too large for an int rejects the whole record.
TEST(MathResults, RecordsReadBack) {
    // seconds and errors have a meaning only in rows where ok is true.
    struct Case { const char* text; bool ok; double seconds; int errors; };
    for (const Case& c : {Case{"05.03.2026\n9:07|42.5|3|", true, 42.5, 3},
                          Case{"s|7|0", true, 7.0, 0},          // the last "|" is not needed
                          Case{"s|nan|1|", true, 0.0, 1},       // not finite: counts as 0
                          Case{"s|inf|1|", true, 0.0, 1},
                          Case{"s|-30|1|", true, 0.0, 1},       // negative: counts as 0
                          Case{"s|1e300|1|", true, MathResults::MAX_SECONDS, 1},
                          Case{"s|12|-4|", true, 12.0, 0},
                          Case{"s|12|", false, 0, 0},           // two pieces
                          Case{"", false, 0, 0},
                          Case{"s|soon|1|", false, 0, 0},
                          Case{"s|12|many|", false, 0, 0},
                          Case{"s|12|99999999999|", false, 0, 0},
                          Case{"s| 12|1|", false, 0, 0}}) {
        SCOPED_TRACE(c.text);
        auto r = MathResults::parse_record(c.text);
        ASSERT_EQ(r.has_value(), c.ok);
        // Rejected rows end here, as there is no record to compare.
        if (!r) continue;
        EXPECT_DOUBLE_EQ(r->seconds, c.seconds);
        EXPECT_EQ(r->errors, c.errors);
    }
    // The line break inside the stamp survives, since the pieces are separated at "|".
    EXPECT_EQ(MathResults::parse_record("05.03.2026\n9:07|1|2|")->stamp, "05.03.2026\n9:07");
}

TEST(MathResults, AppendTakesTheNextFreeIndex) {
    ResultsEnv r;
    // append returns the index it used, and a new series starts at 0.
    EXPECT_EQ(MathResults::append("Add", 5, 40.0, 1), 0);
    EXPECT_EQ(MathResults::append("Add", 5, 35.25, 0), 1);
    // The key joins the operation, the number and the index, so each pair of operation and number
    // counts its records separately.
    ASSERT_TRUE(r.prefs().has_key("DataResultNumberAdd5Index0"));
    ASSERT_TRUE(r.prefs().has_key("DataResultNumberAdd5Index1"));
    EXPECT_FALSE(r.prefs().is_changed());  // saved at once
    std::string v = r.prefs().get_string("DataResultNumberAdd5Index0");
    // The test does not give append a time, so the stamp is cut off at the first "|" and the
    // remaining fields are compared.
    EXPECT_EQ(v.substr(v.find('|')), "|40.00|1|");
    auto all = MathResults::read("Add", 5);
    // The size is asserted before the elements are indexed.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_DOUBLE_EQ(all[0].seconds, 40.0);
    EXPECT_EQ(all[0].errors, 1);
    EXPECT_DOUBLE_EQ(all[1].seconds, 35.25);
    EXPECT_TRUE(MathResults::read("Add", 6).empty());
}

TEST(MathResults, OrderedMultiplicationKeepsItsOwnSeries) {
    ResultsEnv r;
    // Mode 0 stands for ordered cases. For "Mul" it adds "NotRandomCases" to the key, which
    // separates the two series.
    r.host.data()->random_cases = 0;
    EXPECT_EQ(MathResults::append("Mul", 7, 10.0, 0), 0);
    EXPECT_TRUE(r.prefs().has_key("DataResultNumberMulNotRandomCases7Index0"));
    EXPECT_EQ(MathResults::read("Mul", 7).size(), 1u);
    r.host.data()->random_cases = 1;
    // In mode 1 the key lacks that addition, so the record written in mode 0 is not found.
    EXPECT_TRUE(MathResults::read("Mul", 7).empty());
    // Every other operation shares one series between the modes.
    r.host.data()->random_cases = 0;
    // The record is written in mode 0 and read in mode 1, which works only if the key for "Div"
    // ignores the mode.
    MathResults::append("Div", 7, 10.0, 0);
    r.host.data()->random_cases = 1;
    EXPECT_EQ(MathResults::read("Div", 7).size(), 1u);
}

// A damaged record and a missing index have different effects: the first is passed over, the
// second ends the reading.
TEST(MathResults, ReadingSkipsDamagedRecordsAndStopsAtAGap) {
    ResultsEnv r;
    r.prefs().set_string("DataResultNumberSub9Index0", "a|10|1|");
    r.prefs().set_string("DataResultNumberSub9Index1", "broken");
    r.prefs().set_string("DataResultNumberSub9Index2", "c|30|3|");
    r.prefs().set_string("DataResultNumberSub9Index4", "e|50|5|");  // after the gap at 3: not read
    auto all = MathResults::read("Sub", 9);
    // Indexes 0, 1 and 2 are visited and 1 is dropped, which leaves two results.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].stamp, "a");
    EXPECT_EQ(all[1].stamp, "c");
    EXPECT_TRUE(twtest::ring_has(*r.host.log(), "result record skipped"));
}

TEST(MathResults, AFullSeriesRecordsNothingMore) {
    ResultsEnv r;
    // Fills indexes 0 to 999, which is the whole series; the next index would be 1000.
    for (int i = 0; i < 1000; ++i)
        r.prefs().set_string("DataResultNumberAdd3Index" + std::to_string(i), "s|1|0|");
    // Saving clears the changed flag, so the later is_changed check speaks about append alone.
    r.prefs().save();
    // A full series returns no index, and the oldest records are not overwritten.
    EXPECT_FALSE(MathResults::append("Add", 3, 9.0, 0).has_value());
    EXPECT_FALSE(r.prefs().has_key("DataResultNumberAdd3Index1000"));
    EXPECT_FALSE(r.prefs().is_changed());
    EXPECT_EQ(MathResults::read("Add", 3).size(), 1000u);
}

}  // namespace
