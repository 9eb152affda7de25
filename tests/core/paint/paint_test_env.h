// paint_test_env.h: a temporary resource tree and user data directory for the paint tests, with
// helpers that write small level files and layer pictures into it.
#pragma once
#include <string>

#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "runtime/draw/image.h"
#include "runtime/draw/texture.h"
#include "core/paint/paint_object_map.h"
#include "services/services.h"
#include "support/redirected_files.h"

namespace twtest {

class PaintEnv : public ScratchFiles {
public:
    PaintEnv() {
        tw::PaintObjectMap::reset();
        rt::clear_texture_cache();
    }
    ~PaintEnv() {
        tw::PaintObjectMap::reset();
        rt::clear_texture_cache();
    }
    // Writes a PNG into the resource tree (path relative to its root).
    void write_png(const std::string& rel, const rt::Image& img) const { res.write(rel, rt::encode_png(img)); }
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
