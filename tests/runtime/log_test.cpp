// log_test.cpp: the runtime's warning and error output reaches an installed sink, or stderr.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/platform/log.h"

TEST(RuntimeLog, SinkReceivesWarningsAndErrorsApart) {
    std::vector<std::pair<bool, std::string>> got;
    rt::set_log_sink([&](bool is_error, const std::string& m) { got.emplace_back(is_error, m); });
    rt::warn("texture missing: a.png");
    rt::error("renderer lost");
    // The sink refers to the local `got`, so it is removed before the first ASSERT, which could
    // leave the test early with the sink still installed.
    rt::set_log_sink(nullptr);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::make_pair(false, std::string("texture missing: a.png")));
    EXPECT_EQ(got[1], std::make_pair(true, std::string("renderer lost")));
}

TEST(RuntimeLog, WithoutSinkWritesPrefixedLinesToStderr) {
    rt::set_log_sink(nullptr);
    testing::internal::CaptureStderr();
    rt::warn("one");
    rt::error("two");
    // The whole text is compared, so prefix, order and line ends all count.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "WARNING: one\nERROR: two\n");
}

TEST(RuntimeLog, SinkThatWarnsItselfDoesNotDeadlock) {
    int depth = 0;
    std::vector<std::string> got;
    rt::set_log_sink([&](bool, const std::string& m) {
        got.push_back(m);
        // Only the first message warns again; without the counter the sink would call itself
        // forever. A lock held by the logger during the sink call would block here.
        if (depth++ == 0) rt::warn("nested");
    });
    rt::warn("outer");
    rt::set_log_sink(nullptr);
    EXPECT_EQ(got, (std::vector<std::string>{"outer", "nested"}));
}
