// main.cpp: the game's entry point. Reads the command line (the game's option table below), starts the
// runtime, creates the global services, lets the screens register themselves, runs the start-up node
// and, when the loop ends, tears the services down (the preferences save and the session summary happen
// there). With --soak SEED the frames are driven by the random-input soak instead of the player.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "core/sound/game_audio.h"
#include "main/soak_driver.h"
#include "runtime/platform/app.h"
#include "runtime/platform/command_line.h"
#include "runtime/platform/system.h"
#include "screens/screen_registry.h"
#include "services/services.h"
#include "services/navigation/startup_node.h"

namespace {

// What the command line asks of the game beyond the runtime's own settings.
struct GameOptions {
    std::optional<uint64_t> seed;  // --seed N: the random generator's seed, to replay a logged session
    std::optional<tw::SoakOptions> soak;
};

// "--seed N": logged seeds use all 64 bits, so the value is read unsigned rather than through parse_int.
std::string take_seed(const std::string& text, std::optional<uint64_t>& seed) {
    uint64_t n = 0;
    const char* end = text.data() + text.size();
    auto read = std::from_chars(text.data(), end, n);
    if (text.empty() || read.ec != std::errc() || read.ptr != end)
        return "--seed needs a whole number from 0 to 18446744073709551615, not '" + text + "'";
    seed = n;
    return {};
}

// The game's command line: the runtime's options, then the game's own. A new option is one more row
// here (and one in the README's table, which a test compares with the usage).
rt::cli::Program game_program(rt::AppConfig& config, GameOptions& game) {
    rt::cli::Program p;
    p.name = "tintwise";
    p.synopsis = "[OPTION]...";
    p.about = "Paint by numbers and arithmetic for children. Starts full screen unless --size or --windowed is given.";
    p.options = rt::app_options(config);
    p.options.push_back({"--seed", "N",
                         "start the random choices (pot numbers, colours, example order) from seed N, the one a "
                         "session log names under \"random seed\", to replay that session; without it every start "
                         "draws a new seed from the system",
                         [&game](const std::string& v) { return take_seed(v, game.seed); }});
    for (rt::cli::Option& o : tw::soak_command_options(game.soak)) p.options.push_back(std::move(o));
    return p;
}

// A children's game fills the screen; asking for a size or a window (developers, captures) keeps one.
bool window_asked(int argc, char** argv) {
    for (int i = 1; i < argc && argv[i]; ++i) {
        std::string a = argv[i];
        if (a == "--") break;
        if (a == "--windowed" || a == "--size" || a.rfind("--size=", 0) == 0 || a == "--fullscreen") return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // In the browser App::run hands the frame loop to the page and never returns, leaving this frame
    // behind: the app and the services must outlive main there, so they are static.
    static rt::App app;
#else
    rt::App app;
#endif
    rt::AppConfig config;
    GameOptions game;
    // Nothing is opened or written before the command line is known to be good.
    if (int code = rt::cli::read_command_line(game_program(config, game), argc, argv); code >= 0) return code;
    if (!window_asked(argc, argv)) config.fullscreen = true;
    tw::finish_soak_options(game.soak, config.frames);
    // Layouts are made for 1024 x 768; larger windows scale up and wider ones show more at the sides.
    config.design_width = 1024;
    config.design_height = 768;
    if (game.soak) config.draw_frames = false;
    if (!app.init(config)) return 1;

    // After App::init: the services read the user directory, the resource tree and the view size.
    // The audio service plugs in through ServiceOptions::make_audio.
    tw::ServiceOptions options;
    options.make_audio = tw::make_game_audio;
    options.random_seed = game.seed ? *game.seed : rt::sys::entropy_seed();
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
    int code = game.soak ? tw::run_soak(app, *game.soak) : app.run();
    services.reset();
    return code;
}
