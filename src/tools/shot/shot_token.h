// shot_token.h: what one argument of the screenshot tool asks for. A shot token is a screen part (a
// screen file, a variant or a start-screen panel, optionally ending in a marker), then optionally ":"
// and a language, then optionally "@" and the capture frame: "paint", "math_game_played@30",
// "start_scene:de@30". The file name of the shot is built from the parts, so only safe characters and
// known languages are let through; everything else is refused with a reason.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

// What the tool does to a screen at PLAY_FRAME, chosen by the end of the screen part.
enum class ShotMarker { NONE, PLAYED, FINISHED, PRESSED, RESUME };

struct ShotSpec {
    std::string token;        // the argument as given
    std::string screen_part;  // markers included: "math_game_played"
    std::string base;         // the screen part without markers: "math_game"
    ShotMarker marker = ShotMarker::NONE;
    bool resume = false;      // "_resume" anywhere in the screen part
    std::string language;     // canonical language code; empty: the language the run started with
    int language_index = -1;  // index of `language`, -1 without one
    int frame = 110;          // capture frame, 1 .. 10000
    std::string name;         // file name without ".png"
};

struct ShotLimits {
    static constexpr int WARMUP_FRAMES = 110;  // frames from opening a screen to its capture
    static constexpr int PLAY_FRAME = 4;       // the frame at which a shot's action runs
    static constexpr int MIN_FRAME = 1, MAX_FRAME = 10000;
    static constexpr int MIN_SIDE = 64, MAX_SIDE = 8192;
    static constexpr int DEFAULT_WIDTH = 1024, DEFAULT_HEIGHT = 768;
    static constexpr const char* OUTPUT_DIR = "shots";
};

// Splits and checks a token. Refused (nullopt, `why` says what is wrong): an empty or unsafe screen part,
// a language that is not one of the game's, a frame that is not a whole number.
std::optional<ShotSpec> parse_shot_token(const std::string& token, std::string* why = nullptr);

// Reads "WxH" with two whole numbers, each side clamped to MIN_SIDE .. MAX_SIDE; false for anything else.
bool parse_window_size(std::string_view text, int& width, int& height);

// The canonical code of a language given as a code or locale ("DE", "pt_BR", "nb"); nullopt for any
// text that is not one of the game's languages.
std::optional<int> shot_language_index(std::string_view text);

// True when every character is a letter, digit, "_", "@" or "-" (and there is at least one).
bool is_safe_shot_name(std::string_view name);

// The shots taken when no token is given, in order.
const std::vector<std::string>& default_shot_tokens();

}  // namespace tw
