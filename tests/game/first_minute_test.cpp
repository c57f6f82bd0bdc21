// A new player's first minute in the shipped game scene, replayed from the input scripts the
// program tests use, frame by frame: after every frame the hand carries at most one thing and
// knows what, and the registry, the plots, the purse and the refs hold (--invariants); every
// script ends with the crop where the player left it.
#include "support/game_scene_fixture.h"

#include "engine/backend/headless/input_script.h"
#include "engine/ui/group.h"

#include "game/crops/plant_ground.h"
#include "game/flow/purse.h"
#include "game/menus/first_hints.h"

#include <sstream>

namespace {

struct Session {
    const char* script;
    bool touch;
    float seconds;
    const char* carried; // what the hand holds at the end (null: nothing)
};

class FirstMinute : public ::testing::TestWithParam<Session> {
protected:
    testing_support::TestRuntime t{TERMFIELD_CONTENT_DIR};
    app::Invariants invariants;

    void replay() {
        const Session& run = GetParam();
        auto script =
            engine::InputScript::load(std::string(TERMFIELD_FIXTURES_DIR) + "/scripts/" + run.script);
        t.rt().input().touchMode = run.touch;
        ASSERT_TRUE(t.rt().loadSceneNow(1)); // the game scene
        int frames = static_cast<int>(run.seconds * 60);
        for (int i = 0; i < frames; ++i) {
            script.apply(t.rt(), t.rt().time().unscaledTime);
            t.frame();
            testing_support::expectInvariantsIn(invariants, t.scene());
            if (HasFailure()) return; // the first frame that breaks it says enough
        }
    }
    // The crop standing on the plot cleared from the tile at the field's centre.
    game::Plant* cropOnFirstPlot() {
        for (auto* plot : t.scene().findObjectsOfType<game::PlantGround>())
            if (engine::distance(plot->gameObject().position(), {-0.55f, 0.975f, 0}) < 0.01f)
                if (auto* o = plot->plant.get()) return o->getComponent<game::Plant>();
        return nullptr;
    }
};

TEST_P(FirstMinute, TheCropEndsOnTheFirstPlotAndTheHandCarriesAtMostOneThing) {
    replay();
    auto* crop = cropOnFirstPlot();
    ASSERT_NE(crop, nullptr);
    EXPECT_TRUE(crop->isplant);
    EXPECT_LT(engine::distance(crop->gameObject().position(), {-0.55f, 0.775f, 0}), 1e-4f)
        << "standing on its plot";
    auto* hand = game::Hand::Instance();
    auto* carried = hand->plant.get();
    if (GetParam().carried) {
        ASSERT_NE(carried, nullptr);
        EXPECT_EQ(carried->name, GetParam().carried);
    } else {
        EXPECT_EQ(carried, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, FirstMinute,
                         ::testing::Values(Session{"new_player.txt", false, 25, nullptr},
                                           Session{"touch_player.txt", true, 25, nullptr},
                                           Session{"cancel_player.txt", false, 25, "pepper_seed(Clone)"}),
                         [](const auto& info) {
                             return std::string(info.index == 0   ? "Desktop"
                                                : info.index == 1 ? "Touch"
                                                                  : "DesktopCancel");
                         });

} // namespace

namespace {

// The very first gesture of a match, made where the hand has never been: it does what it
// aims at, and the hand is at the pointer afterwards.
struct FirstGesture {
    const char* name;
    bool touch;
    const char* script;
    bool buys;          // the wheat card is bought (else the speed button is pressed)
    bool handAtPointer; // the hand stands where the pointer is at the end
    friend void PrintTo(const FirstGesture& g, std::ostream* os) { *os << g.name; }
};

class FirstClick : public ::testing::TestWithParam<FirstGesture> {
protected:
    testing_support::TestRuntime t{TERMFIELD_CONTENT_DIR};
    void replay(float seconds) {
        std::istringstream text(GetParam().script);
        auto script = engine::InputScript::parse(text, GetParam().name);
        t.rt().input().touchMode = GetParam().touch;
        ASSERT_TRUE(t.rt().loadSceneNow(1));
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            script.apply(t.rt(), t.rt().time().unscaledTime);
            t.frame();
        }
    }
};

TEST_P(FirstClick, DoesWhatItAimsAtAndTheHandFollows) {
    replay(1.5f);
    auto* hand = game::Hand::Instance();
    auto* purse = game::findService<game::Purse>();
    ASSERT_TRUE(hand && purse);
    if (GetParam().buys) {
        EXPECT_LT(purse->coin, 20) << "the first click paid for the card";
        ASSERT_NE(hand->plant.get(), nullptr) << "and the hand carries its seed";
        EXPECT_EQ(hand->plant->name, "wheat_seed(Clone)");
    } else {
        EXPECT_EQ(purse->coin, 20);
        EXPECT_EQ(t.rt().time().speed, 2) << "the speed button doubled the speed";
        EXPECT_EQ(hand->plant.get(), nullptr);
    }
    if (GetParam().handAtPointer) {
        EXPECT_TRUE(hand->isFollow);
        EXPECT_LT(engine::distance(hand->gameObject().position(), t.rt().input().pointerWorld), 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, FirstClick,
    ::testing::Values(
        // The pointer arrives and clicks in the same frame.
        FirstGesture{"DesktopCardAtOnce", false,
                     "0.5 move -4.9 -4.3\n0.5 press primary\n0.55 release primary\n", true, true},
        // The pointer rests over the card before the click.
        FirstGesture{"DesktopCardAfterAMove", false,
                     "0.3 move -4.9 -4.3\n0.8 press primary\n0.85 release primary\n", true, true},
        FirstGesture{"DesktopButton", false, "0.5 move 5.15 4.96\n0.5 press primary\n0.55 release primary\n",
                     false, true},
        FirstGesture{"TouchCard", true, "0.5 move -4.9 -4.3\n0.5 press primary\n0.7 move -3 -1\n", true,
                     true},
        // A finger on the UI leaves the hand parked, out of the way.
        FirstGesture{"TouchButton", true, "0.5 move 5.15 4.96\n0.5 press primary\n0.55 release primary\n",
                     false, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

using game::hint::Step;

// The hints of a new player's first actions, over the same scripted first minutes: each
// shows until its action is done, the done ones are stored, and the switch turns them off.
class Hints : public ::testing::TestWithParam<Session> {
protected:
    testing_support::TestRuntime t{TERMFIELD_CONTENT_DIR};
    std::vector<std::optional<Step>> seen; // each hint shown, in order (nullopt: none)

    void replay(float seconds) {
        const Session& run = GetParam();
        auto script =
            engine::InputScript::load(std::string(TERMFIELD_FIXTURES_DIR) + "/scripts/" + run.script);
        t.rt().input().touchMode = run.touch;
        ASSERT_TRUE(t.rt().loadSceneNow(1));
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            script.apply(t.rt(), t.rt().time().unscaledTime);
            t.frame();
            auto now = hints()->showing();
            if (seen.empty() || seen.back() != now) seen.push_back(now);
        }
    }
    game::FirstHints* hints() { return game::findService<game::FirstHints>(); }
    int stored() { return t.rt().settings().getInt(game::hint::kDone); }
};

TEST_P(Hints, EachShowsUntilItsActionIsDoneAndTheDoneOnesAreStored) {
    replay(8);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], Step::Clear) << "a new player is told to clear first";
    EXPECT_EQ(seen[1], Step::Buy) << "then, with a plot, to buy";
    EXPECT_EQ(seen[2], Step::Sow) << "then, carrying the seed, to sow it";
    const int firstThree =
        game::hint::bit(Step::Clear) | game::hint::bit(Step::Buy) | game::hint::bit(Step::Sow);
    EXPECT_EQ(stored() & firstThree, firstThree);
    for (std::size_t i = 3; i < seen.size(); ++i)
        EXPECT_TRUE(seen[i] != Step::Clear && seen[i] != Step::Buy && seen[i] != Step::Sow)
            << "a done step is not hinted again";
    // The next match starts past what this one taught.
    ASSERT_TRUE(t.rt().loadSceneNow(1));
    t.frames(2);
    auto next = hints()->showing();
    EXPECT_TRUE(next != Step::Clear && next != Step::Buy) << (next ? static_cast<int>(*next) : -1);
}

TEST_P(Hints, TheSwitchTurnsThemOffAndAllDoneShowsNone) {
    for (int setting : {0, 1}) {
        t.rt().settings().setInt(game::hint::kSwitch, setting);
        t.rt().settings().setInt(game::hint::kDone, setting ? game::hint::kAllDone : 0);
        seen.clear();
        replay(3);
        ASSERT_EQ(seen.size(), 1u) << (setting ? "all done" : "switched off");
        EXPECT_EQ(seen[0], std::nullopt);
        EXPECT_FLOAT_EQ(hints()->gameObject().getComponent<engine::Group>()->alpha, 0) << "nothing drawn";
    }
}

TEST_P(Hints, ARunNoPlayerPlaysMovesOnButStoresNothing) {
    game::FirstHints::storesProgress = false; // as for a bot's or a headless run
    replay(8);
    game::FirstHints::storesProgress = true;
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[2], Step::Sow) << "the hints still follow the play";
    EXPECT_EQ(stored(), 0) << "but the player's settings keep what the player did";
}

INSTANTIATE_TEST_SUITE_P(Scripts, Hints,
                         ::testing::Values(Session{"new_player.txt", false, 25, nullptr},
                                           Session{"touch_player.txt", true, 25, nullptr}),
                         [](const auto& info) { return std::string(info.index == 0 ? "Desktop" : "Touch"); });

} // namespace
