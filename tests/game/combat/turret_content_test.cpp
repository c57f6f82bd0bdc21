// The shipped turrets: every crop kind fires, each level hits harder than the one below, the
// kinds differ in character, and the panels' figures are the templates' own.
#include "support/shipped_scenes.h"

#include "engine/content/instantiate.h"
#include "engine/ui/text.h"

#include "game/abilities/crop_kinds.h"
#include "game/combat/shoot.h"
#include "game/combat/turret_figures.h"
#include "game/frontend/language.h"

namespace {

using testing_support::ShippedScenes;

// The tests build template names from these, such as "crops/wheat_2" or "panels/card_wheat", so a
// kind left out here goes unchecked. Order matters too: the contest for each character gives a tie
// to the earlier kind.
const char* const kKinds[] = {"bamboo", "carrot", "corn",   "cotton", "ginseng",   "gourd", "mooli",
                              "peanut", "pepper", "potato", "rice",   "sugarcane", "wheat"};

class ShippedTurrets : public ShippedScenes {
protected:
    // Reads the component on the template itself, without spawning a crop. A crop that has none
    // throws with its name, so callers may use the reference without a null check.
    const game::Shoot& turret(const std::string& crop) {
        const game::Shoot* s = t.library().prototype(crop).getComponent<game::Shoot>();
        if (!s) throw std::runtime_error(crop + " has no turret");
        return *s;
    }
    // Damage a turret deals in a second when every bullet hits.
    static float perSecond(const game::Shoot& s) {
        // With damage 2, three bullets a shot, two shots a burst and a burst every 3 s this gives
        // 2 x 6 / 3 = 4. The counts are multiplied as integers before the cast.
        return s.damage * static_cast<float>(s.multiBulletNum * s.fireNum) / s.shootCD;
    }
};

TEST_F(ShippedTurrets, EveryKindFiresAndEachLevelIsClearlyStrongerThanTheOneBelow) {
    for (const char* kind : kKinds) {
        // Starting from zero, level 1 only has to deal some damage. Both values are reset for each
        // kind, so kinds are never measured against each other.
        float before = 0, range = 0;
        for (int level = 1; level <= 3; ++level) {
            std::string name = std::string("crops/") + kind + "_" + std::to_string(level);
            const game::Shoot& s = turret(name);
            EXPECT_TRUE(s.bullet) << name;
            // A level 1 turret dealing 4 a second needs a level 2 above 7.2. The factor applies to
            // each step, so level 3 ends up above 3.24 times level 1.
            EXPECT_GT(perSecond(s), before * 1.8f) << name << " hits harder than the level below";
            EXPECT_GE(s.bulletDistance, range) << name << " reaches as far as the level below";
            before = perSecond(s);
            range = s.bulletDistance;
        }
    }
}

TEST_F(ShippedTurrets, KindsHaveTheirOwnCharacter) {
    // The starting top of -1 lets even a score of 0 win, and the strict comparison keeps the first
    // kind when scores are equal. Only level 1 templates compete.
    auto best = [&](auto score) {
        std::string winner;
        float top = -1;
        for (const char* kind : kKinds)
            if (float v = score(turret(std::string("crops/") + kind + "_1")); v > top) {
                top = v;
                winner = kind;
            }
        return winner;
    };
    EXPECT_EQ(best([](const game::Shoot& s) { return s.damage; }), "pepper") << "the sniper hits hardest";
    EXPECT_EQ(best([](const game::Shoot& s) { return static_cast<float>(s.multiBulletNum); }), "corn")
        << "the shotgun spreads widest";
    EXPECT_EQ(best([](const game::Shoot& s) { return static_cast<float>(s.fireNum); }), "wheat")
        << "the rapid-fire bursts longest";
    EXPECT_NE(t.library().prototype("crops/peanut_1").getComponent<game::Peanut>(), nullptr) << "the ring";
}

TEST_F(ShippedTurrets, PanelsShowTheFiguresOfTheirOwnCrop) {
    load(kGame);
    for (const char* kind : kKinds) {
        // Level 0 stands for the card panel, which has to show the level 1 crop:
        // "panels/card_corn" goes with "crops/corn_1", while "panels/corn_2" goes with
        // "crops/corn_2".
        for (int level = 0; level <= 3; ++level) {
            std::string crop = std::string("crops/") + kind + "_" + std::to_string(level == 0 ? 1 : level);
            std::string panel = level == 0 ? std::string("panels/card_") + kind
                                           : std::string("panels/") + kind + "_" + std::to_string(level);
            engine::GameObject* copy = engine::instantiate(scene(), t.library().ref(panel));
            engine::GameObject* strip = copy->findChild("turret");
            ASSERT_NE(strip, nullptr) << panel;
            EXPECT_EQ(strip->getComponent<game::TurretFigures>()->crop.name(), crop) << panel;
            const game::Shoot& s = turret(crop);
            // One line shows the figures in the current language.
            auto* lang = strip->child(0)->getComponent<game::Language>();
            ASSERT_NE(lang, nullptr) << panel;
            EXPECT_EQ(lang->chinese, game::TurretFigures::chinese(s)) << panel;
            EXPECT_EQ(lang->english, game::TurretFigures::english(s)) << panel;
        }
    }
    // The loop compares the panels with the same formatting functions that made the expected text,
    // so it cannot notice a change of wording or rounding. These two literal strings pin that
    // down.
    EXPECT_EQ(game::TurretFigures::english(turret("crops/pepper_3")),
              "Damage 24 · 0.5 bursts/s · Range 6 · Pierce 3");
    EXPECT_EQ(game::TurretFigures::chinese(turret("crops/corn_1")),
              "伤害 1 x5 · 每秒 0.63 轮 · 射程 2.6 · 穿透 0");
}

} // namespace
