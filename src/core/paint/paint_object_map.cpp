// paint_object_map.cpp: loading the object map once it has content, and the colour rules of an element.
#include "core/paint/paint_object_map.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "runtime/platform/files.h"
#include "runtime/platform/system.h"
#include "services/game_data.h"

namespace tw {
namespace {

using json = nlohmann::json;

// Answers what type an element has and which colours it may get, from one JSON map shared by all
// the queries. Each query reaches the map through object_map, which loads it on demand, and walks
// down it step by step, so a missing or misshapen part ends in a default instead of an exception.
// Colour rules build on each other: excluded_colors finds the banned list, allowed_colors
// subtracts it and applies the variants, and pick_color draws from the result.
json& cached_map() {
    static json map = json::object();
    return map;
}

// The map, read again while it is empty: a missing or broken file must not stick for the whole run.
const json& object_map() {
    json& map = cached_map();
    // Loading happens only while the map is empty, so pointers into it that element_entry and
    // type_object return stay valid through later queries, until reset replaces the map.
    if (!map.empty()) return map;
    auto text = rt::files::read_res(PaintObjectMap::MAP_PATH);
    if (!text) return map;
    json parsed = json::parse(*text, nullptr, false);
    // Broken text parses to a discarded value and is not stored, which leaves the map empty and
    // the next query reading the file again.
    if (parsed.is_object()) map = std::move(parsed);
    return map;
}

// levels -> level -> elements -> index, or null when a step is missing or not an object.
const json* element_entry(int level, int index) {
    const json& map = object_map();
    auto levels = map.find("levels");
    if (levels == map.end() || !levels->is_object()) return nullptr;
    auto lv = levels->find(std::to_string(level));
    if (lv == levels->end() || !lv->is_object()) return nullptr;
    auto elements = lv->find("elements");
    if (elements == lv->end() || !elements->is_object()) return nullptr;
    auto entry = elements->find(std::to_string(index));
    if (entry == elements->end() || !entry->is_object()) return nullptr;
    return &*entry;
}

std::string entry_type(const json* entry) {
    // An element without a usable type counts as the free type, so an entry for that type under
    // "types" applies to it too.
    if (!entry) return PaintObjectMap::FREE_TYPE;
    auto t = entry->find("type");
    if (t == entry->end() || !t->is_string()) return PaintObjectMap::FREE_TYPE;
    return t->get<std::string>();
}

const json* type_object(const std::string& type_name) {
    const json& map = object_map();
    auto types = map.find("types");
    if (types == map.end() || !types->is_object()) return nullptr;
    auto t = types->find(type_name);
    if (t == types->end() || !t->is_object()) return nullptr;
    return &*t;
}

}  // namespace

void PaintObjectMap::reset() {
    cached_map() = json::object();
}

int PaintObjectMap::color_of_name(const std::string& name) {
    // Positions count from 0 and colour indices from 1, so "red" gives 1 and "violet" 7. That
    // leaves 0 free to mean an unknown name, which excluded_colors relies on to skip it.
    for (size_t i = 0; i < COLOR_NAMES.size(); ++i)
        if (name == COLOR_NAMES[i]) return (int)i + 1;
    return 0;
}

std::string PaintObjectMap::type_id(int level, int index) {
    return entry_type(element_entry(level, index));
}

std::string PaintObjectMap::type_title(const std::string& type_name) {
    const json* t = type_object(type_name);
    if (!t) return type_name;
    auto title = t->find("title");
    if (title == t->end() || !title->is_string()) return type_name;
    return title->get<std::string>();
}

std::vector<int> PaintObjectMap::excluded_colors(int level, int index) {
    const json* entry = element_entry(level, index);
    const json* names = nullptr;
    // The element's own "exclude" replaces the type's list and is not merged with it. An empty
    // array therefore lifts the type's bans, and so does a value that is not an array. The
    // contains test is needed because operator[] on a const object must not be given an absent
    // key.
    if (entry && entry->contains("exclude")) {
        names = &(*entry)["exclude"];
    } else if (const json* t = type_object(entry_type(entry))) {
        auto ex = t->find("exclude");
        if (ex != t->end()) names = &*ex;
    }
    std::vector<int> out;
    if (!names || !names->is_array()) return out;
    for (const json& n : *names)
        if (n.is_string())
            if (int c = color_of_name(n.get<std::string>())) out.push_back(c);
    return out;
}

std::vector<int> PaintObjectMap::allowed_colors(int level, int index, const std::vector<int>& variants) {
    std::vector<int> excluded = excluded_colors(level, index);
    auto is_excluded = [&](int c) { return std::find(excluded.begin(), excluded.end(), c) != excluded.end(); };
    std::vector<int> allowed;
    for (int c = 1; c <= GameData::MAX_COLOR_NUMBER; ++c)
        if (!is_excluded(c)) allowed.push_back(c);
    if (!variants.empty()) {
        std::vector<int> narrowed;
        // Repeats are kept and weigh the draw: with nothing excluded, variants {0, 0, 2} give {1,
        // 1, 3}, so pick_color returns 1 twice as often as 3.
        for (int v : variants) {
            if (v < 0 || v >= GameData::MAX_COLOR_NUMBER) continue;
            int c = 1 + v;
            if (!is_excluded(c)) narrowed.push_back(c);
        }
        // When exclusions rule out every variant, the variants are ignored: variants {3} with
        // green (4) excluded leave all colours but 4.
        if (!narrowed.empty()) allowed = std::move(narrowed);
    }
    // Reached when every colour is excluded. Offering them all keeps the list non-empty, which
    // pick_color needs for its upper bound of size - 1.
    if (allowed.empty())
        for (int c = 1; c <= GameData::MAX_COLOR_NUMBER; ++c) allowed.push_back(c);
    return allowed;
}

int PaintObjectMap::pick_color(int level, int index, const std::vector<int>& variants) {
    std::vector<int> allowed = allowed_colors(level, index, variants);
    return allowed[(size_t)rt::sys::rng().randi_range(0, (int)allowed.size() - 1)];
}

bool PaintObjectMap::has_level(int level) {
    const json& map = object_map();
    auto levels = map.find("levels");
    // Tests only that the key exists, so a level whose value is not an object counts here while
    // element_count gives 0 for it.
    return levels != map.end() && levels->is_object() && levels->contains(std::to_string(level));
}

int PaintObjectMap::element_count(int level) {
    const json& map = object_map();
    auto levels = map.find("levels");
    if (levels == map.end() || !levels->is_object()) return 0;
    auto lv = levels->find(std::to_string(level));
    if (lv == levels->end() || !lv->is_object()) return 0;
    auto elements = lv->find("elements");
    if (elements == lv->end() || !elements->is_object()) return 0;
    return (int)elements->size();
}

}  // namespace tw
