// The settings panel: every choice stored at once and applied, in both scenes.
#include "support/shipped_scenes.h"

#include "engine/media/camera.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include "game/combat/attack_sense.h"
#include "game/flow/purse.h"
#include "game/frontend/options.h"
#include "game/frontend/ui_scale.h"
#include "game/market/plant_choose.h"
#include "game/menus/settings_panel.h"

#include <optional>

namespace {

using testing_support::ShippedScenes;

// Drives the settings panel of the shipped title and game scenes with clicks and slider drags,
// then reads the result from the settings store, the widgets and the objects a setting acts on.
// Tests load a scene, and those that click in the panel open it first and let time pass before
// they touch a row. What is stored outlives a scene load, so a choice made in the title can be
// checked in the match. This prefix plus a row's name leads to that row's widgets.
constexpr const char* kPanel = "Canvas/menus/settings/board/";

class SettingsPanel : public ShippedScenes {
protected:
    engine::Settings& stored() { return t.rt().settings(); }
    // Goes through the title scene's button; in the match the language test takes the way through
    // the pause menu instead.
    void openPanel() {
        clickOn("Canvas/settingsButton");
        play(0.5f);
    }
    // The volume tests also call this in the game scene without opening the panel, so the lookup
    // has to work while the panel is closed.
    engine::Slider& slider(const std::string& row) {
        return component<engine::Slider>(std::string(kPanel) + row + "/slider");
    }
    // Drags a slider to a value and lets go.
    void drag(engine::Slider& s, float to) {
        auto& in = t.rt().input();
        // `to` is a fraction of the width, counted from the left end, while local x runs from the
        // middle: 0.25 on a slider 200 wide gives (0.25 - 0.5) * 200 = -50.
        in.pointerWorld = s.gameObject().toWorld({(to - 0.5f) * s.size.x, 0, 0});
        in.press(engine::Button::Primary);
        // Press and release each get a frame, so the slider sees the pointer held before it sees
        // the end of the drag. Both in one frame would leave no drag between them.
        t.frame();
        in.release(engine::Button::Primary);
        t.frame();
    }
};

// Each switch of the panel: its stored key and the value a first start has.
struct SwitchCase {
    const char* row;
    const char* key;
    bool defaultOn;
};
class SettingsSwitches : public SettingsPanel, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingsSwitches, AClickStoresTheOppositeAndASecondBringsItBack) {
    const auto& c = GetParam();
    load(kTitle);
    openPanel();
    std::string toggle = std::string(kPanel) + c.row + "/toggle";
    auto& option = component<game::OptionToggle>(toggle);
    auto mark = [&] { return option.mark.get()->activeSelf(); };
    EXPECT_EQ(option.isOn, c.defaultOn);
    EXPECT_EQ(mark(), c.defaultOn);
    clickOn(toggle);
    // The fallback of -1 is neither on nor off, so a click that stores nothing fails here instead
    // of passing as a stored 0.
    EXPECT_EQ(stored().getInt(c.key, -1), c.defaultOn ? 0 : 1);
    EXPECT_EQ(mark(), !c.defaultOn);
    play(0.3f);
    clickOn(toggle);
    EXPECT_EQ(stored().getInt(c.key, -1), c.defaultOn ? 1 : 0);
}

// The row name becomes the end of the test's name, so it must be unique and hold nothing but
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Switches, SettingsSwitches,
                         ::testing::Values(SwitchCase{"shakeRow", "screenShake", true},
                                           SwitchCase{"numbersRow", "damageNumbers", true}),
                         [](const auto& info) { return std::string(info.param.row); });

