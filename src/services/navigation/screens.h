// screens.h: screen navigation. Exactly one screen lives at a time, under a "Screens" holder node at
// the tree root. go_to(name) looks the screen name up in the fixed screen map (any name beginning with
// "Level" opens the paint screen at that level), saves the preferences and, at the end of the frame,
// destroys the current screen whole and creates the next one from the factory registered for its
// screen file. The screens layer registers the factories; this layer knows no screen type.
#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "runtime/scene/node.h"

namespace rt {
class SceneTree;
}

namespace tw {

class GameData;
class GameLog;
class Prefs;

struct ScreenEntry {
    std::string_view name;  // screen name passed to go_to
    std::string_view file;  // screen file the factory is registered under
};

inline constexpr std::array<ScreenEntry, 10> SCREEN_MAP = {{
    {"StartScene", "start_scene"},
    {"SelectDifficulty", "select_difficulty"},
    {"SelectLevel", "select_level"},
    {"MathSelectDifficulty", "math_select_difficulty"},
    {"MathSelectNumber", "math_select_number"},
    {"MathGame", "math_game"},
    {"MathStatistic", "math_statistic"},
    {"MathThreeSelectNumber", "math_three_select_number"},
    {"MathThreeGame", "math_three_game"},
    {"Paint", "paint"},
}};

class Screens {
public:
    using Factory = std::function<std::unique_ptr<rt::Node>()>;
    static constexpr const char* HOLDER_NAME = "Screens";

    Screens(GameLog* log, Prefs* prefs, GameData* data);
    ~Screens();  // destroys the current screen while the other services still exist

    // The tree whose root gets the holder node; without one, go_to uses the running App's tree.
    void attach(rt::SceneTree* tree);
    rt::SceneTree* tree() const;

    // Registers (or replaces) the maker of a screen file's screen.
    void register_screen(const std::string& file, Factory factory);
    bool has_screen(const std::string& file) const;

    // Switches screens at the end of the frame (the "goto" of the screen graph; goto is a C++ keyword).
    // A refused name (unknown, or a screen file without a factory) logs an error and changes nothing.
    void go_to(const std::string& name);

    // The screen file of a screen name, after the "Level" rule; nullopt for unknown names.
    static std::optional<std::string> screen_file(const std::string& name);
    // The level a "Level%d" name asks for (0 when the name gives none or is not a level name).
    static int level_of(const std::string& name);

    // The live screen node (null before the first switch) and its screen file.
    rt::Node* current() const { return _current.get(); }
    const std::string& current_file() const { return _current_file; }
    // Destroys the current screen now and drops a queued switch (end of the run).
    void clear();
    // A switch is queued for the end of this frame.
    bool switch_pending() const { return !_pending_file.empty(); }

private:
    void switch_now();
    rt::Node* holder();

    GameLog* _log;
    Prefs* _prefs;
    GameData* _data;
    rt::SceneTree* _tree = nullptr;
    std::unordered_map<std::string, Factory> _factories;
    rt::NodeRef _holder;
    rt::NodeRef _current;
    std::string _current_file;
    std::string _pending_file;
    // Guards the deferred call against a Screens that is gone before the frame ends.
    std::shared_ptr<Screens*> _alive;
};

}  // namespace tw
