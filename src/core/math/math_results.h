// math_results.h: the result records of finished math exercises, one preference entry each under
// GameData.math_key(operation, number, index) for index 0 .. 999 without gaps. A record is
// "<dd.mm.yyyy\nH:MM>|<elapsed seconds>|<errors>|". The math game appends, the statistics screen reads.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/platform/system.h"

namespace tw {

struct MathResult {
    std::string stamp;     // "dd.mm.yyyy\nH:MM", line break included
    double seconds = 0.0;  // finite, 0 .. MathResults::MAX_SECONDS
    int errors = 0;        // >= 0
};

class MathResults {
public:
    static constexpr int MAX_RECORDS = 1000;
    // Seconds are clamped to this on writing and reading, so a conversion to int is always safe.
    static constexpr double MAX_SECONDS = 1e9;
    // Developer tools switch this on: append records nothing.
    static inline bool suppress_persist = false;

    // "%02d.%02d.%04d\n%d:%02d" of day, month, year, hour, minute.
    static std::string format_stamp(const rt::sys::DateTime& when);
    // The record text "%s|%s|%d|"; non-finite or negative seconds are written as 0, errors below 0 as 0.
    static std::string format_record(const std::string& stamp, double seconds, int errors);
    // One record text read back; null when it has fewer than three fields or a field is not a number.
    static std::optional<MathResult> parse_record(const std::string& text);

    // Stores a record under the first free index (stamped with the local time now) and saves the
    // preferences. Returns the index used, or null when all 1000 are taken, there are no preferences or
    // suppress_persist is on.
    static std::optional<int> append(const std::string& operation, int number, double elapsed, int errors);
    // The records of an operation and number, oldest first, up to the first missing index; records that
    // cannot be read are skipped (and logged) and the series goes on.
    static std::vector<MathResult> read(const std::string& operation, int number);
    // Whether the exercise was finished at least once: a record is stored under index 0, in either of
    // multiplication's two series (a damaged record still says the run was finished).
    static bool finished_once(const std::string& operation, int number);
};

}  // namespace tw
