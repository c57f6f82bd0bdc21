// The canvas list kept between frames: the same list as a fresh walk after every kind of
// hierarchy change, no walk while nothing changes, and Group fields followed without a walk.
#include "support/test_runtime.h"

#include "engine/media/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace engine;

// A small tree for the walk: a "world" root with a Sprite outside the canvas, and a canvas holding
// menu (with a Group), its children a and b, and c. The walk lives as long as the test, so walks()
// counts over all of a test's calls.
class CanvasWalkTest : public ::testing::Test {
protected:
    CanvasWalkTest() {
        Scene& s = t.scene();
        s.create("world").addComponent<Sprite>();
        canvas = &s.create("Canvas");
        menu = &s.create("menu", canvas);
        menu->addComponent<Group>().alpha = 0.5f;
        s.create("a", menu).addComponent<Image>();
        s.create("b", menu).addComponent<Text>();
        s.create("c", canvas).addComponent<Image>();
    }

    // The names of the elements' objects, in draw order.
    std::vector<std::string> names() {
        // Calling elements() is what brings the list up to date, so names() both reads the list
        // and settles a pending change. An object is named once per listed component: one with an
        // Image and a Text comes out twice.
        std::vector<std::string> out;
        for (const CanvasElement& e : walk.elements(t.scene()))
            out.push_back(e.component->gameObject().name);
        return out;
    }
    GameObject& named(const std::string& path) { return *t.scene().find(path); }

    testing_support::TestRuntime t;
    GameObject* canvas = nullptr;
    GameObject* menu = nullptr;
    CanvasWalk walk;
};

TEST_F(CanvasWalkTest, WalksOnlyAfterTheHierarchyChanged) {
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(), (Names{"menu", "a", "b", "c"}));
    // Frames that move things, change texts and run the loop walk nothing.
    named("Canvas/c").localPosition = {3, 1, 0};
    named("Canvas/menu/b").getComponent<Text>()->text = "changed";
    // Keeping what is already last on top (every frame, as some controls do) moves nothing.
    named("Canvas/c").setAsLastSibling();
    // The canvas was created after world, so it is already the last root, and menu is already
    // child 0; both calls ask for the place the object has.
    canvas->setAsLastSibling();
    menu->setSiblingIndex(0);
    t.frames(3);
    EXPECT_EQ(names(), (Names{"menu", "a", "b", "c"}));
    EXPECT_EQ(walk.walks(), 1u);

    // Nor does the world changing: roots coming and going (enemies), changes below them (an
    // enemy's parts, a pooled bullet).
    GameObject& enemy = t.scene().create("enemy");
    EXPECT_EQ(names(), (Names{"menu", "a", "b", "c"}));
    t.scene().remove(&t.scene().create("popup"));
    t.frame();
    EXPECT_EQ(names(), (Names{"menu", "a", "b", "c"}));
    EXPECT_EQ(walk.walks(), 1u) << "roots made and gone";
    // These run in order and build on each other: body is made under enemy, hidden, moved under
    // world while hidden, then removed from there.
    std::function<void()> below[] = {
        [&] { t.scene().create("body", &enemy).addComponent<Sprite>(); },
        [&] { enemy.findChild("body")->setActive(false); },
        [&] { enemy.findChild("body")->setParent(&named("world")); },
        [&] { named("world").addComponent<Group>(); },
        [&] {
            t.scene().remove(named("world").findChild("body"));
            t.frame();
        },
    };
    for (auto& change : below) {
        change();
        EXPECT_EQ(names(), (Names{"menu", "a", "b", "c"}));
    }
    EXPECT_EQ(walk.walks(), 1u);

    // Declared ahead of the table because two rows add to it from their lambdas; the real starting
    // count is read just before the loop.
    std::uint64_t walks = 0;
    // Each row starts from the tree the row before left, so after holds the names for the whole
    // sequence up to there and rows can't be reordered alone.
    struct Change {
        const char* what;
        std::function<void()> apply;
        Names after;
    } changes[] = {
        {"an element hidden", [&] { named("Canvas/menu/a").setActive(false); }, {"menu", "b", "c"}},
        {"shown again", [&] { menu->findChild("a")->setActive(true); }, {"menu", "a", "b", "c"}},
        {"sibling order", [&] { named("Canvas/c").setAsFirstSibling(); }, {"c", "menu", "a", "b"}},
        {"a new child",
         [&] { t.scene().create("d", menu).addComponent<Image>(); },
         {"c", "menu", "a", "b", "d"}},
        {"a component added",
         [&] { named("Canvas/c").addComponent<Text>(); },
         {"c", "c", "menu", "a", "b", "d"}},
        {"moved out of the canvas",
         [&] { named("Canvas/menu/b").setParent(nullptr); },
         {"c", "c", "menu", "a", "d"}},
        {"a root moved into it", [&] { named("b").setParent(menu); }, {"c", "c", "menu", "a", "d", "b"}},
        {"and out again", [&] { named("Canvas/menu/b").setParent(nullptr); }, {"c", "c", "menu", "a", "d"}},
        {"removed at the frame's end",
         [&] {
             t.scene().remove(&named("Canvas/menu/d"));
             t.frame();
         },
         {"c", "c", "menu", "a"}},
        {"the canvas hidden", [&] { canvas->setActive(false); }, {}},
        {"shown again", [&] { canvas->setActive(true); }, {"c", "c", "menu", "a"}},
        {"its parent removed from below",
         [&] {
             GameObject& holder = t.scene().create("holder", canvas);
             t.scene().create("e", &holder).addComponent<Image>();
             // Puts e in the list first, which costs a walk of its own; the removal is then the
             // one walk the loop counts.
             names();
             ++walks;
             t.scene().remove(&holder);
             t.frame();
         },
         {"c", "c", "menu", "a"}},
        {"another root renamed to the canvas's name while it is hidden",
         [&] {
             canvas->setActive(false);
             GameObject& other = t.scene().create("other");
             t.scene().create("x", &other).addComponent<Image>();
             // Takes in the hidden canvas and the new root before the rename. Without this call
             // the walk counted below could come from those changes and say nothing about the
             // name.
             names();
             ++walks;
             other.name = kCanvasName;
         },
         {"x"}},
        {"renamed back: no canvas", [&] { named("Canvas").name = "other"; }, {}},
        {"the first canvas shown again", [&] { canvas->setActive(true); }, {"c", "c", "menu", "a"}},
        {"the canvas removed",
         [&] {
             t.scene().remove(canvas);
             t.frame();
         },
         {}},
    };
    walks = walk.walks();
    for (const Change& c : changes) {
        names(); // settled
        c.apply();
        EXPECT_EQ(names(), c.after) << c.what;
        EXPECT_EQ(walk.walks(), ++walks) << c.what;
    }
}

