// game_data.cpp: start values from the preferences and the result-key builders.
#include "services/game_data.h"

#include <algorithm>

#include "services/prefs/prefs.h"

namespace tw {

GameData::GameData(const Prefs* prefs) {
    if (!prefs) return;
    // The stored number is 64-bit, so it is clamped before narrowing; a huge value cannot wrap
    // into a plausible index. Loc later limits it to the language list.
    if (prefs->has_key("LngI")) language_index = (int)std::clamp<int64_t>(prefs->get_int("LngI", 0), INT32_MIN, INT32_MAX);
    read_order_mode(prefs);
}

int GameData::stored_order_mode(const Prefs* prefs) {
    return prefs ? (int)std::clamp<int64_t>(prefs->get_int("RandomCases", 1), 0, 1) : 1;
}

rt::Color GameData::palette_color(int color_index) {
    // Index 0 gives PALETTE[0] and 9 gives PALETTE[6].
    return PALETTE[std::clamp(color_index, 1, MAX_COLOR_NUMBER) - 1];
}

std::string GameData::paint_key(const std::string& what, int level) const {
    // Uses the difficulty set at the moment of the call: "GOOD", difficulty 2, level 5 ends in
    // "GOOD25".
    return "PaintDataResultNumber" + what + std::to_string(difficulty_coeff) + std::to_string(level);
}

std::string GameData::math_key(const std::string& operation, int number, int index) const {
    // Only "Mul" looks at the order mode; 7 and 3 in fixed order end in
    // "MulNotRandomCases7Index3".
    if (operation == "Mul" && random_cases == 0)
        return "DataResultNumber" + operation + "NotRandomCases" + std::to_string(number) + "Index" +
               std::to_string(index);
    return "DataResultNumber" + operation + std::to_string(number) + "Index" + std::to_string(index);
}

}  // namespace tw
