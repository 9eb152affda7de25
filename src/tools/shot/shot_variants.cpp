// shot_variants.cpp: the table of math variants and the screen each shot opens.
#include "tools/shot/shot_variants.h"

#include <array>

#include "runtime/platform/log.h"
#include "screens/math/math_menu_parts.h"
#include "services/prefs/prefs.h"
#include "tools/shot/shot_token.h"

namespace tw {

namespace {

// Names are matched whole and the first match wins, so each must be unique. The array size is
// spelled out: with fewer rows than it says, the rest would have empty names and an empty shot
// name would find one.
constexpr std::array<ShotVariant, 10> VARIANTS = {{
    {"math_select_number", "math_select_number", "Add", 5},
    {"math_select_div", "math_select_number", "Div", 5},
    {"math_select_addsub", "math_select_number", "AddSub", 110},
    {"math_game", "math_game", "Add", 5},
    {"math_statistic", "math_statistic", "Add", 5},
    {"fraction_menu", "math_select_number", "Fra", 603},
    {"fraction_game", "math_game", "Fra", 603},
    {"fraction_parts", "math_game", "Fra", 601},
    {"fraction_equal", "math_game", "Fra", 608},
    {"fraction_stats", "math_statistic", "Fra", 603},
}};

}  // namespace

// The result points into the constant table, so it stays valid for the whole run and is not freed.
const ShotVariant* find_shot_variant(std::string_view name) {
    for (const ShotVariant& v : VARIANTS)
        if (v.name == name) return &v;
    return nullptr;
}

bool apply_shot_variant(const ShotVariant& variant, Prefs* prefs) {
    if (!prefs) {
        rt::warn("shot: no preferences service, " + std::string(variant.name) + " opens with the stored choices");
        return false;
    }
    prefs->set_string(MATH_OPERATION_KEY, std::string(variant.operation));
    prefs->set_int(MATH_NUMBER_KEY, variant.number);
    return true;
}

// The two panels are tested first, then the table, and another name passes through unchecked:
// "start_settings" gives "start_scene", "fraction_menu" gives "math_select_number", "paint" stays
// "paint".
std::string shot_screen_file(const ShotSpec& spec) {
    if (spec.base == "start_settings" || spec.base == "start_languages") return "start_scene";
    if (const ShotVariant* v = find_shot_variant(spec.base)) return std::string(v->screen);
    return spec.base;
}

}  // namespace tw
