// Presses on the UI never reach the field: an open menu catches every press under it, and a
// press that began on a control stays the UI's while it is held.
#include "support/game_scene_fixture.h"

#include "engine/ui/group.h"
#include "engine/ui/image.h"

#include "game/crops/plant_ground.h"
#include "game/market/move_obj.h"

namespace {

using testing_support::GameScene;

class PressRouting : public GameScene {
protected:
    void SetUp() override {
        GameScene::SetUp();
        addCrop(true);
    }
    // A menu over the whole view, as a pause menu or a tutorial page would be.
    engine::GameObject& openMenu() {
        auto& menu = scene().create("menu", &object("Canvas"));
        auto& group = menu.addComponent<engine::Group>();
        group.size = {40, 40};
        return menu;
    }
    engine::GameObject& cropOnStartPlot() {
        auto& plot = object("plot_start");
        auto* crop = spawn("crops/wheat_1", game::PlantGround::standPosition(plot));
        crop->getComponent<game::Plant>()->isplant = true;
        plot.getComponent<game::PlantGround>()->plant = crop;
        t.frames(15);
        return *crop;
    }
};

TEST_F(PressRouting, AnOpenMenuCatchesClicksAndHoldsMeantForTheField) {
    auto& crop = cropOnStartPlot();
    auto& menu = openMenu();
    pointAt(object("plot_start"));
    click();
    EXPECT_FALSE(hand().havePlant) << "no pick-up through the menu";
    pointAt(object("AllGround/row0/tile00"));
    press();
    play(1.2f);
    release();
    EXPECT_EQ(purse().coin, 20) << "no clearing through the menu";
    pointAt(object("Canvas/card_wheat"));
    click();
    EXPECT_FALSE(object("Canvas/card_wheat").getComponent<game::MoveObj>()->isGet) << "no purchase either";

    menu.setActive(false);
    pointAt(object("plot_start"));
    click();
    EXPECT_EQ(hand().plant.get(), &crop) << "with the menu closed the click reaches the field";
}

TEST_F(PressRouting, APressBegunOnAControlStaysTheUisWhenItSlidesOntoTheField) {
    auto& knob = scene().create("knob", &object("Canvas"));
    knob.localPosition = {-8, -4, 0};
    knob.addComponent<engine::Image>().size = {1, 1};
    pointAt(knob.position());
    press();
    pointAt(object("AllGround/row0/tile00"));
    play(1.5f);
    EXPECT_EQ(purse().coin, 20) << "the held press is the UI's: nothing cleared";
    release();
    press();
    play(1.1f);
    EXPECT_EQ(purse().coin, 10) << "a press begun on the tile clears it";
}

} // namespace