TEST_F(CanvasWalkTest, GroupFieldsReachTheElementsWithoutAWalk) {
    names();
    auto& outer = canvas->addComponent<Group>(); // the canvas's own group, above the menu's
    // Adding a Group changes what is listed, so its walk is taken here, before the count is read.
    names();
    std::uint64_t walks = walk.walks();
    auto& inner = *menu->getComponent<Group>();
    outer.alpha = 0.5f;
    inner.alpha = 0.4f;
    inner.blocksRaycasts = false;
    outer.interactable = false;
    for (const CanvasElement& e : walk.elements(t.scene())) {
        const std::string& name = e.component->gameObject().name;
        bool inMenu = name == "menu" || name == "a" || name == "b";
        // Alphas multiply down the tree: menu, a and b get 0.5 × 0.4 = 0.2, while the canvas's own
        // element and c get the outer 0.5.
        EXPECT_FLOAT_EQ(e.alpha, inMenu ? 0.2f : 0.5f) << name;
        // A false flag reaches what lies below its group: blocksRaycasts is off on the inner one,
        // so menu, a and b lose raycasts; interactable is off on the outer one, so all five
        // elements lose it.
        EXPECT_EQ(e.raycastable, !inMenu) << name;
        EXPECT_FALSE(e.interactable) << name;
    }
    inner.blocksRaycasts = true;
    outer.alpha = 1;
    // The new values are read through another elements() call: a's alpha is now 1 × 0.4. The outer
    // Group put Canvas itself at the front, hence index 2.
    const CanvasElement& a = walk.elements(t.scene())[2]; // Canvas, menu, a, b, c
    EXPECT_EQ(a.component->gameObject().name, "a");
    EXPECT_TRUE(a.raycastable);
    EXPECT_FLOAT_EQ(a.alpha, 0.4f);
    EXPECT_EQ(walk.walks(), walks);
}

} // namespace

namespace {

using namespace engine;

// The canvas root's children draw in layers by their Group's sortingOrder, sibling order within
// a layer: what play spawns last under the canvas (a bar) stays under a panel of a higher layer.
TEST(CanvasLayers, DrawTheRootsChildrenByLayerThenBySiblingOrder) {
    testing_support::TestRuntime t;
    Scene& s = t.scene();
    GameObject& canvas = s.create("Canvas");
    auto child = [&](const char* name, const int* order) -> GameObject& {
        GameObject& o = s.create(name, &canvas);
        o.addComponent<Image>();
        // A null order means no Group at all, unlike plain, which gives a Group of order 0; both
        // end in the same layer.
        if (order) o.addComponent<Group>().sortingOrder = *order;
        return o;
    };
    const int panel = 20, bar = -10, plain = 0;
    child("outcome", &panel);
    child("hud", nullptr);
    s.create("label", s.find("Canvas/hud")).addComponent<Text>();
    child("menus", &panel);
    child("hover", &plain);
    child("healthBar", &bar);
    CanvasWalk walk;
    std::vector<std::string> names;
    for (const CanvasElement& e : walk.elements(s))
        if (e.kind != CanvasKind::Group) names.push_back(e.component->gameObject().name);
    // Layer -10 holds healthBar, though it was created last; layer 0 holds hud with its child
    // label, then hover; layer 20 holds outcome before menus, as created.
    EXPECT_EQ(names, (std::vector<std::string>{"healthBar", "hud", "label", "hover", "outcome", "menus"}));
}

} // namespace
