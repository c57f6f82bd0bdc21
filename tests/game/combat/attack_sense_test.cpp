// Hit feedback: the hit pause in real time and the camera shake that never stacks.
#include "combat_fixture.h"

#include "engine/media/camera.h"

#include "game/combat/attack_sense.h"

namespace {

using testing_support::CombatScene;

// Checks the two effects of a hit, the frozen game clock and the shaken camera, by stepping frames
// and reading the state between them.
class HitFeedback : public CombatScene {
protected:
    game::AttackSense& sense() { return *game::AttackSense::Instance(); }
    engine::GameObject& camera() { return scene().findObjectOfType<engine::Camera>()->gameObject(); }
};

TEST_F(HitFeedback, HitPauseStopsGameTimeForSixtiethsOfARealSecondThenRunsAtFullSpeed) {
    t.rt().time().timeScale = 0.5f;
    sense().HitPause(6);
    EXPECT_EQ(t.rt().time().timeScale, 0);
    double before = t.rt().time().time;
    // A pause of 6 lasts 6/60 = 0.1 s: after five frames it still holds, after seven it is over.
    t.frames(5);
    EXPECT_EQ(t.rt().time().timeScale, 0);
    EXPECT_EQ(t.rt().time().time, before) << "no game time passes";
    t.frames(2);
    EXPECT_EQ(t.rt().time().timeScale, 1) << "set to 1, not back to 0.5";
}

TEST_F(HitFeedback, ShakesDoNotStackAndEndWithTheCameraWhereItWas) {
    engine::Vec3 p0 = camera().position();
    sense().CameraShake(0.12f, 0.11f);
    EXPECT_TRUE(sense().isShake);
    sense().CameraShake(2, 3); // dropped
    float farthest = 0;
    // These frames span the whole 0.12 s shake. Taking the largest offset over all of them shows
    // that the strength stayed within 0.11 and never took the dropped request's 3.
    for (int i = 0; i < 12; ++i) {
        t.frame();
        farthest = std::max(farthest, engine::distance(camera().position(), p0));
    }
    EXPECT_GT(farthest, 0);
    EXPECT_LE(farthest, 0.11f + 1e-5f) << "the second request changed nothing";
    EXPECT_FALSE(sense().isShake);
    EXPECT_EQ(camera().position(), p0);

    sense().CameraShake(0, 1);
    EXPECT_FALSE(sense().isShake) << "a shake of no duration ends at once";
    EXPECT_EQ(camera().position(), p0);
}

} // namespace
