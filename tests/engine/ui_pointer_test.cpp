// The canvas pointer: which element takes a press, which binding clicks, slider drags and
// whether the pointer counts as over the UI. Runs headless through the real frame loop.
#include "support/test_runtime.h"

#include "engine/content/registry.h"
#include "engine/media/camera.h"
#include "engine/ui/button_binding.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pointer.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

// Counts the clicks its binding delivers.
class ClickCounter : public Component {
    ENGINE_COMPONENT(ClickCounter)
public:
    int clicks = 0;
    void Count() { ++clicks; }
};

class UiPointerTest : public ::testing::Test {
protected:
    UiPointerTest() {
        ComponentRegistry::add<ClickCounter>();
        ComponentRegistry::method<ClickCounter>("Count", &ClickCounter::Count);
        Scene& s = t.scene();
        s.create("camera").addComponent<Camera>();
        canvas = &s.create("Canvas");
    }

    // An object under `parent` at x with an Image of the given width that counts its clicks.
    GameObject& button(const std::string& name, float x, float width, GameObject* parent = nullptr) {
        GameObject& o = t.scene().create(name, parent ? parent : canvas);
        o.localPosition = {x, 0, 0};
        o.addComponent<Image>().size = {width, 1};
        bind(o);
        return o;
    }
    static void bind(GameObject& o) {
        o.addComponent<ClickCounter>();
        o.addComponent<ButtonBinding>().method = "ClickCounter.Count";
    }
    static int clicks(GameObject& o) { return o.getComponent<ClickCounter>()->clicks; }

    // One frame with the pointer at world x (y = 0), pressing or holding as asked.
    void frameAt(float x, bool press = false, bool hold = false) {
        Input& in = t.rt().input();
        in.pointerWorld = {x, 0, 0};
        if (press)
            in.press(Button::Primary);
        else if (!hold)
            in.release(Button::Primary);
        t.frame();
    }
    void clickAt(float x) {
        frameAt(x, true);
        frameAt(x);
    }

    testing_support::TestRuntime t;
    GameObject* canvas = nullptr;
};

TEST_F(UiPointerTest, ThePressGoesToTheTopmostElementOnly) {
    GameObject& below = button("below", 0, 4);
    GameObject& above = button("above", 0.5f, 1);
    clickAt(0.5f);
    EXPECT_EQ(clicks(above), 1);
    EXPECT_EQ(clicks(below), 0);
    clickAt(-1.5f); // only the lower one is there
    EXPECT_EQ(clicks(below), 1);
    clickAt(3); // nothing is there
    EXPECT_EQ(clicks(above) + clicks(below), 2);
}

TEST_F(UiPointerTest, WhatCatchesThePointer) {
    // Each case puts one element over a counting button and says whether the button still
    // gets the click and whether the pointer is over the UI.
    struct Case {
        const char* name;
        void (*cover)(Scene&, GameObject& canvas);
        bool buttonClicked;
    } cases[] = {
        {"nothing", [](Scene&, GameObject&) {}, true},
        {"image that is no raycast target",
         [](Scene& s, GameObject& c) { s.create("cover", &c).addComponent<Image>().raycastTarget = false; },
         true},
        {"image", [](Scene& s, GameObject& c) { s.create("cover", &c).addComponent<Image>(); }, false},
        {"plain text", [](Scene& s, GameObject& c) { s.create("cover", &c).addComponent<Text>(); }, true},
        {"text that is a raycast target",
         [](Scene& s, GameObject& c) { s.create("cover", &c).addComponent<Text>().raycastTarget = true; },
         false},
        {"slider", [](Scene& s, GameObject& c) { s.create("cover", &c).addComponent<Slider>(); }, false},
        {"inactive image",
         [](Scene& s, GameObject& c) {
             GameObject& o = s.create("cover", &c);
             o.addComponent<Image>();
             o.setActive(false);
         },
         true},
        {"image in a group that lets the pointer through",
         [](Scene& s, GameObject& c) {
             GameObject& g = s.create("group", &c);
             g.addComponent<Group>().blocksRaycasts = false;
             s.create("cover", &g).addComponent<Image>();
         },
         true},
        {"blocking group with an area",
         [](Scene& s, GameObject& c) {
             s.create("group", &c).addComponent<Group>().size = {2, 2};
         },
         false},
        {"blocking group without an area",
         [](Scene& s, GameObject& c) { s.create("group", &c).addComponent<Group>(); }, true},
    };
    for (const auto& c : cases) {
        testing_support::TestRuntime fresh;
        Scene& s = fresh.scene();
        s.create("camera").addComponent<Camera>();
        GameObject& canvasRoot = s.create("Canvas");
        GameObject& target = s.create("button", &canvasRoot);
        target.addComponent<Image>().size = {2, 1};
        bind(target);
        c.cover(s, canvasRoot);

        Input& in = fresh.rt().input();
        in.pointerWorld = {0.2f, 0.1f, 0};
        in.press(Button::Primary);
        fresh.frame();
        EXPECT_EQ(clicks(target), c.buttonClicked ? 1 : 0) << c.name;
        EXPECT_TRUE(s.system<UiPointer>()->pointerOverUi()) << c.name;
    }
}

