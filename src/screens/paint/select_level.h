// select_level.h: the paint menu's level strip. Every level is a tile on a strip the child drags or
// flicks sideways; a tile shows the level's finished painting (or its bare outline) and the result and
// date of the current difficulty; a tap opens the level on the paint screen. The strip keeps its
// position across visits and runs. Tiles of levels whose pictures have not arrived yet (the browser
// loads them after the first frame) keep their own picture and are drawn again once the pictures land.
#pragma once
#include <deque>
#include <memory>

#include "core/toolkit/inertial_scroll.h"
#include "core/toolkit/tk_screen.h"
#include "runtime/types.h"

namespace tw {

class SelectLevel : public TkScreen {
public:
    // The preference that keeps the strip's position across visits and runs.
    static constexpr const char* PREF_SCROLL = "posSaveX";

    SelectLevel();

    void setup() override;
    void on_escape() override;

    void ButtonExit();
    void ButtonEmpty() {}
    // "ButtonLevel<N>": a handler per tile, registered for every level the game has.
    void play(int level);

    const InertialScroll& scroller() const { return _scroll; }
    // The strip's stored position limited to the bounds (non-finite values count as 0).
    static float clamp_scroll(double stored);
    // The tile text key naming a difficulty coefficient (the label of the card that chose it).
    static const char* title_key(int coefficient);

protected:
    void input(rt::InputEvent& event) override;
    void process(float dt) override;

private:
    void setup_tile(int level);
    void save_scroll();
    void show_outline(int level);
    // The tile's picture: the finished painting, else the bare outline (drawn on a later frame).
    void show_picture(int level);
    // Whether the tile is a late one: drawn from pictures that have not arrived; it is queued to look again.
    bool wait_for_pictures(int level);
    InertialScroll _scroll;
    std::deque<int> _outlines_due;  // levels whose bare outline is drawn on a later frame
    std::deque<int> _late;          // levels whose pictures have not arrived yet
    int _late_wait = 0;             // frames until the late tiles look again
    float _frame_dt = 1.0f / 60.0f;
};

}  // namespace tw
