// Saved exercises: the JSON text written, read back, and every damaged form refused.
#include "core/math/saved_exercise.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using tw::decode_saved_exercise;
using tw::encode_saved_exercise;
using tw::FractionCase;
using tw::MathExample;
using tw::SavedExercise;

// The fixture for the writing and round-trip tests. The order is reversed, so a swap of order and
// position would show, and done is 1 because a done equal to the total of 2 is refused on reading.
// 12.75 is exact in binary, so it can be compared after a trip through text.
SavedExercise two_additions() {
    SavedExercise ex;
    ex.examples = {{2, 3, 5, "+"}, {4, 1, 5, "+"}};
    ex.order = {1, 0};
    ex.done = 1;
    ex.elapsed = 12.75;
    ex.errors = 2;
    return ex;
}

TEST(SavedExercise, WritesTheDocumentedMembers) {
    // Parsing the text before comparing leaves spacing and member order free, so only the members
    // and their values are held fixed here.
    nlohmann::json j = nlohmann::json::parse(encode_saved_exercise(two_additions()));
    EXPECT_EQ(j["v"], 1);
    EXPECT_EQ(j["done"], 1);
    EXPECT_DOUBLE_EQ(j["elapsed"].get<double>(), 12.75);
    EXPECT_EQ(j["errors"], 2);
    EXPECT_EQ(j["order"], nlohmann::json::parse("[1, 0]"));
    EXPECT_EQ(j["examples"], nlohmann::json::parse(R"([[2, 3, 5, "+"], [4, 1, 5, "+"]])"));
}

