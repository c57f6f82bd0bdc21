// The showcase metronome fires its trigger on every beat, and in the showcase scene that
// bounces the star through its clip and back to its resting pose.
#include "demos/showcase_beat.h"
#include "support/test_runtime.h"

#include "engine/media/animator.h"

#include <gtest/gtest.h>

namespace {

constexpr float kDt = 1.0f / 16.0f;

TEST(ShowcaseBeat, FiresItsTriggerEveryIntervalAndStopsWhileInactive) {
    testing_support::TestRuntime t;
    auto& o = t.scene().create("star");
    auto& animator = o.addComponent<engine::Animator>();
    auto& beat = o.addComponent<demos::ShowcaseBeat>();
    beat.animator = &animator;
    beat.trigger = "Hop";
    beat.interval = 0.5f;

    t.frames(17, kDt); // a little over a second
    EXPECT_EQ(animator.triggerCount("Hop"), 2);
    o.setActive(false);
    t.frames(16, kDt);
    EXPECT_EQ(beat.beats, 2);
    o.setActive(true);
    t.frames(8, kDt);
    EXPECT_EQ(beat.beats, 3) << "a fresh beat starts when the object is back";
}

TEST(ShowcaseBeat, TheShowcaseStarBouncesAndComesBackToRest) {
    testing_support::TestRuntime t(TERMFIELD_CONTENT_DIR);
    int index = t.rt().sceneIndex("showcase");
    ASSERT_GE(index, 0);
    ASSERT_TRUE(t.rt().loadSceneNow(index));
    engine::GameObject* star = t.scene().find("star");
    ASSERT_NE(star, nullptr);
    auto* animator = star->getComponent<engine::Animator>();
    engine::Vec3 rest = star->localScale;

    t.frames(34, kDt); // the first beat two seconds after Start (frame 33), then one frame into the clip
    EXPECT_EQ(animator->playingClip(), "Bounce");
    EXPECT_NE(star->localScale, rest);
    t.frames(12, kDt);
    EXPECT_EQ(animator->playingClip(), "");
    EXPECT_EQ(star->localScale, rest);
}

} // namespace
