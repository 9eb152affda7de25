// default_shots.h: the nineteen shots the tool takes without arguments, in their order, written out
// here so tests compare the tool with the list as it is meant to be.
#pragma once
#include <string>
#include <vector>

namespace twtest {

inline const std::vector<std::string>& default_shots() {
    static const std::vector<std::string> list = {
        "start_scene",     "start_settings",       "start_languages",  "select_difficulty",
        "select_level",    "paint",                "math_select_difficulty", "math_select_number",
        "math_game",       "math_game_played",     "math_statistic",   "math_three_select_number",
        "math_three_game", "fraction_menu",        "fraction_game",    "fraction_game_played",
        "fraction_parts",  "fraction_equal",       "fraction_stats"};
    return list;
}

}  // namespace twtest
