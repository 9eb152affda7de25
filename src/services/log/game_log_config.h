// game_log_config.h: the fixed values of the session log: ring size, file anchors, level names, tags.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace tw {

enum class LogLevel { VERBOSE = 0, DEBUG = 1, INFO = 2, WARNING = 3, ERROR = 4 };

struct GameLogConfig {
    static constexpr int RING_CAPACITY = 400;
    static constexpr std::string_view ANCHOR_EVENTS = "<!-- TW:EVENTS -->";
    static constexpr std::string_view ANCHOR_SUMMARY = "<!-- TW:SUMMARY -->";
    static constexpr std::string_view FILE_TITLE = "# Tintwise \u2014 session log";
    static constexpr std::string_view FILE_NAME = "game.md";
    static constexpr std::string_view USER_LOG_DIR = "game_logs";        // in the user data directory
    static constexpr std::string_view DEV_LOG_DIR = ".tools/game_logs";  // in the project tree
    // The file stops growing here: a long run of a debug build once filled a small disk, and every save
    // failed after it. Events past the limit reach the ring only; the file's last line says so.
    static constexpr int64_t FILE_MAX_BYTES = 4 << 20;
    static constexpr std::string_view CUT_LINE = "- log cut: `the file reached its size limit; later events are not in it`";
    static constexpr std::array<std::string_view, 5> LEVEL_NAMES = {"VRB", "DBG", "INF", "WRN", "ERR"};
    static constexpr std::array<std::string_view, 9> TAGS = {"Scene", "Device", "State", "Save", "Audio",
                                                             "Math",  "Paint",  "Color", "Brush"};

    // The three-letter name of a level ("INF").
    static constexpr std::string_view level_name(LogLevel level) { return LEVEL_NAMES[(int)level]; }
};

}  // namespace tw
