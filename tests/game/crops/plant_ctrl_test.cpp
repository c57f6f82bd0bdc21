// The crop registry drops entries whose crop went away, on the next frame.
#include "support/game_scene_fixture.h"

namespace {

using testing_support::GameScene;

class Registry : public GameScene {};

TEST_F(Registry, RemovedCropsLeaveOnTheNextFrameInOrder) {
    auto& a = addCrop(true, "a");
    auto& b = addCrop(true, "b");
    auto& c = addCrop(false, "c");
    t.frame(); // crops register on their first frame, in creation order
    ASSERT_EQ(registry().crops.size(), 3u);
    scene().remove(&b);
    EXPECT_EQ(registry().crops.size(), 3u) << "an object exists until the frame ends";
    t.frame(); // b is gone at the end of this frame
    t.frame(); // and dropped by the next clean-up
    ASSERT_EQ(registry().crops.size(), 2u);
    EXPECT_EQ(registry().crops[0].get(), &a);
    EXPECT_EQ(registry().crops[1].get(), &c);
    registry().removeCrop(a);
    EXPECT_EQ(registry().crops.size(), 1u);
}

} // namespace
