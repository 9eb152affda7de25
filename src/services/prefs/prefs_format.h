// prefs_format.h: the text form of the preferences file. One "[prefs]" section of `key=value` lines:
// a whole number as digits (42), a real number always with a "." or an exponent (0.5, 1.0, 1e+300, inf,
// nan), a text between double quotes with \\ \" \n \r \t escaped and other control characters as
// \uXXXX, so every entry stays on one line and any text, line breaks and quotes included, reads back
// unchanged. Keys that are not plain (letters, digits, "_", ".", "-") are quoted the same way.
// Reading is forgiving: a line that does not parse is skipped and the rest is kept.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace tw {

using PrefValue = std::variant<int64_t, double, std::string>;
using PrefMap = std::map<std::string, PrefValue>;

inline constexpr const char* PREFS_SECTION = "prefs";

// The whole file for a store (keys in sorted order, so equal stores give equal files).
std::string encode_prefs(const PrefMap& values);
// Every entry of the "prefs" section that parses (lines before any section header count as "prefs");
// a later duplicate key wins. `skipped` gets the number of lines a rewrite of the store would lose:
// lines that do not parse, other sections and their lines (blank lines and comments do not count).
PrefMap decode_prefs(const std::string& text, size_t* skipped = nullptr);

// One value and one quoted text in file form (exposed for tests and tools).
std::string encode_pref_value(const PrefValue& value);
std::string quote_pref_text(const std::string& text);

}  // namespace tw
