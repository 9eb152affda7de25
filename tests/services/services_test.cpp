// The service host: creation order, lookups, subsets, teardown, a full restart, and the start-up node.
#include "services/services.h"

#include <gtest/gtest.h>

#include "runtime/scene/scene_tree.h"
#include "runtime/platform/system.h"
#include "services/navigation/startup_node.h"
#include "service_env.h"

namespace {

using tw::ServiceHost;

// Hosts can nest: the lookups answer from the innermost live host, go back to the outer one when
// it ends, and give null when none is left.
TEST(ServiceHost, LookupsFollowTheLiveHostAndItsSubset) {
    twtest::ServiceEnv env;
    EXPECT_EQ(tw::svc::log(), nullptr);
    {
        ServiceHost host(env.options());
        EXPECT_EQ(tw::svc::log(), host.log());
        EXPECT_NE(tw::svc::prefs(), nullptr);
        EXPECT_NE(tw::svc::data(), nullptr);
        EXPECT_NE(tw::svc::loc(), nullptr);
        EXPECT_EQ(tw::svc::audio(), nullptr);  // no audio factory given
        EXPECT_NE(tw::svc::screens(), nullptr);
        EXPECT_NE(tw::svc::viewport(), nullptr);
        {
            auto o = env.options();
            o.prefs = o.data = o.loc = o.screens = o.viewport = false;
            ServiceHost only_log(o);
            EXPECT_EQ(tw::svc::log(), only_log.log());
            // A service the inner host was told not to make is null, although the outer host has
            // one: lookups do not fall through to the outer host.
            EXPECT_EQ(tw::svc::prefs(), nullptr);
            EXPECT_EQ(tw::svc::screens(), nullptr);
        }
        EXPECT_EQ(tw::svc::log(), host.log());  // the outer host answers again
    }
    EXPECT_EQ(tw::svc::log(), nullptr);
}

// The audio factory is called in the middle of the host's construction, so what it can see of the
// host shows which services exist by then.
TEST(ServiceHost, ServicesAreMadeInDependencyOrder) {
    twtest::ServiceEnv env;
    env.system_locale = "ru_RU";
    env.res.write("assets/locale/ru.json", "{\"hi\": \"Привет\"}");
    auto o = env.options();
    // The flag proves that the factory ran; otherwise the checks inside it could be skipped and
    // the test would still pass.
    bool audio_asked = false;
    o.make_audio = [&](ServiceHost& h) {
        audio_asked = true;
        EXPECT_NE(h.loc(), nullptr);  // made after Loc ...
        EXPECT_EQ(h.screens(), nullptr);  // ... and before Screens
        // A null result is accepted: the host carries on and makes the remaining services.
        return std::shared_ptr<tw::Audio>();
    };
    ServiceHost host(o);
    EXPECT_TRUE(audio_asked);
    EXPECT_EQ(host.data()->language_index, 1);  // Loc wrote the detected language into GameData
    EXPECT_EQ(host.loc()->t("hi"), "Привет");
    // An assertion, not an expectation, because the next line indexes the ring and must not run on
    // an empty one.
    ASSERT_GE(host.log()->ring().size(), 2u);
    EXPECT_NE(host.log()->ring()[0].find("session start"), std::string::npos);
    // Then the language (the locale files this tree lacks are named between them).
    bool language_told = false;
    for (const auto& block : host.log()->ring())
        language_told |= block.find("language from system \u2014 ru") != std::string::npos;
    EXPECT_TRUE(language_told);
}

// Nothing here saves or closes by hand, so both the preferences file and the summary have to come
// from the host's destructor at the end of the inner block.
TEST(ServiceHost, EndOfRunSavesPreferencesAndWritesTheSummary) {
    twtest::ServiceEnv env;
    auto o = env.options();
    // log_options() leaves file output off, so the test turns it on to have a log file to read.
    o.log_options.file_sink = true;
    o.log_options.file_path = env.user.file("game_logs/game.md");
    {
        ServiceHost host(o);
        host.prefs()->set_int("MathThreeGameSelectedNumber", 20);
        host.log()->paint_fill(1, "ok", 2);
    }
    EXPECT_EQ(env.user.read("tintwise.cfg"), "[prefs]\nMathThreeGameSelectedNumber=20\n");
    std::string md = env.user.read("game_logs/game.md");
    EXPECT_NE(md.find("<!-- TW:SUMMARY -->"), std::string::npos);
    // The one fill recorded above is counted, and its line closes the file, so no block follows
    // the summary.
    EXPECT_TRUE(md.ends_with("- fills: `1`\n"));
}

// The first host ends before the second is made, so the values can only come back through the
// file.
TEST(ServiceHost, RestartReadsBackEveryValueWithItsType) {
    twtest::ServiceEnv env;
    const std::string text = "two\nlines, \"quotes\", a=b, [prefs], العربية, 日本語\n";
    {
        ServiceHost host(env.options());
        host.prefs()->set_int("selectedNumber", 15);
        host.prefs()->set_float("MusicVolume", 0.4);
        // A whole-valued real: it must come back as a real and not as the integer -120, since the
        // comparison below includes the type.
        host.prefs()->set_float("posSaveX", -120.0);
        host.prefs()->set_string("PaintDataColors4", text);
        host.prefs()->set_string("selectedOperation", "AddSub");
        // Set through Loc and not through the preferences, to show that choosing a language also
        // stores it.
        host.loc()->set_language(8);
        // Zero differs from the default of 1, so reading 0 after the restart proves that the
        // stored value was used.
        host.prefs()->set_int("RandomCases", 0);
    }
    ServiceHost host(env.options());
    const auto& v = host.prefs()->values();
    EXPECT_EQ(v.at("selectedNumber"), tw::PrefValue(int64_t(15)));
    EXPECT_EQ(v.at("MusicVolume"), tw::PrefValue(0.4));
    EXPECT_EQ(v.at("posSaveX"), tw::PrefValue(-120.0));
    EXPECT_EQ(v.at("PaintDataColors4"), tw::PrefValue(text));
    EXPECT_EQ(v.at("selectedOperation"), tw::PrefValue(std::string("AddSub")));
    // The system locale is en_US in this environment, so index 8 and "ja" can only come from the
    // stored choice.
    EXPECT_EQ(host.data()->language_index, 8);
    EXPECT_EQ(host.loc()->lang_code(), "ja");
    EXPECT_EQ(host.data()->random_cases, 0);
}

// Three kinds of bad content: an empty file, binary bytes, and a value whose quote is not closed.
// Each must leave the language at 0 and random cases at 1.
TEST(ServiceHost, BadPreferencesFileStartsWithDefaults) {
    twtest::ServiceEnv env;
    // The length 16 is given because the bytes contain zeros; without it the string would end at
    // the first of them.
    for (std::string bad : {std::string(), std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), std::string("[prefs]\nLngI=\"")}) {
        env.user.write("tintwise.cfg", bad);
        // Made anew in each pass and destroyed at its end, before the next bad file is written.
        ServiceHost host(env.options());
        EXPECT_EQ(host.data()->language_index, 0);
        EXPECT_EQ(host.data()->random_cases, 1);
        // The cut-off entry is dropped whole, not kept as an empty string.
        EXPECT_FALSE(host.prefs()->has_key("LngI"));
    }
}

