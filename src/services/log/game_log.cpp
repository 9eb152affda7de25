// game_log.cpp: event blocks, the ring, counters and the Markdown file of one session.
#include "services/log/game_log.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "runtime/platform/files.h"
#include "runtime/platform/system.h"

namespace tw {

// Turns events into Markdown blocks and passes them to a bounded ring in memory, the console and a
// session file. The event calls funnel into write, which filters, counts and formats, and
// append_to_file then keeps the file within its size budget. init_session resets the state they
// share and has to run before anything is logged, so the constructor ends with it. close_session
// adds the summary and clears the path, which is what stops further file output.
GameLogOptions GameLogOptions::for_environment() {
    GameLogOptions o;
    o.file_sink = rt::sys::is_debug_build() || rt::sys::is_dev_env();
    o.console_sink = rt::sys::is_dev_env();
    if (o.file_sink) o.file_path = default_file_path();
    return o;
}

// The project folder wins only when its root is known; otherwise the user folder is tried. With
// neither, the result is empty, which init_session takes as "no file".
std::string GameLogOptions::default_file_path() {
    std::string dir;
    if (rt::sys::is_dev_env() && !rt::sys::project_root().empty())
        dir = rt::sys::project_root() + "/" + std::string(GameLogConfig::DEV_LOG_DIR);
    else if (!rt::files::user_dir().empty())
        dir = rt::files::user_dir() + "/" + std::string(GameLogConfig::USER_LOG_DIR);
    else
        return {};
    return dir + "/" + std::string(GameLogConfig::FILE_NAME);
}

std::string format_elapsed(uint64_t ms) {
    char buf[48];
    // Only seconds and milliseconds wrap: 6000000 ms gives "100:00.000". Even the largest uint64_t
    // needs just 15 minute digits, so the buffer cannot cut the text.
    std::snprintf(buf, sizeof buf, "%02llu:%02u.%03u", (unsigned long long)(ms / 60000),
                  (unsigned)(ms / 1000 % 60), (unsigned)(ms % 1000));
    return buf;
}

GameLog::GameLog(GameLogOptions options) : _options(std::move(options)) {
    // The defaults have to be in place before init_session, which reads the clock at once.
    if (!_options.clock) _options.clock = [] { return rt::sys::ticks_ms(); };
    if (!_options.console)
        _options.console = [](const std::string& line) { std::fprintf(stdout, "%s\n", line.c_str()); };
    init_session();
}

GameLog::~GameLog() { close_session(); }

uint64_t GameLog::elapsed_ms() const {
    uint64_t now = _options.clock();
    // The subtraction is unsigned, so a clock that reads earlier than the start would wrap to a
    // huge number; it yields 0 instead.
    return now > _start_ms ? now - _start_ms : 0;
}

// The minimum level and the excluded tags are not reset, so filters set earlier carry over into
// the new session.
void GameLog::init_session() {
    _ring.clear();
    _counters.clear();
    _told_once.clear();
    _sequence = 0;
    _write_failure_told = false;
    _file_bytes = 0;
    _file_cut = false;
    _unwritten_events = 0;
    _start_ms = _options.clock();
    // A generator of its own: the shared game generator stays reproducible for seeded tests.
    std::random_device rd;
    char id[48];
    // Unix time plus a four-digit random suffix, such as "1700000000-0042", so two sessions begun
    // in the same second will rarely share an id.
    std::snprintf(id, sizeof id, "%lld-%04u", (long long)rt::sys::unix_time(), (unsigned)(rd() % 10000));
    _session_id = id;

    // Cleared first, so that a session without a file does not keep the path of the one before it.
    _file_path.clear();
    if (_options.file_sink && !_options.file_path.empty()) {
        _file_path = _options.file_path;
        std::error_code ec;
        // The error_code overload reports failure without throwing, so a folder that cannot be
        // made does not stop the session.
        std::filesystem::create_directories(std::filesystem::path(_file_path).parent_path(), ec);
        rt::sys::DateTime t = rt::sys::local_datetime();
        char started[48];
        std::snprintf(started, sizeof started, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
        std::string head;
        head += std::string(GameLogConfig::FILE_TITLE) + "\n\n";
        head += "- sessId: `" + _session_id + "`\n";
        head += "- started: `" + std::string(started) + "`\n";
        head += "- runtime: `" + rt::sys::runtime_version() + "`\n\n";
        head += std::string(GameLogConfig::ANCHOR_EVENTS) + "\n\n";
        // When this fails the path stays set and later appends fail quietly: the ring still works.
        rt::files::write_file_atomic(_file_path, head);
        // The start lines count towards file_max_bytes too.
        _file_bytes = (int64_t)head.size();
    }
    // Comes last because write depends on the start time, path and byte count set above.
    info("Device", "session start", {{"os", rt::sys::os_name()}, {"screen", rt::sys::window_pixels()}});
}

void GameLog::close_session() {
    // The path is cleared at the end, so an explicit close followed by the destructor adds just
    // one summary.
    if (!_options.file_sink || _file_path.empty()) return;
    std::string s = "\n" + std::string(GameLogConfig::ANCHOR_SUMMARY) + "\n\n## Session summary\n\n";
    s += "- sessId: `" + _session_id + "`\n";
    s += "- events: `" + std::to_string(_sequence) + "`\n";
    s += "- elapsed: `" + format_elapsed(elapsed_ms()) + "`\n";
    for (const auto& [name, count] : _counters) s += "- " + name + ": `" + std::to_string(count) + "`\n";
    // The cut line is repeated here so that it is still the last line once the summary follows the
    // events.
    if (_file_cut) {
        s += "- unwritten: `" + std::to_string(_unwritten_events) + "`\n";
        s += std::string(GameLogConfig::CUT_LINE) + "\n";
    }
    // Bypasses append_to_file, which would drop the summary after a cut; SUMMARY_ROOM was held
    // back for this text.
    rt::files::append_file(_file_path, s);
    _file_path.clear();
}

// Room kept below the limit for the cut line and the summary (its counters are a few short lines).
constexpr int64_t SUMMARY_ROOM = 2048;

void GameLog::append_to_file(const std::string& text) {
    // A cut lasts for the rest of the session, even if a later, shorter block would fit, so the
    // file holds an unbroken run of events up to the cut.
    if (_file_cut) {
        ++_unwritten_events;
        return;
    }
    // With the default limit of 4194304 bytes, events may fill the file up to 4192256; a block
    // that would pass this is left out whole, never split.
    if (_file_bytes + (int64_t)text.size() + SUMMARY_ROOM > _options.file_max_bytes) {
        _file_cut = true;
        ++_unwritten_events;
        // Written now, so a run that never reaches its summary still ends the file with it.
        std::string cut = std::string(GameLogConfig::CUT_LINE) + "\n";
        rt::files::append_file(_file_path, cut);
        _file_bytes += (int64_t)cut.size();
        return;
    }
    rt::files::append_file(_file_path, text);
    _file_bytes += (int64_t)text.size();
}

void GameLog::write(LogLevel level, const std::string& tag, const std::string& message, const LogContext& ctx,
                    bool to_file) {
    // Filtering comes first, so a dropped event takes no sequence number and reaches no sink.
    if (level < _min_level || _excluded.count(tag)) return;
    ++_sequence;
    // A block looks like "### 01:01.234 INF [Scene] enter Paint", followed by one "- key: `value`"
    // line per context pair in the caller's order.
    std::string block = "### " + format_elapsed(elapsed_ms()) + " " + std::string(GameLogConfig::level_name(level)) +
                        " [" + tag + "] " + message;
    for (const auto& [key, value] : ctx) block += "\n- " + key + ": `" + value.text + "`";
    _ring.push_back(block);
    while ((int)_ring.size() > GameLogConfig::RING_CAPACITY) _ring.pop_front();
    // The console gets just the tag and message; time and context stay in the block.
    if (_options.console_sink && level >= LogLevel::WARNING) _options.console("[" + tag + "] " + message);
    // Open, append, close for every event, so a crash never loses what was already logged.
    if (to_file && _options.file_sink && !_file_path.empty()) append_to_file(block + "\n\n");
}

// A linear search over a vector keeps the counters in the order of their first raise, which is
// also their order in the summary.
void GameLog::raise_counter(const std::string& name) {
    for (auto& [n, count] : _counters)
        if (n == name) {
            ++count;
            return;
        }
    _counters.emplace_back(name, 1);
}

int64_t GameLog::counter(const std::string& name) const {
    for (const auto& [n, count] : _counters)
        if (n == name) return count;
    return 0;
}

std::string GameLog::get_log_text() const {
    std::string out;
    for (const auto& block : _ring) {
        // Blocks are never empty, as each starts with "###", so an empty out can only mean the
        // first one.
        if (!out.empty()) out += "\n";
        out += block;
    }
    return out;
}

bool GameLog::copy_to_clipboard() const {
    if (_ring.empty()) return false;
    rt::sys::set_clipboard(get_log_text());
    return true;
}

void GameLog::verbose(const std::string& tag, const std::string& message, const LogContext& ctx) {
    write(LogLevel::VERBOSE, tag, message, ctx, true);
}
void GameLog::debug(const std::string& tag, const std::string& message, const LogContext& ctx) {
    write(LogLevel::DEBUG, tag, message, ctx, true);
}
void GameLog::info(const std::string& tag, const std::string& message, const LogContext& ctx) {
    write(LogLevel::INFO, tag, message, ctx, true);
}
void GameLog::warning(const std::string& tag, const std::string& message, const LogContext& ctx) {
    write(LogLevel::WARNING, tag, message, ctx, true);
}
bool GameLog::warning_once(const std::string& key, const std::string& tag, const std::string& message,
                           const LogContext& ctx) {
    // insert tests and records the key in one step. Only the key matters: the same key with
    // another tag or message is silent too.
    if (!_told_once.insert(key).second) return false;
    write(LogLevel::WARNING, tag, message, ctx, true);
    return true;
}
void GameLog::write_failed(const std::string& file) {
    // Raised before the early return so that repeated failures are counted. This named counter is
    // separate from _unwritten_events, which counts log events missing from the file.
    raise_counter("unwritten");
    if (_write_failure_told) return;
    _write_failure_told = true;
    write(LogLevel::WARNING, "Save", "user data not written", {{"file", file}}, true);
}
void GameLog::error(const std::string& tag, const std::string& message, const LogContext& ctx,
                    const std::string& stack) {
    if (stack.empty()) return write(LogLevel::ERROR, tag, message, ctx, true);
    LogContext with_stack = ctx;
    with_stack.emplace_back("stack", stack);
    write(LogLevel::ERROR, tag, message, with_stack, true);
}

void GameLog::scene(const std::string& name, const LogContext& ctx) {
    write(LogLevel::INFO, "Scene", "enter " + name, ctx, true);
}
void GameLog::level_start(int level, int difficulty, int elements) {
    // Counted outside write, so the total stays right even when the level or tag filter drops the
    // event.
    raise_counter("levels");
    write(LogLevel::INFO, "Paint", "level start", {{"level", level}, {"difficulty", difficulty}, {"elements", elements}},
          true);
}
void GameLog::level_end(int level, int good, int bad, int total) {
    write(LogLevel::INFO, "Paint", "level end", {{"level", level}, {"good", good}, {"bad", bad}, {"all", total}}, true);
}
void GameLog::paint_fill(int index, const std::string& status, int color_index) {
    raise_counter("fills");
    // Kept out of the file by the last argument; there, fills show up only as the "fills" total in
    // the summary.
    write(LogLevel::DEBUG, "Paint", "fill " + status, {{"element", index}, {"color", color_index}}, false);
}
void GameLog::color_select(int index) { write(LogLevel::VERBOSE, "Color", "select", {{"index", index}}, false); }
void GameLog::brush_select(int index) { write(LogLevel::VERBOSE, "Brush", "select", {{"index", index}}, false); }
void GameLog::math_answer(bool correct, const LogValue& expected, const LogValue& got) {
    // Right and wrong answers have separate counters, and a counter that was never raised has no
    // summary line.
    raise_counter(correct ? "answers_ok" : "answers_bad");
    write(LogLevel::DEBUG, "Math", correct ? "answer ok" : "answer bad", {{"expected", expected}, {"got", got}}, true);
}
void GameLog::save(const std::string& key, const std::string& value) {
    // Records the change in the ring and, with to_file false, not in the file; it stores no
    // preference itself.
    write(LogLevel::DEBUG, "Save", "set", {{"key", key}, {"value", value}}, false);
}
void GameLog::state(const std::string& message, const LogContext& ctx) {
    write(LogLevel::INFO, "State", message, ctx, true);
}

}  // namespace tw
