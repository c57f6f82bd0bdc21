// A small game scene (tests/fixtures/game_min): the hand, the calendar and its widget, the
// registry, the sound manager and the panels, without the art. Tests drive it frame by frame.
#pragma once

#include "support/log_capture.h"
#include "support/test_runtime.h"

#include "engine/content/instantiate.h"
#include "engine/media/audio_source.h"
#include "engine/platform/log.h"

#include "game/achievements/steam_ctrl.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/mouse_ctrl.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"

#include <gtest/gtest.h>

namespace testing_support {

// havePlant is true exactly when one object follows the pointer, and plant names it.
inline void expectOneCarryIn(engine::Scene& scene) {
    auto* h = game::MouseCtrl::Instance();
    if (!h) return;
    std::vector<engine::GameObject*> following;
    for (auto* f : scene.findObjectsOfType<game::FollowMouse>())
        if (f->isFollowMouse) following.push_back(&f->gameObject());
    auto frame = scene.runtime().time().frameCount;
    EXPECT_LE(following.size(), 1u) << "the hand carries two things at frame " << frame;
    EXPECT_EQ(h->havePlant, following.size() == 1) << "havePlant disagrees at frame " << frame;
    if (following.size() == 1) {
        EXPECT_EQ(h->plant.get(), following.front()) << "plant names another object at frame " << frame;
    }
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
    game::MouseCtrl& hand() { return *game::MouseCtrl::Instance(); }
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
