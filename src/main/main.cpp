// main.cpp: the game's entry point. Starts the runtime, creates the global services, lets the screens
// register themselves, runs the start-up node and, when the loop ends, tears the services down (the
// preferences save and the session summary happen there). With --soak SEED the frames are driven by the
// random-input soak instead of the player.
#include <charconv>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/sound/game_audio.h"
#include "main/soak_driver.h"
#include "runtime/platform/app.h"
#include "runtime/platform/system.h"
#include "screens/screen_registry.h"
#include "services/services.h"
#include "services/navigation/startup_node.h"

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // In the browser App::run hands the frame loop to the page and never returns, leaving this frame
    // behind: the app and the services must outlive main there, so they are static.
    static rt::App app;
#else
    rt::App app;
#endif
    rt::AppConfig config = rt::parse_app_args(argc, argv);
    // A children's game fills the screen; asking for a size or a window (developers, captures) keeps one.
    bool window_asked = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        window_asked |= a == "--windowed" || a == "--size" || a.rfind("--size=", 0) == 0 || a == "--fullscreen";
    }
    if (!window_asked) config.fullscreen = true;
    std::string soak_error;
    std::optional<tw::SoakOptions> soak = tw::soak_options_from_args(config.args, config.frames, &soak_error);
    if (!soak_error.empty()) {
        std::fprintf(stderr, "tintwise: %s\n", soak_error.c_str());
        return 2;
    }
    // --seed N replays the random choices of a session whose log named that seed.
    std::optional<uint64_t> seed;
    for (size_t i = 0; i < config.args.size(); ++i) {
        if (config.args[i] != "--seed") continue;
        // Logged seeds use all 64 bits, so the value is read unsigned rather than through parse_int.
        uint64_t n = 0;
        const std::string* text = i + 1 < config.args.size() ? &config.args[i + 1] : nullptr;
        auto end = text ? text->data() + text->size() : nullptr;
        auto read = text ? std::from_chars(text->data(), end, n) : std::from_chars_result{};
        if (!text || text->empty() || read.ec != std::errc() || read.ptr != end) {
            std::fprintf(stderr, "tintwise: --seed needs a whole number from 0 to 18446744073709551615\n");
            return 2;
        }
        seed = n;
    }
    // Layouts are made for 1024 x 768; larger windows scale up and wider ones show more at the sides.
    config.design_width = 1024;
    config.design_height = 768;
    if (soak) config.draw_frames = false;
    if (!app.init(config)) return 1;

    // After App::init: the services read the user directory, the resource tree and the view size.
    // The audio service plugs in through ServiceOptions::make_audio.
    tw::ServiceOptions options;
    options.make_audio = tw::make_game_audio;
    options.random_seed = seed ? *seed : rt::sys::entropy_seed();
#ifdef __EMSCRIPTEN__
    static
#endif
    auto services = std::make_unique<tw::ServiceHost>(std::move(options));
    tw::Screens* screens = services->screens();
    screens->attach(&app.tree());
    tw::register_screens(*screens);

    app.tree().root()->add<tw::StartupNode>();

    // Screens go before the services they use; then the services end in reverse order of creation.
    app.on_shutdown = [&] { services.reset(); };
    int code = soak ? tw::run_soak(app, *soak) : app.run();
    services.reset();
    return code;
}
