// log_context.h: the context of a session-log event: an ordered list of key / value pairs whose values
// are turned into text when they are built (numbers in decimal, booleans as true / false, sizes as
// "(w, h)"), so a call site can write {{"level", 3}, {"name", name}} without caring about types.
#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/types.h"

namespace tw {

// Shortest text that reads back as the same double; always has a "." or an exponent ("1.0", "0.5").
std::string real_text(double value);
// The same for a float: 0.35f gives "0.35", not the digits of the double it widens to.
std::string real_text(float value);
// A size in whole pixels as "(w, h)".
std::string size_text(rt::Vec2 size);

// One context value, already in its text form.
struct LogValue {
    std::string text;
    LogValue(const char* s) : text(s ? s : "") {}
    LogValue(std::string s) : text(std::move(s)) {}
    LogValue(std::string_view s) : text(s) {}
    LogValue(bool b) : text(b ? "true" : "false") {}
    LogValue(double d) : text(real_text(d)) {}
    LogValue(float f) : text(real_text(f)) {}
    LogValue(rt::Vec2 v) : text(size_text(v)) {}
    // Every integer type but bool (which has its own constructor above).
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    LogValue(T n) : text(std::to_string(n)) {}
};

using LogContext = std::vector<std::pair<std::string, LogValue>>;

}  // namespace tw
