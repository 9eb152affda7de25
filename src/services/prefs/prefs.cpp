// prefs.cpp: the store, its conversions between types and its save.
#include "services/prefs/prefs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "runtime/platform/files.h"
#include "runtime/platform/numbers.h"
#include "runtime/platform/system.h"
#include "services/log/game_log.h"
#include "services/log/log_context.h"

namespace tw {
namespace {

// A real cut toward zero, kept inside the whole-number range (NaN gives the fallback).
int64_t real_to_int(double d, int64_t fallback) {
    // NaN is tested first because it fails both range checks below and casting it to an integer is
    // undefined.
    if (std::isnan(d)) return fallback;
    // The limit is 2^63, the first double past INT64_MAX, since INT64_MAX itself has no exact
    // double. Without these two checks the cast below would be undefined for such values.
    if (d >= 9.2233720368547758e18) return INT64_MAX;
    if (d <= -9.2233720368547758e18) return INT64_MIN;
    return (int64_t)std::trunc(d);
}

// A text that is a number as a whole (surrounding spaces allowed); nullopt otherwise.
std::optional<double> text_to_real(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    if (a == std::string::npos) return std::nullopt;
    double d = 0;
    if (!rt::parse_real(std::string_view(s).substr(a, b + 1 - a), d)) return std::nullopt;
    return d;
}

// The whole-number twin of text_to_real. It parses digits directly because going through a double
// loses precision above 2^53: 9007199254740993 would come back as 9007199254740992.
std::optional<int64_t> text_to_int(const std::string& s) {
    size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
    if (a == std::string::npos) return std::nullopt;
    int64_t n = 0;
    if (rt::parse_int(std::string_view(s).substr(a, b + 1 - a), n)) return n;
    return std::nullopt;
}

}  // namespace

Prefs::Prefs(GameLog* log, std::string file) : _log(log), _file(std::move(file)) {
    rt::files::ReadResult read = rt::files::read_user_result(_file);
    if (read.status == rt::files::ReadStatus::ok) {
        size_t skipped = 0;
        _values = decode_prefs(read.data, &skipped);
        // Damage does not stop the load: the entries that did parse are already in _values and are
        // used. The mark only makes the first save that has something to write move the file
        // aside.
        if (skipped > 0) _damage = "damaged";
    } else if (read.status != rt::files::ReadStatus::missing) {
        // Not read is not damaged: the file may hold all of a child's progress behind a wrong
        // permission or a moved folder. Play with defaults and leave it exactly as it is.
        _unreadable = read.why.empty() ? "unknown" : read.why;
        // A reason is filled in above even when the system gives none, because save() takes a
        // non-empty _unreadable as the sign to write nothing.
        if (_log)
            _log->warning("Save", "preferences cannot be read: kept as they are, nothing is saved",
                          {{"file", _file}, {"why", _unreadable}});
    }
}

// Called by save() just before it writes. True means the name _file is free for a new file; false
// leaves _damage set, so the next save tries the move again.
bool Prefs::move_damaged_aside() {
    if (!rt::files::user_exists(_file)) {  // gone meanwhile: nothing left to protect
        _damage.clear();
        return true;
    }
    rt::sys::DateTime t = rt::sys::local_datetime();
    char stamp[32];
    // Zero-padded, fixed-width fields, largest unit first, make the names sort by time, which
    // drop_old_damaged_copies relies on.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    std::string aside = _file + DAMAGED_MARK + stamp;
    // A name already taken gets "-2", "-3" and so on, so a copy made earlier in the same second is
    // not replaced.
    for (int n = 2; rt::files::user_exists(aside) && n < 100; ++n)
        aside = _file + DAMAGED_MARK + stamp + "-" + std::to_string(n);
    if (!rt::files::rename_user(_file, aside)) {
        if (_log && !_aside_failure_logged)
            _log->warning("Save", "damaged preferences cannot be moved aside", {{"file", _file}, {"why", _damage}});
        _aside_failure_logged = true;
        return false;
    }
    if (_log) _log->warning("Save", "damaged preferences kept aside", {{"file", aside}, {"why", _damage}});
    _damage.clear();
    // Runs after the rename, so the copy just made counts among those kept.
    drop_old_damaged_copies();
    return true;
}

// Listed names are matched by file name alone, so the folder part of _file is split off here and
// joined on again for the removal.
void Prefs::drop_old_damaged_copies() {
    std::filesystem::path rel(_file);
    std::string folder = rel.parent_path().generic_string();
    std::string prefix = rel.filename().string() + DAMAGED_MARK;
    std::vector<std::string> copies;
    for (const std::string& name : rt::files::list_user(folder))
        if (name.rfind(prefix, 0) == 0) copies.push_back(name);
    // Stamps sort by time, and a second copy within one second ("-2") after the first.
    std::sort(copies.begin(), copies.end());
    // Adding on the left keeps the unsigned arithmetic from wrapping when there are few copies.
    // With 5 copies, indexes 0 and 1 are removed; with 2, none.
    for (size_t i = 0; i + DAMAGED_KEPT < copies.size(); ++i)
        rt::files::remove_user(folder.empty() ? copies[i] : folder + "/" + copies[i]);
}

// Saving may log, so the GameLog must outlive the store; ServiceHost destroys Prefs first for
// this.
Prefs::~Prefs() { save(); }

bool Prefs::has_key(const std::string& key) const { return _values.count(key) != 0; }

int64_t Prefs::get_int(const std::string& key, int64_t fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (auto* n = std::get_if<int64_t>(&it->second)) return *n;
    if (auto* d = std::get_if<double>(&it->second)) return real_to_int(*d, fallback);
    const auto& s = std::get<std::string>(it->second);
    // The exact parse goes first; text it refuses may still read as a real, so "12.9" gives 12.
    if (auto n = text_to_int(s)) return *n;
    if (auto d = text_to_real(s)) return real_to_int(*d, fallback);
    return fallback;
}

double Prefs::get_float(const std::string& key, double fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (auto* d = std::get_if<double>(&it->second)) return *d;
    // Whole numbers beyond 2^53 in size may be rounded here.
    if (auto* n = std::get_if<int64_t>(&it->second)) return (double)*n;
    if (auto d = text_to_real(std::get<std::string>(it->second))) return *d;
    return fallback;
}

std::string Prefs::get_string(const std::string& key, const std::string& fallback) const {
    auto it = _values.find(key);
    if (it == _values.end()) return fallback;
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    if (auto* n = std::get_if<int64_t>(&it->second)) return std::to_string(*n);
    // encode_pref_value makes the same call, so the caller sees the text the file would hold.
    return real_text(std::get<double>(it->second));
}

void Prefs::set_int(const std::string& key, int64_t value) {
    // Assignment replaces the type as well as the value: a key that held text holds a whole number
    // afterwards.
    _values[key] = value;
    _changed = true;
    if (_log) _log->save(key, std::to_string(value));
}

void Prefs::set_float(const std::string& key, double value) {
    _values[key] = value;
    _changed = true;
}

void Prefs::set_string(const std::string& key, const std::string& value) {
    _values[key] = value;
    _changed = true;
    if (_log) _log->save(key, value);
}

void Prefs::erase(const std::string& key) {
    // Erasing an absent key leaves the store unchanged, so it causes no rewrite of the file.
    if (_values.erase(key) == 0) return;
    _changed = true;
    if (_log) _log->save(key, "");
}

bool Prefs::save() {
    // Comes first, so a run that changes nothing leaves even a damaged file in its place.
    if (!_changed) return true;
    // _changed stays set, so changes made during a hold are written by the first save after it
    // ends. _unreadable is set only in the constructor and lasts for the whole run.
    if (_held || !_unreadable.empty()) return false;
    // Must come before the write, which would otherwise replace the damaged lines. If the write
    // then fails, _damage is already clear and the next save goes straight to writing.
    if (!_damage.empty() && !move_damaged_aside()) return false;
    if (!rt::files::write_user(_file, encode_prefs(_values))) {
        // Keeping the flag is what saves the change: the next save point writes it again.
        if (_log) _log->write_failed(_file);
        return false;
    }
    _changed = false;
    return true;
}

}  // namespace tw
