// paint_test_support.h: the paint screen on the shipped levels as a child meets it, for the paint
// screen's tests: opening a level at a difficulty, strokes through level points, painting an element
// the way a child colours a shape in, and reading the panel and the stored result.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/paint/brush_strokes.h"
#include "core/sound/sfx_synth.h"
#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_button.h"
#include "core/toolkit/tk_node.h"
#include "runtime/audio/mixer.h"
#include "screens/paint/paint_screen.h"
#include "screens/screen_fixture.h"
#include "services/audio/audio.h"
#include "services/game_data.h"
#include "services/loc/loc.h"
#include "services/prefs/prefs.h"

namespace twtest {

struct PaintScreenTest : ::testing::Test {
    GameHarness game;
    using Status = tw::PaintElement::Status;

    void open(int level, int difficulty, float settle = 1.0f) {
        game.host->data()->difficulty_coeff = difficulty;
        game.go("Level" + std::to_string(level), settle);
    }
    tw::PaintScreen* paint() const { return dynamic_cast<tw::PaintScreen*>(game.screen()); }
    rt::Vec2 at(rt::Vec2 level_point) const { return paint()->level_root->to_global(level_point); }
    // One stroke through the given level points, then a few frames.
    void stroke(const std::vector<rt::Vec2>& points) {
        ASSERT_FALSE(points.empty());
        game.rt->press(at(points.front()));
        for (rt::Vec2 p : points) game.rt->move(at(p));
        game.rt->release(at(points.back()));
        game.step_seconds(0.1f);
    }
    std::vector<rt::Vec2> samples_of(size_t i, size_t count = 0) const {
        const auto& s = paint()->elements[i].samples;
        return {s.begin(), s.begin() + (long)(count ? std::min(count, s.size()) : s.size())};
    }
    // Paints element i the way a child colours a shape in, line after line: one stroke per run of
    // neighbouring samples, so no stroke cuts across a neighbour; stops at the verdict.
    void paint_element(size_t i, size_t count = 0) {
        std::vector<rt::Vec2> s = samples_of(i, count);
        std::vector<rt::Vec2> run;
        for (size_t k = 0; k < s.size(); ++k) {
            run.push_back(s[k]);
            bool last = k + 1 == s.size() || s[k + 1].distance_to(s[k]) > 16.0f;
            if (!last) continue;
            stroke(run);
            run.clear();
            if (paint()->elements[i].status != Status::NONE) return;
        }
    }
    static bool same_color(rt::Color a, rt::Color b) {
        return std::abs(a.r - b.r) < 0.002f && std::abs(a.g - b.g) < 0.002f && std::abs(a.b - b.b) < 0.002f &&
               std::abs(a.a - b.a) < 0.002f;
    }
    // A colour other than the element's own.
    static int other_color(const tw::PaintElement& e) { return e.color_index % 7 + 1; }
    // Paints every element of the open level with its own colour.
    void finish_level() {
        for (size_t i = 0; i < paint()->elements.size(); ++i) {
            paint()->_select_color(paint()->elements[i].color_index);
            paint_element(i);
        }
    }
    tw::TkNode* in_panel(const std::string& name) const { return tw::find_tk_node(game.node("PanelResult"), name); }
    void tap_in_panel(const std::string& name) {
        tw::TkNode* n = in_panel(name);
        ASSERT_NE(n, nullptr) << name;
        game.rt->click(n->button->to_global(n->button->hit_rect.center()));
        game.step_seconds(0.5f);
    }
    std::string text_of(tw::TkNode* n) const {
        tw::BmLabel* l = n ? n->find_label() : nullptr;
        return l ? l->text() : "<none>";
    }
    std::string loc(const std::string& key) const { return game.host->loc()->t(key); }
    bool panel_shown() const {
        tw::TkNode* p = game.node("PanelResult");
        return p && p->is_visible_in_tree();
    }
    int64_t stored(const std::string& what, int level) const {
        return game.host->prefs()->get_int(game.host->data()->paint_key(what, level), -99);
    }

    // The effects played since `mark` (a voice position taken with sound_mark; fewer than eight plays),
    // oldest first, each named by the effect whose samples its voice holds, with its pitch.
    struct Played {
        std::string id;
        float pitch = 0.0f;
    };
    int sound_mark() const { return game.host->audio() ? game.host->audio()->voice_index() : 0; }
    std::vector<Played> sounds_since(int mark) const {
        std::vector<Played> out;
        tw::Audio* audio = game.host->audio();
        if (!audio) return out;
        static const char* ids[] = {"paint_pot", "paint_brush", "paint_fill", "paint_miss", "paint_done", "paint_erase"};
        for (int i = mark; i != audio->voice_index(); i = (i + 1) % 8) {
            const rt::AudioPlayer& voice = audio->voice(i);
            auto* pcm = dynamic_cast<const rt::PcmSound*>(voice.stream().get());
            Played p{"other", voice.pitch()};
            for (const char* id : ids) {
                auto wanted = tw::SfxSynth::build_one(id);
                if (pcm && wanted && pcm->samples() == wanted->samples()) p.id = id;
            }
            out.push_back(p);
        }
        return out;
    }
    static bool has_sound(const std::vector<Played>& played, const std::string& id) {
        for (const Played& p : played)
            if (p.id == id) return true;
        return false;
    }
};

}  // namespace twtest
