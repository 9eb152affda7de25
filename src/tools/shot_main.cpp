// shot_main.cpp: the screenshot tool. Runs the game's screens with the global services instead of the
// normal start-up, drives each shot's screen into its state and writes one PNG per shot to "shots" in
// the user data directory. Player data is left as it was: paintings, thumbnails, math sessions and
// results are not written and the preferences are never saved.
//
//   tintwise-shot [--headless] [--user-dir DIR] [--res DIR] [--size WxH] [WxH] [shot ...]
//
// A shot is screen[:language][@frame] ("paint", "math_game_played", "start_scene:de@30"); without any,
// the default list of nineteen shots is taken. A malformed shot is refused with the usage before any
// window opens; a well-formed one naming a screen that does not exist is skipped when its turn comes.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/sound/game_audio.h"
#include "runtime/platform/app.h"
#include "runtime/platform/command_line.h"
#include "runtime/platform/system.h"
#include "screens/screen_registry.h"
#include "services/services.h"
#include "tools/shot/shot_run.h"
#include "tools/shot/shot_token.h"

namespace {

// The tool's command line: the runtime's window and folder options, then sizes and shots as operands.
rt::cli::Program shot_program(rt::AppConfig& config, int& width, int& height, std::vector<std::string>& tokens) {
    rt::cli::Program p;
    p.name = "tintwise-shot";
    p.synopsis = "[OPTION]... [WxH] [SHOT]...";
    p.about = "Writes a PNG of each shot to shots/ in the user data directory; player data is never written.";
    p.options = rt::app_options(config, rt::APP_HEADLESS | rt::APP_SIZE | rt::APP_RES | rt::APP_USER_DIR);
    p.take_operand = [&](const std::string& arg) {
        if (tw::parse_window_size(arg, width, height)) return std::string();
        std::string why;
        if (!tw::parse_shot_token(arg, &why)) return "shot '" + arg + "' refused: " + why;
        tokens.push_back(arg);
        return std::string();
    };
    p.operand_help = "WxH: window size, each side clamped to " + std::to_string(tw::ShotLimits::MIN_SIDE) + " to " +
                     std::to_string(tw::ShotLimits::MAX_SIDE) +
                     " (default 1024x768).\n"
                     "SHOT: screen[:language][@frame], e.g. paint, math_game_played, start_scene:de@30;\n"
                     "without any, the default list of nineteen shots.";
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    rt::AppConfig config;
    int width = 0, height = 0;
    std::vector<std::string> tokens;
    if (int code = rt::cli::read_command_line(shot_program(config, width, height, tokens), argc, argv); code >= 0)
        return code;
    // A plain "WxH" wins over --size; either keeps within the tool's bounds.
    if (width == 0) {
        width = std::clamp(config.width, tw::ShotLimits::MIN_SIDE, tw::ShotLimits::MAX_SIDE);
        height = std::clamp(config.height, tw::ShotLimits::MIN_SIDE, tw::ShotLimits::MAX_SIDE);
    }
    config.width = width;
    config.height = height;
    config.fullscreen = false;
    config.audio = false;  // captures need no sound, and a tool run should stay quiet
    config.design_width = 1024;
    config.design_height = 768;
    rt::App app;
    if (!app.init(config)) return 1;
    rt::sys::set_max_fps(60);

    tw::ServiceOptions options;
    options.make_audio = tw::make_game_audio;
    auto services = std::make_unique<tw::ServiceHost>(std::move(options));
    services->screens()->attach(&app.tree());
    tw::register_screens(*services->screens());

    tw::ShotRunOptions run_options;
    run_options.on_done = [] { rt::sys::quit(); };
    app.tree().root()->add<tw::ShotRun>(std::move(tokens), std::move(run_options));

    app.on_shutdown = [&] { services.reset(); };
    int code = app.run();
    services.reset();
    return code;
}
