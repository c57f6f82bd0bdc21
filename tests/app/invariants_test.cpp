// The --invariants checks: quiet on a sound field, and each one speaks up on the broken state
// it exists for.
#include "support/game_scene_fixture.h"
#include "support/program.h"

#include "engine/ui/group.h"

#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/market/move_obj.h"

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using testing_support::GameScene;

class Invariants : public GameScene {
public:
    using GameScene::addCrop;
    using GameScene::hand;
    using GameScene::object;
    using GameScene::play;
    using GameScene::purse;
    using GameScene::registry;
    using GameScene::scene;

protected:
    app::Invariants invariants;

    void SetUp() override {
        GameScene::SetUp();
        checkCarry = false; // the cases below break the carry on purpose
    }

public:
    game::PlantGround& plot(const std::string& name) {
        return *object(name).getComponent<game::PlantGround>();
    }
    // A crop standing on a plot, as a grown seed leaves it, past its first frame.
    game::Plant& plantOn(const std::string& plotName, const std::string& crop = "crops/wheat_1") {
        auto& p = object(plotName);
        auto* o = spawn(crop, game::PlantGround::standPosition(p));
        auto* c = o->getComponent<game::Plant>();
        c->isplant = true;
        plot(plotName).Hold(o);
        t.frames(2);
        return *c;
    }
    std::string broken() {
        std::string all;
        for (const auto& b : invariants.check(scene()))
            all += b + "\n";
        return all;
    }
};

TEST_F(Invariants, HoldOnASoundFieldThroughPickUpMoveAndMerge) {
    auto& wheat = plantOn("plot_start");
    plantOn("plot_second");
    t.afterEachFrame = [this] { EXPECT_EQ(broken(), "") << "at frame " << t.rt().time().frameCount; };
    t.frames(15); // past the pick-up guard
    pointAt(wheat.gameObject());
    click();
    EXPECT_TRUE(hand().havePlant);
    pointAt(object("plot_second"));
    click(); // the two merge
    t.frames(3);
    EXPECT_FALSE(hand().havePlant);
    EXPECT_EQ(plot("plot_second").plant->getComponent<game::Plant>()->level, 2);
}

struct Fault {
    const char* name;
    std::function<void(Invariants&)> breakIt;
    const char* says; // a part of the sentence that names the fault
};

void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.name;
}

class EachInvariant : public Invariants, public ::testing::WithParamInterface<Fault> {};

TEST_P(EachInvariant, FiresOnItsFault) {
    plantOn("plot_start");
    ASSERT_EQ(broken(), "") << "the field is sound before the fault";
    GetParam().breakIt(*this);
    std::string said = broken();
    EXPECT_NE(said.find(GetParam().says), std::string::npos) << "said: " << said;
}

game::Plant& crop(Invariants& f) {
    return *f.plot("plot_start").plant->getComponent<game::Plant>();
}
// The scene's wheat card, and the alpha it is drawn with.
game::MoveObj& card(Invariants& f) {
    return *f.object("Canvas/card_wheat").getComponent<game::MoveObj>();
}
float& cardAlpha(Invariants& f) {
    return card(f).gameObject().getComponent<engine::Group>()->alpha;
}
void follow(engine::GameObject& o) {
    auto* f = o.getComponent<game::FollowMouse>();
    if (!f) f = &o.addComponent<game::FollowMouse>();
    f->isCarried = true;
}

const Fault kFaults[] = {
    {"TwoCarried",
     [](Invariants& f) {
         follow(crop(f).gameObject());
         follow(f.addCrop(false, "second"));
         f.hand().havePlant = true;
         f.hand().plant = &crop(f).gameObject();
     },
     "the hand carries 2 objects"},
    {"HavePlantWithNothingCarried", [](Invariants& f) { f.hand().havePlant = true; }, "havePlant is true"},
    {"CarriedButNotNamed",
     [](Invariants& f) {
         follow(crop(f).gameObject());
         f.hand().havePlant = true;
     },
     "the hand's plant names nothing"},
    {"CropMissingFromRegistry", [](Invariants& f) { f.registry().crops.clear(); }, "the crop registry lacks"},
    {"CropTwiceInRegistry", [](Invariants& f) { f.registry().crops.emplace_back(&crop(f).gameObject()); },
     "twice"},
    {"NoCropInRegistry", [](Invariants& f) { f.registry().crops.emplace_back(&f.object("plot_second")); },
     "which is no crop"},
    {"DyingCropInRegistry",
     [](Invariants& f) {
         crop(f).Hurt(1000); // it leaves the registry as it falls
         f.registry().crops.emplace_back(&crop(f).gameObject());
     },
     "which is dying"},
    {"StaleEntryKept",
     [](Invariants& f) {
         auto& gone = f.scene().create("gone");
         f.registry().crops.emplace_back(&gone);
         f.scene().remove(&gone);
         f.scene().endFrame();
         f.broken(); // the first frame after: the registry's clean-up comes in the next
     },
     "keeps an entry a frame after its crop has gone"},
    {"CropOnNoPlot", [](Invariants& f) { f.plot("plot_start").plant.reset(); },
     "stands on no plot that names it"},
    {"CropAwayFromItsPlot",
     [](Invariants& f) { crop(f).gameObject().setPosition(f.object("plot_second").position()); },
     "away from it"},
    {"TwoPlotsOneCrop", [](Invariants& f) { f.plot("plot_second").Hold(&crop(f).gameObject()); },
     "both name"},
    {"PlotNamesALooseCrop", [](Invariants& f) { crop(f).isplant = false; }, "neither sown nor planted"},
    {"PlotNamesAnyObject", [](Invariants& f) { f.plot("plot_second").Hold(&f.object("Canvas")); },
     "neither seed nor crop"},
    {"PurseBelowZero", [](Invariants& f) { f.purse().coin = -1; }, "the purse holds -1 coins"},
    {"CardBoughtUnseen",
     [](Invariants& f) {
         cardAlpha(f) = 0; // dealt, its reveal still to come
         f.broken();
         card(f).isGet = true;
     },
     "was bought while drawn at alpha 0"},
    {"SpentCardFadesBackIn",
     [](Invariants& f) {
         card(f).isGet = true; // bought and sown: no carried seed names it
         cardAlpha(f) = 0.3f;
         f.broken();
         cardAlpha(f) = 0.8f;
     },
     "grows visible again"},
    {"SpentCardStaysDrawn",
     [](Invariants& f) {
         card(f).isGet = true;
         f.broken();
         f.play(1.2f);
     },
     "is still drawn at alpha 1"},
    {"RefToARemovedObject",
     [](Invariants& f) {
         // Checked before the frame's end, as if the removal had not been carried out.
         auto& bar = f.scene().create("bar");
         crop(f)._healthBar = &bar;
         f.scene().remove(&bar);
     },
     "being removed though the frame has ended"},
};

