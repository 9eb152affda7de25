// Particle emitters: one emission on entering, lifetime and self-removal, motion under gravity within
// the spread, and the same burst for the same seed.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/draw/canvas.h"
#include "runtime/scene/particles.h"
#include "runtime/scene/scene_tree.h"
#include "runtime/platform/system.h"

using namespace rt;

namespace {
constexpr float DT = 1.0f / 60.0f;

// Particle positions as drawn: the soft dot's fan centre is the first vertex of each fan.
struct ProbeEmitter : ParticleEmitter {
    using ParticleEmitter::ParticleEmitter;
    // Counts the triangles of the whole tree, not just this emitter, so the tree should hold
    // nothing else that draws. The count is read after the flush, so that geometry still held back
    // is included.
    size_t drawn_triangles(SceneTree& tree) {
        Canvas c(nullptr);
        size_t before = c.triangle_count();
        tree.draw(c);
        c.flush();
        return c.triangle_count() - before;
    }
};
}  // namespace

TEST(Particles, EmitOnceOnEnterAndFreeThemselvesAfterTheLastDies) {
    SceneTree tree;
    ParticleConfig cfg;
    cfg.count = 12;
    cfg.lifetime = 0.5f;
    auto owned = std::make_unique<ParticleEmitter>(cfg);
    ParticleEmitter* e = owned.get();
    EXPECT_EQ(e->alive_count(), 0);  // nothing before it enters
    NodeRef ref = e->ref();
    tree.root()->add_child(std::move(owned));
    EXPECT_EQ(e->alive_count(), 12);
    // 29 frames come to about 0.483 s, so all twelve must still be alive. The next frame reaches
    // 0.5 s, and the sum of thirty float steps need not be exactly 0.5, so the age test has to
    // tolerate rounding.
    for (int i = 0; i < 29; ++i) tree.advance(DT);
    EXPECT_TRUE(ref.alive());
    EXPECT_EQ(e->alive_count(), 12);
    tree.advance(DT);  // 30 frames: 0.5 s
    EXPECT_FALSE(ref.alive());
}

TEST(Particles, EmptyBurstRemovesItselfOnItsFirstFrame) {
    SceneTree tree;
    // Two ways to have nothing to show: no particles at all, or particles with no life. Either
    // emitter must still free itself and not linger in the tree.
    for (auto [count, life] : {std::pair{0, 1.0f}, std::pair{5, 0.0f}}) {
        ParticleConfig cfg;
        cfg.count = count;
        cfg.lifetime = life;
        NodeRef ref = tree.root()->add<ParticleEmitter>(cfg)->ref();
        tree.advance(DT);
        EXPECT_FALSE(ref.alive()) << count << " particles living " << life;
    }
}

TEST(Particles, ReenteringTheTreeDoesNotEmitAgain) {
    SceneTree tree;
    ParticleConfig cfg;
    cfg.count = 4;
    ParticleEmitter* e = tree.root()->add<ParticleEmitter>(cfg);
    // Holding the owner keeps the emitter and its particles alive between the two entries. No
    // frame passes, so none of the four can age out, and a second burst on top would show as
    // eight.
    auto owned = tree.root()->remove_child(e);
    tree.root()->add_child(std::move(owned));
    EXPECT_EQ(e->alive_count(), 4);
}

TEST(Particles, SameSeedSameBurstAndDotsAreDrawnWithoutATexture) {
    auto burst = [](uint64_t seed) {
        // Emission happens on entering and draws from this shared generator, so seeding has to
        // come before the emitter is added.
        sys::rng().seed(seed);
        SceneTree tree;
        ParticleConfig cfg;
        cfg.count = 6;
        auto* e = tree.root()->add<ProbeEmitter>(cfg);
        tree.advance(DT);
        return e->drawn_triangles(tree);
    };
    size_t a = burst(7), b = burst(7);
    EXPECT_EQ(a, b);
    // Two empty bursts would also compare equal, so this makes sure that something was drawn.
    EXPECT_GT(a, 0u);
}

TEST(Particles, FlightStaysInsideTheSpreadAndFallsUnderGravity) {
    SceneTree tree;
    sys::rng().seed(3);
    ParticleConfig cfg;
    cfg.count = 50;
    cfg.direction = {1, 0};
    cfg.spread_degrees = 10;
    cfg.speed_min = 50;
    cfg.speed_max = 100;
    cfg.size_min = 0.5f;
    cfg.size_max = 1.0f;
    // Without gravity the paths are straight, so the angle of a position is the launch angle and
    // its length is speed times time. After 20 frames, a third of a second, that is roughly 16.7
    // to 33.3.
    cfg.gravity = {0, 0};
    cfg.lifetime = 2;
    auto* cone = tree.root()->add<ParticleEmitter>(cfg);
    cfg.count = 1;
    cfg.speed_min = cfg.speed_max = 0;
    cfg.gravity = {0, 120};
    // Just longer than the 20 frames (0.333 s), so particle 0 still exists when it is read below.
    cfg.lifetime = 0.35f;
    auto* drop = tree.root()->add<ParticleEmitter>(cfg);
    for (int i = 0; i < 20; ++i) tree.advance(DT);
    for (const auto& p : cone->particles()) {
        float angle = std::atan2(p.pos.y, p.pos.x) * 180.0f / 3.14159265f;
        EXPECT_LE(std::fabs(angle), 10.0f + 1e-3f);
        float dist = p.pos.length();
        EXPECT_GE(dist, 50.0f * 20 * DT - 1e-3f);
        EXPECT_LE(dist, 100.0f * 20 * DT + 1e-3f);
        EXPECT_GE(p.size, 0.5f);
        EXPECT_LE(p.size, 1.0f);
    }
    // At rest it sinks as a free fall would, whatever the frame length: 60 * t^2.
    float t = 20 * DT;
    // 60 is half the gravity of 120, giving about 6.67 at a third of a second. Adding gravity to
    // the speed first and then moving by the new speed would give 7.0, well outside the tolerance.
    EXPECT_NEAR(drop->particles()[0].pos.y, 60.0f * t * t, 1e-3);
}

TEST(Particles, ColourRampRunsOverTheLifetime) {
    SceneTree tree;
    ParticleConfig cfg;
    cfg.count = 1;
    cfg.lifetime = 1.0f;
    cfg.color = Color(1, 0.5f, 1, 1);
    // Stops given out of order are sorted by offset.
    cfg.color_ramp = {{1.0f, Color(1, 1, 1, 0)}, {0.0f, Color(1, 1, 1, 1)}};
    auto* e = tree.root()->add<ParticleEmitter>(cfg);
    // Read again after 15 frames, so this relies on the particle being updated in place. Only a
    // quarter of its lifetime passes, so it is not removed meanwhile.
    const auto& p = e->particles()[0];
    EXPECT_EQ(e->color_of(p), Color(1, 0.5f, 1, 1));
    for (int i = 0; i < 15; ++i) tree.advance(DT);
    // 15 frames of 1/60 s are a quarter of the lifetime, so alpha has gone from 1 to 0.75 on its
    // way to 0. The ramp multiplies the base colour, which is why green stays at 0.5.
    EXPECT_NEAR(e->color_of(p).a, 0.75f, 1e-3);
    EXPECT_EQ(e->color_of(p).g, 0.5f);
}
