// math_board.h: what the math game asks of the board an exercise stands on, whole numbers or fractions:
// the exercise itself, the row of answer apples it offers, putting one item on the board with its gap,
// where the gap is, and how the gap looks while an apple covers it or once it is answered. The screen
// owns the apples, the dragging, the answers and the buttons; the board owns the slots and what they show.
#pragma once
#include <string>
#include <vector>

#include "core/math/saved_exercise.h"
#include "runtime/scene/node.h"

namespace tw {

class TkNode;

class MathBoard {
public:
    // The answer apples, left to right: their values, the captions they show (the value's digits when
    // empty), their homes in world coordinates and their scale at rest.
    struct Row {
        std::vector<int> values;
        std::vector<std::string> captions;
        std::vector<rt::Vec2> homes;
        float scale = 1.0f;
    };

    MathBoard(TkNode* form, std::string operation, int number);
    virtual ~MathBoard() = default;

    const std::string& operation() const { return _operation; }
    int number() const { return _number; }

    // Takes a fresh exercise of the board's operation and number.
    virtual void build_fresh(bool random) = 0;
    // Takes the items of a saved exercise.
    virtual void restore(const SavedExercise& saved) = 0;
    virtual int total() const = 0;
    // The row of answer apples for this exercise.
    virtual Row row(bool random) const = 0;
    // Readies the slots once, after a non-empty exercise was built.
    virtual void setup() {}
    // Puts item `item` on the board with a freshly chosen gap.
    virtual void show(int item, bool random) = 0;
    // The value the item on the board asks for; -1 before any item is shown.
    virtual int expected() const = 0;
    // The slot of the gap ("A", "B" or "C").
    TkNode* gap_slot() const;
    // Where an apple dropped on the gap lies, in the coordinates of `space` (the world the apples live
    // in); NaN without a gap.
    virtual rt::Vec2 snap_point(const rt::Node& space) const = 0;
    // An apple lies (or hovers) on the gap, or the gap is free again and asks its question.
    virtual void set_covered(bool covered) = 0;
    // The gap was answered with its value.
    virtual void reveal(int value) = 0;
    // An apple lying on the gap: its absolute z-order and its scale.
    virtual int z_on_gap() const = 0;
    virtual float scale_on_gap(float row_scale) const = 0;
    // Stores the exercise as left half-way (MathSession::store).
    virtual void store(const std::vector<int>& order, int done, double elapsed, int errors) const = 0;

protected:
    static constexpr const char* SLOTS[3] = {"A", "B", "C"};
    // The operator sign's node and the equals sign's node under the example form. "Operaion" (sic) and
    // "Ravno" ("equals") are the layouts' own names and must stay as they are spelt there.
    static constexpr const char* OPERATOR_NODE = "Operaion";
    static constexpr const char* EQUALS_NODE = "Ravno";
    TkNode* form() const;
    TkNode* slot(int index) const;

    rt::NodeRef _form;
    std::string _operation;
    int _number = 0;
    rt::NodeRef _gap_slot;
};

// The row geometry: `count` apples of the design step `step` centred on x 0 at height y. Where the step
// would let an apple cover the digits of the one before, or the row would leave the 4:3 view, apples
// and step shrink together below `scale`.
MathBoard::Row centred_row(int count, float step, float scale, float y);

}  // namespace tw