TEST_F(SettingsPanel, FullScreenIsAskedOfTheWindowAtOnceAndTheSwitchShowsTheWindow) {
    load(kTitle);
    openPanel();
    std::string toggle = std::string(kPanel) + "fullRow/toggle";
    auto& display = t.rt().display();
    auto& option = component<game::OptionToggle>(toggle);
    // The window starts outside full screen, so the first click asks for true and the second for
    // false.
    for (bool want : {true, false}) {
        clickOn(toggle);
        ASSERT_TRUE(display.wanted.has_value());
        EXPECT_EQ(*display.wanted, want);
        EXPECT_EQ(stored().getInt("fullScreen"), want ? 1 : 0);
        display.fullscreen = *display.wanted; // what the window backend does next frame
        // Emptying the request makes the assertion of the next pass depend on a new click, not on
        // the answer left from this one.
        display.wanted.reset();
        t.frame();
        EXPECT_EQ(option.mark.get()->activeSelf(), want);
        play(0.3f);
    }
}

TEST_F(SettingsPanel, VolumesAreStoredWhenTheDragEndsAndComeBackInTheNextScene) {
    load(kTitle);
    openPanel();
    drag(slider("masterRow"), 0.25f);
    drag(slider("musicRow"), 0.5f);
    EXPECT_EQ(stored().getInt("volume"), 25);
    EXPECT_EQ(stored().getInt("musicVolume"), 50);
    // The load builds new widgets, so the values read below can come from nothing but the store,
    // where 0.25 was kept as the whole percent 25.
    load(kGame);
    t.frame();
    EXPECT_NEAR(component<engine::Slider>("Canvas/volume").value, 0.25f, 1e-6);
    EXPECT_NEAR(slider("masterRow").value, 0.25f, 1e-6);
    // The music: master x music x its designed 0.5.
    EXPECT_NEAR(audio("bgm").volume, 0.25f * 0.5f * 0.5f, 1e-5);
}

TEST_F(SettingsPanel, TheHudSliderAndThePanelSliderAreOneMasterVolume) {
    load(kGame);
    t.frame();
    // The value is set directly, with no pointer involved; a single frame has to carry it both to
    // the other slider and to the store, as 40.
    component<engine::Slider>("Canvas/volume").value = 0.4f;
    t.frame();
    EXPECT_FLOAT_EQ(slider("masterRow").value, 0.4f);
    EXPECT_EQ(stored().getInt("volume"), 40);
}

TEST_F(SettingsPanel, ScreenShakeOffLeavesTheCameraStill) {
    // Stored before the scene loads, so the shake is off from the first frame of the match.
    stored().setInt("screenShake", 0);
    load(kGame);
    auto& camera = *scene().findObjectOfType<engine::Camera>();
    engine::Vec3 before = camera.gameObject().position();
    game::AttackSense::Instance()->CameraShake(0.5f, 0.5f);
    play(0.2f);
    EXPECT_EQ(camera.gameObject().position(), before);
    // Changed in the running scene without a reload: the next CameraShake call must already go by
    // the new value.
    stored().setInt("screenShake", 1);
    game::AttackSense::Instance()->CameraShake(0.5f, 0.5f);
    t.frame();
    EXPECT_TRUE(game::AttackSense::Instance()->isShake);
}

TEST_F(SettingsPanel, ThePanelsLanguageButtonSwitchesTheLanguageInBothScenes) {
    load(kTitle);
    openPanel();
    clickOn(std::string(kPanel) + "languageRow/switch");
    EXPECT_EQ(stored().getInt("isEnglish"), 1);
    // The stored 1 carries over into the match, which is why the same button brings the value back
    // to 0 there.
    load(kGame);
    clickOn("Canvas/pauseButton");
    play(1);
    clickOn("Canvas/menus/pauseMenu/board/settingsButton");
    play(0.5f);
    clickOn(std::string(kPanel) + "languageRow/switch");
    EXPECT_EQ(stored().getInt("isEnglish"), 0) << "from the pause menu, with the game standing still";
}

