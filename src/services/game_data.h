// game_data.h: the few values screens share during a run (paint palette and level count, the chosen
// paint difficulty and level, the math order mode, the language index) and the builders of the
// preference keys under which paint and math results are stored, so every writer and reader agrees.
#pragma once
#include <array>
#include <string>

#include "runtime/types.h"

namespace tw {

class Prefs;

class GameData {
public:
    static constexpr int MAX_COLOR_NUMBER = 7;
    static constexpr int MAX_LEVELS = 20;
    // Colour index i (1..7) is PALETTE[i - 1]: red, orange, yellow, green, cyan, blue, violet.
    static constexpr std::array<rt::Color, MAX_COLOR_NUMBER> PALETTE = {
        rt::Color::hex(0xFF2020), rt::Color::hex(0xFE893A), rt::Color::hex(0xFFD71D), rt::Color::hex(0x61AF1B),
        rt::Color::hex(0x49D6DF), rt::Color::hex(0x265CFA), rt::Color::hex(0xA13FD4)};

    // Takes "LngI" (when stored) and the order mode (read_order_mode) from the preferences; null: defaults.
    explicit GameData(const Prefs* prefs = nullptr);

    // The order mode "RandomCases" stands for, 1 (mixed) or 0 (in order), clamped: a parent's or a
    // damaged file's 2 reads as mixed and -3 as in order, text that is no number as the default 1. Every
    // reader of the key goes through here, so the menu's label and the game's shuffle and session key
    // never disagree. Null preferences: 1.
    static int stored_order_mode(const Prefs* prefs);
    // Sets random_cases to stored_order_mode(prefs).
    void read_order_mode(const Prefs* prefs) { random_cases = stored_order_mode(prefs); }

    // The colour of a colour index, clamped to 1..7 so a bad index still paints something.
    static rt::Color palette_color(int color_index);

    // "PaintDataResultNumber%s%d%d" of what ("GOOD", "BAD", "ALL", "DATE_TIME"), difficulty and level.
    std::string paint_key(const std::string& what, int level) const;
    // Result-record key; multiplication in fixed order keeps a series of its own.
    std::string math_key(const std::string& operation, int number, int index) const;

    int difficulty_coeff = 1;
    int min_difficulty_value = 1;
    int max_difficulty_value = 10;
    int current_level = 1;
    int max_levels = MAX_LEVELS;
    int random_cases = 1;
    int language_index = 0;
};

}  // namespace tw
