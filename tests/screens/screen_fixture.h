// screen_fixture.h: the game as the player meets it, headless: the runtime at a chosen window size with
// the game's 1024 x 768 design scaling, every global service over a temporary user folder and the real
// resource tree, the screens registered, and helpers to press layout buttons by node name. Captures go
// to $TW_CAPTURE_DIR when it is set, so a person can look at every state a test reaches.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <memory>
#include <string>

#include "core/sound/game_audio.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_node.h"
#include "core/toolkit/tk_screen.h"
#include "runtime/platform/files.h"
#include "runtime/draw/image.h"
#include "screens/screen_registry.h"
#include "services/services.h"
#include "support/harness.h"

namespace twtest {

struct GameHarness {
    std::unique_ptr<Harness> rt;
    std::unique_ptr<tw::ServiceHost> host;

    // `adjust` may change the service options, for instance to leave a service out.
    // `res_dir` replaces the real resource tree (a fixture tree); empty keeps it. `user_dir` runs the game
    // on a folder the test keeps, so a second harness on it is the same player starting the game again.
    explicit GameHarness(int width = 1024, int height = 768, const std::string& lang_index = "",
                         const std::function<void(tw::ServiceOptions&)>& adjust = {},
                         const std::string& res_dir = "", const std::string& user_dir = "") {
        HarnessOptions o;
        o.res_dir = res_dir;
        o.user_dir = user_dir;
        o.width = width;
        o.height = height;
        o.design_width = 1024;
        o.design_height = 768;
        o.draw_frames = false;
        rt = std::make_unique<Harness>(o);
        if (!lang_index.empty())
            rt::files::write_user("tintwise.cfg", "[prefs]\nLngI=" + lang_index + "\n");
        tw::ServiceOptions opts;
        opts.log_options = tw::GameLogOptions();  // ring only: no file, no console
        opts.loc_options.system_locale = [] { return std::string("en_US"); };
        opts.make_audio = tw::make_game_audio;
        if (adjust) adjust(opts);
        host = std::make_unique<tw::ServiceHost>(std::move(opts));
        host->screens()->attach(&rt->tree());
        tw::register_screens(*host->screens());
    }
    ~GameHarness() {
        host.reset();  // screens and services before the runtime
        rt.reset();
    }

    // Switches to a screen and lets its entry animations finish.
    void go(const std::string& screen, float settle_seconds = 1.5f) {
        host->screens()->go_to(screen);
        step_seconds(settle_seconds);
    }
    void step_seconds(float s) { rt->step((int)(s * 60.0f + 0.5f)); }
    tw::TkScreen* screen() const { return dynamic_cast<tw::TkScreen*>(host->screens()->current()); }
    tw::TkNode* node(const std::string& name) const { return screen() ? screen()->node(name) : nullptr; }

    // The centre of a layout node's button in view coordinates.
    rt::Vec2 button_centre(const std::string& name) const {
        tw::TkNode* n = node(name);
        if (!n || !n->button) return {-1, -1};
        return n->button->to_global(n->button->hit_rect.center());
    }
    // Presses and releases a layout node's button the way a finger would, then settles.
    bool tap(const std::string& name, float settle_seconds = 0.6f) {
        rt::Vec2 at = button_centre(name);
        if (at.x < 0) return false;
        rt->click(at);
        step_seconds(settle_seconds);
        return true;
    }
    // Writes the current frame to $TW_CAPTURE_DIR/<name>.png when that folder is set, else into
    // `fallback_dir` when one is given, and checks that the file holds a picture of the window's size
    // in pixels. Returns the path written, or "" when no folder was chosen or the write failed.
    std::string capture(const std::string& name, const std::string& fallback_dir = "") {
        const char* env = std::getenv("TW_CAPTURE_DIR");
        std::string dir = env && *env ? std::string(env) : fallback_dir;
        if (dir.empty()) return "";
        std::string path = dir + "/" + name + ".png";
        rt::Image img = rt->capture();
        if (!rt::files::write_file_atomic(path, rt::encode_png(img))) {
            ADD_FAILURE() << "capture not written: " << path;
            return "";
        }
        auto bytes = rt::files::read_file(path);
        auto back = bytes ? rt::decode_png(*bytes) : std::nullopt;
        const rt::AppConfig& c = rt->app().config();
        if (!back || back->width != c.width || back->height != c.height) {
            ADD_FAILURE() << "capture " << path << " is not a " << c.width << " x " << c.height << " picture";
            return "";
        }
        return path;
    }
};

// Every layout node under `root` that has a button, a caption and a box to fit it in, hidden overlays
// included.
inline void for_each_captioned_button(rt::Node* root, const std::function<void(tw::TkNode*, tw::BmLabel*)>& fn) {
    for (const auto& c : root->children()) {
        auto* n = dynamic_cast<tw::TkNode*>(c.get());
        if (n && n->button) {
            tw::BmLabel* l = n->find_label();
            if (l && !l->text().empty() && n->sprite_box.w >= 8 && n->sprite_box.h >= 8) fn(n, l);
        }
        for_each_captioned_button(c.get(), fn);
    }
}

}  // namespace twtest
