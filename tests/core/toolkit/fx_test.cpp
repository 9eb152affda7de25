// Particle bursts: the parameters of the three kinds, the absolute depth under a parent at another
// depth, self-removal, independent bursts in one frame and untextured particles for a missing picture.
#include <gtest/gtest.h>

#include "core/toolkit/fx.h"
#include "runtime/draw/image.h"
#include "runtime/scene/particles.h"
#include "runtime/scene/scene_tree.h"
#include "toolkit_fixture.h"

namespace {

using tw::Fx;

// Fixture with one parent node under the tree root. Its depth of 37 and its offset position are
// there so that a burst wrongly adding the parent's depth, or setting its position in the wrong
// space, shows up as a wrong number.
struct FxTest : ::testing::Test {
    twtest::ToolkitRes res;
    rt::SceneTree tree;
    rt::Node* parent = nullptr;
    void SetUp() override {
        res.dir.write(Fx::STAR_TEXTURE, rt::encode_png(rt::Image(8, 8, rt::Color::white())));
        res.dir.write(Fx::FLASH_TEXTURE, rt::encode_png(rt::Image(8, 8, rt::Color::white())));
        // No ring picture: bad_fill must still play, untextured.
        parent = tree.root()->add<rt::Node>("Picture");
        parent->z_index = 37;
        parent->position = {100, 50};
    }
    // Collects the parent's emitters afresh on each call. Emitters remove themselves when their
    // burst ends, so pointers from an earlier call must not be used after run().
    std::vector<rt::ParticleEmitter*> emitters() const {
        std::vector<rt::ParticleEmitter*> out;
        for (const auto& c : parent->children())
            if (auto* e = dynamic_cast<rt::ParticleEmitter*>(c.get())) out.push_back(e);
        return out;
    }
    // Steps whole frames, rounding to the nearest: 0.55 s gives 33 frames.
    void run(float seconds) {
        for (int i = 0; i < (int)std::lround(seconds * 60.0f); ++i) tree.advance(1.0f / 60.0f);
    }
};

TEST_F(FxTest, BurstKindsCarryTheirParameters) {
    rt::Color pot(0.2f, 0.4f, 0.9f, 1.0f);
    // Expected values of one emitter. v and size are the upper limits; the lower ones are checked
    // as 0.4 and 0.5 of them, so 260 means speeds from 104 to 260.
    struct Want { int count; float v, life, size; rt::Color color; bool textured; };
    // All cases play under the same parent, so each must leave it empty before the next one
    // starts. good_fill is given no depth here, so its 400 is the default.
    struct Case { const char* name; std::function<void()> call; std::vector<Want> want; int z; } cases[] = {
        {"good_fill", [&] { Fx::good_fill(parent, {5, 6}, pot); },
         {{26, 260, 0.9f, 0.35f, rt::Color::white(), true}, {1, 0, 0.35f, 1.2f, pot, true}}, 400},
        {"bad_fill", [&] { Fx::bad_fill(parent, {5, 6}, 410); },
         {{10, 120, 0.5f, 0.3f, rt::Color(0.15f, 0.15f, 0.15f, 0.9f), false}}, 410},
        {"select_color", [&] { Fx::select_color(parent, {5, 6}, pot, 500); },
         {{14, 180, 0.6f, 0.25f, pot, true}}, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        auto es = emitters();
        // The sizes must agree before the loop, which pairs emitters and expectations by index.
        // The order counts too: good_fill adds its stars first and then the flash.
        ASSERT_EQ(es.size(), c.want.size());
        for (size_t i = 0; i < es.size(); ++i) {
            const rt::ParticleConfig& cfg = es[i]->config();
            const Want& w = c.want[i];
            EXPECT_EQ(cfg.count, w.count);
            EXPECT_FLOAT_EQ(cfg.speed_max, w.v);
            EXPECT_FLOAT_EQ(cfg.speed_min, 0.4f * w.v);
            EXPECT_FLOAT_EQ(cfg.lifetime, w.life);
            EXPECT_FLOAT_EQ(cfg.size_max, w.size);
            EXPECT_FLOAT_EQ(cfg.size_min, 0.5f * w.size);
            EXPECT_EQ(cfg.color, w.color);
            EXPECT_EQ(cfg.texture != nullptr, w.textured);
            EXPECT_FLOAT_EQ(cfg.spread_degrees, 180.0f);
            EXPECT_EQ(cfg.gravity, rt::Vec2(0, Fx::GRAVITY));
            EXPECT_EQ(es[i]->position, rt::Vec2(5, 6));
            // Absolute depth: the parent's 37 is not added.
            EXPECT_FALSE(es[i]->z_relative);
            EXPECT_EQ(es[i]->effective_z(), c.z);
        }
        // 0.1 s is inside the shortest lifetime, 0.35 s; the further 1.0 s goes past the longest,
        // 0.9 s.
        run(0.1f);
        for (auto* e : emitters()) EXPECT_GT(e->alive_count(), 0);  // also the untextured rings
        run(1.0f);
        EXPECT_TRUE(emitters().empty());
    }
}

TEST_F(FxTest, ParticlesFadeFromOpaqueToTransparent) {
    Fx::select_color(parent, {0, 0}, rt::Color(1, 0, 0, 1));
    run(1.0f / 60.0f);
    rt::ParticleEmitter* e = emitters().at(0);
    const auto& p = e->particles().at(0);
    // The fade is linear over select_color's 0.6 s. The age is read from the particle itself, so
    // the check does not depend on which step it was born in.
    EXPECT_NEAR(e->color_of(p).a, 1.0f - p.age / 0.6f, 1e-4f);
    EXPECT_FLOAT_EQ(e->color_of(p).g, 0.0f);
}

TEST_F(FxTest, GoodFillEmittersAreGoneAfterItsLifetime) {
    Fx::good_fill(parent, {0, 0}, rt::Color::white());
    // 24 frames lie between the flash's 0.35 s and the stars' 0.9 s; the next 33 bring the total
    // to 0.95 s.
    run(0.4f);
    EXPECT_EQ(emitters().size(), 1u);  // the flash is over, the stars still fly
    run(0.55f);
    EXPECT_TRUE(emitters().empty());
}

TEST_F(FxTest, BurstsInOneFrameAreIndependent) {
    Fx::select_color(parent, {0, 0}, rt::Color::white());
    Fx::select_color(parent, {0, 0}, rt::Color::white());
    // Half of the 0.6 s lifetime, so both bursts must still have all 14 particles.
    run(0.3f);
    auto es = emitters();
    ASSERT_EQ(es.size(), 2u);
    EXPECT_EQ(es[0]->alive_count(), 14);
    EXPECT_EQ(es[1]->alive_count(), 14);
    // A burst under a parent that goes away goes with it.
    Fx::bad_fill(nullptr, {0, 0});
    // The parent is freed by the step that follows, and the emitters with it, so es is not to be
    // touched from here on. The empty root also shows that the null parent above produced nothing.
    parent->queue_free();
    run(1.0f / 60.0f);
    EXPECT_EQ(tree.root()->child_count(), 0);
}

}  // namespace
