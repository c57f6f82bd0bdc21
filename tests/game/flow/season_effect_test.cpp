// The calendar's hover target: the current season's panel while the hand touches it.
#include "support/shipped_scenes.h"

#include "game/crops/land_clearing.h"
#include "game/flow/hand.h"
#include "game/flow/outcome.h"
#include "game/flow/purse.h"
#include "game/flow/season_ctrl.h"
#include "game/flow/season_effect.h"
#include "game/frontend/music.h"
#include "game/match/match.h"

namespace {

using testing_support::ShippedScenes;

// Moves the hand on and off the calendar's hover target in the shipped game scene and checks the
// panel, the sound and the growth that follow. The tests set seasonNum by hand, place the pointer
// with hover() and leave(), then read the panel held in _seasonEffectShow and the scale of the
// target's children. The season has to be set before the hover starts, because the panel is picked
// at that moment.
class SeasonPanels : public ShippedScenes {
protected:
    void SetUp() override {
        load(kGame);
        t.frame();
    }
    game::SeasonEffect& target() { return component<game::SeasonEffect>("Canvas/seasonHover"); }
    // Runs three frames after moving the pointer, so that the hand's move and the touch it causes
    // are handled before the caller checks the result.
    void handTo(engine::Vec3 p) {
        game::Hand::Instance()->isFollow = true;
        t.rt().input().pointerWorld = p;
        t.frames(3);
    }
    void hover() { handTo(object("Canvas/seasonHover").position()); }
    void leave() { handTo({0, 0, 0}); }
    // Gives an empty string when no panel is up, so a name comparison fails cleanly instead of
    // reading through null.
    std::string shownPanel() {
        auto* panel = target()._seasonEffectShow.get();
        return panel ? panel->name.str() : "";
    }
    int hoverCues() { return game::Music::Instance()->music.at(game::cue::Hover)->playCount; }
};

// seasonNum picks the panel: 0 spring to 3 winter.
class SeasonPanelsBySeason : public SeasonPanels, public ::testing::WithParamInterface<int> {};

TEST_P(SeasonPanelsBySeason, HoveringShowsTheSeasonsPanelAndLeavingRemovesIt) {
    // Indexed by seasonNum, so the order must stay spring to winter: 2 expects
    // "season_autumn(Clone)".
    static const char* names[] = {"season_spring(Clone)", "season_summer(Clone)", "season_autumn(Clone)",
                                  "season_winter(Clone)"};
    game::SeasonCtrl::Instance()->seasonNum = GetParam();
    hover();
    EXPECT_EQ(shownPanel(), names[GetParam()]);
    auto* panel = target()._seasonEffectShow.get();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), scene().find("Canvas"));
    play(0.5f);
    EXPECT_FLOAT_EQ(object("Canvas/seasonHover").child(0)->localScale.x, 1.2f);
    EXPECT_FLOAT_EQ(object("Canvas/seasonHover").child(1)->localScale.x, 1.2f);
    leave();
    EXPECT_EQ(target()._seasonEffectShow.get(), nullptr);
    play(0.5f);
    EXPECT_FLOAT_EQ(object("Canvas/seasonHover").child(0)->localScale.x, 1);
}

INSTANTIATE_TEST_SUITE_P(Seasons, SeasonPanelsBySeason, ::testing::Values(0, 1, 2, 3));

TEST_F(SeasonPanels, ThePanelIsChosenWhenTheHoverBegins) {
    game::SeasonCtrl::Instance()->seasonNum = 2;
    hover();
    game::SeasonCtrl::Instance()->seasonNum = 3;
    handTo(object("Canvas/seasonHover").position() + engine::Vec3{0.3f, 0, 0}); // still touching
    EXPECT_NE(shownPanel().find("autumn"), std::string::npos);
    leave();
    hover();
    EXPECT_NE(shownPanel().find("winter"), std::string::npos);
}

TEST_F(SeasonPanels, WithoutPanelsTheHoverStillSoundsAndGrows) {
    // Empties the list the panel is picked from; _seasonEffectShow, with the underscore, is the
    // panel now on show.
    target().seasonEffectShow.clear();
    int before = hoverCues();
    hover();
    EXPECT_EQ(hoverCues(), before + 1);
    EXPECT_EQ(target()._seasonEffectShow.get(), nullptr);
    play(0.5f);
    EXPECT_FLOAT_EQ(object("Canvas/seasonHover").child(1)->localScale.x, 1.2f);
}

TEST_F(SeasonPanels, OtherObjectsTouchingItAreIgnored) {
    auto& other = scene().create("visitor");
    other.tag = "plant";
    // Calls the handler directly, so the result depends on the visitor's tag and not on where it
    // stands.
    target().OnTriggerEnter(other);
    EXPECT_EQ(target()._seasonEffectShow.get(), nullptr);
}

} // namespace
