// three_play.h: playing the three-number game the way a child does in the headless game: tiles dragged
// with the pointer (press on the tile, a few moves, release), lines entered slot by slot, OK pressed,
// and a look at which effect sounded last.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include "core/math/math_example.h"
#include "core/sound/sfx_synth.h"
#include "core/three/tile_board.h"
#include "core/toolkit/bm_label.h"
#include "runtime/audio/mixer.h"
#include "screens/screen_fixture.h"
#include "screens/three/math_three_game.h"
#include "services/audio/audio.h"

namespace twtest {

inline const char* const THREE_SLOTS[] = {"A", "Operaion", "B", "C"};

struct ThreePlay {
    GameHarness& game;

    tw::MathThreeGame* screen() const { return dynamic_cast<tw::MathThreeGame*>(game.screen()); }
    tw::TkNode* tile(const std::string& name) const { return game.node(name); }
    rt::Vec2 centre(const std::string& name) const {
        tw::TkNode* n = game.node(name);
        return n ? n->global_position() : rt::Vec2{-1, -1};
    }
    std::string text_of(const std::string& name) const {
        tw::TkNode* n = game.node(name);
        tw::BmLabel* l = n ? n->find_label() : nullptr;
        return l ? l->text() : "";
    }

    // Presses on a tile a little off its centre, moves in four steps to `to` and releases there.
    void drag(const std::string& tile_name, rt::Vec2 to) {
        rt::Vec2 from = centre(tile_name) + rt::Vec2(7.0f, -5.0f);
        game.rt->press(from);
        for (int i = 1; i <= 4; ++i) game.rt->move(from + (to - from) * ((float)i / 4.0f));
        game.rt->release(to);
        game.step_seconds(0.2f);
    }
    void drag_to_slot(const std::string& tile_name, const std::string& slot) { drag(tile_name, centre(slot)); }

    // The tile on a slot (its centre within one pixel of the slot's), or empty.
    std::string on_slot(const std::string& slot) const {
        for (const char* t : tw::TileBoard::TILE_NAMES)
            if (game.node(t) && centre(t).distance_to(centre(slot)) <= 1.0f) return t;
        return "";
    }

    // Drags, for each slot in turn, a tile showing the stored line's part there (the minus tile shows
    // "−" for the tables' "-"; a tile already used for an earlier slot of the line stays), then presses OK.
    void enter_line(const std::string& line) {
        std::istringstream in(line);
        std::string a, op, b, eq, c;
        in >> a >> op >> b >> eq >> c;
        const std::string parts[] = {a, op, b, c};
        std::vector<std::string> used;
        for (int s = 0; s < 4; ++s) {
            std::string here = on_slot(THREE_SLOTS[s]);
            if (!here.empty() && tw::stored_operator(text_of(here)) == parts[s]) {
                used.push_back(here);
                continue;
            }
            for (const char* t : tw::TileBoard::TILE_NAMES) {
                if (tw::stored_operator(text_of(t)) != parts[s] || std::find(used.begin(), used.end(), t) != used.end())
                    continue;
                drag_to_slot(t, THREE_SLOTS[s]);
                used.push_back(t);
                break;
            }
        }
        press_ok();
    }
    void press_ok() { game.tap("ButtonOK", 0.3f); }

    // The texts of the four blackboard lines, as shown.
    std::vector<std::string> board() const {
        std::vector<std::string> out;
        for (int i = 1; i <= 4; ++i) out.push_back(text_of("Example" + std::to_string(i)));
        return out;
    }
    // Whether the effect that sounded last is `id`: the newest voice holds that effect's samples.
    bool last_sound_is(const std::string& id) const {
        tw::Audio* audio = game.host->audio();
        if (!audio) return false;
        const rt::AudioPlayer& voice = audio->voice((audio->voice_index() + 7) % 8);
        auto* played = dynamic_cast<const rt::PcmSound*>(voice.stream().get());
        auto wanted = tw::SfxSynth::build_one(id);
        return played && wanted && played->samples() == wanted->samples();
    }
};

}  // namespace twtest
