// Captions keep close to the size the same button's caption has in most languages, and no text leaves its
// button or the view, on every screen state the screenshot tool reaches, in every language. A caption
// that has to shrink far further than usual to fit looks lost beside its neighbours, so its text wants a
// shorter wording. The states are measured after layout at the tool's capture frame, without drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/toolkit/bm_label.h"
#include "core/toolkit/tk_screen.h"
#include "screens/label_bounds.h"
#include "services/loc/languages.h"
#include "services/loc/loc.h"
#include "shot_fixture.h"
#include "tools/shot/shot_token.h"

namespace {

using twtest::ShotHarness;

// Below this share of its button's usual caption size a caption stands out as small.
constexpr float SMALLEST_SHARE = 0.70f;

// States the tool reaches beyond its default list: the math variants it names and the paint screen
// half painted, finished (its result panel up) and reopened over a painting (its resume panel up).
const char* const MORE_SHOTS[] = {"math_select_div", "math_select_addsub", "paint_played", "paint_finished@300",
                                  "paint_resume"};

// Captions reviewed as unable to reach the share in one language, with why.
struct Exception {
    const char* lang;
    const char* key;
    const char* why;
};
constexpr std::array<Exception, 0> EXCEPTIONS = {};

// What one caption is drawn at in one language: its share of the designed size.
struct Drawn {
    std::string lang, text;
    float share;
};

struct Measured {
    std::map<std::string, std::vector<Drawn>> by_button;  // "shot button" -> one entry per language
    std::vector<std::string> strays;                     // texts drawn outside their button or the view
    int shots = 0;
};

bool excepted(const std::string& lang, const std::string& text) {
    for (const Exception& e : EXCEPTIONS)
        if (lang == e.lang && text == tw::text_or_key(e.key)) return true;
    return false;
}

std::string describe(const rt::Rect& r) {
    char s[96];
    std::snprintf(s, sizeof s, "x %.0f..%.0f, y %.0f..%.0f", r.left(), r.right(), r.top(), r.bottom());
    return s;
}

// Every label under `node`: captions go into the table under the shot and the button's name (a second
// button of the same name gets a number), and each text drawn on screen is held to its button and the view.
void measure_node(rt::Node* node, const tw::ShotSpec& spec, Measured& m, std::map<std::string, int>& seen) {
    for (const auto& c : node->children()) {
        rt::Node* child = c.get();
        auto* n = dynamic_cast<tw::TkNode*>(child);
        tw::BmLabel* caption = nullptr;
        if (n && n->button && n->sprite_box.w >= 8 && n->sprite_box.h >= 8) {
            caption = n->find_label();
            if (caption && !caption->text().empty()) {
                int k = seen[n->name()]++;
                std::string key = spec.screen_part + " " + n->name() + (k ? "#" + std::to_string(k) : "");
                if (!excepted(spec.language, caption->text()))
                    m.by_button[key].push_back(
                        {spec.language, caption->text(), caption->text_scale() / caption->authored_scale});
                // A badge set on the button's rim (a level tile's number) stands over the edge on purpose;
                // a caption whose origin lies inside the box is kept inside it.
                rt::Vec2 origin = n->to_local(caption->to_global({0.0f, 0.0f}));
                if (n->sprite_box.contains(origin) && caption->is_visible_in_tree() &&
                    caption->global_modulate().a > 0.05f) {
                    rt::Rect text = twtest::drawn_text_box(*caption), box = twtest::view_box(*n, n->sprite_box);
                    if (!twtest::lies_within(text, box))
                        m.strays.push_back(key + " " + spec.language + ": \"" + caption->text() + "\" at " +
                                           describe(text) + " leaves its button at " + describe(box));
                }
            }
        }
        if (auto* l = dynamic_cast<tw::BmLabel*>(child);
            l && !l->text().empty() && l->is_visible_in_tree() && l->global_modulate().a > 0.05f) {
            // Wholly outside is scrolled out of sight (the level tiles further along); partly outside is cut.
            rt::Rect text = twtest::drawn_text_box(*l);
            if (twtest::overlaps(text, twtest::view_rect()) && !twtest::lies_within(text, twtest::view_rect()))
                m.strays.push_back(spec.screen_part + " " + spec.language + " " + l->parent()->name() + ": \"" +
                                   l->text() + "\" at " + describe(text) + " leaves the view");
        }
        measure_node(child, spec, m, seen);
    }
}

// Runs every shot in every language through the screenshot tool at one window size, measuring each at
// its capture frame.
Measured measure_every_shot(int width, int height) {
    std::vector<std::string> tokens;
    std::vector<std::string> shots = tw::default_shot_tokens();
    shots.insert(shots.end(), std::begin(MORE_SHOTS), std::end(MORE_SHOTS));
    for (const std::string& shot : shots)
        for (const tw::Language& lang : tw::LANGS) {
            size_t at = shot.find('@');
            std::string code(lang.code);
            tokens.push_back(at == std::string::npos ? shot + ":" + code
                                                     : shot.substr(0, at) + ":" + code + shot.substr(at));
        }
    Measured m;
    ShotHarness h(width, height);
    h.start(tokens, [&m](const tw::ShotSpec& spec, tw::TkScreen* screen) {
        ++m.shots;
        if (!screen) {
            m.strays.push_back(spec.token + ": no screen to measure");
            return;
        }
        std::map<std::string, int> seen;
        measure_node(screen, spec, m, seen);
    });
    EXPECT_TRUE(h.finish(400 * (int)tokens.size()));
    EXPECT_EQ(m.shots, (int)tokens.size());
    return m;
}

// One run per window size for both checks: the table takes most of the time, and each test runs in a
// process of its own. 4:3 is the narrowest screen the game meets, 16:9 the widest common one.
TEST(CaptionSize, CaptionsKeepTheirButtonsUsualSizeAndNoTextLeavesItsButtonOrTheView) {
    for (auto [width, height] : {std::pair{1024, 768}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        const Measured m = measure_every_shot(width, height);
        EXPECT_FALSE(m.by_button.empty());
        for (const auto& [button, drawn] : m.by_button) {
            std::vector<float> shares;
            for (const auto& d : drawn) shares.push_back(d.share);
            std::nth_element(shares.begin(), shares.begin() + shares.size() / 2, shares.end());
            const float usual = shares[shares.size() / 2];
            for (const auto& d : drawn) {
                char percent[16];
                std::snprintf(percent, sizeof percent, "%.0f %%", 100.0f * d.share / usual);
                EXPECT_GE(d.share, SMALLEST_SHARE * usual)
                    << button << " " << d.lang << ": \"" << d.text << "\" is drawn at " << percent
                    << " of the button's usual caption size";
            }
        }
        for (const std::string& s : m.strays) ADD_FAILURE() << s;
    }
}

}  // namespace
