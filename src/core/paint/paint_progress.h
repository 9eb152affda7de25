// paint_progress.h: an unfinished painting, kept so a child who leaves half-way carries on where they
// stopped. One entry per level and difficulty in the preferences, under GameData::paint_key("OPEN",
// level): which elements are filled, every element's colour, answer and example, the pot numbers and the
// counts so far, as JSON text. A finished painting is kept by PaintSave; this entry goes when the
// painting it belongs to is finished.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tw {

struct PaintProgress {
    struct Element {
        int color = 0;  // 1..7
        bool filled = false;
        int answer = -1;
        std::string example;
    };
    static constexpr int MAX_NUMBER = 10000;   // the largest pot number or answer a painting can show
    static constexpr size_t MAX_EXAMPLE = 40;  // bytes of an example text

    std::array<int, 7> pots{};
    int good = 0;
    int bad = 0;
    std::vector<Element> elements;

    // The preference key of a level at the current difficulty.
    static std::string key(int level);
    std::string to_text() const;
    // The progress in `text`, or nullopt when it is not one the paint screen could have written for a
    // level of `element_count` elements (the entry is refused whole, never repaired).
    static std::optional<PaintProgress> parse(const std::string& text, size_t element_count);
    // Writes the entry and saves the preferences (nothing while PaintSave::suppress_persist is on).
    static void store(int level, const PaintProgress& progress);
    // The stored entry, or nullopt (always while PaintSave::ignore_prefs is on or the level has preview
    // colours); a refused entry is logged.
    static std::optional<PaintProgress> load(int level, size_t element_count);
    // Removes the entry (the caller saves the preferences).
    static void forget(int level);
};

}  // namespace tw
