// bench_game.h: the game headless at 1024 x 768 with every service over a fresh user folder, for the
// benchmarks of screens. Frames are stepped, not rasterised (draw_frames off): the software renderer's
// pixel work is a GPU's on a device, and frame_bench measures it on its own.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "core/sound/game_audio.h"
#include "runtime/platform/app.h"
#include "screens/screen_registry.h"
#include "services/services.h"

namespace twbench {

struct Game {
    rt::App app;
    std::unique_ptr<tw::ServiceHost> host;
    // draw_frames: draw every frame that shows a change, as the game does (off: steps only).
    explicit Game(const std::string& folder, bool draw_frames = false) {
        std::filesystem::remove_all(folder);
        rt::AppConfig c;
        c.headless = true;
        c.width = 1024;
        c.height = 768;
        c.design_width = 1024;
        c.design_height = 768;
        c.user_dir = folder;
        c.res_dir = TW_BENCH_RES_DIR;
        c.audio = false;
        c.draw_frames = draw_frames;
        app.init(c);
        tw::ServiceOptions o;
        o.log_options = tw::GameLogOptions();
        o.make_audio = tw::make_game_audio;
        host = std::make_unique<tw::ServiceHost>(std::move(o));
        host->screens()->attach(&app.tree());
        tw::register_screens(*host->screens());
    }
    ~Game() { host.reset(); }
    // Switches screens: the switch happens at the end of the frame, the entry on the next one.
    void enter(const std::string& screen) {
        host->screens()->go_to(screen);
        app.step(1.0f / 60.0f);
    }
    void pointer(rt::InputType type, rt::Vec2 at, bool held) {
        rt::InputEvent e;
        e.type = type;
        e.position = at;
        e.pointer_held = held;
        app.inject(e);
    }
};

// A folder under the system's temporary directory.
inline std::string temp_folder(const char* name) { return (std::filesystem::temp_directory_path() / name).string(); }

}  // namespace twbench
