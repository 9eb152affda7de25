// prefs_format.cpp: writing and forgiving reading of the preferences text.
#include "services/prefs/prefs_format.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "runtime/platform/numbers.h"
#include "services/log/log_context.h"

namespace tw {
namespace {

// The characters that carry meaning in the file (=, quote, [, ; and #) must stay out of this set.
// A bare key can then not be mistaken for a header or a comment, and the first "=" surely ends it.
// Bytes from 0x80 up are not plain either, so keys with such letters are quoted.
bool is_plain_key_char(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '-';
}

bool is_plain_key(const std::string& key) {
    // An empty key has to be quoted: parse_entry refuses a line with nothing before the "=", but
    // accepts "" as a key.
    if (key.empty()) return false;
    for (unsigned char c : key)
        if (!is_plain_key_char(c)) return false;
    return true;
}

// Three bytes are enough because the four hex digits of an escape reach 0xFFFF at most. The caller
// rules out surrogates first. For example 0xE9 becomes 0xC3 0xA9: the top bits give 3, the low six
// give 0x29.
void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += (char)cp;
    } else if (cp < 0x800) {
        out += (char)(0xC0 | (cp >> 6));
        out += (char)(0x80 | (cp & 0x3F));
    } else {
        out += (char)(0xE0 | (cp >> 12));
        out += (char)(0x80 | ((cp >> 6) & 0x3F));
        out += (char)(0x80 | (cp & 0x3F));
    }
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted text starting at s[pos] == '"'; on success pos is just past the closing quote.
std::optional<std::string> read_quoted(std::string_view s, size_t& pos) {
    // On failure pos keeps its old value, because it is only moved once the closing quote is
    // found.
    if (pos >= s.size() || s[pos] != '"') return std::nullopt;
    std::string out;
    size_t i = pos + 1;
    while (i < s.size()) {
        char c = s[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c != '\\') {
            out += c;
            ++i;
            continue;
        }
        // A backslash as the last character has nothing to escape, and reading s[i + 1] would run
        // past the end.
        if (i + 1 >= s.size()) return std::nullopt;
        char e = s[i + 1];
        i += 2;
        switch (e) {
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                // i is already past the "u", so the four digits are s[i] to s[i + 3] and must all
                // lie inside the text.
                if (i + 4 > s.size()) return std::nullopt;
                uint32_t cp = 0;
                for (int k = 0; k < 4; ++k) {
                    int d = hex_digit(s[i + k]);
                    if (d < 0) return std::nullopt;
                    cp = cp * 16 + (uint32_t)d;
                }
                // Lone surrogates have no UTF-8 form; the writer never produces them.
                if (cp >= 0xD800 && cp <= 0xDFFF) return std::nullopt;
                append_utf8(out, cp);
                i += 4;
                break;
            }
            // An unknown escape refuses the whole text, so the line is counted as skipped instead
            // of being loaded with altered content.
            default: return std::nullopt;
        }
    }
    return std::nullopt;  // no closing quote: a truncated line
}

// Returns a view into the caller's text, valid only as long as that text. A carriage return is not
// trimmed here; decode_prefs handles it.
std::string_view trim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return s.substr(a, b - a);
}

// The spelling alone decides the type: a leading quote means text, a "." or exponent means real,
// other digits mean whole. So 1 loads as int64_t and 1.0 as double.
std::optional<PrefValue> parse_value(std::string_view v) {
    if (v.empty()) return std::nullopt;
    if (v[0] == '"') {
        size_t pos = 0;
        auto text = read_quoted(v, pos);
        // Only blanks may follow the closing quote; "a"b is refused.
        if (!text || !trim(v.substr(pos)).empty()) return std::nullopt;
        return PrefValue(std::move(*text));
    }
    // These three words contain no ".", "e" or "E", so without their own tests they would go to
    // the whole-number parse and be refused.
    if (v == "nan") return PrefValue(std::numeric_limits<double>::quiet_NaN());
    if (v == "inf") return PrefValue(std::numeric_limits<double>::infinity());
    if (v == "-inf") return PrefValue(-std::numeric_limits<double>::infinity());
    if (v.find_first_of(".eE") == std::string_view::npos) {
        int64_t n = 0;
        if (!rt::parse_int(v, n)) return std::nullopt;  // letters, or out of range
        return PrefValue(n);
    }
    double d = 0.0;
    if (!rt::parse_real(v, d)) return std::nullopt;
    return PrefValue(d);
}