TEST(StartupNode, BootsIntoTheStartScreen) {
    twtest::ServiceEnv env;
    ServiceHost host(env.options());
    rt::SceneTree tree;
    host.screens()->attach(&tree);
    host.screens()->register_screen("start_scene", [] { return std::make_unique<rt::Node>("Start"); });
    // Set to another value first, so the 60 read below must have been set by the node.
    rt::sys::set_max_fps(0);
    tree.root()->add<tw::StartupNode>();
    // One step is enough: the node asks for the screen during the frame and the switch lands at
    // its end.
    tree.advance(1.0f / 60.0f);
    EXPECT_EQ(rt::sys::max_fps(), 60);
    EXPECT_EQ(host.screens()->current_file(), "start_scene");
    const auto& ring = host.log()->ring();
    ASSERT_GE(ring.size(), 2u);
    EXPECT_NE(ring.front().find("session start"), std::string::npos);
    std::string boot = "INF [State] boot\n- lang: `en`\n- orientation: `landscape`\n- screen: `" +
                       tw::size_text(rt::sys::view_size()) + "`";
    bool found = false;
    // Other blocks may sit around this one, so the whole ring is searched, again without the 14
    // characters before the level tag.
    for (const auto& b : ring) found |= b.substr(14) == boot;
    EXPECT_TRUE(found);
}

// The node keeps the start back until its condition holds or eight seconds have passed; at 60
// steps a second that is 8 * 60 = 480 frames.
TEST(StartupNode, HeldStartOpensWhenReadyOrAtTheLimit) {
    // ready_after: the frame from which the condition holds (-1: never).
    struct Case { const char* name; int ready_after; int opened_at; };
    const Case cases[] = {
        {"ready at once", 0, 0},
        {"ready on the fifth frame", 5, 5},
        {"never ready: eight seconds at 60 frames a second", -1, 480},
    };
    for (const Case& c : cases) {
        twtest::ServiceEnv env;
        ServiceHost host(env.options());
        rt::SceneTree tree;
        host.screens()->attach(&tree);
        host.screens()->register_screen("start_scene", [] { return std::make_unique<rt::Node>("Start"); });
        int frame = 0;
        auto node = std::make_unique<tw::StartupNode>();
        // With ready_after 5 this is false on frames 0 to 4 and true from 5 on; with -1 the first
        // half keeps it false, so only the time limit can open the screen.
        node->hold_until([&] { return c.ready_after >= 0 && frame >= c.ready_after; });
        tree.root()->add_child(std::move(node));
        int opened_at = -1;
        // The bound of 600 lies well past the limit of 480. If the screen did not open, the loop
        // would still end, with opened_at at -1, and the check below would fail.
        for (; frame <= 600 && opened_at < 0; ++frame) {
            tree.advance(1.0f / 60.0f);
            if (host.screens()->current_file() == "start_scene") opened_at = frame;
        }
        // The frame counter is read during the frame it names: a start opened on frame k shows from k.
        EXPECT_NEAR(opened_at, c.opened_at, 1) << c.name;
        bool told = false;
        for (const auto& b : host.log()->ring()) told |= b.find("start held") != std::string::npos;
        // The hold is logged only when the start really had to wait: not for the case that is
        // ready at once, but for both others, including the one ended by the limit.
        EXPECT_EQ(told, c.ready_after != 0) << c.name;
    }
}

}  // namespace
