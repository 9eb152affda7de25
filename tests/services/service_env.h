// service_env.h: shared set-up of the service tests: a temporary user data directory and resource tree
// (the runtime's warnings caught), a hand-stepped clock and session-log options that write no file and
// print nothing unless a test asks for it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "services/services.h"
#include "support/redirected_files.h"

namespace twtest {

class ServiceEnv : public ScratchFiles {
public:
    // Log options without sinks; the clock is `now_ms`, which tests advance by hand.
    tw::GameLogOptions log_options() {
        tw::GameLogOptions o;
        o.clock = [this] { return now_ms; };
        o.console = [this](const std::string& line) { console += line + "\n"; };
        return o;
    }
    // Every service, the log as above; Loc reads the locale files of `res` and sees `system_locale`.
    tw::ServiceOptions options() {
        tw::ServiceOptions o;
        o.log_options = log_options();
        o.loc_options.system_locale = [this] { return system_locale; };
        return o;
    }

    uint64_t now_ms = 0;
    std::string system_locale = "en_US";
    std::string console;
};

// True when some block of the ring contains `text`.
inline bool ring_has(const tw::GameLog& log, const std::string& text) {
    for (const auto& b : log.ring())
        if (b.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace twtest
