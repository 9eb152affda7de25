// start_failure.h: telling a person why the game cannot start, where they will see it: a message box
// on the desktop, a message on the page in the browser, and stderr always (for logs and terminals).
#pragma once
#include <string>

namespace rt {

// Shows the message; `window` false (headless runs, tests) keeps it to stderr.
void show_start_failure(const std::string& title, const std::string& message, bool window);

}  // namespace rt
