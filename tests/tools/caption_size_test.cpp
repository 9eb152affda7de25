// Captions keep close to the size the same button's caption has in most languages: a caption that has to
// shrink far further than usual to fit looks lost beside its neighbours, so its text wants a shorter
// wording.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "core/toolkit/bm_label.h"
#include "screen_fixture.h"
#include "services/loc/languages.h"

namespace {

using twtest::for_each_captioned_button;
using twtest::GameHarness;

// Below this share of its button's usual caption size a caption stands out as small.
constexpr float SMALLEST_SHARE = 0.70f;

// The screens whose buttons are checked, with their overlays (built hidden on entry, so walked too).
// A new screen joins by its name here.
const char* const SCREENS[] = {"StartScene"};

// What one caption is drawn at in one language: its share of the designed size.
struct Drawn {
    std::string lang, text;
    float share;
};

TEST(CaptionSize, NoCaptionIsDrawnFarSmallerThanItsButtonsUsualSize) {
    for (const char* screen : SCREENS) {
        std::map<std::string, std::vector<Drawn>> by_button;
        for (int lang = 0; lang < (int)tw::LANGS.size(); ++lang) {
            GameHarness game(1024, 768, std::to_string(lang));
            game.go(screen, 0.1f);
            ASSERT_NE(game.screen(), nullptr) << screen;
            for_each_captioned_button(game.screen()->world, [&](tw::TkNode* n, tw::BmLabel* l) {
                by_button[n->name()].push_back(
                    {std::string(tw::LANGS[(size_t)lang].code), l->text(), l->text_scale() / l->authored_scale});
            });
        }
        EXPECT_FALSE(by_button.empty()) << screen << " has no captioned buttons";
        for (const auto& [button, drawn] : by_button) {
            std::vector<float> shares;
            for (const auto& d : drawn) shares.push_back(d.share);
            std::nth_element(shares.begin(), shares.begin() + shares.size() / 2, shares.end());
            const float usual = shares[shares.size() / 2];
            for (const auto& d : drawn) {
                char percent[16];
                std::snprintf(percent, sizeof percent, "%.0f %%", 100.0f * d.share / usual);
                EXPECT_GE(d.share, SMALLEST_SHARE * usual) << screen << " " << d.lang << " " << button << ": \""
                                                           << d.text << "\" is drawn at " << percent
                                                           << " of the button's usual caption size";
            }
        }
    }
}

}  // namespace