// The interface size: each press steps 100 -> 125 -> 150 -> 100 %, stored at once; the HUD
// grows about its corner in the running match, and cards dealt later keep their spacing.
TEST_F(SettingsPanel, TheInterfaceSizeStepsThroughItsRangeAndTheHudFollowsAtOnce) {
    load(kTitle);
    openPanel();
    const std::string button = std::string(kPanel) + "uiScaleRow/switch";
    auto& label = component<engine::Text>(button + "/label");
    EXPECT_EQ(label.text, "100%");
    for (int expected : {125, 150, 100}) {
        clickOn(button);
        EXPECT_EQ(stored().getInt(game::options::kUiScale), expected);
        EXPECT_EQ(label.text, std::to_string(expected) + "%");
    }

    load(kGame);
    play(2); // the first cards are dealt
    engine::GameObject& purse = object("Canvas/purse");
    auto& grows = component<game::UiScale>("Canvas/purse");
    // The presses above ended on 100, so the position and the card spacing taken here are those at
    // scale 1, against which the later ones are measured.
    engine::Vec3 before = purse.position();
    auto cards = object("Canvas/shopPanel/shopRow").children();
    ASSERT_GE(cards.size(), 2u);
    float spacing = cards[1]->position().x - cards[0]->position().x;
    stored().setInt(game::options::kUiScale, 150);
    t.frame();
    EXPECT_FLOAT_EQ(purse.lossyScale().x, 1.5f);
    // Growth moves a point away from the pivot in proportion: with the pivot at 10 and the purse
    // at 8, a scale of 1.5 puts it at 10 + (8 - 10) * 1.5 = 7.
    EXPECT_NEAR(purse.position().x, grows.pivot.x + (before.x - grows.pivot.x) * 1.5f, 1e-4f);
    EXPECT_NEAR(purse.position().y, grows.pivot.y + (before.y - grows.pivot.y) * 1.5f, 1e-4f);
    // The shop bar under the field has little room: it grows no larger than its limit.
    const float shop = component<game::UiScale>("Canvas/shopPanel").limit;
    EXPECT_LT(shop, 1.5f);
    EXPECT_NEAR(object("Canvas/shopPanel").lossyScale().x, shop, 1e-4f);
    // These are the same cards as before the change, so cards already dealt must spread along with
    // their row.
    EXPECT_NEAR(cards[1]->position().x - cards[0]->position().x, spacing * shop, 1e-4f);
    // A new deal at this size spreads its cards as wide as the grown row.
    component<game::Purse>("Hand").coin = 100;
    // A refresh is paid from the purse, hence the coins handed out just before.
    component<game::PlantChoose>("Canvas/shopPanel/shopRow").Refresh();
    play(3);
    auto dealt = object("Canvas/shopPanel/shopRow").children();
    ASSERT_GE(dealt.size(), 2u);
    ASSERT_NE(dealt[0], cards[0]) << "a new row was dealt";
    cards = dealt;
    EXPECT_NEAR(cards[1]->position().x - cards[0]->position().x, spacing * shop, 1e-3f);
    // Going back must land on the first position, so the scale has to be worked out from the
    // original place and not from the grown one.
    stored().setInt(game::options::kUiScale, 100);
    t.frame();
    EXPECT_FLOAT_EQ(purse.lossyScale().x, 1.0f);
    EXPECT_NEAR(purse.position().x, before.x, 1e-4f);
}

// A hand-edited size outside the range reads as its nearest end; none stored is 100 %.
TEST_F(SettingsPanel, AStoredInterfaceSizeIsBroughtIntoItsRange) {
    load(kTitle);
    struct Case {
        std::optional<int> stored;
        int read;
    } cases[] = {{std::nullopt, 100}, {125, 125}, {300, 150}, {50, 100}, {-7, 100}};
    // The case with nothing stored has to stay first, because each later one leaves its value in
    // the store.
    for (const Case& c : cases) {
        if (c.stored) stored().setInt(game::options::kUiScale, *c.stored);
        EXPECT_EQ(game::options::uiScalePercent(), c.read) << (c.stored ? *c.stored : -1);
    }
}

} // namespace
