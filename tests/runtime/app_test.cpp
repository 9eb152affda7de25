// App: options, headless frames through the harness, input from SDL's queue, frame limit and capture,
// resizing, shutdown, and several Apps one after another in one process.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "runtime/platform/app.h"
#include "runtime/audio/mixer.h"
#include "runtime/draw/canvas.h"
#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "runtime/draw/image.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/system.h"
#include "runtime/draw/texture.h"
#include "runtime/scene/tween.h"
#include "support/harness.h"

using namespace rt;

namespace {

// The runtime's options read as a program with them all would read them; `error` gets the message.
AppConfig parse_app_args(const std::vector<std::string>& args, cli::Outcome* outcome = nullptr,
                         std::string* error = nullptr, std::vector<std::string>* operands = nullptr) {
    AppConfig c;
    cli::Program p;
    p.name = "test";
    p.options = app_options(c);
    std::vector<std::string> rest;
    p.take_operand = [&rest](const std::string& a) {
        rest.push_back(a);
        return std::string();
    };
    cli::Parsed parsed = cli::parse(p, args);
    if (outcome) *outcome = parsed.outcome;
    if (error) *error = parsed.error;
    if (operands) *operands = rest;
    return c;
}

}  // namespace

TEST(AppArgs, RuntimeOptionsAreTakenAndOperandsLeftForTheProgram) {
    twtest::TempDir res;
    std::vector<std::string> operands;
    cli::Outcome outcome{};
    AppConfig c = parse_app_args({"--headless", "--size", "800x600", "--frames=12", "--capture", "/tmp/x.png", "--res",
                                  res.path(), "--user-dir=U", "math_game@30", "--", "--frames", "9"},
                                 &outcome, nullptr, &operands);
    EXPECT_EQ(outcome, cli::Outcome::RUN);
    EXPECT_TRUE(c.headless);
    EXPECT_EQ(c.width, 800);
    EXPECT_EQ(c.height, 600);
    EXPECT_EQ(c.frames, 12);
    EXPECT_EQ(c.capture, "/tmp/x.png");
    EXPECT_EQ(c.res_dir, res.path());
    EXPECT_EQ(c.user_dir, "U");
    EXPECT_EQ(operands, (std::vector<std::string>{"math_game@30", "--frames", "9"}));
}

TEST(AppArgs, WindowModeFlags) {
    EXPECT_FALSE(parse_app_args({}).fullscreen);
    EXPECT_TRUE(parse_app_args({"--fullscreen"}).fullscreen);
    EXPECT_FALSE(parse_app_args({"--fullscreen", "--windowed"}).fullscreen);  // the last one wins
}

TEST(AppArgs, MalformedValuesAreRefusedNamingTheOption) {
    struct Case {
        std::vector<std::string> argv;
        const char* says;
    };
    for (const Case& k : {Case{{"--size", "800"}, "--size"}, Case{{"--size", "0x600"}, "--size"},
                          Case{{"--size", "axb"}, "--size"}, Case{{"--size", "800x600x2"}, "--size"},
                          Case{{"--size=16384x16384"}, "8192"}, Case{{"--size", "8193x600"}, "8192"},
                          Case{{"--frames", "-3"}, "--frames"}, Case{{"--frames", "ten"}, "--frames"},
                          Case{{"--frames"}, "needs a value"}, Case{{"--headless=1"}, "takes no value"},
                          Case{{"--res", "/nonexistent/res"}, "--res"}, Case{{"--user-dir="}, "--user-dir"},
                          Case{{"--sise", "800x600"}, "unknown option '--sise'"}}) {
        cli::Outcome outcome{};
        std::string error;
        parse_app_args(k.argv, &outcome, &error);
        EXPECT_EQ(outcome, cli::Outcome::BAD) << k.argv[0];
        EXPECT_NE(error.find(k.says), std::string::npos) << k.argv[0] << ": " << error;
    }
    // The largest side still allowed.
    AppConfig c = parse_app_args({"--size", "8192x64"});
    EXPECT_EQ(c.width, 8192);
    EXPECT_EQ(c.height, 64);
}

namespace {

// Harness options for a window of w x h pixels with the game's 1024 x 768 design scaling.
twtest::HarnessOptions design_scaled(int w, int h) {
    twtest::HarnessOptions o;
    o.width = w;
    o.height = h;
    o.design_width = 1024;
    o.design_height = 768;
    return o;
}

// A plain square at a position, drawn as a filled rectangle.
Node* add_square(Node* parent, Vec2 at, float size, Color color) {
    Node* n = parent->add<Node>("square");
    n->position = at;
    n->on_draw = [size, color](Canvas& c) { c.draw_rect(Rect{0, 0, size, size}, color); };
    return n;
}

Color pixel(const Image& img, int x, int y) { return img.get_pixel(x, y); }

}  // namespace

