// log.h: the runtime's own warning and error output (stderr). The game's session log is a service;
// this is what the runtime and the toolkit use for "missing texture" and similar reports.
#pragma once
#include <functional>
#include <string>

namespace rt {

void warn(const std::string& message);
void error(const std::string& message);
// Tests capture the output by installing a sink (nullptr restores stderr).
using LogSink = std::function<void(bool is_error, const std::string& message)>;
void set_log_sink(LogSink sink);

}  // namespace rt
