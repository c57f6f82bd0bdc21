// Tweens reach their end values, "from" runs back to the current value, and a tween dies
// with its target.
#include "support/test_runtime.h"

#include "engine/core/sequence.h"
#include "engine/media/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/group.h"

#include <gtest/gtest.h>

namespace {

// Grows its object, then fades it, each step awaiting its tween; counts the frames it saw.
class Pulse : public engine::Component {
    ENGINE_COMPONENT(Pulse)
public:
    std::vector<std::string> steps;
    // Each co_await suspends the run until its tween has ended, so the step after it tells when
    // that was noticed.
    engine::Sequence run() {
        steps.push_back("grow");
        co_await engine::tween::scale(gameObject(), 2, 0.3f);
        steps.push_back("grown " + std::to_string(gameObject().localScale.x));
        // Ten seconds is far longer than the test runs, so "moved" can only follow from the tween
        // being killed.
        co_await engine::tween::moveY(gameObject(), 4, 10.0f).realTime();
        steps.push_back("moved");
    }
};

struct Tweening : ::testing::Test {
    testing_support::TestRuntime t;
    // Built from t, so it has to be declared after it.
    engine::GameObject& o = t.scene().create("target");
};

TEST_F(Tweening, EachKindReachesItsEndValue) {
    auto& sprite = o.addComponent<engine::Sprite>();
    auto& group = o.addComponent<engine::Group>();
    engine::tween::moveY(o, 5, 1.0f);
    engine::tween::scaleX(o, 2, 0.5f);
    engine::tween::scaleY(o, 3, 0.5f);
    engine::tween::fadeSprite(o, 0.25f, 0.3f);
    engine::tween::fadeGroup(o, 0, 0.3f);
    // After 0.3 s both fades are done, while the move of 1 s is still on its way.
    t.frames(3, 0.1f);
    EXPECT_NEAR(sprite.color.a, 0.25f, 1e-5);
    EXPECT_NEAR(group.alpha, 0, 1e-5);
    EXPECT_GT(o.position().y, 0);
    EXPECT_LT(o.position().y, 5);
    t.frames(8, 0.1f);
    EXPECT_NEAR(o.position().y, 5, 1e-5);
    // The two tweens set one axis each, so z keeps its 1.
    EXPECT_EQ(o.localScale, (engine::Vec3{2, 3, 1}));
    engine::tween::scale(o, 1.2f, 0.35f);
    // Four frames make 0.4 s, past the 0.35 s; the exact comparison shows that the end value is
    // written, not an overshoot.
    t.frames(4, 0.1f);
    EXPECT_EQ(o.localScale, (engine::Vec3{1.2f, 1.2f, 1.2f}));
}

TEST_F(Tweening, FromJumpsToTheTargetAndRunsBack) {
    o.localPosition = {0, 1, 0};
    engine::tween::moveY(o, 6, 2.0f).from();
    // No frame has run yet: from() puts the object at 6 at once, and the position it had, 1,
    // becomes the end.
    EXPECT_FLOAT_EQ(o.position().y, 6);
    t.frames(10, 0.1f);
    EXPECT_GT(o.position().y, 1);
    // Together 21 frames, or 2.1 s, which leaves one frame to spare over the 2 s.
    t.frames(11, 0.1f);
    EXPECT_FLOAT_EQ(o.position().y, 1);
}

TEST_F(Tweening, ScaledTweensWaitAtTimeScaleZeroRealOnesDoNot) {
    t.rt().time().timeScale = 0;
    engine::tween::scale(o, 2, 0.2f);
    t.frames(5, 0.1f);
    EXPECT_FLOAT_EQ(o.localScale.x, 1);
    auto& other = t.scene().create("other");
    engine::tween::scaleY(other, 2, 0.2f).realTime();
    t.frames(3, 0.1f);
    EXPECT_FLOAT_EQ(other.localScale.y, 2);
}

TEST_F(Tweening, ASequenceAwaitingATweenResumesOnceItHasEnded) {
    auto& pulse = o.addComponent<Pulse>();
    pulse.run();
    EXPECT_EQ(pulse.steps, (std::vector<std::string>{"grow"}));
    t.frames(3, 0.1f); // the tween writes its end value in the third frame's tween step
    EXPECT_EQ(pulse.steps.size(), 1u);
    // The waiting sequence goes on one frame after the tween wrote its end value.
    t.frame(0.1f);
    ASSERT_EQ(pulse.steps.size(), 2u);
    EXPECT_EQ(pulse.steps[1], "grown 2.000000");
    // A killed tween ends the wait as well.
    t.scene().system<engine::Tweens>()->killAll(o);
    t.frame(0.1f);
    EXPECT_EQ(pulse.steps.back(), "moved");
}

TEST_F(Tweening, ATweenEndsWhenItsTargetIsRemoved) {
    engine::tween::scale(o, 2, 1.0f);
    auto* tweens = t.scene().system<engine::Tweens>();
    ASSERT_EQ(tweens->count(), 1u);
    t.scene().remove(&o);
    // The count is read after a frame, not straight after remove().
    t.frame(0.1f);
    EXPECT_EQ(tweens->count(), 0u);
}

} // namespace
