// A new player's first minute in the shipped game scene, replayed from the input scripts the
// program tests use, frame by frame: after every frame the hand carries at most one thing and
// knows what, and the registry, the plots, the purse and the refs hold (--invariants); every
// script ends with the crop where the player left it.
#include "support/game_scene_fixture.h"

#include "engine/backend/headless/input_script.h"

#include "game/crops/plant_ground.h"

namespace {

struct Session {
    const char* script;
    bool touch;
    float seconds;
    const char* carried; // what the hand holds at the end (null: nothing)
};

class FirstMinute : public ::testing::TestWithParam<Session> {
protected:
    testing_support::TestRuntime t{TERMFIELD_CONTENT_DIR};
    app::Invariants invariants;

    void replay() {
        const Session& run = GetParam();
        auto script =
            engine::InputScript::load(std::string(TERMFIELD_FIXTURES_DIR) + "/scripts/" + run.script);
        t.rt().input().touchMode = run.touch;
        ASSERT_TRUE(t.rt().loadSceneNow(1)); // the game scene
        int frames = static_cast<int>(run.seconds * 60);
        for (int i = 0; i < frames; ++i) {
            script.apply(t.rt(), t.rt().time().unscaledTime);
            t.frame();
            testing_support::expectInvariantsIn(invariants, t.scene());
            if (HasFailure()) return; // the first frame that breaks it says enough
        }
    }
    // The crop standing on the plot cleared from the tile at the field's centre.
    game::Plant* cropOnFirstPlot() {
        for (auto* plot : t.scene().findObjectsOfType<game::PlantGround>())
            if (engine::distance(plot->gameObject().position(), {-0.55f, 0.975f, 0}) < 0.01f)
                if (auto* o = plot->plant.get()) return o->getComponent<game::Plant>();
        return nullptr;
    }
};

TEST_P(FirstMinute, TheCropEndsOnTheFirstPlotAndTheHandCarriesAtMostOneThing) {
    replay();
    auto* crop = cropOnFirstPlot();
    ASSERT_NE(crop, nullptr);
    EXPECT_TRUE(crop->isplant);
    EXPECT_LT(engine::distance(crop->gameObject().position(), {-0.55f, 0.775f, 0}), 1e-4f)
        << "standing on its plot";
    auto* hand = game::Hand::Instance();
    auto* carried = hand->plant.get();
    if (GetParam().carried) {
        ASSERT_NE(carried, nullptr);
        EXPECT_EQ(carried->name, GetParam().carried);
    } else {
        EXPECT_EQ(carried, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, FirstMinute,
                         ::testing::Values(Session{"new_player.txt", false, 25, nullptr},
                                           Session{"touch_player.txt", true, 25, nullptr},
                                           Session{"cancel_player.txt", false, 25, "pepper_seed(Clone)"}),
                         [](const auto& info) {
                             return std::string(info.index == 0   ? "Desktop"
                                                : info.index == 1 ? "Touch"
                                                                  : "DesktopCancel");
                         });

} // namespace