// One "key=value" line of the prefs section; nullopt when it does not parse.
std::optional<std::pair<std::string, PrefValue>> parse_entry(std::string_view line) {
    std::string key;
    size_t pos = 0;
    // The line must not be empty; decode_prefs skips empty lines before calling. A quoted key is
    // read to its closing quote first, because it may itself contain "=".
    if (line[0] == '"') {
        auto k = read_quoted(line, pos);
        if (!k) return std::nullopt;
        key = std::move(*k);
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
        if (pos >= line.size() || line[pos] != '=') return std::nullopt;
    } else {
        // The first "=" splits the line, so later ones belong to the value, as in a="x=y".
        pos = line.find('=');
        if (pos == std::string_view::npos) return std::nullopt;
        std::string_view k = trim(line.substr(0, pos));
        if (k.empty()) return std::nullopt;
        for (unsigned char c : k)
            if (!is_plain_key_char(c)) return std::nullopt;
        key = std::string(k);
    }
    // Both branches leave pos on the "=". A line that ends there gives an empty value, which
    // parse_value refuses.
    auto value = parse_value(trim(line.substr(pos + 1)));
    if (!value) return std::nullopt;
    return std::make_pair(std::move(key), std::move(*value));
}

}  // namespace

std::string quote_pref_text(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    // The loop variable must be unsigned: where char is signed, bytes from 0x80 up would be
    // negative, pass the c < 0x20 test and be escaped, breaking UTF-8.
    for (unsigned char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += (char)c;  // bytes from 0x80 up pass as they are: UTF-8 stays readable
                }
        }
    }
    out += '"';
    return out;
}

std::string encode_pref_value(const PrefValue& value) {
    if (auto* n = std::get_if<int64_t>(&value)) return std::to_string(*n);
    // Relies on real_text writing a ".", an exponent or one of the special words: a bare 2 would
    // load as a whole number next time.
    if (auto* d = std::get_if<double>(&value)) return real_text(*d);
    return quote_pref_text(std::get<std::string>(value));
}

std::string encode_prefs(const PrefMap& values) {
    std::string out = "[" + std::string(PREFS_SECTION) + "]\n";
    for (const auto& [key, value] : values) {
        out += is_plain_key(key) ? key : quote_pref_text(key);
        out += '=';
        out += encode_pref_value(value);
        out += '\n';
    }
    return out;
}

PrefMap decode_prefs(const std::string& text, size_t* skipped) {
    PrefMap out;
    size_t lost = 0;
    std::string_view all(text);
    bool in_prefs = true;  // a file without a header still gives its entries
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        // A last line without a line break still counts; start then lands past the end and the
        // loop stops.
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = trim(all.substr(start, end - start));
        start = end + 1;
        // Accepts Windows line ends. The second trim removes blanks that stood before the carriage
        // return.
        if (!line.empty() && line.back() == '\r') line = trim(line.substr(0, line.size() - 1));
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            // The line starts with "[" and ends with "]", so it has at least two characters and
            // size() - 2 cannot wrap. A header without "]" counts as lost and leaves the current
            // section as it was.
            if (line.back() == ']') in_prefs = trim(line.substr(1, line.size() - 2)) == PREFS_SECTION;
            if (!in_prefs || line.back() != ']') ++lost;
            continue;
        }
        if (!in_prefs) {
            ++lost;
            continue;
        }
        if (auto entry = parse_entry(line)) out[std::move(entry->first)] = std::move(entry->second);
        else ++lost;
    }
    // The Prefs constructor treats any count above zero as damage, so counting a harmless line
    // here would set a good file aside.
    if (skipped) *skipped = lost;
    return out;
}

}  // namespace tw