TEST(SavedExercise, RoundTripsWholeNumbersAndFractions) {
    // The operation name is handed in beside the text and decides which form of example is
    // accepted: whole-number rows for "Add", fraction cases for "Fra". The damaged entries below
    // check that each form is refused under the other name.
    auto back = decode_saved_exercise("Add", encode_saved_exercise(two_additions()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->examples, two_additions().examples);
    EXPECT_EQ(back->order, (std::vector<int>{1, 0}));
    EXPECT_EQ(back->done, 1);
    EXPECT_DOUBLE_EQ(back->elapsed, 12.75);
    EXPECT_EQ(back->errors, 2);

    SavedExercise fr;
    FractionCase sum;
    // 1/3 + 1/3 = 2/3, with a hole on each of the three terms.
    sum.terms = {{{1, 3}, {1, 3}, {2, 3}}};
    sum.op = "+";
    sum.holes = {0, 1, 2};
    FractionCase picture;
    // The empty middle term still takes its place, so the right-hand fraction stays at index 2.
    // The hole must point there, as a hole on an empty term is refused.
    picture.terms = {{{3, 4}, {}, {3, 4}}};
    picture.op = "=";
    picture.holes = {2};
    picture.photo = true;
    fr.cases = {sum, picture};
    fr.order = {0, 1};
    std::string text = encode_saved_exercise(fr);
    // An empty term is written as an empty array.
    EXPECT_EQ(nlohmann::json::parse(text)["examples"][1]["terms"][1], nlohmann::json::array());
    auto fback = decode_saved_exercise("Fra", text);
    ASSERT_TRUE(fback);
    EXPECT_EQ(fback->cases, fr.cases);
    // A fraction exercise fills cases and leaves examples empty, and total() then counts the
    // cases.
    EXPECT_TRUE(fback->examples.empty());
    EXPECT_EQ(fback->total(), 2);
}

TEST(SavedExercise, NumbersAreReadForgivingly) {
    // Reals are cut toward zero; missing counters start at 0; the operator text is kept.
    auto ex = decode_saved_exercise(
        "Sub", R"({"examples": [[9.9, 4, 5.2, "-"], [7, 7, 0, "-", "extra"]], "order": [1.0, 0], "done": 1.8})");
    // In the first row 9.9 becomes 9 and 5.2 becomes 5, and in the second the fifth item is
    // ignored. The order entry 1.0 is taken as index 1, and done is cut from 1.8 to 1, which is
    // still below the total of 2.
    ASSERT_TRUE(ex);
    EXPECT_EQ(ex->examples[0], (MathExample{9, 4, 5, "-"}));
    EXPECT_EQ(ex->examples[1], (MathExample{7, 7, 0, "-"}));
    EXPECT_EQ(ex->done, 1);
    EXPECT_EQ(ex->elapsed, 0.0);
    EXPECT_EQ(ex->errors, 0);
}

TEST(SavedExercise, UnsaneTimesAndCountsAreTamed) {
    struct Case { const char* members; double elapsed; int errors; };
    // Unlike a bad done or order, a bad time or error count does not cost the child the exercise.
    // Negatives and text become 0, huge values stop at the SAVED_MAX limits, and 4.9 errors are
    // cut to 4.
    for (const Case& c : {Case{R"("elapsed": -5, "errors": -3)", 0.0, 0},
                          Case{R"("elapsed": 1e308, "errors": 1e300)", tw::SAVED_MAX_SECONDS, tw::SAVED_MAX_ERRORS},
                          Case{R"("elapsed": 0.25, "errors": 4.9)", 0.25, 4},
                          Case{R"("elapsed": "soon", "errors": "many")", 0.0, 0},
                          Case{R"("elapsed": 61.5, "errors": 3)", 61.5, 3}}) {
        SCOPED_TRACE(c.members);
        // The rest of the entry is kept sound, with one example and an order of just index 0, so
        // the outcome depends on the two members under test.
        auto ex = decode_saved_exercise(
            "Add", std::string(R"({"examples": [[1, 1, 2, "+"]], "order": [0], )") + c.members + "}");
        ASSERT_TRUE(ex);
        EXPECT_DOUBLE_EQ(ex->elapsed, c.elapsed);
        EXPECT_EQ(ex->errors, c.errors);
    }
    // Converting a double beyond the range of int is undefined in C++, so raising the limit above
    // this value would break code that turns the seconds into an int.
    EXPECT_LE(tw::SAVED_MAX_SECONDS, 2147483647.0);  // whole seconds of a tamed time fit an int
}

TEST(SavedExercise, DamagedEntriesAreAbsent) {
    // Three sound examples without the outer braces, so each case can append its own order and
    // done. A valid order must name 0, 1 and 2 once each: [0, 1] is too short and [0, 1, 1]
    // repeats an entry.
    const std::string add = R"("examples": [[1, 1, 2, "+"], [2, 2, 4, "+"], [3, 3, 6, "+"]])";
    // Leaving out photo is not damage in itself: the last test loads a case without it, so the
    // later rows can omit it.
    const std::string fra_terms = R"("op": "+", "photo": false)";
    struct Case { const char* why; std::string operation; std::string text; };
    const std::vector<Case> cases = {
        {"empty text", "Add", ""},
        {"not JSON", "Add", "{oops"},
        {"not an object", "Add", "[1, 2, 3]"},
        {"no examples", "Add", R"({"examples": [], "order": []})"},
        {"examples not an array", "Add", R"({"examples": {"a": 1}, "order": [0]})"},
        {"order too short", "Add", "{" + add + R"(, "order": [0, 1]})"},
        {"order missing", "Add", "{" + add + "}"},
        {"order entry out of range", "Add", "{" + add + R"(, "order": [0, 1, 3]})"},
        {"negative order entry", "Add", "{" + add + R"(, "order": [0, -1, 2]})"},
        {"order entry repeated", "Add", "{" + add + R"(, "order": [0, 1, 1]})"},
        {"order entry not a number", "Add", "{" + add + R"(, "order": [0, "1", 2]})"},
        {"done equals the total", "Add", "{" + add + R"(, "order": [0, 1, 2], "done": 3})"},
        {"done below zero", "Add", "{" + add + R"(, "order": [0, 1, 2], "done": -1})"},
        {"done beyond int", "Add", "{" + add + R"(, "order": [0, 1, 2], "done": 1e12})"},
        {"example with three items", "Add", R"({"examples": [[1, 1, 2]], "order": [0]})"},
        {"example number not a number", "Add", R"({"examples": [["one", 1, 2, "+"]], "order": [0]})"},
        {"example number beyond int", "Add", R"({"examples": [[3000000000, 1, 2, "+"]], "order": [0]})"},
        {"operator not text", "Add", R"({"examples": [[1, 1, 2, 43]], "order": [0]})"},
        {"unknown operator", "Add", R"({"examples": [[1, 1, 2, "x"]], "order": [0]})"},
        {"something else among examples", "Add", R"({"examples": [[1, 1, 2, "+"], 7], "order": [0, 1]})"},
        {"fraction case under Add", "Add", R"({"examples": [{"terms": [[1,2],[],[1,2]], "op": "=", "holes": [2]}], "order": [0]})"},
        {"whole-number example under Fra", "Fra", R"({"examples": [[1, 1, 2, "+"]], "order": [0]})"},
        {"two terms", "Fra", R"({"examples": [{"terms": [[1,3],[2,3]], "holes": [0], )" + fra_terms + R"(}], "order": [0]})"},
        {"four terms", "Fra", R"({"examples": [{"terms": [[1,3],[1,3],[2,3],[1,3]], "holes": [0], )" + fra_terms + R"(}], "order": [0]})"},
        {"no terms", "Fra", R"({"examples": [{"holes": [0], )" + fra_terms + R"(}], "order": [0]})"},
        {"empty holes", "Fra", R"({"examples": [{"terms": [[1,3],[1,3],[2,3]], "holes": [], )" + fra_terms + R"(}], "order": [0]})"},
        {"holes missing", "Fra", R"({"examples": [{"terms": [[1,3],[1,3],[2,3]], )" + fra_terms + R"(}], "order": [0]})"},
        {"hole outside 0..2", "Fra", R"({"examples": [{"terms": [[1,3],[1,3],[2,3]], "holes": [3], )" + fra_terms + R"(}], "order": [0]})"},
        {"hole on an empty term", "Fra", R"({"examples": [{"terms": [[1,2],[],[1,2]], "holes": [1], "op": "="}], "order": [0]})"},
        {"denominator of a billion", "Fra", R"({"examples": [{"terms": [[1,1000000000],[],[1,1000000000]], "holes": [2], "op": "="}], "order": [0]})"},
        {"denominator 13", "Fra", R"({"examples": [{"terms": [[1,13],[],[1,13]], "holes": [2], "op": "="}], "order": [0]})"},
        {"denominator 0", "Fra", R"({"examples": [{"terms": [[0,0],[],[1,2]], "holes": [2], "op": "="}], "order": [0]})"},
        {"numerator above the denominator", "Fra", R"({"examples": [{"terms": [[5,4],[],[1,2]], "holes": [2], "op": "="}], "order": [0]})"},
        {"negative numerator", "Fra", R"({"examples": [{"terms": [[-1,4],[],[1,2]], "holes": [2], "op": "="}], "order": [0]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // A fresh string for each case, so a reason left by an earlier refusal cannot satisfy the
        // check.
        std::string why;
        // The third argument is optional and receives the reason for the refusal. The test asks
        // only that some reason is given, so the wording may change.
        EXPECT_FALSE(decode_saved_exercise(c.operation, c.text, &why).has_value()) << c.text;
        EXPECT_FALSE(why.empty());
    }
}

TEST(SavedExercise, TheLargestFractionsStillLoad) {
    // 11/12 is the largest term any fraction set makes; 12/12 the largest whole.
    auto ex = decode_saved_exercise(
        "Fra", R"({"examples": [{"terms": [[11,12],[],[12,12]], "holes": [0, 2], "op": "="}], "order": [0]})");
    // Stops the test here on a refusal, since the lines below read through the optional.
    ASSERT_TRUE(ex);
    EXPECT_EQ(ex->cases[0].terms[0].numerator, 11);
    EXPECT_EQ(ex->cases[0].terms[2].denominator, 12);
    EXPECT_TRUE(ex->cases[0].terms[1].empty());
    EXPECT_EQ(ex->cases[0].op, "=");
    // The text has no photo member, which reads as false.
    EXPECT_FALSE(ex->cases[0].photo);
}

}  // namespace
