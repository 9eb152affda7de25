// install_check.h: what the game checks before it starts. The first screen's files: a damaged
// start_scene.json or an empty resource folder used to give a blank screen with one button; now the
// game says which file and stops. And the user folder's lock: a second copy says the game is open.
#pragma once
#include <optional>
#include <string>

namespace tw {

struct InstallProblem {
    std::string file;  // relative to the resource tree
    std::string why;   // "missing or unreadable", "not valid JSON", ...
};

// The first file of the resource tree the start screen needs that is missing, unreadable or malformed.
std::optional<InstallProblem> find_install_problem();
// The plain message for a person: which file, and that the game must be installed again.
std::string install_problem_message(const InstallProblem& problem);

// The checks before any service starts: the install is whole, and no other copy of the game plays on
// this user folder (the lock is then held to the end of the process). False after telling the person
// why, in a message box when `window` (stderr only otherwise); the game then ends with an error and
// has changed nothing.
bool ready_to_start(bool window);

}  // namespace tw