TEST(AppHeadless, HarnessDrawsFramesAndSetsTheRuntimeUp) {
    twtest::Harness h(320, 200);
    ASSERT_TRUE(h.ok());
    EXPECT_TRUE(sys::is_headless());
    EXPECT_EQ(sys::view_size(), Vec2(320, 200));
    EXPECT_EQ(files::user_dir(), h.user_dir().path());
    EXPECT_EQ(App::current(), &h.app());
    h.app().clear_color = Color::black();
    add_square(h.root(), {10, 10}, 20, Color(1, 0, 0, 1));
    h.step(2);
    EXPECT_EQ(h.app().frame_count(), 2u);
    Image img = h.capture();
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 200);
    EXPECT_EQ(pixel(img, 20, 20), Color(1, 0, 0, 1));
    EXPECT_EQ(pixel(img, 5, 5), Color(0, 0, 0, 1));
}

TEST(AppHeadless, DesignSizeScalesTheViewToFitAndWidensIt) {
    struct Case { int w, h; Vec2 view; float scale; } cases[] = {
        {2048, 1536, {1024, 768}, 2.0f}, {1920, 1080, {1920.0f / 1.40625f, 768}, 1.40625f},
        {512, 384, {1024, 768}, 0.5f}, {1280, 1024, {1024, 1024 / 1.25f}, 1.25f}};
    for (const auto& c : cases) {
        twtest::HarnessOptions o = design_scaled(c.w, c.h);
        twtest::Harness h(o);
        ASSERT_TRUE(h.ok());
        EXPECT_NEAR(sys::view_size().x, c.view.x, 0.01f) << c.w << "x" << c.h;
        EXPECT_NEAR(sys::view_size().y, c.view.y, 0.01f) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(h.app().view_scale(), c.scale);
        EXPECT_EQ(sys::window_pixels(), Vec2((float)c.w, (float)c.h)) << c.w << "x" << c.h;
        h.app().resize(c.h, c.w);  // and again after a resize
        EXPECT_EQ(sys::window_pixels(), Vec2((float)c.h, (float)c.w)) << c.w << "x" << c.h;
    }
    // Drawing is scaled to the output; a square at view (10, 10) size 20 covers pixels 20..60 at scale 2.
    twtest::HarnessOptions o = design_scaled(2048, 1536);
    twtest::Harness h(o);
    h.app().clear_color = Color::black();
    add_square(h.root(), {10, 10}, 20, Color(1, 0, 0, 1));
    h.step();
    Image img = h.capture();
    ASSERT_EQ(img.width, 2048);
    EXPECT_EQ(pixel(img, 50, 50), Color(1, 0, 0, 1));
    EXPECT_EQ(pixel(img, 70, 70), Color(0, 0, 0, 1));
}

TEST(AppHeadless, InjectedAndQueuedSdlInputReachNodes) {
    twtest::Harness h(320, 200);
    std::vector<InputType> seen;
    Node* n = h.root()->add<Node>("listener");
    n->input_enabled = true;
    n->on_input = [&](InputEvent& e) { seen.push_back(e.type); };
    h.click({5, 5});
    EXPECT_EQ(seen, (std::vector<InputType>{InputType::PointerDown, InputType::PointerUp}));
    seen.clear();
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = 3;
    ev.button.y = 4;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
    h.step();
    EXPECT_EQ(seen, (std::vector<InputType>{InputType::PointerDown}));
    h.key(KeyCode::Escape);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(h.find("listener"), n);
}

TEST(AppHeadless, FrameLimitAndCaptureWriteAPngOfTheViewSize) {
    twtest::TempDir dir, user;
    AppConfig c = parse_app_args({"--headless", "--size", "200x120", "--frames", "3", "--capture",
                                  dir.file("shot.png"), "--user-dir", user.path()});
    ASSERT_EQ(c.frames, 3);
    int shutdowns = 0;
    uint64_t frames_at_shutdown = 0;
    {
        App app;
        ASSERT_TRUE(app.init(c));
        add_square(app.tree().root(), {0, 0}, 50, Color(0, 1, 0, 1));
        app.on_shutdown = [&] {
            shutdowns++;
            frames_at_shutdown = app.frame_count();
        };
        EXPECT_EQ(app.run(), 0);
    }
    EXPECT_EQ(shutdowns, 1);  // run's shutdown is not repeated by the destructor
    EXPECT_EQ(frames_at_shutdown, 3u);
    auto png = decode_png(dir.read("shot.png"), "capture");
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, 200);
    EXPECT_EQ(png->height, 120);
    EXPECT_EQ(png->get_pixel(10, 10), Color(0, 1, 0, 1));
}

