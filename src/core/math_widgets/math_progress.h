// math_progress.h: the "solved / total" counter in the corner of the math game.
#pragma once
#include <string>

#include "runtime/scene/node.h"

namespace tw {

class BmLabel;

class MathProgress : public rt::Node {
public:
    static constexpr int Z_ORDER = 160;
    static constexpr float TEXT_SCALE = 3.2f;
    static constexpr rt::Color COLOR{250 / 255.0f, 246 / 255.0f, 220 / 255.0f, 1.0f};

    explicit MathProgress(std::string name = "Progress");

    // Keeps solved (at least 0) and total (at least 1) and rewrites the text.
    void set_counts(int solved, int total);
    int solved() const { return _solved; }
    int total() const { return _total; }
    BmLabel* label() const { return _label; }

private:
    BmLabel* _label = nullptr;
    int _solved = 0;
    int _total = 1;
};

}  // namespace tw
