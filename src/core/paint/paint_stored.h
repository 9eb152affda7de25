// paint_stored.h: reading a stored paint result count ("GOOD", "BAD", "ALL") back from the preferences.
// The file is the user's and may have been edited or damaged, so a value that cannot be a count of fills
// reads as -1, the mark of "no result", rather than being cut down to an int.
#pragma once
#include <cstdint>
#include <string>

#include "services/prefs/prefs.h"

namespace tw {

inline constexpr int64_t MAX_STORED_COUNT = 1000000;

// The count under key, or -1 when absent, negative or above MAX_STORED_COUNT (or without prefs).
inline int stored_paint_count(const Prefs* prefs, const std::string& key) {
    if (!prefs) return -1;
    int64_t v = prefs->get_int(key, -1);
    return v >= 0 && v <= MAX_STORED_COUNT ? (int)v : -1;
}

}  // namespace tw
