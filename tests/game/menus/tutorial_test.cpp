// Tutorial pages turning with cross-fades, and objects pinned in their parent's sibling order.
#include "support/shipped_scenes.h"

#include "engine/ui/group.h"

#include "game/menus/teacher_ctrl.h"

namespace {

using testing_support::ShippedScenes;

// Turns the tutorial's pages in the title scene, by clicks or by direct calls, and tells from the
// alpha of each page's Group which one shows. A turn is a cross-fade that takes time, so fadeOut
// has to run before shown gives a page number. The sibling tests need no shipped scene: they build
// a small parent, add children and run a frame, after which childrenPos must have put its object
// in place.
class Tutorial : public ShippedScenes {
protected:
    void SetUp() override {
        load(kTitle);
        clickOn("Canvas/tutorialButton");
        play(0.5f);
    }
    game::TeacherCtrl& next() { return component<game::TeacherCtrl>("Canvas/menus/tutorial/book/next"); }
    game::TeacherCtrl& previous() {
        return component<game::TeacherCtrl>("Canvas/menus/tutorial/book/previous");
    }
    std::vector<float> alphas() {
        std::vector<float> out;
        for (auto* page : next().pages())
            out.push_back(page->getComponent<engine::Group>()->alpha);
        return out;
    }
    // Gives the index of the one page at full alpha, or -1 if there is none or more than one.
    // Midway through a turn, alphas such as 0.4 and 0.6 give -1. The comparison is exact, so a
    // finished fade must end on 1 itself.
    int shown() {
        auto a = alphas();
        int n = 0, at = -1;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] == 1) ++n, at = static_cast<int>(i);
        return n == 1 ? at : -1;
    }
    // Longer than one fade; the 0.2 s played elsewhere stops in the middle of one.
    void fadeOut() { play(0.6f); }
};

TEST_F(Tutorial, EveryPageCanBeReachedAndTheLastOneStays) {
    const int count = static_cast<int>(next().pages().size());
    ASSERT_EQ(count, 10); // the last tells how to play with keys and with a gamepad
    EXPECT_EQ(shown(), 0);
    for (int i = 1; i < count; ++i) {
        clickOn("Canvas/menus/tutorial/book/next");
        EXPECT_EQ(shown(), -1) << "mid-fade";
        fadeOut();
        EXPECT_EQ(shown(), i);
    }
    next().NextPage();
    fadeOut();
    EXPECT_EQ(shown(), count - 1) << "no page after the last";
}

TEST_F(Tutorial, PreviousOnTheFirstPageDoesNothing) {
    previous().PreviousPage();
    fadeOut();
    EXPECT_EQ(shown(), 0);
}

TEST_F(Tutorial, AFlipDuringAFadeDoesNothingAndTheNextOneWorks) {
    next().NextPage();
    play(0.2f);
    // This call falls inside the running fade and must be dropped, not queued: the page reached is
    // 1, not 2.
    next().NextPage();
    fadeOut();
    EXPECT_EQ(shown(), 1);
    next().NextPage();
    fadeOut();
    EXPECT_EQ(shown(), 2);
    previous().PreviousPage();
    fadeOut();
    EXPECT_EQ(shown(), 1);
}

TEST_F(Tutorial, TwoShownPagesEachFadeTowardsTheirNeighbour) {
    auto pages = next().pages();
    // Page 0 already shows, so two pages are now at full alpha. One turn must move both, 0 to 1
    // and 3 to 4.
    pages[3]->getComponent<engine::Group>()->alpha = 1;
    next().NextPage();
    fadeOut();
    auto a = alphas();
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(a[1], 1);
    EXPECT_EQ(a[3], 0);
    EXPECT_EQ(a[4], 1);
}

TEST_F(Tutorial, PagesTurnWhileTheGameStandsPaused) {
    // With the time scale at 0 scaled time stands still, so the fade must run on unscaled time to
    // finish.
    t.rt().time().timeScale = 0;
    next().NextPage();
    fadeOut();
    EXPECT_EQ(shown(), 1);
}

// lastNum 1 keeps the object last, 2 second to last, even as new children arrive.
struct PinCase {
    int lastNum;
    int fromEnd; // 1: last, 2: second to last
};
class SiblingPin : public ShippedScenes, public ::testing::WithParamInterface<PinCase> {};

TEST_P(SiblingPin, StaysInPlaceFromTheFrameAfterNewChildrenArrive) {
    auto& parent = t.newScene().create("parent");
    auto& pinned = t.scene().create("pinned", &parent);
    pinned.addComponent<game::childrenPos>().lastNum = GetParam().lastNum;
    for (int i = 0; i < 3; ++i)
        t.scene().create("before" + std::to_string(i), &parent);
    t.frame();
    for (int round = 0; round < 2; ++round) {
        t.scene().create("spawned" + std::to_string(round), &parent);
        t.frame();
        // The pinned object was created first and would otherwise sit at index 0. After the first
        // spawn the parent has 5 children, so lastNum 2 must give index 5 - 2 = 3.
        EXPECT_EQ(pinned.siblingIndex(), static_cast<int>(parent.childCount()) - GetParam().fromEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(Pins, SiblingPin, ::testing::Values(PinCase{1, 1}, PinCase{2, 2}),
                         [](const auto& info) { return "LastNum" + std::to_string(info.param.lastNum); });

TEST(SiblingPinOther, AnyOtherValueLeavesTheOrderAlone) {
    testing_support::TestRuntime t;
    auto& parent = t.scene().create("parent");
    auto& pinned = t.scene().create("pinned", &parent);
    // Neither 1 nor 2, so the object must keep index 0 although a sibling is created after it.
    pinned.addComponent<game::childrenPos>().lastNum = 3;
    t.scene().create("after", &parent);
    t.frame();
    EXPECT_EQ(pinned.siblingIndex(), 0);
}

} // namespace
