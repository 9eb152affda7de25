// paint_object_map.h: what each element of a paint level is (its object type) and therefore which colours
// suit it: a cloud is never green, a lily pad only green. The map file is read on the first question and
// kept for the run once it has content; an empty or missing map is tried again on the next question, so
// a file that appears later is still found.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace tw {

class PaintObjectMap {
public:
    static constexpr const char* MAP_PATH = "assets/data/paint_object_map.json";
    static constexpr const char* FREE_TYPE = "free";
    // Colour names of the colour indices 1..7, in that order.
    static constexpr std::array<const char*, 7> COLOR_NAMES = {"red", "orange", "yellow", "green",
                                                               "cyan", "blue", "violet"};

    // The element's object type; "free" when the level, the element or its type is missing.
    static std::string type_id(int level, int index);
    // The type's display title; the type name itself when the type or its title is missing.
    static std::string type_title(const std::string& type_name);
    // Colour indices the element never gets: its own "exclude" when present, else its type's.
    static std::vector<int> excluded_colors(int level, int index);
    // The colours the element may get, narrowed to `variants` (colours counted from 0) where that leaves
    // any; never empty.
    static std::vector<int> allowed_colors(int level, int index, const std::vector<int>& variants = {});
    // One entry of allowed_colors, drawn uniformly by position from the shared generator.
    static int pick_color(int level, int index, const std::vector<int>& variants = {});
    static bool has_level(int level);
    // Members of the level's "elements" object; 0 when the level is missing or not an object.
    static int element_count(int level);
    // The colour index of a colour name, or 0 for a name not in COLOR_NAMES.
    static int color_of_name(const std::string& name);

    // Forgets the loaded map, so the next question reads the file again (tests).
    static void reset();
};

}  // namespace tw
