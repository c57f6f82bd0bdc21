// The shipped enemy templates on their collision layers: bodies shove each other and let the
// crops through; only the finder feels a crop.
#include "support/test_runtime.h"

#include "engine/content/instantiate.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

#include "game/crops/plant.h"
#include "game/enemies/enemy.h"

#include <gtest/gtest.h>

namespace {

TEST(ShippedEnemies, FeelCropsOnlyWithTheirFinderAndShoveEachOther) {
    testing_support::TestRuntime t(TERMFIELD_CONTENT_DIR);
    auto& scene = t.scene();
    auto* crop = engine::instantiate(scene, t.library().ref("crops/wheat_1"), {2.5f, 0, 0});
    auto& wheat = *crop->getComponent<game::Plant>();
    wheat.isplant = true;
    auto* first = engine::instantiate(scene, t.library().ref("enemies/locust"), {4, 0, 0});
    auto* second = engine::instantiate(scene, t.library().ref("enemies/locust"), {4.5f, 0.05f, 0});
    // Both live through the wheat's fire whatever the shipped health: the test is about layers.
    for (auto* locust : {first, second})
        locust->getComponent<game::Enemy>()->fullHealth = 1000;
    auto* finder = first->findChild("finder");
    auto& physics = *scene.system<engine::PhysicsWorld>();
    auto& cropBox = *crop->getComponent<engine::Collider>();

    t.frames(150);
    auto* e = first->getComponent<game::Enemy>();
    EXPECT_EQ(e->target.get(), crop) << "no registry here: only the finder can have found it";
    EXPECT_LT(wheat.health, wheat.fullHealth) << "bitten";
    EXPECT_TRUE(physics.touching(*finder->getComponent<engine::Collider>(), cropBox));
    EXPECT_FALSE(physics.touching(*first->getComponent<engine::Collider>(), cropBox)) << "bodies pass crops";
    EXPECT_FALSE(physics.touching(*second->findChild("finder")->getComponent<engine::Collider>(),
                                  *first->getComponent<engine::Collider>()))
        << "a finder feels no other enemy";
    EXPECT_GE(engine::distance(first->position(), second->position()), 0.42f) << "bodies of 0.22 shove";
}

} // namespace
