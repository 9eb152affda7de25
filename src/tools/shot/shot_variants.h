// shot_variants.h: shot names that open a math screen with a chosen operation and number. The math menus
// and the math game read "selectedOperation" and "selectedNumber" from the preferences, so a variant sets
// the two values and names the screen to open.
#pragma once
#include <string>
#include <string_view>

namespace tw {

class Prefs;
struct ShotSpec;

struct ShotVariant {
    std::string_view name;       // the shot's screen part without markers
    std::string_view screen;     // screen file to open
    std::string_view operation;  // "selectedOperation"
    int number = 0;              // "selectedNumber"
};

// The variant of that name, or null.
const ShotVariant* find_shot_variant(std::string_view name);

// Sets the variant's two preferences; without a preferences service warns naming it and sets nothing.
bool apply_shot_variant(const ShotVariant& variant, Prefs* prefs);

// The screen file a shot opens: the start screen for its panels, a variant's screen, else the screen
// part itself.
std::string shot_screen_file(const ShotSpec& spec);

}  // namespace tw
