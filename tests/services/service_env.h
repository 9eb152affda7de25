// service_env.h: shared set-up of the service tests: a temporary user data directory (and optionally a
// temporary resource tree), a hand-stepped clock and session-log options that write no file and print
// nothing unless a test asks for it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/platform/files.h"
#include "runtime/platform/log.h"
#include "services/services.h"
#include "support/temp_dir.h"

namespace twtest {

class ServiceEnv {
public:
    ServiceEnv() : _old_user(rt::files::user_dir()), _old_res(rt::files::res_root()) {
        rt::files::set_user_dir(user.path());
        rt::files::set_res_root(res.path());
        // The runtime's own warnings (a refused write) are expected in some tests; keep them out of
        // the test output but available.
        rt::set_log_sink([this](bool, const std::string& m) { runtime_messages += m + "\n"; });
    }
    ~ServiceEnv() {
        rt::set_log_sink(nullptr);
        rt::files::set_user_dir(_old_user);
        rt::files::set_res_root(_old_res);
    }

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

    TempDir user;
    TempDir res;
    uint64_t now_ms = 0;
    std::string system_locale = "en_US";
    std::string console;
    std::string runtime_messages;

private:
    std::string _old_user, _old_res;
};

// True when some block of the ring contains `text`.
inline bool ring_has(const tw::GameLog& log, const std::string& text) {
    for (const auto& b : log.ring())
        if (b.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace twtest
