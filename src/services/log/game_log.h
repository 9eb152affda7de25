// game_log.h: the session log. Every event of a run becomes a small Markdown block that goes to an
// in-memory ring (always), to game.md (debug builds and the development environment) and, for warnings
// and errors, to the console (development environment). The sinks and the clock are options so tests
// can point the file at a temporary folder and step time by hand.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "services/log/game_log_config.h"
#include "services/log/log_context.h"

namespace tw {

struct GameLogOptions {
    bool file_sink = false;
    bool console_sink = false;
    std::string file_path;  // absolute path of game.md; empty: no file even with the sink on
    // Where console lines go (default: stdout).
    std::function<void(const std::string&)> console;
    // Monotonic milliseconds (default: rt::sys::ticks_ms).
    std::function<uint64_t()> clock;
    // Size the file may reach; the summary always fits (room for it is kept).
    int64_t file_max_bytes = GameLogConfig::FILE_MAX_BYTES;

    // The sinks this build and environment call for: see default_file_path for where the file goes.
    static GameLogOptions for_environment();
    // Development environment: <project>/.tools/game_logs/game.md, else <user dir>/game_logs/game.md.
    static std::string default_file_path();
};

// Minutes (not wrapped, two digits at least), seconds and milliseconds: 61234 ms gives "01:01.234".
std::string format_elapsed(uint64_t ms);

class GameLog {
public:
    explicit GameLog(GameLogOptions options = GameLogOptions::for_environment());
    ~GameLog();  // closes the session (summary into the file)
    GameLog(const GameLog&) = delete;
    GameLog& operator=(const GameLog&) = delete;

    // --- general calls ----------------------------------------------------------------------------
    void verbose(const std::string& tag, const std::string& message, const LogContext& ctx = {});
    void debug(const std::string& tag, const std::string& message, const LogContext& ctx = {});
    void info(const std::string& tag, const std::string& message, const LogContext& ctx = {});
    void warning(const std::string& tag, const std::string& message, const LogContext& ctx = {});
    // With a stack text, the event carries a copy of ctx with "stack" added last.
    void error(const std::string& tag, const std::string& message, const LogContext& ctx = {},
               const std::string& stack = "");

    // --- specialised calls ------------------------------------------------------------------------
    void scene(const std::string& name, const LogContext& ctx = {});
    void level_start(int level, int difficulty, int elements);
    void level_end(int level, int good, int bad, int total);
    void paint_fill(int index, const std::string& status, int color_index);
    void color_select(int index);
    void brush_select(int index);
    void math_answer(bool correct, const LogValue& expected, const LogValue& got);
    void save(const std::string& key, const std::string& value);
    void state(const std::string& message, const LogContext& ctx = {});
    // A warning told once per session for each `key` (a preference key, a file path): stored values
    // refused and resources that cannot be read are read again at every visit of a screen, and one
    // line says all there is to say. True when this call wrote it.
    bool warning_once(const std::string& key, const std::string& tag, const std::string& message,
                      const LogContext& ctx = {});
    // A file of the user data folder could not be written. The first time in a session it is a warning
    // ("Save", "user data not written"); later ones only raise the "unwritten" counter, so a read-only
    // or full folder does not add a line at every save point.
    void write_failed(const std::string& file);

    // --- session and read-out ---------------------------------------------------------------------
    // Resets the ring, counters and sequence, writes the file's start lines and logs "session start".
    void init_session();
    // Appends the summary to the file and stops file output; later events reach the ring only.
    void close_session();
    const std::string& get_session_id() const { return _session_id; }
    bool has_events() const { return !_ring.empty(); }
    // The ring's blocks, oldest first, joined by single line breaks.
    std::string get_log_text() const;
    // Puts the log text on the clipboard; false (clipboard untouched) when the ring is empty.
    bool copy_to_clipboard() const;
    void set_min_level(LogLevel level) { _min_level = level; }
    void exclude_tag(const std::string& tag) { _excluded.insert(tag); }

    // Events accepted since the session began (dropped ones do not count).
    int64_t event_count() const { return _sequence; }
    const std::deque<std::string>& ring() const { return _ring; }
    // Counter names and counts, in the order of their first raise.
    const std::vector<std::pair<std::string, int64_t>>& counters() const { return _counters; }
    int64_t counter(const std::string& name) const;
    // Events that would have gone to the file after it reached its size limit.
    int64_t unwritten_events() const { return _unwritten_events; }
    // Path of the file being written; empty when there is none (sink off or session closed).
    const std::string& file_path() const { return _file_path; }
    // Milliseconds since the session began.
    uint64_t elapsed_ms() const;

private:
    void write(LogLevel level, const std::string& tag, const std::string& message, const LogContext& ctx,
               bool to_file);
    void raise_counter(const std::string& name);
    // Appends to the file, or ends its events with the cut line once the limit would be passed.
    void append_to_file(const std::string& text);

    GameLogOptions _options;
    std::deque<std::string> _ring;
    std::vector<std::pair<std::string, int64_t>> _counters;
    std::set<std::string> _excluded;
    std::set<std::string> _told_once;  // keys of warning_once
    LogLevel _min_level = LogLevel::VERBOSE;
    int64_t _sequence = 0;
    bool _write_failure_told = false;
    uint64_t _start_ms = 0;
    std::string _session_id;
    std::string _file_path;
    int64_t _file_bytes = 0;  // written to the file this session
    bool _file_cut = false;
    int64_t _unwritten_events = 0;
};

}  // namespace tw
