// locale_fuzz.cpp: a locale file, loaded as English by the localisation service and then asked for
// texts and lists, including keys the file itself names.
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "services/loc/loc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    twfuzz::start();
    std::string text = twfuzz::bytes_of(data, size);
    twfuzz::put_res("assets/locale/en.json", text);
    tw::LocOptions options;
    options.system_locale = [] { return std::string("en_US"); };
    tw::Loc loc(nullptr, nullptr, nullptr, options);
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_object()) {
        for (auto it = parsed.begin(); it != parsed.end(); ++it) {
            (void)loc.t(it.key());
            (void)loc.t_flat(it.key());
            (void)loc.list(it.key());
        }
    }
    (void)loc.t("Start");
    return 0;
}
