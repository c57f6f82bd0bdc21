// A small game scene (tests/fixtures/game_min): the hand, the calendar and its widget, the
// registry, the sound manager and the panels, without the art. Tests drive it frame by frame.
#pragma once

#include "app/invariants/invariants.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

#include "engine/content/instantiate.h"
#include "engine/media/audio_source.h"
#include "engine/platform/log.h"

#include "game/achievements/steam_ctrl.h"
#include "game/crops/land_clearing.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/plant_ground.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/hand.h"
#include "game/flow/outcome.h"
#include "game/flow/purse.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"
#include "game/match/match.h"

#include <gtest/gtest.h>

namespace testing_support {

// havePlant is true exactly when one object follows the pointer, and plant names it.
inline void expectOneCarryIn(engine::Scene& scene) {
    for (const auto& broken : app::checkCarry(scene))
        ADD_FAILURE() << broken << " at frame " << scene.runtime().time().frameCount;
}

// Everything --invariants checks after a frame: the carry, the crop registry, the plots, the
// purse, the shop cards and the refs.
inline void expectInvariantsIn(app::Invariants& invariants, engine::Scene& scene) {
    for (const auto& broken : invariants.check(scene))
        ADD_FAILURE() << broken << " at frame " << scene.runtime().time().frameCount;
}

class GameScene : public ::testing::Test {
protected:
    TestRuntime t{std::string(TERMFIELD_FIXTURES_DIR) + "/game_min"};

    void SetUp() override {
        ASSERT_TRUE(t.rt().loadSceneNow(0));
        t.afterEachFrame = [this] {
            if (checkCarry) expectOneCarry();
        };
    }

    // After every frame: havePlant is true exactly when one object follows the pointer, and
    // plant names it. Tests that set the carry fields by hand turn the check off.
    bool checkCarry = true;
    void expectOneCarry() { expectOneCarryIn(scene()); }

    engine::Scene& scene() { return t.scene(); }
    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = scene().find(path);
        if (!o) throw std::runtime_error("fixture has no " + path);
        return *o;
    }
    game::Hand& hand() { return *game::Hand::Instance(); }
    game::Purse& purse() { return *game::findService<game::Purse>(); }
    game::Outcome& outcome() { return *game::findService<game::Outcome>(); }
    game::LandClearing& clearing() { return *game::LandClearing::Instance(); }
    game::SeasonCtrl& calendar() { return *game::SeasonCtrl::Instance(); }
    game::PlantCtrl& registry() { return *game::PlantCtrl::Instance(); }
    game::SteamCtrl& steam() { return *game::SteamCtrl::Instance(); }
    engine::AudioSource& cueSource(int n) { return *game::Music::Instance()->music.at(n).get(); }

    // A bare crop, planted (standing on a plot) or carried; it enters the registry on its
    // first frame, like every crop.
    engine::GameObject& addCrop(bool planted, const std::string& name = "crop") {
        auto& crop = scene().create(name);
        crop.tag = "plant";
        crop.addComponent<game::Plant>().isplant = planted;
        return crop;
    }

    // A crop of template `crop` standing on a plot, as a grown seed leaves it, past the guard
    // that keeps a fresh crop from being picked up at once.
    game::Plant& plantOn(const std::string& plotName, const std::string& crop) {
        auto& plot = object(plotName);
        auto* o = spawn(crop, game::PlantGround::standPosition(plot));
        auto* p = o->getComponent<game::Plant>();
        p->isplant = true;
        plot.getComponent<game::PlantGround>()->plant = o;
        t.frames(15); // past the pick-up guard
        return *p;
    }

    // Runs until `seconds` of game time have passed, at 60 frames a second.
    void play(float seconds) { t.frames(static_cast<int>(seconds * 60 + 0.5f)); }
    // Runs frames until the calendar begins its next term.
    void tick() {
        int before = game::SeasonCtrl::Instance()->terms;
        for (int i = 0; i < 1000 && game::SeasonCtrl::Instance()->terms == before; ++i)
            t.frame();
    }
    // --- the player's hand and button
    // Points at a world position and lets the hand follow there and touch what lies under it.
    void pointAt(engine::Vec3 p) {
        hand().isFollow = true;
        t.rt().input().pointerWorld = p;
        t.frames(2); // the hand moves in one frame, its contacts update in the next
    }
    void pointAt(const engine::GameObject& o) { pointAt(o.position()); }
    void press(engine::Button b = engine::Button::Primary) {
        t.rt().input().press(b);
        t.frame();
    }
    void release(engine::Button b = engine::Button::Primary) {
        t.rt().input().release(b);
        t.frame();
    }
    void click(engine::Button b = engine::Button::Primary) {
        press(b);
        release(b);
    }
    engine::GameObject* spawn(const std::string& templateName, engine::Vec3 at) {
        return engine::instantiate(scene(), t.library().ref(templateName), at);
    }

    // Every achievement request logs "连接失败" from here on, so requests can be counted.
    void goOffline() { t.rt().setAchievements(std::make_unique<engine::OfflineAchievements>()); }
};

} // namespace testing_support
