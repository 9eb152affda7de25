// loc.cpp: loading and merging the locale tables, lookups with the English fallback, language choice.
#include "services/loc/loc.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "runtime/platform/files.h"
#include "runtime/platform/system.h"
#include "runtime/text/text.h"
#include "services/game_data.h"
#include "services/log/game_log.h"
#include "services/prefs/prefs.h"
#include "services/services.h"

namespace tw {
namespace {

int clamp_index(int64_t index) { return (int)std::clamp<int64_t>(index, 0, Loc::lang_count() - 1); }

// A file that is missing, malformed or not an object reads as an empty object, and the log says which
// file once: a language whose texts silently fell back to English looked like a translation gap.
nlohmann::json read_object(const std::string& rel, GameLog* log) {
    auto text = rt::files::read_res(rel);
    if (!text) {
        if (log) log->warning_once(rel, "State", "locale file missing or unreadable", {{"file", rel}});
        return nlohmann::json::object();
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (log)
            log->warning_once(rel, "State", j.is_discarded() ? "locale file malformed" : "locale file not an object",
                              {{"file", rel}});
        return nlohmann::json::object();
    }
    return j;
}

std::string json_text(const nlohmann::json& j) {
    if (j.is_string()) return j.get<std::string>();
    // Invalid UTF-8 inside a value must not throw while it is turned into text.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Loc::Loc(Prefs* prefs, GameData* data, GameLog* log, LocOptions options)
    : _prefs(prefs), _data(data), _log(log), _options(std::move(options)) {
    if (!_options.system_locale) _options.system_locale = [] { return rt::sys::locale(); };
    // A language's texts are read when first asked for: English (the fallback) and the current
    // language at the first text, any other when the child picks it. Reading all 27 at start cost
    // about 10 ms and 2 MB before the first frame, for tables that are the same whenever read.
    _tables.resize(LANGS.size());
    _loaded.assign(LANGS.size(), false);

    int& index = _data ? _data->language_index : _own_index;
    if (!_prefs || !_prefs->has_key("LngI")) {
        // Not stored: detected again at every start until the child picks a language.
        std::string locale = _options.system_locale();
        index = index_from_locale(locale);
        if (_log) _log->info("State", "language from system \u2014 " + lang_code(), {{"locale", locale}});
    } else {
        index = clamp_index(index);
    }
    rt::set_text_language(lang_code());
}

void Loc::load_table(int index) const {
    _loaded[(size_t)index] = true;
    std::string code(LANGS[index].code);
    nlohmann::json merged = read_object(_options.locale_dir + "/" + code + ".json", _log);
    // Each activity keeps its texts in "<area>_<code>.json" beside the language's main file, so texts
    // added for one screen never touch another's file; they merge in name order over the main file.
    std::string suffix = "_" + code + ".json";
    std::vector<std::string> parts;
    if (!_listed) {
        _locale_files = rt::files::list_res(_options.locale_dir);
        _listed = true;
    }
    for (const auto& name : _locale_files)
        if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            name.find('_') == name.size() - suffix.size())
            parts.push_back(name);
    std::sort(parts.begin(), parts.end());
    for (const auto& part : parts) {
        nlohmann::json area = read_object(_options.locale_dir + "/" + part, _log);
        for (auto& [key, value] : area.items()) merged[key] = value;
    }
    Table& table = _tables[index];
    for (auto& [key, value] : merged.items()) {
        Entry e;
        if (value.is_string()) {
            e.kind = Entry::TEXT;
            e.text = normalize(value.get<std::string>());
        } else if (value.is_array()) {
            e.kind = Entry::ARRAY;
            e.text = json_text(value);
            for (const auto& item : value) e.items.push_back(normalize(json_text(item)));
        } else {
            e.kind = Entry::OTHER;
            e.text = json_text(value);
        }
        table[key] = std::move(e);
    }
}

const Loc::Entry* Loc::find(int index, const std::string& key) const {
    if (!_loaded[(size_t)index]) load_table(index);
    const Table& table = _tables[index];
    auto it = table.find(key);
    return it == table.end() ? nullptr : &it->second;
}

int Loc::lang_index() const { return clamp_index(_data ? _data->language_index : _own_index); }

std::string Loc::lang_code() const { return std::string(LANGS[lang_index()].code); }

std::string Loc::t(const std::string& key) const {
    const Entry* e = find(lang_index(), key);
    if (!e || (e->kind == Entry::TEXT && e->text.empty())) e = find(0, key);
    return e ? e->text : std::string();
}

std::string Loc::t_flat(const std::string& key) const {
    std::string s = t(key);
    std::replace(s.begin(), s.end(), '\n', ' ');
    return s;
}

std::vector<std::string> Loc::list(const std::string& key) const {
    const Entry* e = find(lang_index(), key);
    if (!e || e->kind != Entry::ARRAY) e = find(0, key);
    if (!e || e->kind != Entry::ARRAY) return {};
    return e->items;
}

bool Loc::has_lang(const std::string& code) const {
    for (int i = 0; i < lang_count(); ++i)
        if (LANGS[i].code == code) {
            if (!_loaded[(size_t)i]) load_table(i);
            return !_tables[i].empty();
        }
    return false;
}

void Loc::set_language(int index) {
    int i = clamp_index(index);
    (_data ? _data->language_index : _own_index) = i;
    if (_prefs) {
        _prefs->set_int("LngI", i);
        _prefs->save();
    }
    rt::set_text_language(lang_code());
    language_changed.emit();
}

int Loc::detect_system_index() const { return index_from_locale(_options.system_locale()); }

int Loc::index_from_locale(const std::string& locale) {
    size_t a = locale.find_first_not_of(" \t\r\n"), b = locale.find_last_not_of(" \t\r\n");
    if (a == std::string::npos) return 0;
    std::string s = locale.substr(a, b - a + 1);
    for (char& c : s) {
        if (c == '-') c = '_';
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    }
    std::string prefix = s.substr(0, s.find('_'));
    for (const auto& alias : LANGUAGE_ALIASES)
        if (alias.prefix == prefix) prefix = std::string(alias.code);
    for (int i = 0; i < lang_count(); ++i)
        if (LANGS[i].code == prefix) return i;
    return 0;
}

std::string Loc::normalize(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            continue;
        }
        // The typographic quotes are three-byte UTF-8 sequences E2 80 xx.
        if ((unsigned char)c == 0xE2 && i + 2 < text.size() && (unsigned char)text[i + 1] == 0x80) {
            unsigned char k = (unsigned char)text[i + 2];
            if (k == 0x9C || k == 0x9D || k == 0x9E) {  // “ ” „
                out += '"';
                i += 2;
                continue;
            }
            if (k == 0x98 || k == 0x99) {  // ‘ ’
                out += '\'';
                i += 2;
                continue;
            }
        }
        out += c;
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string text_or_key(const std::string& key) {
    Loc* loc = svc::loc();
    return loc ? loc->t(key) : key;
}

std::string flat_text_or_key(const std::string& key) {
    Loc* loc = svc::loc();
    return loc ? loc->t_flat(key) : key;
}

std::string random_list_entry(const std::string& key) {
    Loc* loc = svc::loc();
    std::vector<std::string> items = loc ? loc->list(key) : std::vector<std::string>{};
    if (items.empty()) return "";
    return items[(size_t)rt::sys::rng().randi_range(0, (int)items.size() - 1)];
}

}  // namespace tw
