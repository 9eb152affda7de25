// saved_exercise.cpp: writing and validating the JSON text of an unfinished math exercise.
#include "core/math/saved_exercise.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <nlohmann/json.hpp>

namespace tw {
namespace {

using json = nlohmann::json;
using ojson = nlohmann::ordered_json;

// The one operation whose items are read as fraction cases; any other name is read as whole-number
// examples.
const char* const FRACTION_OPERATION = "Fra";

// A JSON number as a whole number, cut toward zero; null for non-numbers and values outside int.
std::optional<int> whole_of(const json& v) {
    if (v.is_number_integer()) {
        // Unsigned values are tested in their own type. Read as int64_t, 18446744073709551615
        // would become -1 and pass the range test below.
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(INT_MAX)) return std::nullopt;
            return static_cast<int>(u);
        }
        auto i = v.get<int64_t>();
        if (i < INT_MIN || i > INT_MAX) return std::nullopt;
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        // Cutting comes before the range test, so 3.9 gives 3 and 2147483647.9 still fits as
        // 2147483647.
        double d = std::trunc(v.get<double>());
        // The range test comes before the conversion: casting an out-of-range double is undefined.
        if (!std::isfinite(d) || d < static_cast<double>(INT_MIN) || d > static_cast<double>(INT_MAX))
            return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

bool fail(std::string* why, const std::string& reason) {
    // Returning false lets a reader record the reason and leave in a single statement.
    if (why) *why = reason;
    return false;
}

ojson term_json(const FractionTerm& t) {
    // An empty array holds the place of a term that is not shown, so the list keeps three entries
    // and the hole indices still match.
    if (t.empty()) return ojson::array();
    return ojson::array({t.numerator, t.denominator});
}

// [a, b, c, operator]; the operator must be one the parser knows.
bool read_example(const json& e, MathExample& out, std::string* why) {
    if (!e.is_array()) return fail(why, "a fraction case where whole-number examples belong");
    // Items after the fourth are ignored.
    if (e.size() < 4) return fail(why, "an example with fewer than four items");
    auto a = whole_of(e[0]), b = whole_of(e[1]), c = whole_of(e[2]);
    if (!a || !b || !c) return fail(why, "an example number that is not a whole number in range");
    if (!e[3].is_string()) return fail(why, "an example operator that is not text");
    const std::string& op = e[3].get_ref<const std::string&>();
    if (op != "+" && op != "-" && op != "*" && op != ":") return fail(why, "an unknown operator");
    out = MathExample{*a, *b, *c, op};
    return true;
}

// {"terms": [three terms], "op", "holes", "photo"}; every term shown on the board must be drawable and
// every hole must name a shown term, so the board never meets a gap it cannot show.
bool read_case(const json& e, FractionCase& out, std::string* why) {
    if (!e.is_object()) return fail(why, "a whole-number example where fraction cases belong");
    auto terms = e.find("terms");
    if (terms == e.end() || !terms->is_array() || terms->size() != 3)
        return fail(why, "a fraction case without exactly three terms");
    FractionCase fc;
    for (size_t i = 0; i < 3; ++i) {
        // The term keeps its default denominator 0 when skipped, so a hole that names it is
        // refused further down.
        const json& t = (*terms)[i];
        if (!t.is_array() || t.size() < 2) continue;  // a term the form does not show
        auto num = whole_of(t[0]), den = whole_of(t[1]);
        // The null tests come first because the later ones dereference the values. A whole such as
        // 4/4 and a zero such as 0/4 pass; 5/4 does not.
        if (!num || !den || *den < 1 || *den > SAVED_MAX_DENOMINATOR || *num < 0 || *num > *den)
            return fail(why, "a fraction term outside 0..d / 1..12");
        fc.terms[i] = FractionTerm{*num, *den};
    }
    auto op = e.find("op");
    // A missing or non-text operator becomes "+" and does not reject the case.
    fc.op = (op != e.end() && op->is_string()) ? op->get<std::string>() : "+";
    auto holes = e.find("holes");
    if (holes == e.end() || !holes->is_array() || holes->empty()) return fail(why, "a fraction case without holes");
    // Holes are read after the terms because the check looks up the term they name. The range test
    // must precede the lookup, which would otherwise index outside the array.
    for (const json& h : *holes) {
        auto hole = whole_of(h);
        if (!hole || *hole < 0 || *hole > 2 || fc.terms[static_cast<size_t>(*hole)].empty())
            return fail(why, "a hole outside 0..2 or on an empty term");
        fc.holes.push_back(*hole);
    }
    auto photo = e.find("photo");
    fc.photo = photo != e.end() && photo->is_boolean() && photo->get<bool>();
    // The caller's case is written only after every check has passed.
    out = std::move(fc);
    return true;
}

// The order must show every item exactly once.
bool is_permutation_of(const std::vector<int>& order, int n) {
    // With the length equal to n, entries in range and no repeats, nothing can be left out. For n
    // = 3, [2, 0, 1] passes and [0, 0, 2] fails at the second 0.
    if (static_cast<int>(order.size()) != n) return false;
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int k : order) {
        if (k < 0 || k >= n || seen[static_cast<size_t>(k)]) return false;
        seen[static_cast<size_t>(k)] = true;
    }
    return true;
}

}  // namespace