TEST(AppHeadless, CaptureToAnUnwritablePlaceFailsTheRun) {
    twtest::TempDir user;
    AppConfig c;
    c.headless = true;
    c.frames = 1;
    c.width = 16;
    c.height = 16;
    c.user_dir = user.path();
    user.write("plain_file", "x");
    c.capture = user.file("plain_file/shot.png");  // a folder that is a file
    App app;
    ASSERT_TRUE(app.init(c));
    EXPECT_EQ(app.run(), 1);
}

TEST(AppHeadless, ResizeNotifiesListenersAndRedrawsTexturesOnTheNewTarget) {
    twtest::Harness h(100, 80);
    int notified = 0;
    int id = sys::add_resize_listener([&] { notified++; });
    Image red(8, 8, Color(1, 0, 0, 1));
    auto* sprite = h.root()->add<Sprite>("s", Texture::from_image(red));
    sprite->position = {20, 20};
    h.step();
    EXPECT_EQ(h.capture().get_pixel(20, 20), Color(1, 0, 0, 1));
    h.app().resize(150, 90);
    h.app().resize(150, 90);  // same size: no second notice
    h.step();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(sys::view_size(), Vec2(150, 90));
    Image img = h.capture();
    EXPECT_EQ(img.width, 150);
    EXPECT_EQ(img.height, 90);
    EXPECT_EQ(img.get_pixel(20, 20), Color(1, 0, 0, 1));
    sys::remove_resize_listener(id);
}

TEST(AppHeadless, AnOverLargeSizeIsClampedTo8192WithALogLine) {
    std::vector<std::string> lines;
    set_log_sink([&](bool, const std::string& m) { lines.push_back(m); });
    {
        twtest::Harness h(100, 80);
        h.app().resize(20000, 40);
        EXPECT_EQ(h.app().config().width, 8192);
        EXPECT_EQ(h.app().config().height, 40);
        EXPECT_EQ(h.capture().width, 8192);
    }
    set_log_sink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "size 20000x40 clamped to 8192x40");
}

TEST(AppHeadless, TrimmingMemoryKeepsTheFrameAndTheTexturesOnScreen) {
    // Trimming drops the idle cached pictures and starts the offscreen target afresh; what is on screen
    // stays drawn, in the capture made right after and in the frames that follow.
    twtest::Harness h(100, 80);
    h.app().clear_color = Color::black();
    auto* sprite = h.root()->add<Sprite>("s", Texture::from_image(Image(8, 8, Color(0, 0, 1, 1))));
    sprite->position = {30, 30};
    add_square(h.root(), {60, 10}, 10, Color(1, 0, 0, 1));
    h.step();
    const Image before = h.capture();
    h.app().trim_memory();
    EXPECT_TRUE(h.capture().rgba == before.rgba);
    h.step();
    const Image after = h.capture();
    EXPECT_EQ(after.get_pixel(30, 30), Color(0, 0, 1, 1));
    EXPECT_EQ(after.get_pixel(65, 15), Color(1, 0, 0, 1));
    EXPECT_EQ(after.get_pixel(5, 70), Color(0, 0, 0, 1));
}

TEST(AppHeadless, AFrameAtRestIsNotDrawnAndAChangeIsDrawnOnTheNextFrame) {
    // Every change of what the frame shows, made after frames at rest, is on screen after one frame:
    // a moved node, a new colour, a node hidden, new texture pixels, a running tween, another clear
    // colour. Frames that show the same picture are not drawn, and the capture still shows the picture.
    twtest::Harness h(100, 80);
    h.app().clear_color = Color::black();
    Node* square = add_square(h.root(), {10, 10}, 20, Color::white());
    auto tex = Texture::from_image(Image(8, 8, Color(0, 0, 1, 1)));
    auto* sprite = h.root()->add<Sprite>("s", tex);
    sprite->position = {70, 50};
    h.step(3);
    struct Change { const char* what; std::function<void()> make; int x, y; Color seen; };
    const Change changes[] = {
        {"moved", [&] { square->position = {40, 10}; }, 45, 15, Color::white()},
        {"new colour", [&] { square->modulate = Color(0, 1, 0, 1); }, 45, 15, Color(0, 1, 0, 1)},
        {"hidden", [&] { square->visible = false; }, 45, 15, Color(0, 0, 0, 1)},
        {"new pixels", [&] { tex->update(Image(8, 8, Color(1, 1, 0, 1))); }, 70, 50, Color(1, 1, 0, 1)},
        {"tween", [&] { sprite->create_tween()->tween_property(sprite, Prop::PositionX, 10.0f, 0.05f); },
         10, 50, Color(1, 1, 0, 1)},
        {"clear colour", [&] { h.app().clear_color = Color::white(); }, 45, 15, Color(1, 1, 1, 1)},
    };
    for (const Change& c : changes) {
        uint64_t at_rest = h.app().drawn_frame_count();
        h.step(5);
        EXPECT_EQ(h.app().drawn_frame_count(), at_rest) << "frames at rest before: " << c.what;
        c.make();
        h.step();
        EXPECT_EQ(h.app().drawn_frame_count(), at_rest + 1) << c.what;
        if (std::string(c.what) == "tween") h.step(3);  // the tween ends at 10 after 0.05 s
        EXPECT_EQ(h.capture().get_pixel(c.x, c.y), c.seen) << c.what;
    }
    // A tween draws every frame while it runs, and nothing once it has ended.
    sprite->create_tween()->tween_property(sprite, Prop::PositionX, 60.0f, 0.5f);
    uint64_t before = h.app().drawn_frame_count();
    h.step(20);
    EXPECT_EQ(h.app().drawn_frame_count(), before + 20);
    h.step(20);
    before = h.app().drawn_frame_count();
    h.step(10);
    EXPECT_EQ(h.app().drawn_frame_count(), before);
    EXPECT_EQ(h.capture().get_pixel(60, 50), Color(1, 1, 0, 1));
    // A resize draws the new target at once.
    h.app().resize(120, 90);
    h.step();
    EXPECT_EQ(h.app().drawn_frame_count(), before + 1);
    EXPECT_EQ(h.capture().get_pixel(60, 50), Color(1, 1, 0, 1));
}

