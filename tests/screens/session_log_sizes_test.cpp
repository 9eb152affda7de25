// The sizes the session log reports are the window's pixels, whatever view the design scaling makes of
// them: "session start", the "boot" state and the web viewport's window.
#include <gtest/gtest.h>

#include "screen_fixture.h"
#include "services/navigation/startup_node.h"

namespace {

using twtest::GameHarness;

// The value of the context line `key` in the first ring block that holds `heading`, or "".
std::string context_of(const tw::GameLog& log, const std::string& heading, const std::string& key) {
    for (const auto& b : log.ring()) {
        if (b.find(heading) == std::string::npos) continue;
        size_t at = b.find("- " + key + ": `");
        if (at == std::string::npos) return "";
        at += key.size() + 5;
        return b.substr(at, b.find('`', at) - at);
    }
    return "";
}

TEST(SessionLogSizes, WindowSizesAreLoggedInPixels) {
    struct Case { int w, h; const char* logged; } cases[] = {
        {1920, 1080, "(1920, 1080)"}, {1280, 1024, "(1280, 1024)"}, {1024, 768, "(1024, 768)"}};
    for (const Case& c : cases) {
        GameHarness game(c.w, c.h);
        tw::GameLog* log = game.host->log();
        EXPECT_EQ(context_of(*log, "[Device] session start", "screen"), c.logged) << c.w << "x" << c.h;
        game.rt->root()->add<tw::StartupNode>();
        game.step_seconds(0.1f);
        EXPECT_EQ(context_of(*log, "[State] boot", "screen"), c.logged) << c.w << "x" << c.h;
        game.host->viewport()->log_viewport("390,844");
        EXPECT_EQ(context_of(*log, "[Device] web viewport", "window"), c.logged) << c.w << "x" << c.h;
    }
}

}  // namespace
