// warning_log.h: collects the runtime's warnings and errors for the life of the object, so a test can
// check what was reported and the test output stays clean.
#pragma once
#include <string>
#include <vector>

#include "runtime/platform/log.h"

namespace twtest {

struct WarningLog {
    std::vector<std::string> lines;
    WarningLog() {
        rt::set_log_sink([this](bool, const std::string& m) { lines.push_back(m); });
    }
    ~WarningLog() { rt::set_log_sink(nullptr); }
    // Every line so far, each ended by a newline.
    std::string text() const {
        std::string all;
        for (const std::string& line : lines) all += line + "\n";
        return all;
    }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;
};

}  // namespace twtest
