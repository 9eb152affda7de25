// paint_progress.cpp: unfinished paintings to and from their preference text.
#include "core/paint/paint_progress.h"

#include <nlohmann/json.hpp>

#include "core/paint/paint_save.h"
#include "services/game_data.h"
#include "services/prefs/prefs.h"
#include "services/services.h"

namespace tw {
namespace {

using json = nlohmann::json;

// Converts an unfinished painting to JSON text and back, and keeps that text in the preferences
// under a key for each level and difficulty. store writes what to_text makes; load reads it and
// passes it to parse, which checks each value before taking it and gives up at the first bad one.
// The two sides share a fixed layout, so a change to to_text needs the same change in parse.
bool whole_in(const json& v, int64_t lo, int64_t hi) {
    return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

}  // namespace

std::string PaintProgress::key(int level) {
    // Stands in when no game data service exists, so a key can still be formed.
    GameData fallback;
    const GameData* data = svc::data() ? svc::data() : &fallback;
    return data->paint_key("OPEN", level);
}

std::string PaintProgress::to_text() const {
    json out;
    out["pots"] = pots;
    out["good"] = good;
    out["bad"] = bad;
    json list = json::array();
    // Each element is a record by position: colour, filled, answer, example, as in [4, 1, 12,
    // "5+7"]. It holds no element index, so the order must be the level's own.
    for (const Element& e : elements) list.push_back({e.color, e.filled ? 1 : 0, e.answer, e.example});
    out["elements"] = std::move(list);
    // An example with invalid UTF-8 would make a plain dump throw; replace writes a substitute
    // character instead.
    return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<PaintProgress> PaintProgress::parse(const std::string& text, size_t element_count) {
    json root = json::parse(text, nullptr, false);
    if (!root.is_object()) return std::nullopt;
    PaintProgress p;
    auto pots = root.find("pots");
    if (pots == root.end() || !pots->is_array() || pots->size() != p.pots.size()) return std::nullopt;
    for (size_t i = 0; i < p.pots.size(); ++i) {
        if (!whole_in((*pots)[i], 0, MAX_NUMBER)) return std::nullopt;
        p.pots[i] = (*pots)[i].get<int>();
    }
    auto good = root.find("good"), bad = root.find("bad");
    if (good == root.end() || bad == root.end() || !whole_in(*good, 0, 1000000) || !whole_in(*bad, 0, 1000000))
        return std::nullopt;
    p.good = good->get<int>();
    p.bad = bad->get<int>();
    auto elements = root.find("elements");
    // The count is the only check that ties the text to the level, since the records name no
    // element.
    if (elements == root.end() || !elements->is_array() || elements->size() != element_count) return std::nullopt;
    for (const json& e : *elements) {
        // The order matters: the size is tested before indexing, which is unchecked on a const
        // array, and is_string before get, which throws on another type.
        if (!e.is_array() || e.size() != 4 || !whole_in(e[0], 1, GameData::MAX_COLOR_NUMBER) || !whole_in(e[1], 0, 1) ||
            !whole_in(e[2], -1, MAX_NUMBER) || !e[3].is_string() || e[3].get<std::string>().size() > MAX_EXAMPLE)
            return std::nullopt;
        p.elements.push_back({e[0].get<int>(), e[1].get<int>() == 1, e[2].get<int>(), e[3].get<std::string>()});
    }
    return p;
}

void PaintProgress::store(int level, const PaintProgress& progress) {
    if (PaintSave::suppress_persist) return;
    Prefs* prefs = svc::prefs();
    if (!prefs) return;
    prefs->set_string(key(level), progress.to_text());
    prefs->save();
}

std::optional<PaintProgress> PaintProgress::load(int level, size_t element_count) {
    // The screenshot tool's switches: a preview painting or ignored preferences show no unfinished one.
    if (PaintSave::ignore_prefs || PaintSave::preview_colors.count(level)) return std::nullopt;
    Prefs* prefs = svc::prefs();
    if (!prefs) return std::nullopt;
    std::string text = prefs->get_string(key(level), "");
    // Empty text means nothing is stored, so it returns before parse and logs no refusal.
    if (text.empty()) return std::nullopt;
    auto p = parse(text, element_count);
    if (!p)
        if (GameLog* log = svc::log())
            log->warning("Paint", "unfinished painting refused", {{"key", key(level)}, {"elements", (int)element_count}});
    return p;
}

void PaintProgress::forget(int level) {
    // Removes the entry for the current difficulty only; those for other difficulties have keys of
    // their own.
    if (Prefs* prefs = svc::prefs())
        if (prefs->has_key(key(level))) prefs->erase(key(level));
}

}  // namespace tw
