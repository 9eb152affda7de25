// Session log: block format, ring, filters, counters, the Markdown file and the console.
#include "services/log/game_log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "runtime/platform/system.h"
#include "service_env.h"

namespace {

using tw::GameLog;
using tw::LogLevel;

// Minutes are not carried into hours and may grow past two digits: 6000001 ms is 100 minutes and 1
// ms, written 100:00.001.
TEST(GameLogFormat, ElapsedTime) {
    struct Case { uint64_t ms; const char* text; };
    for (const Case& c : {Case{0, "00:00.000"}, Case{61234, "01:01.234"}, Case{59999, "00:59.999"},
                          Case{3600000, "60:00.000"}, Case{6000001, "100:00.001"}})
        EXPECT_EQ(tw::format_elapsed(c.ms), c.text) << c.ms;
}

// Whole floating-point values keep ".0", which tells 2.0 from the integer 2. A float must print as
// 0.35, not as the longer digits it shows once widened to double.
TEST(GameLogFormat, ContextValuesInTextForm) {
    struct Case { tw::LogValue value; const char* text; };
    for (const Case& c : {Case{"plain", "plain"}, Case{std::string("with \"quotes\""), "with \"quotes\""},
                          Case{42, "42"}, Case{int64_t(-7), "-7"}, Case{true, "true"}, Case{false, "false"},
                          Case{0.5, "0.5"}, Case{2.0, "2.0"}, Case{0.35f, "0.35"}, Case{3.0f, "3.0"},
                          Case{rt::Vec2(1024, 768), "(1024, 768)"}})
        EXPECT_EQ(c.value.text, c.text);
}

// Holds the environment whose options every log here is built from. Tests move time by setting
// now_ms and read printed lines from console; each makes its own log, so rings and counters start
// fresh.
class GameLogTest : public ::testing::Test {
protected:
    twtest::ServiceEnv env;
};

TEST_F(GameLogTest, EventBlockHasHeadingAndOneLinePerContextEntryInOrder) {
    GameLog log(env.log_options());
    // The clock is moved after the log is built, so the session starts at 0 and the event shows
    // the full 61234 ms as 01:01.234.
    env.now_ms = 61234;
    log.warning("Scene", "missing handler", {{"message", "ButtonX"}, {"count", 2}, {"ok", false}});
    EXPECT_EQ(log.ring().back(),
              "### 01:01.234 WRN [Scene] missing handler\n- message: `ButtonX`\n- count: `2`\n- ok: `false`");
}

TEST_F(GameLogTest, SessionStartIsTheFirstEventAndIdHasItsForm) {
    GameLog log(env.log_options());
    ASSERT_EQ(log.ring().size(), 1u);
    // rfind with position 0 can only match at the very start, so this checks the beginning of the
    // block. The screen size depends on the machine and is only checked for its form.
    EXPECT_EQ(log.ring().front().rfind("### 00:00.000 INF [Device] session start\n- os: `", 0), 0u);
    EXPECT_NE(log.ring().front().find("- screen: `("), std::string::npos);
    EXPECT_TRUE(std::regex_match(log.get_session_id(), std::regex("[0-9]+-[0-9]{4}")));
    EXPECT_EQ(log.event_count(), 1);
}

TEST_F(GameLogTest, RingKeepsTheNewest400Blocks) {
    GameLog log(env.log_options());  // "session start" is event 1
    // The loop adds 401 events to the session start, 402 in all. The ring holds 400, so the two
    // oldest, the session start and e0, are dropped and e1 is now in front. The event count is not
    // limited by the ring.
    for (int i = 0; i <= 400; ++i) log.info("State", "e" + std::to_string(i));
    EXPECT_EQ(log.ring().size(), 400u);
    EXPECT_EQ(log.event_count(), 402);
    EXPECT_NE(log.ring().front().find("] e1"), std::string::npos);
    EXPECT_FALSE(twtest::ring_has(log, "session start"));
    for (const auto& block : log.ring()) EXPECT_FALSE(block.ends_with("] e0"));
}

TEST_F(GameLogTest, FilteredEventsChangeNothingButCountersStillRise) {
    GameLog log(env.log_options());
    // Two filters are at work: the minimum level drops the DEBUG events and the excluded tag drops
    // everything under Math, even a warning. Counters are raised regardless of either, so the
    // session totals do not depend on the log settings.
    log.set_min_level(LogLevel::INFO);
    log.exclude_tag("Math");
    size_t ring = log.ring().size();
    int64_t seq = log.event_count();
    log.debug("Scene", "below minimum");
    log.paint_fill(3, "ok", 2);           // DEBUG: dropped
    log.math_answer(true, 5, 5);          // excluded tag
    log.math_answer(false, 5, 4);
    log.warning("Math", "excluded");
    EXPECT_EQ(log.ring().size(), ring);
    EXPECT_EQ(log.event_count(), seq);
    EXPECT_EQ(log.counter("fills"), 1);
    EXPECT_EQ(log.counter("answers_ok"), 1);
    EXPECT_EQ(log.counter("answers_bad"), 1);
    log.info("Scene", "passes");
    // Dropped events used up no numbers, so the next one that passes raises the count by exactly
    // one.
    EXPECT_EQ(log.event_count(), seq + 1);
}

TEST_F(GameLogTest, SpecialisedCallsWriteTheirLevelTagMessageAndContext) {
    GameLog log(env.log_options());
    // Pairs a call with the block it must write. The calls are stored and run one at a time in the
    // loop below, so the newest block in the ring is the one under test.
    struct Case { std::function<void()> call; const char* block; };
    std::vector<Case> cases = {
        {[&] { log.scene("start_scene", {{"layout", "start_scene"}}); },
         "INF [Scene] enter start_scene\n- layout: `start_scene`"},
        {[&] { log.level_start(3, 2, 14); }, "INF [Paint] level start\n- level: `3`\n- difficulty: `2`\n- elements: `14`"},
        {[&] { log.level_end(3, 12, 2, 14); }, "INF [Paint] level end\n- level: `3`\n- good: `12`\n- bad: `2`\n- all: `14`"},
        {[&] { log.paint_fill(4, "ok", 6); }, "DBG [Paint] fill ok\n- element: `4`\n- color: `6`"},
        {[&] { log.color_select(5); }, "VRB [Color] select\n- index: `5`"},
        {[&] { log.brush_select(2); }, "VRB [Brush] select\n- index: `2`"},
        {[&] { log.math_answer(false, 7, "1/2"); }, "DBG [Math] answer bad\n- expected: `7`\n- got: `1/2`"},
        {[&] { log.save("LngI", "3"); }, "DBG [Save] set\n- key: `LngI`\n- value: `3`"},
        {[&] { log.state("boot", {{"lang", "en"}}); }, "INF [State] boot\n- lang: `en`"},
    };
    for (const Case& c : cases) {
        c.call();
        // The skipped part is "### " with 4 characters, the time with 9 and a space, 14 in all.
        EXPECT_EQ(log.ring().back().substr(14), c.block);  // after "### mm:ss.mmm "
    }
}

TEST_F(GameLogTest, ErrorWithStackAddsItLastWithoutChangingTheCallersContext) {
    GameLog log(env.log_options());
    // The context is a named variable so that it can be checked afterwards: the stack entry must
    // go into the event's own list, or the second error would show it too.
    tw::LogContext ctx = {{"name", "Foo"}};
    log.error("Scene", "unknown screen", ctx, "at here");
    EXPECT_EQ(log.ring().back().substr(14), "ERR [Scene] unknown screen\n- name: `Foo`\n- stack: `at here`");
    EXPECT_EQ(ctx.size(), 1u);
    log.error("Scene", "plain", ctx);
    EXPECT_EQ(log.ring().back().find("stack"), std::string::npos);
}

TEST_F(GameLogTest, ConsoleGetsOnlyWarningsAndErrors) {
    auto o = env.log_options();
    o.console_sink = true;
    GameLog log(o);
    log.info("State", "quiet");
    log.warning("Audio", "loud");
    log.error("Scene", "louder", {{"k", 1}});
    // A console line holds only the tag and the message, without the time, level or context.
    EXPECT_EQ(env.console, "[Audio] loud\n[Scene] louder\n");

    env.console.clear();
    // This log has the console switched off but shares the environment, so a line printed by
    // mistake would land in the same cleared string.
    GameLog off(env.log_options());
    off.error("Scene", "not printed");
    EXPECT_EQ(env.console, "");
}

TEST_F(GameLogTest, LogTextAndClipboard) {
    auto o = env.log_options();
    GameLog log(o);
    log.info("State", "second");
    // Blocks are joined by a single newline, with none after the last.
    EXPECT_EQ(log.get_log_text(), log.ring()[0] + "\n" + log.ring()[1]);
    EXPECT_TRUE(log.copy_to_clipboard());
    EXPECT_EQ(rt::sys::clipboard(), log.get_log_text());

    rt::sys::set_clipboard("untouched");
    GameLog empty(o);
    // The constructor has already logged a session start, so the tag is excluded first and the
    // session begun again. That empties the ring and drops the new start event.
    empty.exclude_tag("Device");
    empty.init_session();  // "session start" is dropped: the ring stays empty
    EXPECT_FALSE(empty.has_events());
    EXPECT_EQ(empty.get_log_text(), "");
    // With nothing to copy the call returns false and must leave the user's clipboard as it was.
    EXPECT_FALSE(empty.copy_to_clipboard());
    EXPECT_EQ(rt::sys::clipboard(), "untouched");
}

TEST_F(GameLogTest, FileHoldsHeaderFileEventsAndSummary) {
    auto o = env.log_options();
    o.file_sink = true;
    o.file_path = env.user.file("logs/deep/game.md");  // missing folders are created
    std::string text;
    std::string id;
    {
        // The ring and the file are filled from the same calls but differ: fills, selections and
        // saves reach only the ring. They still count, so the summary shows 8 events although the
        // file holds four blocks.
        GameLog log(o);
        id = log.get_session_id();
        env.now_ms = 1500;
        log.level_start(1, 2, 3);
        log.paint_fill(0, "ok", 1);     // ring only
        log.color_select(2);            // ring only
        log.brush_select(1);            // ring only
        log.save("k", "v");             // ring only
        log.math_answer(true, 3, 3);
        log.math_answer(true, 4, 4);
        env.now_ms = 2000;
        // Closing writes the summary and clears the file path, so the event logged next becomes
        // the ninth in the count but does not reach the file.
        log.close_session();
        log.info("State", "after close");  // ring, not file
        EXPECT_TRUE(log.file_path().empty());
        EXPECT_EQ(log.event_count(), 9);
        text = env.user.read("logs/deep/game.md");
    }
    std::smatch m;
    // The start time is the real date and time, not the environment's clock. It is matched by
    // form, then taken from the file and put into the expected text.
    ASSERT_TRUE(std::regex_search(text, m, std::regex("- started: `(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)`")));
    std::string runtime = "- runtime: `" + rt::sys::runtime_version() + "`\n";
    std::string screen = tw::size_text(rt::sys::window_pixels());
    // The whole file is compared, so any change to a blank line, marker or order shows up here.
    // The counter for wrong answers is missing from the summary because it was never raised.
    std::string expected =
        "# Tintwise \u2014 session log\n\n- sessId: `" + id + "`\n- started: `" + m[1].str() + "`\n" + runtime +
        "\n<!-- TW:EVENTS -->\n\n"
        "### 00:00.000 INF [Device] session start\n- os: `" + rt::sys::os_name() + "`\n- screen: `" + screen + "`\n\n"
        "### 00:01.500 INF [Paint] level start\n- level: `1`\n- difficulty: `2`\n- elements: `3`\n\n"
        "### 00:01.500 DBG [Math] answer ok\n- expected: `3`\n- got: `3`\n\n"
        "### 00:01.500 DBG [Math] answer ok\n- expected: `4`\n- got: `4`\n\n"
        "\n<!-- TW:SUMMARY -->\n\n## Session summary\n\n- sessId: `" + id + "`\n- events: `8`\n"
        "- elapsed: `00:02.000`\n- levels: `1`\n- fills: `1`\n- answers_ok: `2`\n";
    EXPECT_EQ(text, expected);
}

TEST_F(GameLogTest, SummaryListsOnlyRaisedCountersAndNewSessionRewritesTheFile) {
    auto o = env.log_options();
    o.file_sink = true;
    o.file_path = env.user.file("game.md");
    GameLog log(o);
    log.info("State", "first run");
    log.close_session();
    // A new session starts the file, the event count and the counters again. The two events in the
    // summary are the new session start and the wrong answer.
    log.init_session();
    log.math_answer(false, 1, 2);
    log.close_session();
    std::string text = env.user.read("game.md");
    EXPECT_EQ(text.find("first run"), std::string::npos);
    EXPECT_EQ(text.find("- fills:"), std::string::npos);
    EXPECT_NE(text.find("- events: `2`\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("- answers_bad: `1`\n"));
}

// A long run of a debug build must not fill the disk: the file stops at its limit, says so in its last
// line whether or not the session ends, and the summary still counts everything.
TEST_F(GameLogTest, FileStopsAtItsSizeLimitAndItsLastLineSaysSo) {
    const std::string cut = "- log cut: `the file reached its size limit; later events are not in it`\n";
    auto o = env.log_options();
    o.file_sink = true;
    o.file_path = env.user.file("game.md");
    // An event block here takes about 150 bytes, so 16384 bytes hold only some 110 of the 1000
    // events. That leaves well over the 800 unwritten events checked below.
    o.file_max_bytes = 16 * 1024;
    GameLog log(o);
    const std::string filler(100, 'x');
    for (int i = 0; i < 1000; ++i) log.info("State", "event " + std::to_string(i), {{"filler", filler}});
    // The file is read before the session is closed, which shows that the cut line is written when
    // the limit is reached and not at the end.
    std::string running = env.user.read("game.md");
    EXPECT_LE(running.size(), 16u * 1024u);
    EXPECT_TRUE(running.ends_with(cut)) << "a run that ends here (a crash) says why the file stops";
    EXPECT_NE(running.find("event 0\n"), std::string::npos);
    EXPECT_EQ(running.find("event 999\n"), std::string::npos);
    EXPECT_TRUE(twtest::ring_has(log, "event 999")) << "the ring keeps what the file cannot";
    EXPECT_GT(log.unwritten_events(), 800);
    log.close_session();
    std::string text = env.user.read("game.md");
    // The summary has to fit under the same limit, so events must stop early enough to leave room
    // for it. The cut line is again the last one, after the summary.
    EXPECT_LE(text.size(), 16u * 1024u);
    EXPECT_NE(text.find("<!-- TW:SUMMARY -->"), std::string::npos);
    // The 1000 events of the loop and the session start, whether or not they reached the file.
    EXPECT_NE(text.find("- events: `1001`\n"), std::string::npos);
    EXPECT_NE(text.find("- unwritten: `" + std::to_string(log.unwritten_events()) + "`\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with(cut));
}

TEST_F(GameLogTest, AFileUnderItsLimitHasNoCutLine) {
    auto o = env.log_options();
    o.file_sink = true;
    o.file_path = env.user.file("game.md");
    // No size is set here, so the default limit applies, and 200 short events must stay below it.
    GameLog log(o);
    for (int i = 0; i < 200; ++i) log.info("State", "event " + std::to_string(i));
    log.close_session();
    std::string text = env.user.read("game.md");
    EXPECT_NE(text.find("event 199\n"), std::string::npos);
    EXPECT_EQ(text.find("log cut"), std::string::npos);
    EXPECT_EQ(text.find("- unwritten:"), std::string::npos);
}

TEST_F(GameLogTest, UnwritableFileCostsOnlyTheFileOutput) {
    // A plain file stands where the log needs a folder, so the folder cannot be created. Logging
    // goes on in the ring, and the obstacle is neither replaced nor deleted.
    env.user.write("blocker", "a file where a folder should be");
    auto o = env.log_options();
    o.file_sink = true;
    o.file_path = env.user.file("blocker/game.md");
    GameLog log(o);
    log.info("State", "still in the ring");
    log.close_session();
    EXPECT_TRUE(twtest::ring_has(log, "still in the ring"));
    EXPECT_EQ(env.user.read("blocker"), "a file where a folder should be");
}

TEST_F(GameLogTest, EnvironmentDecidesTheSinks) {
    // The value is copied because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    const char* old = std::getenv("TINTWISE_DEV");
    std::string saved = old ? old : "";

    setenv("TINTWISE_DEV", "0", 1);
    auto release = tw::GameLogOptions::for_environment();
    EXPECT_FALSE(release.console_sink);
    // With the variable at 0 the file output depends on the kind of build, so the expectation
    // follows is_debug_build() and the path is checked only if a file is used.
    EXPECT_EQ(release.file_sink, rt::sys::is_debug_build());
    if (release.file_sink) {
        EXPECT_EQ(release.file_path, env.user.path() + "/game_logs/game.md");
    }
    // Sinks off: nothing appears in the user directory.
    {
        auto o = env.log_options();
        GameLog log(o);
        log.error("Scene", "x");
    }
    EXPECT_FALSE(env.user.exists("game_logs"));

    // With the variable at 1 both outputs are on in any build, and the file goes under the project
    // folder instead of the user directory.
    setenv("TINTWISE_DEV", "1", 1);
    auto dev = tw::GameLogOptions::for_environment();
    EXPECT_TRUE(dev.file_sink);
    EXPECT_TRUE(dev.console_sink);
    EXPECT_EQ(dev.file_path, rt::sys::project_root() + "/.tools/game_logs/game.md");

    // Puts the variable back for later tests in the same process, and removes it if it was not set
    // before. The checks above are all EXPECT, which continue after a failure, so this line is
    // still reached.
    if (old) setenv("TINTWISE_DEV", saved.c_str(), 1);
    else unsetenv("TINTWISE_DEV");
}

}  // namespace
