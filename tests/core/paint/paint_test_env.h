// paint_test_env.h: a temporary resource tree and user data directory for the paint tests, with
// helpers that write small level files and layer pictures into it.
#pragma once
#include <string>

#include "runtime/draw/image.h"
#include "runtime/draw/texture.h"
#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "core/paint/paint_object_map.h"
#include "services/services.h"
#include "support/temp_dir.h"

namespace twtest {

class PaintEnv {
public:
    PaintEnv() : _old_user(rt::files::user_dir()), _old_res(rt::files::res_root()) {
        rt::files::set_user_dir(user.path());
        rt::files::set_res_root(res.path());
        rt::set_log_sink([this](bool, const std::string& m) { runtime_messages += m + "\n"; });
        tw::PaintObjectMap::reset();
        rt::clear_texture_cache();
    }
    ~PaintEnv() {
        tw::PaintObjectMap::reset();
        rt::clear_texture_cache();
        rt::set_log_sink(nullptr);
        rt::files::set_user_dir(_old_user);
        rt::files::set_res_root(_old_res);
    }
    // Writes a PNG into the resource tree (path relative to its root).
    void write_png(const std::string& rel, const rt::Image& img) const { res.write(rel, rt::encode_png(img)); }

    TempDir user;
    TempDir res;
    std::string runtime_messages;

private:
    std::string _old_user, _old_res;
};

// The paint environment with the services the paint modules use: session log (ring only), preferences
// in the temporary user directory, and GameData.
struct PaintServices {
    PaintEnv env;
    tw::ServiceHost host{[] {
        tw::ServiceOptions o;
        o.loc = o.audio = o.screens = o.viewport = false;
        o.log_options.file_sink = o.log_options.console_sink = false;
        return o;
    }()};
    // True when some event of the session log contains the text.
    bool logged(const std::string& text) const {
        for (const auto& b : host.log()->ring())
            if (b.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace twtest
