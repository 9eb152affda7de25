// install_check.cpp: the files the start screen needs, each with the test it must pass.
#include "services/install_check.h"

#include <nlohmann/json.hpp>

#include "runtime/platform/files.h"
#include "runtime/platform/files_lock.h"
#include "runtime/platform/log.h"
#include "runtime/platform/start_failure.h"

namespace tw {
namespace {

enum class Kind { json_array, json_object, png, font };

struct Needed {
    const char* file;
    Kind kind;
};

// The start screen's layout, the texts it falls back to, its bitmap font and the interface font. Later
// screens' files are not checked here: a missing one is logged when it is opened and the rest plays on.
constexpr Needed NEEDED[] = {
    {"assets/layout/start_scene.json", Kind::json_array},
    {"assets/locale/en.json", Kind::json_object},
    {"assets/fonts/metrics.json", Kind::json_object},
    {"assets/fonts/game_font_50.png", Kind::png},
    {"assets/fonts/Nunito-ExtraBold.ttf", Kind::font},
};

// Why the bytes cannot serve as that kind of file, or empty when they can.
std::string check_bytes(const std::string& bytes, Kind kind) {
    switch (kind) {
        case Kind::json_array:
        case Kind::json_object: {
            auto j = nlohmann::json::parse(bytes, nullptr, false);
            if (j.is_discarded()) return "not valid JSON";
            if (kind == Kind::json_array && !j.is_array()) return "not a list of nodes";
            if (kind == Kind::json_object && !j.is_object()) return "not a JSON object";
            return {};
        }
        case Kind::png:
            return bytes.size() > 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0 ? std::string() : "not a PNG picture";
        case Kind::font:
            return bytes.size() >= 12 ? std::string() : "empty or cut short";
    }
    return {};
}

}  // namespace

std::optional<InstallProblem> find_install_problem() {
    for (const Needed& n : NEEDED) {
        auto bytes = rt::files::read_res(n.file);
        if (!bytes) return InstallProblem{n.file, "missing or unreadable"};
        std::string why = check_bytes(*bytes, n.kind);
        if (!why.empty()) return InstallProblem{n.file, why};
    }
    return std::nullopt;
}

std::string install_problem_message(const InstallProblem& problem) {
    return "Tintwise cannot start: its file " + problem.file + " is " + problem.why +
           ".\n\nPlease install the game again.\n\n(Resource folder: " + rt::files::res_root() + ")";
}

namespace {

// What a second copy says. In the browser the other copy is a tab and this page stays open, so it names
// the tab and leaves out the user folder, which is a path inside the browser's storage a parent cannot use.
std::string second_copy_message() {
#ifdef __EMSCRIPTEN__
    return "Tintwise is already open in another tab. Please play there: two at once would overwrite each "
           "other's paintings and results.\n\nThis tab has changed nothing; you can close it.";
#else
    return "Tintwise is already open in another window. Please play there: two at once would overwrite each "
           "other's paintings and results.\n\nThis window closes and changes nothing.\n\n(User folder: " +
           rt::files::user_dir() + ")";
#endif
}

}  // namespace

bool ready_to_start(bool window) {
    if (auto problem = find_install_problem()) {
        rt::show_start_failure("Tintwise cannot start", install_problem_message(*problem), window);
        return false;
    }
    std::string why;
    switch (rt::files::lock_user_dir(&why)) {
        case rt::files::LockResult::taken: return true;
        case rt::files::LockResult::unlockable:
            // A folder that cannot hold a lock cannot take saves either; the game says that itself.
            rt::warn("user folder " + rt::files::user_dir() + " cannot be locked (" + why + "); playing on");
            return true;
        case rt::files::LockResult::held:
            rt::show_start_failure("Tintwise is already open", second_copy_message(), window);
            return false;
    }
    return true;
}

}  // namespace tw
