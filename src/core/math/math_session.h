// math_session.h: one unfinished math exercise per operation, number and order mode, kept in the
// preferences under "MathSession_<operation>_<number>_<order mode>", so an exercise left in the middle
// resumes where it stopped and the menus can show how far it got. Without a preferences service nothing
// is found and nothing is stored.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/math/saved_exercise.h"

namespace tw {

// How far a saved exercise got, for the menus' progress pins.
struct SessionPeek {
    int done = 0;
    int total = 0;
};

class MathSession {
public:
    static constexpr const char* PREFIX = "MathSession_";

    // Developer tools switch these on: no saved exercise is found / nothing is written.
    static inline bool ignore_prefs = false;
    static inline bool suppress_persist = false;

    // The preference key for the current order mode (GameData.random_cases; 1 without GameData).
    static std::string key(const std::string& operation, int number);
    // The key of the same exercise in a given order mode (1 mixed, 0 in order).
    static std::string key(const std::string& operation, int number, int mode);

    // The saved exercise, validated; null when there is none or it is unusable (logged, left in place).
    static std::optional<SavedExercise> load_session(const std::string& operation, int number);
    // Done and total of the saved exercise; null when load_session finds none.
    static std::optional<SessionPeek> peek(const std::string& operation, int number);
    // The same for the exercise kept under another order mode, so a menu can show that it waits there.
    static std::optional<SessionPeek> peek(const std::string& operation, int number, int mode);

    // Writes the exercise and saves the preferences at once. Nothing happens while suppress_persist is
    // on, for an empty exercise, or for done outside 0 .. total - 1 (an earlier entry stays as it was).
    static void store(const std::string& operation, int number, const std::vector<MathExample>& examples,
                      const std::vector<int>& order, int done, double elapsed, int errors);
    static void store(const std::string& operation, int number, const std::vector<FractionCase>& cases,
                      const std::vector<int>& order, int done, double elapsed, int errors);
    // Removes the saved exercise, if present, and saves the preferences; nothing while suppress_persist is on.
    static void clear(const std::string& operation, int number);

private:
    // The saved exercise under a given key, validated as load_session does.
    static std::optional<SavedExercise> load_keyed(const std::string& operation, const std::string& key);
};

}  // namespace tw
