// Web viewport: the browser answer, and nothing outside the web build.
#include "services/navigation/web_viewport.h"

#include <gtest/gtest.h>

#include "services/log/game_log.h"
#include "service_env.h"

namespace {

TEST(WebViewport, AnswerParsing) {
    struct Case { const char* answer; rt::Vec2 size; };
    // Halves round to whole pixels, so 390.4,844.6 gives 390 x 845, and spaces around a number are
    // accepted. An answer that isn't exactly two finite numbers gives {0, 0}.
    for (const Case& c : {Case{"800,600", {800, 600}}, Case{"390.4,844.6", {390, 845}}, Case{" 1024 , 768 ", {1024, 768}},
                          Case{"800", {0, 0}}, Case{"1,2,3", {0, 0}}, Case{"", {0, 0}}, Case{",", {0, 0}},
                          Case{"wide,tall", {0, 0}}, Case{"nan,inf", {0, 0}}})
        EXPECT_EQ(tw::parse_viewport_answer(c.answer), c.size) << c.answer;
}

TEST(WebViewport, LogsOncePerRunAndNotifies) {
    twtest::ServiceEnv env;
    tw::GameLog log(env.log_options());
    tw::WebViewport vp(&log);
    EXPECT_FALSE(vp.has_logged());  // not the web build: the browser is never asked
    EXPECT_FALSE(twtest::ring_has(log, "web viewport"));
    int changed = 0;
    vp.changed.connect([&] { ++changed; });
    vp.log_viewport("390,844");
    // A second answer, even with another size, must neither signal nor log: the count stays 1 and
    // the newest entry still shows (390, 844).
    vp.log_viewport("1,1");
    EXPECT_EQ(changed, 1);
    int entries = 0;
    // Adds 1 for each entry that contains the heading, since the comparison converts to 0 or 1.
    for (const auto& b : log.ring()) entries += b.find("INF [Device] web viewport") != std::string::npos;
    EXPECT_EQ(entries, 1);
    EXPECT_NE(log.ring().back().find("- visual: `(390, 844)`"), std::string::npos);
}

}  // namespace