INSTANTIATE_TEST_SUITE_P(Checks, EachInvariant, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A plot names the crop lifted off it until the frame after the pick-up, never longer.
TEST_F(Invariants, APlotLetsGoOfALiftedCropWithinAFrame) {
    auto& wheat = plantOn("plot_start");
    t.frames(15);
    pointAt(wheat.gameObject());
    t.afterEachFrame = [this] { EXPECT_EQ(broken(), "") << "at frame " << t.rt().time().frameCount; };
    click();
    EXPECT_TRUE(hand().havePlant);
    t.afterEachFrame = nullptr;
    plot("plot_start").Hold(&wheat.gameObject()); // the plot clings to it
    broken();
    broken();
    std::string said = broken();
    EXPECT_NE(said.find("which is in the hand"), std::string::npos) << "said: " << said;
}

} // namespace

namespace {

using testing_support::runProgram;
using testing_support::tempPath;

// The shipped content with a fault planted in it: every crop brings along a part that follows
// the pointer, so the carry breaks in the frame the first crop grows, mid-match.
class FaultyContent : public ::testing::Test {
protected:
    std::string content = tempPath("invariants-content");

    void SetUp() override {
        std::filesystem::remove_all(content);
        std::filesystem::copy(TERMFIELD_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
        std::string crop = content + "/templates/crops/_crop.json";
        nlohmann::json j = nlohmann::json::parse(std::ifstream(crop));
        j["children"].push_back(
            {{"name", "stray"}, {"components", {{{"type", "FollowMouse"}, {"isFollowMouse", true}}}}});
        std::ofstream(crop) << j.dump(1);
    }
    void TearDown() override { std::filesystem::remove_all(content); }

    // The frame the run names in its first report of a broken invariant, or -1.
    static long failedFrame(const std::string& output) {
        auto at = output.find(", frame ");
        return at == std::string::npos ? -1 : std::stol(output.substr(at + 8));
    }
};

TEST_F(FaultyContent, AFaultMidMatchStopsTheRunWithSeedFrameAndInvariantAndItsRecordingReplaysIt) {
    std::string script = tempPath("invariants-fault.script");
    auto r = runProgram("--headless --scene game --no-achievements --content " + content +
                        " --autoplay sensible --seed 7 --frames 5000 --invariants --record " + script);
    EXPECT_EQ(r.status, 3) << r.output;
    EXPECT_NE(r.output.find("seed 7, frame "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("invariant broken: havePlant is false while 1 objects follow the pointer"),
              std::string::npos)
        << r.output;
    long frame = failedFrame(r.output);
    EXPECT_GT(frame, 60) << "the first crop grows after the bot has bought and sown a seed";
    EXPECT_LT(frame, 5000);
    EXPECT_EQ(r.output.find("invariants held"), std::string::npos) << r.output;

    // The recording holds the bot's input up to the failing frame: replayed without the bot it
    // breaks the same invariant in the same frame.
    auto replay = runProgram("--headless --no-achievements --content " + content + " --input " + script +
                             " --invariants");
    std::filesystem::remove(script);
    EXPECT_EQ(replay.status, 3) << replay.output;
    EXPECT_EQ(failedFrame(replay.output), frame) << replay.output;
    EXPECT_NE(replay.output.find("seed 7, frame " + std::to_string(frame) +
                                 ": invariant broken: havePlant is false while 1 objects follow the pointer"),
              std::string::npos)
        << replay.output;
}

TEST(InvariantsFlag, ASoundMatchReportsItsOutcome) {
    auto r =
        runProgram("--headless --scene game --no-achievements --autoplay careless --seed 6 --frames 80000 "
                   "--invariants --until-over");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("termfield: seed 6: invariants held for "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("the match was lost at frame "), std::string::npos) << r.output;
}

} // namespace
