// log.cpp: the runtime's warning and error output. One mutex guards the sink so a warning raised on any
// thread reaches it whole; it is recursive so a sink that itself warns cannot deadlock. The default sink
// is stderr with a "WARNING: " or "ERROR: " prefix.
#include "runtime/platform/log.h"

#include <cstdio>
#include <mutex>

namespace rt {
namespace {

std::recursive_mutex& sink_mutex() {
    static std::recursive_mutex m;
    return m;
}

LogSink& current_sink() {
    static LogSink sink;
    return sink;
}

// Hands one message to the installed sink, or prints it on stderr.
void emit(bool is_error, const std::string& message) {
    std::lock_guard<std::recursive_mutex> guard(sink_mutex());
    if (LogSink& sink = current_sink()) {
        sink(is_error, message);
        return;
    }
    std::fprintf(stderr, "%s%s\n", is_error ? "ERROR: " : "WARNING: ", message.c_str());
    std::fflush(stderr);
}

}  // namespace

void warn(const std::string& message) { emit(false, message); }

void error(const std::string& message) { emit(true, message); }

void set_log_sink(LogSink sink) {
    std::lock_guard<std::recursive_mutex> guard(sink_mutex());
    current_sink() = std::move(sink);
}

}  // namespace rt