TEST(AppHeadless, WindowInputArrivesInViewUnitsUnderDesignScaling) {
    // The output is twice the design size, so a mouse or finger at output pixel p is at view unit p / 2;
    // after a resize to the design size the two agree again.
    twtest::HarnessOptions o = design_scaled(2048, 1536);
    twtest::Harness h(o);
    ASSERT_TRUE(h.ok());
    std::vector<Vec2> seen;
    Node* n = h.root()->add<Node>("listener");
    n->input_enabled = true;
    n->on_input = [&](InputEvent& e) { seen.push_back(e.position); };
    auto push_mouse = [](int x, int y, uint32_t type) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
        ASSERT_EQ(SDL_PushEvent(&ev), 1);
    };
    push_mouse(100, 60, SDL_MOUSEBUTTONDOWN);
    push_mouse(100, 60, SDL_MOUSEBUTTONUP);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.fingerId = 7;
    finger.tfinger.x = 0.25f;
    finger.tfinger.y = 0.5f;
    ASSERT_EQ(SDL_PushEvent(&finger), 1);
    finger.type = SDL_FINGERUP;
    ASSERT_EQ(SDL_PushEvent(&finger), 1);
    h.step();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], Vec2(50, 30));
    EXPECT_EQ(seen[2], Vec2(256, 384));

    h.app().resize(1024, 768);
    seen.clear();
    push_mouse(100, 60, SDL_MOUSEBUTTONDOWN);
    h.step();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Vec2(100, 60));
    EXPECT_EQ(sys::view_size(), Vec2(1024, 768));
}

TEST(AppHeadless, SeveralAppsOneAfterAnotherLeaveNothingBehind) {
    int nodes_before = live_node_count();
    std::string first_user;
    for (int round = 0; round < 3; ++round) {
        twtest::Harness h(64, 48);
        ASSERT_TRUE(h.ok()) << "round " << round;
        EXPECT_NE(h.user_dir().path(), first_user);
        if (round == 0) first_user = h.user_dir().path();
        Image img(4, 4, Color(0, 0, 1, 1));
        auto tex = Texture::from_image(img);  // outlives this App's renderer
        h.root()->add<Sprite>("s", tex)->position = {10, 10};
        h.root()->add<Node>("n")->create_tween()->tween_property(h.root(), Prop::PositionX, 1.0f, 1.0f);
        h.step(3);
        EXPECT_EQ(h.capture().get_pixel(10, 10), Color(0, 0, 1, 1));
    }
    EXPECT_EQ(live_node_count(), nodes_before);
    EXPECT_EQ(App::current(), nullptr);
}

TEST(AppWindow, TheAudioDeviceOpensOnlyAfterTheFirstFrame) {
    // SDL's dummy drivers (set under CTest): a window drawn in software, a device thread without sound.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Mixer::get().close();
    twtest::TempDir user;
    AppConfig c;
    c.width = 320;
    c.height = 200;
    c.res_dir = twtest::res_dir();
    c.user_dir = user.path();
    {
        App app;
        ASSERT_TRUE(app.init(c));
        EXPECT_FALSE(Mixer::get().has_device());
        app.step();
        for (int i = 0; i < 500 && !Mixer::get().has_device(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(Mixer::get().has_device());
        app.step();  // frames go on with the device mixing
    }
    EXPECT_FALSE(Mixer::get().has_device());  // the App's end closed it
}
