// math_results.cpp: appending and reading the result records of finished math exercises.
#include "core/math/math_results.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "runtime/platform/numbers.h"
#include "services/services.h"

namespace tw {
namespace {

// Seconds as they may be written or used: non-finite and negative count as 0, huge ones are capped.
double sane_seconds(double s) {
    return std::isfinite(s) && s > 0.0 ? std::min(s, MathResults::MAX_SECONDS) : 0.0;
}

// The pieces of a record between its "|" marks (the piece after the last mark included).
std::vector<std::string> split_fields(const std::string& text) {
    std::vector<std::string> pieces;
    size_t from = 0;
    while (true) {
        size_t bar = text.find('|', from);
        pieces.push_back(text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        if (bar == std::string::npos) break;
        from = bar + 1;
    }
    return pieces;
}

}  // namespace

std::string MathResults::format_stamp(const rt::sys::DateTime& when) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d\n%d:%02d", when.day, when.month, when.year, when.hour,
                  when.minute);
    return buf;
}

std::string MathResults::format_record(const std::string& stamp, double seconds, int errors) {
    // Two decimals: enough for a statistics bar, short enough to read in the preferences file.
    char secs[48];
    std::snprintf(secs, sizeof secs, "%.2f", sane_seconds(seconds));
    return stamp + "|" + secs + "|" + std::to_string(std::max(errors, 0)) + "|";
}

std::optional<MathResult> MathResults::parse_record(const std::string& text) {
    std::vector<std::string> pieces = split_fields(text);
    if (pieces.size() < 3) return std::nullopt;
    double seconds = 0.0;
    int errors = 0;
    if (!rt::parse_real(pieces[1], seconds) || !rt::parse_int(pieces[2], errors, INT_MIN, INT_MAX))
        return std::nullopt;
    return MathResult{pieces[0], sane_seconds(seconds), std::max(errors, 0)};
}

std::optional<int> MathResults::append(const std::string& operation, int number, double elapsed, int errors) {
    if (suppress_persist) return std::nullopt;
    Prefs* prefs = svc::prefs();
    GameData* data = svc::data();
    if (!prefs || !data) return std::nullopt;
    for (int index = 0; index < MAX_RECORDS; ++index) {
        std::string key = data->math_key(operation, number, index);
        if (prefs->has_key(key)) continue;
        prefs->set_string(key, format_record(format_stamp(rt::sys::local_datetime()), elapsed, errors));
        prefs->save();
        return index;
    }
    return std::nullopt;  // the series is full: nothing more is recorded
}

std::vector<MathResult> MathResults::read(const std::string& operation, int number) {
    std::vector<MathResult> out;
    Prefs* prefs = svc::prefs();
    GameData* data = svc::data();
    if (!prefs || !data) return out;
    for (int index = 0; index < MAX_RECORDS; ++index) {
        std::string key = data->math_key(operation, number, index);
        if (!prefs->has_key(key)) break;
        std::optional<MathResult> r = parse_record(prefs->get_string(key, ""));
        if (r) out.push_back(std::move(*r));
        else if (GameLog* log = svc::log()) log->warning("Math", "result record skipped", {{"key", key}});
    }
    return out;
}

bool MathResults::finished_once(const std::string& operation, int number) {
    Prefs* prefs = svc::prefs();
    GameData* data = svc::data();
    if (!prefs || !data) return false;
    GameData other_mode = *data;
    other_mode.random_cases = data->random_cases == 0 ? 1 : 0;
    return prefs->has_key(data->math_key(operation, number, 0)) ||
           prefs->has_key(other_mode.math_key(operation, number, 0));
}

}  // namespace tw
