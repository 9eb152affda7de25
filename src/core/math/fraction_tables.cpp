// fraction_tables.cpp: the fraction sets and the rules that generate their cases.
#include "core/math/fraction_tables.h"

#include <algorithm>

namespace tw {

// Generates the cases of a fraction set from a short table row instead of storing them. A set code
// is looked up in SETS, then add_cases runs for the row's denominators in their listed order, and
// the row's kind text picks the generating rule. A kind that add_cases does not know yields no
// cases. The results are rebuilt on each call, and the same code gives the same order. The tile
// values come from a finished pool, so they follow the generated terms.
const std::array<FractionSet, 8> FractionTables::SETS = {{
    {601, "parts", {2, 3, 4, 5, 6, 8}, 16, {3, 4}, "labelFractionSet601"},
    {602, "addsub", {2, 4}, 12, {1, 4}, "labelFractionSet602"},
    {603, "addsub", {3, 6}, 16, {2, 3}, "labelFractionSet603"},
    {604, "addsub", {5, 10}, 16, {3, 5}, "labelFractionSet604"},
    {605, "add", {2, 3, 4, 5, 6, 7, 8, 9, 10}, 20, {2, 8}, "labelFractionSet605"},
    {606, "sub", {2, 3, 4, 5, 6, 7, 8, 9, 10}, 20, {5, 8}, "labelFractionSet606"},
    {607, "whole", {2, 3, 4, 5, 6, 8, 10}, 16, {8, 8}, "labelFractionSet607"},
    {608, "equal", {2, 3, 4, 5}, 16, {1, 2}, "labelFractionSet608"},
}};

namespace {

// Denominator 0 makes empty() true, which marks the unused middle slot in the two-term forms.
const FractionTerm NO_TERM{};

// The cases of one denominator, in the order of the set's kind.
void add_cases(const std::string& kind, int d, std::vector<FractionCase>& out) {
    if (kind == "parts") {
        // d = 4 gives 1/4, 2/4 and 3/4; the right term (index 2) is the only gap, since the left
        // one appears as a picture.
        for (int n = 1; n < d; ++n) out.push_back(FractionCase{{{{n, d}, NO_TERM, {n, d}}}, "=", {2}, true});
    } else if (kind == "add" || kind == "sub" || kind == "addsub") {
        const bool adds = kind != "sub", subtracts = kind != "add";
        for (int a = 1; a < d; ++a) {
            // The bound keeps a + b at or below d, so no sum exceeds one whole. For d = 3 the
            // pairs are 1+1, 1+2 and 2+1.
            for (int b = 1; b <= d - a; ++b) {
                int c = a + b;
                if (adds) out.push_back(FractionCase{{{{a, d}, {b, d}, {c, d}}}, "+", {0, 1, 2}});
                // Built from the sum, so the result a is at least 1 and never negative: 1/3 + 2/3
                // = 3/3 turns into 3/3 - 2/3 = 1/3.
                if (subtracts) out.push_back(FractionCase{{{{c, d}, {b, d}, {a, d}}}, "-", {0, 1, 2}});
            }
        }
    } else if (kind == "whole") {
        // The whole d/d is never the gap: a child fills in the parts, not the whole.
        for (int a = 1; a < d; ++a) {
            int b = d - a;
            out.push_back(FractionCase{{{{a, d}, {b, d}, {d, d}}}, "+", {0, 1}});
            out.push_back(FractionCase{{{{d, d}, {b, d}, {a, d}}}, "-", {1, 2}});
        }
    } else if (kind == "equal") {
        for (int f : FractionTables::EQUAL_FACTORS) {
            int big = d * f;
            // Skips just this factor and goes on with the next, so the factors need not be sorted.
            if (big > FractionTables::EQUAL_MAX_DEN) continue;
            for (int n = 1; n < d; ++n) {
                // Both directions are made, with the gap on the right: 1/2 with factor 2 gives 1/2
                // = 2/4, then 2/4 = 1/2.
                out.push_back(FractionCase{{{{n, d}, NO_TERM, {n * f, big}}}, "=", {2}});
                out.push_back(FractionCase{{{{n * f, big}, NO_TERM, {n, d}}}, "=", {2}});
            }
        }
    }
}

}  // namespace

bool FractionTables::is_fraction_number(int code) {
    return set_of(code).has_value();
}

std::optional<FractionSet> FractionTables::set_of(int code) {
    for (const FractionSet& s : SETS)
        if (s.code == code) return s;
    return std::nullopt;
}

int FractionTables::first_code() {
    // Depends on the row order of SETS: putting another row first changes this result.
    return SETS.front().code;
}

std::vector<FractionCase> FractionTables::cases(int code) {
    std::vector<FractionCase> out;
    std::optional<FractionSet> set = set_of(code);
    if (!set) return out;
    for (int d : set->dens) add_cases(set->kind, d, out);
    return out;
}

std::vector<std::string> FractionTables::digits(const std::vector<FractionCase>& pool) {
    // Starting at 1 means that even an empty pool yields the tile "1".
    int largest = 1;
    for (const FractionCase& fc : pool)
        for (const FractionTerm& t : fc.terms)
            if (!t.empty()) largest = std::max(largest, t.numerator);
    std::vector<std::string> out;
    for (int v = 1; v <= largest; ++v) out.push_back(std::to_string(v));
    return out;
}

}  // namespace tw
