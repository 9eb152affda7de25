// main.cpp: the game's entry point. Reads the command line (the game's option table below), starts the
// runtime, creates the global services, lets the screens register themselves, runs the start-up node
// and, when the loop ends, tears the services down (the preferences save and the session summary happen
// there). With --soak SEED the frames are driven by the random-input soak instead of the player.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/sound/game_audio.h"
#include "core/toolkit/ui_font.h"
#include "main/soak/soak_driver.h"
#include "runtime/platform/app.h"
#include "runtime/platform/command_line.h"
#include "runtime/platform/files.h"
#include "runtime/platform/system.h"
#include "screens/screen_registry.h"
#include "services/install_check.h"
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

// The pictures of the start screen's layout and the bitmap fonts' atlases: what the first frame shows,
// decoded while the window opens. Runs on the prefetch worker, so it only reads files. The panels
// ("Panel..." nodes, the about page) open later and are left to be decoded when first drawn; a picture
// missed here (one the screen's code adds) is decoded when asked for, as without the list.
std::vector<std::string> start_screen_pictures() {
    std::vector<std::string> paths;
    if (auto text = rt::files::read_res("assets/layout/start_scene.json")) {
        // In the layout's order, which is about the order the screen asks for them.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
            if (j.is_object()) {
                if (auto n = j.find("name"); n != j.end() && n->is_string() && n->get<std::string>().rfind("Panel", 0) == 0)
                    return;
                if (auto t = j.find("texture"); t != j.end() && t->is_string())
                    paths.push_back("assets/" + t->get<std::string>());
            }
            if (j.is_structured())
                for (const auto& child : j) walk(child);
        };
        walk(nlohmann::json::parse(*text, nullptr, false));
    }
    for (const std::string& name : rt::files::list_res("assets/fonts"))
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) paths.push_back("assets/fonts/" + name);
    return paths;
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
    config.first_frame_pictures = start_screen_pictures;
    if (!app.init(config)) return 1;
    // A broken install, or another copy on this user folder: said plainly, and nothing is changed.
    if (!tw::ready_to_start(!config.headless)) return 1;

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

    auto startup = std::make_unique<tw::StartupNode>();
#ifdef __EMSCRIPTEN__
    // The page fetches the CJK faces after the first frame (web/pre.js); a start in a language they
    // write waits for them rather than draw its first texts as empty boxes. Meanwhile the canvas shows
    // the page's own sky colour, as the loading page did.
    const rt::Color usual_clear = app.clear_color;
    app.clear_color = rt::Color::hex(0x7FC8F0);
    startup->hold_until([usual_clear] {
        tw::Loc* loc = tw::svc::loc();
        bool ready = tw::UiFont::later_faces_done() || !loc ||
                     tw::UiFont::covers(tw::LANGS[(size_t)loc->lang_index()].name);
        if (ready) app.clear_color = usual_clear;
        return ready;
    });
#endif
    app.tree().root()->add_child(std::move(startup));

    // Screens go before the services they use; then the services end in reverse order of creation.
    app.on_shutdown = [&] { services.reset(); };
    int code = game.soak ? tw::run_soak(app, *game.soak) : app.run();
    services.reset();
    rt::files::report_repeated_warnings();  // the counts of file problems told once; _Exit skips atexit
#if !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__)
    // The preferences are saved and the session log is closed: nothing the player made is left in
    // memory. Handing back the rest (textures, the GL context, the window, the audio device, whose
    // closing waits out two buffers) is what the system does at exit anyway, only slower: about 90 ms
    // of the game's end. The sanitizer build still ends the long way, so its leak check sees a real end.
    std::fflush(nullptr);
    std::_Exit(code);
#endif
    return code;
}
