// example_tables.cpp: loading the math tables file once per run and reading example texts and button lists.
#include "core/math/example_tables.h"

#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "runtime/platform/numbers.h"
#include "runtime/platform/system.h"
#include "services/services.h"

namespace tw {
namespace {

using json = nlohmann::json;

struct TablesCache {
    bool loaded = false;
    json root = json::object();
};

TablesCache& cache() {
    static TablesCache c;
    return c;
}

// Reports a problem with the tables file to the session log, or to stderr without one.
void report(const std::string& message, const std::string& detail) {
    if (GameLog* log = svc::log()) log->warning("Math", message, {{"detail", detail}});
    else rt::warn(message + ": " + detail);
}

// Reads the file; any failure leaves an empty object, which makes every table empty.
void load_tables(TablesCache& c) {
    c.loaded = true;
    c.root = json::object();
    auto text = rt::files::read_res(ExampleTables::FILE_PATH);
    if (!text) {
        report("math tables missing", ExampleTables::FILE_PATH);
        return;
    }
    json parsed = json::parse(*text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        report("math tables unreadable", parsed.is_discarded() ? "not JSON" : "top level is not an object");
        return;
    }
    // A member that is not an array reads as an empty table; say so once, when the file is read.
    for (auto& [key, value] : parsed.items())
        if (!value.is_array()) report("math table is not an array", key);
    c.root = std::move(parsed);
}

// The text without blanks (spaces, tabs, line breaks) at either end.
std::string_view trim(std::string_view s) {
    const char* blanks = " \t\r\n";
    size_t from = s.find_first_not_of(blanks);
    if (from == std::string_view::npos) return {};
    size_t to = s.find_last_not_of(blanks);
    return s.substr(from, to - from + 1);
}

bool read_whole(std::string_view piece, int& out) { return rt::parse_int(trim(piece), out, INT_MIN, INT_MAX); }

}  // namespace

const json& ExampleTables::table(const std::string& key) {
    static const json empty = json::array();
    TablesCache& c = cache();
    if (!c.loaded) load_tables(c);
    auto it = c.root.find(key);
    if (it == c.root.end() || !it->is_array()) return empty;
    return *it;
}

std::optional<MathExample> ExampleTables::try_parse(std::string_view text) {
    // The operators are tried in this order and the last one found after the first character wins, so
    // "12-3=9" is a subtraction and a leading sign never counts as the operator.
    static constexpr char OPERATORS[] = {'+', '-', ':', '*'};
    char op = 0;
    size_t at = std::string_view::npos;
    for (char candidate : OPERATORS) {
        size_t pos = text.size() > 1 ? text.find(candidate, 1) : std::string_view::npos;
        if (pos != std::string_view::npos) {
            op = candidate;
            at = pos;
        }
    }
    if (op == 0) return std::nullopt;
    std::string_view rest = text.substr(at + 1);
    size_t eq = rest.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    MathExample ex;
    ex.op = std::string(1, op);
    if (!read_whole(text.substr(0, at), ex.a) || !read_whole(rest.substr(0, eq), ex.b) ||
        !read_whole(rest.substr(eq + 1), ex.c))
        return std::nullopt;
    return ex;
}

MathExample ExampleTables::parse(std::string_view text) {
    return try_parse(text).value_or(MathExample{});
}

std::vector<MathExample> ExampleTables::examples(const std::string& key) {
    std::vector<MathExample> out;
    for (const json& entry : table(key)) {
        std::optional<MathExample> ex = entry.is_string() ? try_parse(entry.get<std::string>()) : std::nullopt;
        if (ex) out.push_back(std::move(*ex));
        else report("malformed example skipped", key + ": " + entry.dump());
    }
    return out;
}

std::vector<int> ExampleTables::button_values(const std::string& key) {
    std::vector<int> out;
    for (const json& entry : table(key)) {
        int value = 0;
        bool ok = false;
        if (entry.is_number()) {
            // 7 and 7.0 are the same whole number; 7.5, negatives and values beyond int are not.
            double v = entry.get<double>();
            ok = v >= 0.0 && v <= static_cast<double>(INT_MAX) && v == static_cast<double>(static_cast<int64_t>(v));
            if (ok) value = static_cast<int>(v);
        } else if (entry.is_string()) {
            const std::string& s = entry.get_ref<const std::string&>();
            // Decimal digits only: no sign, no blanks.
            ok = !s.empty() && s.find_first_not_of("0123456789") == std::string::npos &&
                 rt::parse_int(s, value, 0, INT_MAX);
        }
        if (ok) out.push_back(value);
        else report("malformed button value skipped", key + ": " + entry.dump());
    }
    return out;
}

std::vector<int> ExampleTables::shuffled_indices(int count) {
    std::vector<int> out;
    if (count <= 0) return out;
    out.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = i;
    rt::sys::rng().shuffle(out);
    return out;
}

void ExampleTables::reset() {
    cache() = TablesCache{};
}

}  // namespace tw
