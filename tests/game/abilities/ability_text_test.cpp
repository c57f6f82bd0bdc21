// The crop panels of the shipped game say what each kind and level does, with the numbers the
// rules use; every kind says something.
#include "support/shipped_scenes.h"

#include "engine/content/instantiate.h"
#include "engine/ui/text.h"

#include "game/frontend/language.h"

namespace {

using testing_support::ShippedScenes;

// Reads lines from panels instantiated out of the shipped library, so the tests see the text the
// game ships. A test must load a scene first, as the copies are made in it.
class PanelTexts : public ShippedScenes {
protected:
    // A panel line in one language, as its Language shows it by turns.
    std::string line(const std::string& panel, const char* child, bool english = false) {
        // Each call makes a new copy of the panel. A missing panel fails here and then reads as an
        // empty line, as does a missing child.
        engine::GameObject* o = engine::instantiate(scene(), t.library().ref(panel));
        EXPECT_NE(o, nullptr) << panel;
        engine::GameObject* c = o ? o->findChild(child) : nullptr;
        // Language comes first because it holds both texts at once. A child without it gives its
        // Text as it stands, whichever language was asked for.
        if (auto* lang = c ? c->getComponent<game::Language>() : nullptr)
            return english ? lang->english : lang->chinese;
        auto* text = c ? c->getComponent<engine::Text>() : nullptr;
        return text ? text->text : "";
    }
};

TEST_F(PanelTexts, EveryCropPanelTellsItsAbilityInBothLanguagesWithItsNumbers) {
    load(kGame);
    // Matches a part of the line, so the wording around a number may change while the number
    // itself may not.
    struct Case {
        const char* panel;
        const char* english; // a part of the English line
    } cases[] = {
        {"panels/corn_3", "15 extra coins"},
        {"panels/rice_2", "+5 coins"},
        {"panels/bamboo_1", "fire +0.01 faster"},
        {"panels/bamboo_3", "every crop takes 1, fires +0.015"},
        {"panels/wheat_2", "it and its neighbours"},
        {"panels/potato_1", "heals 5"},
        {"panels/potato_3", "damage +0.15, cooldown +0.15"},
        {"panels/pepper_3", "it and neighbours fire ×0.8 (uncovered ×1.2)"},
        {"panels/gourd_3", "3 times"},
        {"panels/sugarcane_3", "run 3 times"},
        {"panels/mooli_1", "+2 health"},
        {"panels/carrot_2", "hits +0.2"},
        {"panels/ginseng_3", "max health +1"},
    };
    for (auto& c : cases)
        EXPECT_NE(line(c.panel, "effect", true).find(c.english), std::string::npos)
            << c.panel << ": " << line(c.panel, "effect", true);
    // Thirteen kinds at three levels make 39 panels, named like panels/corn_2. Adding a kind to
    // the game means adding it here, or its panels go unchecked.
    for (const char* kind : {"bamboo", "carrot", "corn", "cotton", "ginseng", "gourd", "mooli", "peanut",
                             "pepper", "potato", "rice", "sugarcane", "wheat"})
        for (int level = 1; level <= 3; ++level) {
            std::string panel = std::string("panels/") + kind + "_" + std::to_string(level);
            EXPECT_FALSE(line(panel, "effect").empty()) << panel;
            EXPECT_FALSE(line(panel, "effect", true).empty()) << panel;
            EXPECT_NE(line(panel, "levelText", true).find("Level " + std::to_string(level)),
                      std::string::npos);
        }
    EXPECT_NE(line("panels/card_wheat", "kind", true).find("Grows in 10 s"), std::string::npos)
        << line("panels/card_wheat", "kind", true);
    // The cards are panels of their own, one per kind with no level in the name, and keep these
    // facts in the child called "kind".
    EXPECT_NE(line("panels/card_pepper", "kind", true).find("35% need water"), std::string::npos);
}

} // namespace
