// example_tables.h: the game's store of arithmetic examples and button values, read from
// assets/data/math_tables.json once per run, plus the example-text parser and the shuffled index lists
// every math activity uses. A missing or broken file leaves every table empty for the run.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/math/math_example.h"

namespace tw {

class ExampleTables {
public:
    static constexpr const char* FILE_PATH = "assets/data/math_tables.json";

    // The table under key: an empty array when the key is missing or its value is not an array.
    // The first call loads and parses the file; the result is kept for the run.
    static const nlohmann::json& table(const std::string& key);

    // Splits "a op b = c". No operator after the first character gives {0, 0, 0, "+"}; a text that
    // try_parse refuses for another reason gives the same.
    static MathExample parse(std::string_view text);
    // The same split, but null for any malformed text: no operator after the first character, no "=",
    // a piece that is not a whole number in int range, or text after c.
    static std::optional<MathExample> try_parse(std::string_view text);

    // Every well-formed example text of a table, parsed, in table order; malformed or non-text entries
    // are skipped (and logged), so drawing from the result never meets a broken example.
    static std::vector<MathExample> examples(const std::string& key);
    // The values of a button list, in order: JSON whole numbers, or texts of decimal digits. Any other
    // entry is skipped (and logged).
    static std::vector<int> button_values(const std::string& key);

    // 0 .. count - 1 in uniformly random order (the shared generator of rt::sys::rng()); empty for count <= 0.
    static std::vector<int> shuffled_indices(int count);

    // Forgets the loaded file, so the next table() reads it again (tests point the resource root elsewhere).
    static void reset();
};

}  // namespace tw
