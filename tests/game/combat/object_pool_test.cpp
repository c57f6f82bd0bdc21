// The object pool: names and groups of copies, first-in-first-out reuse, the cap of 50 waiting
// copies, a waiting copy removed by someone else.
#include "combat_fixture.h"

#include "engine/ui/text.h"

namespace {

using testing_support::CombatScene;

class Pool : public CombatScene {};

TEST_F(Pool, NamesCopiesAfterTheTemplateAndHangsThemUnderTheirGroup) {
    engine::GameObject* first = pool().GetObject(tmpl("bullets/pellet"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "pellet(Clone)");
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(pool().objectPool["pellet"].empty()) << "the new copy was handed out";
    engine::GameObject* group = first->parent();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->name, "pelletPool");
    ASSERT_NE(group->parent(), nullptr);
    EXPECT_EQ(group->parent()->name, "ObjectPool");
    EXPECT_EQ(group->parent()->parent(), nullptr) << "the pool's root is a scene root";
    EXPECT_EQ(pool().pool.get(), group->parent());

    // Popups carry a text: their group is the canvas's first child.
    engine::GameObject* popup = pool().GetObject(tmpl("popups/number"));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->name, "number(Clone)");
    EXPECT_EQ(popup->parent(), object("Canvas").child(0));
    EXPECT_EQ(popup->parent()->name, "numberPool");

    // Back and out again: the oldest waiting copy, reactivated; a second copy joins the group.
    engine::GameObject* second = pool().GetObject(tmpl("bullets/pellet"));
    pool().PushObject(*first);
    pool().PushObject(*second);
    pool().PushObject(*first); // already waiting: not queued twice
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(pool().objectPool["pellet"].size(), 2u);
    EXPECT_EQ(pool().GetObject(tmpl("bullets/pellet")), first);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(second->parent(), group);
    EXPECT_EQ(game::ObjectPool::keyOf("pellet(Clone)(Clone)"), "pellet");
}

TEST_F(Pool, KeepsFiftyWaitingCopiesAndRemovesTheFiftyFirst) {
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < 51; ++i)
        out.push_back(pool().GetObject(tmpl("bullets/pellet")));
    for (auto* o : out)
        pool().PushObject(*o);
    EXPECT_EQ(pool().objectPool["pellet"].size(), 50u);
    EXPECT_TRUE(out.back()->removing());
    EXPECT_TRUE(out.back()->activeSelf()) << "removed, not queued";
    engine::Ref<> last(out.back());
    t.frame();
    EXPECT_FALSE(last);
}

TEST_F(Pool, AWaitingCopyRemovedBySomeoneElseIsReplacedByOneThatGoesAfterThreeSeconds) {
    engine::GameObject* copy = pool().GetObject(tmpl("bullets/pellet"));
    pool().PushObject(*copy);
    scene().remove(copy);
    t.frame();
    engine::Ref<> stray(pool().GetObject(tmpl("bullets/pellet")));
    ASSERT_TRUE(stray);
    EXPECT_TRUE(stray->activeSelf());
    EXPECT_TRUE(pool().objectPool["pellet"].empty());
    play(2.9f);
    EXPECT_TRUE(stray);
    play(0.2f);
    EXPECT_FALSE(stray);
}

} // namespace
