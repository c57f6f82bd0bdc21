// Particle simulation: emission at the rate and the emitter's world position, flight at the
// emitter's speed, expiry after the lifetime, and what Stop, deactivation and pause do.
#include "support/test_runtime.h"

#include "engine/core/time.h"
#include "engine/media/particle_emitter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::ParticleEmitter;
using engine::Vec3;

// The step for the tests below, which run frames and then read the emitter's particle list
// directly. A rate of 16 gives 16 x 1/16 = 1 particle a frame, and because the step is exact in
// binary, its sums are too, so particle counts do not hang on rounding.
constexpr float kDt = 1.0f / 16.0f; // exact in binary, under the runtime's delta cap

// Members are initialised in the order they are declared, so the runtime must come before the
// objects made in its scene, and the parent before its child.
struct Particles : ::testing::Test {
    testing_support::TestRuntime t;
    engine::GameObject& parent = t.scene().create("parent");
    engine::GameObject& o = t.scene().create("sparks", &parent);
    ParticleEmitter& e = o.addComponent<ParticleEmitter>();
};

TEST_F(Particles, EmitAtTheWorldPositionFlyAtSpeedAndExpireAfterTheirLifetime) {
    parent.localPosition = {1, 1, 0};
    o.localPosition = {3, 4, 2};
    e.emissionRate = 16; // one a frame
    e.lifetime = 0.25f;  // four frames
    e.speed = 2;
    e.size = 0.3f;
    e.Play();

    t.frame(kDt);
    ASSERT_EQ(e.particles.size(), 1u);
    // The parent's (1, 1, 0) plus the local (3, 4, 2). The new particle has not moved yet in the
    // frame that emits it.
    EXPECT_EQ(e.particles[0].position, (Vec3{4, 5, 2}));
    EXPECT_FLOAT_EQ(e.particles[0].size, 0.3f);

    t.frames(9, kDt);
    // After ten frames at one a frame, the live ages are 0, 1, 2 and 3 frames. A particle that
    // reaches four frames, 0.25 s, is gone.
    EXPECT_EQ(e.particles.size(), 4u) << "rate x lifetime live at once";
    for (auto& p : e.particles) {
        Vec3 flown = p.position - Vec3{4, 5, 2};
        EXPECT_NEAR(flown.length(), 2 * p.age, 1e-4f) << "moves at speed";
        EXPECT_FLOAT_EQ(flown.z, 0) << "directions lie in the plane";
        EXPECT_NEAR(p.velocity.length(), 2, 1e-4f);
        EXPECT_LT(p.age, p.lifetime);
    }

    e.Stop();
    t.frame(kDt);
    EXPECT_EQ(e.particles.size(), 3u) << "Stop ends emission; the live ones run out";
    t.frames(3, kDt);
    EXPECT_TRUE(e.particles.empty());
}

struct RateCase {
    float rate;
    int maxParticles;
    std::size_t expected; // after two seconds, nothing expiring
};

TEST_F(Particles, EmissionCountFollowsTheRateIncludingFractionsUpToTheCap) {
    const RateCase cases[] = {{10, 500, 20},   {2.5f, 500, 5}, {0.4f, 500, 0},
                              {100, 500, 200}, {100, 50, 50},  {0, 500, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rate " << c.rate << ", cap " << c.maxParticles);
        // One emitter serves all the cases, so the particles of the case before must go first.
        e.particles.clear();
        e.emissionRate = c.rate;
        e.maxParticles = c.maxParticles;
        e.lifetime = 100;
        e.Play();
        // 32 frames of 1/16 s make two seconds: a rate of 2.5 gives 5, and 0.4 gives 0.8, which is
        // not yet a whole particle.
        t.frames(32, kDt);
        EXPECT_EQ(e.particles.size(), c.expected);
        e.Stop();
        t.frame(kDt);
    }
}

TEST_F(Particles, ManyAFrameLeaveAtSpreadOutMomentsNotInOneClump) {
    e.emissionRate = 64; // four a frame
    e.speed = 1;
    e.Play();
    t.frame(kDt);
    ASSERT_EQ(e.particles.size(), 4u);
    // The oldest comes first: ages 3/64, 2/64, 1/64 and 0, one emission interval apart within the
    // same frame.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(e.particles[i].age, static_cast<float>(3 - i) / 64);
}

TEST_F(Particles, PauseFreezesThemAndDeactivationClearsThem) {
    e.emissionRate = 16;
    e.lifetime = 10;
    e.Play();
    t.frames(3, kDt);
    // A copy, so the frames run while paused cannot change what is compared.
    auto before = e.particles;

    t.rt().time().timeScale = 0;
    t.frames(5, kDt);
    ASSERT_EQ(e.particles.size(), before.size());
    EXPECT_EQ(e.particles.back().position, before.back().position);
    t.rt().time().timeScale = 1;

    // The particles go during this call, before another frame runs.
    o.setActive(false);
    EXPECT_TRUE(e.particles.empty());
    t.frames(3, kDt);
    EXPECT_TRUE(e.particles.empty()) << "an inactive emitter emits nothing";
    o.setActive(true);
    t.frame(kDt);
    // The three inactive frames at one a frame would have owed three particles; the single one
    // here comes from this frame alone.
    EXPECT_EQ(e.particles.size(), 1u) << "and starts afresh, with nothing owed";
}

} // namespace
