// paint_colors_fuzz.cpp: the stored colours of a painting, as the preferences hand them to the paint
// screen. Whatever is read back must be colours 1..7 only.
#include <cstdlib>
#include <memory>

#include "core/paint/paint_save.h"
#include "fuzz_support.h"
#include "services/prefs/prefs.h"
#include "services/services.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    static std::unique_ptr<tw::ServiceHost> host = [] {
        tw::ServiceOptions options;
        options.log = options.data = options.loc = options.audio = options.screens = options.viewport = false;
        return std::make_unique<tw::ServiceHost>(options);
    }();
    tw::svc::prefs()->set_string(tw::PaintSave::colors_key(3), twfuzz::bytes_of(data, size));
    for (int color : tw::PaintSave::load_colors(3))
        if (color < 1 || color > 7) std::abort();
    return 0;
}
