// fraction_board.cpp: fraction cases on the three slates.
#include "core/math_widgets/fraction_board.h"

#include <cmath>

#include "core/math/exercise_rules.h"
#include "core/math/math_session.h"
#include "core/math_widgets/fraction_slate.h"
#include "core/math_widgets/whole_number_board.h"
#include "core/toolkit/tk_node.h"
#include "runtime/draw/sprite.h"
#include "runtime/platform/numbers.h"
#include "services/log/game_log.h"
#include "services/services.h"

namespace tw {

namespace {

// Runs an exercise of fraction cases. build_fresh or restore fills _cases, setup puts one slate in
// each slot, and show writes a case on the slates and remembers which one holds the gap. The
// answer, snap point, covering and reveal all work from that remembered gap, so they follow show.
// setup must come before show, which finds the slates by this shared name and skips a slot that
// has none.
constexpr const char* SLATE_NAME = "Slate";

}  // namespace

float FractionBoard::row_scale_for(int tiles) {
    if (tiles <= 6) return 1.2f;
    if (tiles <= 8) return 1.1f;
    return 1.0f;
}

void FractionBoard::build_fresh(bool random) { _cases = ExerciseRules::fresh_cases(_number, random); }

void FractionBoard::restore(const SavedExercise& saved) { _cases = saved.cases; }

MathBoard::Row FractionBoard::row(bool) const {
    std::vector<std::string> captions = ExerciseRules::fraction_tiles(_number);
    float scale = row_scale_for((int)captions.size());
    // The step grows with the apples, so gaps keep their proportion; centred_row may still shrink
    // both. Seven tiles give scale 1.1 and step 110, reaching 397.1 from the centre, which fits.
    // Ten at scale 1.0 reach 511, beyond the limit of 504, and shrink slightly.
    Row r = centred_row((int)captions.size(), TILE_STEP * scale, scale, WholeNumberBoard::ROW_Y);
    // The tiles are the digits the cases use; one that were no whole number would answer nothing, as 0.
    for (const std::string& c : captions) {
        int value = 0;
        rt::parse_int(c, value);
        r.values.push_back(value);
    }
    r.captions = std::move(captions);
    return r;
}

void FractionBoard::setup() {
    if (_cases.empty()) return;
    // The first case alone decides the layout for the whole exercise, so all cases are taken to
    // share its form.
    const FractionCase& first = _cases.front();
    bool two_term = first.op == "=";
    rt::Vec2 slate_at = first.photo ? SLATE_AT_PICTURE : SLATE_AT;
    TkNode* slot_a = slot(0);
    for (int i = 0; i < 3; ++i) {
        TkNode* s = slot(i);
        if (!s) continue;
        if (s->spr) s->spr->visible = false;
        s->set_text("");
        if (two_term) {
            s->position.x = TWO_TERM_X[i];
            s->sync_rest();
        }
        auto* slate = s->add<FractionSlate>(SLATE_NAME);
        slate->position = slate_at;
        slate->z_index = Z_SLATE;
        // With an absolute z of 220 the slate stays under a tile lying on the gap, which is drawn
        // at 240.
        slate->z_relative = false;
    }
    // A slate draws its bar at its own y 0, so slot height plus slate offset puts the signs level
    // with the bars. With slot A at y 100 and no picture that is 72.
    float bar_y = (slot_a ? slot_a->position.y : 0.0f) + slate_at.y;
    for (const char* name : {OPERATOR_NODE, EQUALS_NODE}) {
        TkNode* n = find_tk_node(form(), name);
        if (!n) continue;
        n->position.y = bar_y;
        if (two_term) n->position.x = 0.0f;
        n->sync_rest();
    }
    if (two_term)
        if (TkNode* op = find_tk_node(form(), OPERATOR_NODE)) op->set_active(false);
    if (GameLog* log = svc::log())
        log->info("Math", "fraction set",
                  {{"set", _number}, {"cases", total()}, {"tiles", (int)ExerciseRules::fraction_tiles(_number).size()},
                   {"form", two_term ? "a = c" : "a op b = c"}});
}

void FractionBoard::show(int item, bool random) {
    if (item < 0 || item >= total()) return;
    _item = item;
    const FractionCase& c = _cases[(size_t)item];
    _gap_term = ExerciseRules::fraction_gap(c, random);
    // Cleared first, so that a gap term without a slate does not leave the previous item's slate
    // as the gap.
    _gap_slate = rt::NodeRef();
    for (int i = 0; i < 3; ++i) {
        TkNode* s = slot(i);
        auto* slate = s ? dynamic_cast<FractionSlate*>(s->find_child(SLATE_NAME)) : nullptr;
        if (!slate) continue;
        const FractionTerm& term = c.terms[(size_t)i];
        slate->visible = !term.empty();
        if (term.empty()) continue;
        // Only the first term of a picture case is drawn as the picture, and its other slates go
        // without a pie. configure also drops the solved and covered state of the previous item.
        slate->configure(term.numerator, term.denominator, i == _gap_term, c.photo && i == 0, !c.photo);
        if (i == _gap_term) _gap_slate = slate->ref();
    }
    TkNode* gap = slot(_gap_term);
    _gap_slot = gap ? gap->ref() : rt::NodeRef();
    if (TkNode* op = find_tk_node(form(), OPERATOR_NODE); op && op->visible) op->set_text(operator_sign(c.op));
}

int FractionBoard::expected() const {
    // Valid only once show has set both the item and its gap term; until then _item is -1 and so
    // is the answer.
    return _item >= 0 && _item < total() ? _cases[(size_t)_item].terms[(size_t)_gap_term].numerator : -1;
}

FractionSlate* FractionBoard::gap_slate() const { return _gap_slate.as<FractionSlate>(); }

rt::Vec2 FractionBoard::snap_point(const rt::Node& space) const {
    FractionSlate* slate = gap_slate();
    if (!slate) return {NAN, NAN};
    // Lifted so a tile shrunk onto the gap covers the question mark with its digits.
    return space.to_local(slate->hole_global()) - rt::Vec2{0.0f, SNAP_LIFT};
}

void FractionBoard::set_covered(bool covered) {
    if (FractionSlate* slate = gap_slate()) slate->set_covered(covered);
}

void FractionBoard::reveal(int value) {
    if (FractionSlate* slate = gap_slate()) slate->reveal(value);
}

void FractionBoard::store(const std::vector<int>& order, int done, double elapsed, int errors) const {
    MathSession::store(_operation, _number, _cases, order, done, elapsed, errors);
}

}  // namespace tw