std::string encode_saved_exercise(const SavedExercise& ex) {
    ojson items = ojson::array();
    for (const MathExample& e : ex.examples) items.push_back(ojson::array({e.a, e.b, e.c, e.op}));
    for (const FractionCase& fc : ex.cases) {
        ojson terms = ojson::array();
        for (const FractionTerm& t : fc.terms) terms.push_back(term_json(t));
        items.push_back(ojson{{"terms", terms}, {"op", fc.op}, {"holes", fc.holes}, {"photo", fc.photo}});
    }
    // A non-finite number has no JSON form and would be written as null, so it is replaced by 0
    // here.
    double elapsed = std::isfinite(ex.elapsed) ? std::clamp(ex.elapsed, 0.0, SAVED_MAX_SECONDS) : 0.0;
    // The ordered JSON type keeps the keys in this sequence. done and order are written unchanged;
    // range checks on them happen in the caller and on decoding.
    ojson root = {{"v", 1},
                  {"done", ex.done},
                  {"elapsed", elapsed},
                  {"errors", std::max(ex.errors, 0)},
                  {"order", ex.order},
                  {"examples", std::move(items)}};
    return root.dump();
}

std::optional<SavedExercise> decode_saved_exercise(const std::string& operation, const std::string& text,
                                                   std::string* why) {
    if (text.empty()) {
        fail(why, "empty");
        return std::nullopt;
    }
    // The false turns exceptions off, so malformed text comes back as a discarded value, tested
    // next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        fail(why, root.is_discarded() ? "not JSON" : "not a JSON object");
        return std::nullopt;
    }
    SavedExercise ex;
    const bool fractions = operation == FRACTION_OPERATION;
    auto items = root.find("examples");
    if (items != root.end() && items->is_array()) {
        for (const json& e : *items) {
            // The reader fills the item just added. If it fails, the half-built exercise is
            // dropped as a whole, so a default item never reaches the caller.
            bool ok = fractions ? read_case(e, ex.cases.emplace_back(), why)
                                : read_example(e, ex.examples.emplace_back(), why);
            if (!ok) return std::nullopt;
        }
    }
    const int total = ex.total();
    // Also catches a missing "examples" key or one that is not a list.
    if (total == 0) {
        fail(why, "no examples");
        return std::nullopt;
    }
    auto order = root.find("order");
    if (order != root.end() && order->is_array()) {
        for (const json& k : *order) {
            auto v = whole_of(k);
            if (!v) {
                fail(why, "an order entry that is not a whole number");
                return std::nullopt;
            }
            ex.order.push_back(*v);
        }
    }
    // A missing order leaves the list empty, which fails here because total is at least 1.
    if (!is_permutation_of(ex.order, total)) {
        fail(why, "order is not a permutation of the examples");
        return std::nullopt;
    }
    // The pointer refers into root, so root must outlive it and stay unchanged while it is used.
    auto number_or = [&](const char* name) -> const json* {
        auto it = root.find(name);
        return (it != root.end() && it->is_number()) ? &*it : nullptr;
    };
    // Without a numeric "done" the exercise starts at 0. A number outside int rejects the entry,
    // since the position cannot be trusted.
    if (const json* d = number_or("done")) {
        auto v = whole_of(*d);
        if (!v) {
            fail(why, "done out of range");
            return std::nullopt;
        }
        ex.done = *v;
    }
    // Keeps at least one item open to resume with: for 16 items, 15 is the highest accepted value.
    if (ex.done < 0 || ex.done >= total) {
        fail(why, "done outside 0 .. total - 1");
        return std::nullopt;
    }
    if (const json* s = number_or("elapsed")) {
        double v = s->get<double>();
        // Time and errors are repaired where order and done reject the entry: -5 seconds becomes
        // 0.
        ex.elapsed = std::isfinite(v) && v > 0.0 ? std::min(v, SAVED_MAX_SECONDS) : 0.0;
    }
    if (const json* e = number_or("errors")) {
        double v = std::trunc(e->get<double>());
        // The cap is applied while the value is still a double, so 1e20 becomes 1000000 before the
        // cast and never overflows int.
        ex.errors = std::isfinite(v) && v > 0.0 ? static_cast<int>(std::min(v, double(SAVED_MAX_ERRORS))) : 0;
    }
    return ex;
}

}  // namespace tw