TEST_F(UiPointerTest, TheBindingOfAnAncestorClicksUpToTheFirstGroup) {
    GameObject& outer = button("outer", 0, 4);
    GameObject& panel = t.scene().create("panel", &outer);
    panel.addComponent<Group>();
    GameObject& holder = t.scene().create("holder", &panel);
    bind(holder);
    GameObject& icon = t.scene().create("icon", &holder);
    icon.addComponent<Image>().size = {1, 1};
    GameObject& loose = t.scene().create("loose", &panel);
    loose.localPosition = {1.5f, 0, 0};
    loose.addComponent<Image>().size = {0.5f, 1};

    clickAt(0);    // the icon: its parent's binding
    clickAt(1.5f); // no binding up to the group: the outer button stays silent
    EXPECT_EQ(clicks(holder), 1);
    EXPECT_EQ(clicks(outer), 0);
}

TEST_F(UiPointerTest, ANonInteractableGroupCatchesButClicksNothing) {
    GameObject& below = button("below", 0, 4);
    GameObject& group = t.scene().create("group", canvas);
    group.addComponent<Group>().interactable = false;
    GameObject& b = button("b", 0, 2, &group);
    clickAt(0);
    EXPECT_EQ(clicks(b), 0);
    EXPECT_EQ(clicks(below), 0);
    EXPECT_TRUE(pointerOverUi());
}

TEST_F(UiPointerTest, ASliderFollowsThePointerWhileHeld) {
    GameObject& o = t.scene().create("slider", canvas);
    o.localPosition = {1, 0, 0};
    Slider& slider = o.addComponent<Slider>();
    slider.size = {4, 0.5f};
    slider.minValue = 10;
    slider.maxValue = 20;
    slider.interactable = true;

    frameAt(1, true);
    EXPECT_FLOAT_EQ(slider.value, 15);
    frameAt(2, false, true);
    EXPECT_FLOAT_EQ(slider.value, 17.5f);
    frameAt(9, false, true); // off the end: clamps, and the pointer still counts as on the UI
    EXPECT_FLOAT_EQ(slider.value, 20);
    EXPECT_TRUE(pointerOverUi());
    frameAt(0); // let go
    frameAt(2, false, false);
    EXPECT_FLOAT_EQ(slider.value, 20);
    EXPECT_FALSE(t.scene().system<UiPointer>()->dragging());

    slider.interactable = false;
    frameAt(0, true);
    EXPECT_FLOAT_EQ(slider.value, 20);
}

TEST_F(UiPointerTest, OnlyTheCanvasTakesThePointer) {
    GameObject& world = t.scene().create("world");
    world.addComponent<Image>().size = {4, 4};
    bind(world);
    clickAt(0);
    EXPECT_EQ(clicks(world), 0);
    EXPECT_FALSE(pointerOverUi());
}

} // namespace
