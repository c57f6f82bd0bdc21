// The match's statistics: each event of the match raises its own counter and no other, the
// timeline takes one sample per term and one at the outcome, and the figures stand still once
// the match is over. A whole bot match checks the purse against coins earned and spent.
#include "../enemies/enemy_fixture.h"
#include "support/program.h"

#include "engine/content/validator.h"
#include "engine/ui/text.h"

#include "game/crops/plant_ground.h"
#include "game/market/plant_choose.h"
#include "game/market/selling.h"
#include "game/stats/match_stats.h"
#include "game/stats/stat_number.h"

#include <fstream>
#include <functional>
#include <map>
#include <set>

namespace {

using testing_support::EnemyScene;
using Counters = std::map<std::string, int>;

// Sets off single events of a match and compares a snapshot of all counters before and after, then
// checks the timeline samples, the freeze at the outcome, and a whole run of the program through
// its dump. The helpers act as a player would, with the pointer, or place crops and enemies
// directly; the counters must follow from the game code's own reactions. The keeper crop planted
// in SetUp has to stay for as long as a test needs the match open, since a field left empty is
// lost after the grace period.
class Stats : public EnemyScene {
protected:
    void SetUp() override {
        EnemyScene::SetUp();
        addCrop(true, "keeper"); // the field stands past 40 s
        t.frame();
    }
    game::MatchStats& stats() { return *game::MatchStats::Instance(); }
    // Every counter, the kinds bought as "kind" entries.
    Counters counters() {
        auto& s = stats();
        Counters c{{"coinsEarned", s.coinsEarned},
                   {"coinsSpent", s.coinsSpent},
                   {"enemiesDefeated", s.enemiesDefeated},
                   {"bossesBeaten", s.bossesBeaten},
                   {"cropsGrown", s.cropsGrown},
                   {"cropsMerged", s.cropsMerged},
                   {"cropsLost", s.cropsLost},
                   {"yearsSurvived", s.yearsSurvived},
                   {"timeline", static_cast<int>(s.timeline.size())}};
        // The prefix keeps the kinds apart from the fixed names in the one map. A kind with an
        // entry of 0 would still appear here, and so differ from a kind with no entry.
        for (auto& [kind, n] : s.kindsBought)
            c["kind " + kind] = n;
        return c;
    }
    // --- the events
    void buy(const std::string& card) {
        // The purchase is still open after this: a click on a plot sows it, and a secondary click
        // takes it back.
        pointAt(object("Canvas/" + card));
        click();
        t.frame();
    }
    void sowOn(const std::string& plot) {
        pointAt(object(plot));
        click();
    }
    game::Plant& cropAt(engine::Vec3 at, float health) {
        auto& crop = addCrop(true, "prey");
        crop.setPosition(at);
        auto& p = *crop.getComponent<game::Plant>();
        // Set directly on the finished crop, so that a case can choose exactly how many bites it
        // stands.
        p.health = health;
        return p;
    }
    void bite(float health) { // a bug (damage 2) in reach of a crop with `health` left
        auto& crop = cropAt({3, 0, 0}, health);
        auto& e = addEnemy("enemies/bug", {3.4f, 0, 0});
        // The target is given by hand, so the bite does not depend on which crop the enemy would
        // pick. With damage 2, a health of 2 is used up in the one frame and a health of 5 leaves
        // 3.
        e.target = &crop.gameObject();
        t.frame();
    }
    void fell(const std::string& enemy) {
        auto& e = addEnemy(enemy, {6, 4, 0});
        t.frame();
        // One point more than the health the enemy has after its first frame, so a single hit
        // fells a bug and a boss alike.
        e.Hurt({1, 0, 0}, 0, e.health + 1, {1, 1, 1, 1});
    }
};

// Each event in a fresh scene of its own; the cases name the fixture's helpers, so they are
// listed inside the test and picked by number.
constexpr int kEvents = 14;
class StatsEvents : public Stats, public ::testing::WithParamInterface<int> {};

TEST_P(StatsEvents, EachEventRaisesItsOwnCounterAndNoOther) {
    struct Case {
        const char* event;
        std::function<void()> act;
        // Holds differences, not totals; an empty map means that the event may change nothing.
        Counters raised; // everything else stays as it was
    } cases[] = {
        {"a term pays its income", [this] { tick(); }, {{"coinsEarned", 10}, {"timeline", 1}}},
        {"a wheat card bought", [this] { buy("card_wheat"); }, {{"coinsSpent", 8}, {"kind wheat", 1}}},
        {"the purchase cancelled",
         [this] {
             buy("card_wheat");
             // Cancelling must return the 8 coins to the count and also drop the wheat entry. An
             // entry left at 0 would make the two maps unequal.
             click(engine::Button::Secondary);
             t.frame();
         },
         {}},
        {"a tile cleared",
         [this] {
             pointAt(object("AllGround/row0/tile00"));
             press();
             // Clearing needs the button held for a while, so the press lasts 1.1 s before it is
             // let go.
             play(1.1f);
             release();
         },
         {{"coinsSpent", 10}}},
        {"a sown wheat grows",
         [this] {
             buy("card_wheat");
             sowOn("plot_start");
             // Long enough for the sown wheat to finish growing, which counts on top of the
             // purchase: 8 coins, one wheat, one crop grown.
             play(2.2f);
         },
         {{"coinsSpent", 8}, {"kind wheat", 1}, {"cropsGrown", 1}}},
        {"two wheats merged",
         [this] {
             // Two crops of the same kind and level, so dropping the one on the other merges them.
             // The move case further down uses an empty plot and counts nothing.
             plantOn("plot_second", "crops/wheat_1");
             plantOn("plot_start", "crops/wheat_1");
             pointAt(object("plot_second"));
             click();
             pointAt(object("plot_start"));
             click();
         },
         {{"cropsMerged", 1}}},
        {"a crop moved to a free plot",
         [this] {
             plantOn("plot_second", "crops/wheat_1");
             pointAt(object("plot_second"));
             click();
             t.frames(15);
             pointAt(object("plot_start"));
             click();
         },
         {}},
        {"an enemy falls", [this] { fell("enemies/bug"); }, {{"enemiesDefeated", 1}}},
        {"a boss falls", [this] { fell("enemies/boss"); }, {{"enemiesDefeated", 1}, {"bossesBeaten", 1}}},
        {"an enemy bites a crop to death", [this] { bite(2); }, {{"cropsLost", 1}}},
        {"an enemy bites a crop that stands", [this] { bite(5); }, {}},
        {"a crop sold at the stall",
         [this] {
             auto& crop = addCrop(false, "sold");
             crop.addComponent<game::FollowMouse>();
             t.frame();
             // Fixed after the crop's first frame, so that the sale is reckoned from 15. The
             // expected income comes from the game's own saleValue, so this case checks that the
             // sale is counted and not the price formula.
             crop.getComponent<game::Plant>()->price = 15;
             hand().PickUp(crop, nullptr);
             pointAt(object("stall"));
             click();
         },
         {{"coinsEarned", game::Selling::saleValue(15, 0)}}},
        {"the shop row refreshed",
         [this] {
             auto& row = scene().create("row").addComponent<game::PlantChoose>();
             t.frames(2);
             // More than the price of 3, so the refresh can be paid and exactly 3 coins count as
             // spent.
             purse().coin = 50;
             row.reFreshPrice = 3;
             row.Refresh();
         },
         {{"coinsSpent", 3}}},
        {"a new year begins",
         [this] {
             // The last term of the year: the next tick begins a new one. That same tick still
             // pays the term's income of 10 and takes its sample, so three counters rise together.
             calendar().terms = 24;
             calendar().year = 1;
             tick();
         },
         {{"coinsEarned", 10}, {"timeline", 1}, {"yearsSurvived", 1}}},
    };
    // The range of instances is fixed outside the test and cannot see this array. A case added or
    // removed without changing kEvents then stops the build, instead of being left out or read
    // past the end.
    static_assert(sizeof(cases) / sizeof(cases[0]) == kEvents, "one instance per event");
    const Case& c = cases[GetParam()];
    // Taken after SetUp, so whatever the keeper crop may have counted is in both maps and cancels
    // out.
    Counters before = counters();
    c.act();
    // A name missing from the snapshot, such as the first wheat bought, starts from 0 when its
    // difference is added.
    Counters expected = before;
    for (auto& [name, n] : c.raised)
        expected[name] += n;
    EXPECT_EQ(counters(), expected) << c.event;
    // An empty outcome means the match is still running; an event that ended it would also have
    // stopped the counters.
    EXPECT_EQ(stats().outcome, "") << c.event;
}
INSTANTIATE_TEST_SUITE_P(Stats, StatsEvents, ::testing::Range(0, kEvents));

TEST_F(Stats, EveryTermTakesASampleOfTheMatch) {
    // Stays alive through both terms and is the one enemy each sample must count.
    auto& living = addEnemy("enemies/bug", {6, 4, 0});
    fell("enemies/bug"); // dying: no longer counted
    living.damage = 0;   // it walks to the crops but leaves them standing
    addCrop(true, "second");
    t.frame();
    tick();
    tick();
    auto& line = stats().timeline;
    ASSERT_EQ(line.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(line[i].term, i + 1);
        EXPECT_EQ(line[i].year, calendar().year);
        EXPECT_EQ(line[i].enemies, 1);
        // The keeper from SetUp and the second crop planted above.
        EXPECT_EQ(line[i].crops, 2);
    }
    // The purse is read now, after the last tick, so it can be compared with the newest sample
    // alone.
    EXPECT_EQ(line[1].coin, purse().coin);
    EXPECT_NEAR(line[1].time, outcome().matchTime, 1.0f / 30);
    // The clock moves in whole frames, so two samples can lie slightly more or less than a term
    // apart.
    EXPECT_NEAR(line[1].time - line[0].time, game::SeasonCtrl::kTermLength, 1.0f / 30);
}

struct TheOutcomeIsRecordedOnceAndTheFiguresStandStillAfterItCase {
    bool win;
    const char* outcome;
    int yearsSurvived;
};
const TheOutcomeIsRecordedOnceAndTheFiguresStandStillAfterItCase
    kTheOutcomeIsRecordedOnceAndTheFiguresStandStillAfterItCases[] = {{false, "lost", 0}, {true, "won", 5}};
class TheOutcomeIsRecordedOnceAndTheFiguresStandStillAfterIt
    : public Stats,
      public ::testing::WithParamInterface<TheOutcomeIsRecordedOnceAndTheFiguresStandStillAfterItCase> {};

TEST_P(TheOutcomeIsRecordedOnceAndTheFiguresStandStillAfterIt, Case) {
    const TheOutcomeIsRecordedOnceAndTheFiguresStandStillAfterItCase& c = GetParam();
    // A win takes the fifth year and a spawner that has reached its end. A loss takes a field
    // without crops for longer than the grace period, and in the first year that leaves no year
    // survived.
    if (c.win) {
        calendar().year = 5;
        addSpawner().isEnd = true;
    } else {
        // Without the keeper no crop is left, and 41 s carries the match past the grace period.
        scene().remove(scene().find("keeper"));
        play(41);
    }
    t.frame();
    ASSERT_TRUE(outcome().isOver) << c.outcome;
    EXPECT_EQ(stats().outcome, c.outcome);
    EXPECT_EQ(stats().yearsSurvived, c.yearsSurvived) << c.outcome;
    ASSERT_FALSE(stats().timeline.empty());
    // An exact comparison of floats: the closing sample and the outcome must be stamped with the
    // same time, not with two readings of the clock.
    EXPECT_EQ(stats().timeline.back().time, stats().outcomeTime) << "the last sample is the outcome";
    if (!c.win) {
        // The loss must come within a second after the grace period ends, neither before it nor at
        // some later check.
        EXPECT_GE(stats().outcomeTime, game::Outcome::kGracePeriod);
        EXPECT_LT(stats().outcomeTime, game::Outcome::kGracePeriod + 1);
    }
    // The snapshot includes the length of the timeline, so a sample taken after the end would show
    // up as well.
    Counters at = counters();
    float when = stats().outcomeTime;
    fell("enemies/boss");
    // Reported straight to the statistics, past all game objects, so MatchStats itself must refuse
    // it once the match is over.
    game::MatchStats::earned(5);
    play(11);
    EXPECT_EQ(counters(), at) << c.outcome;
    EXPECT_EQ(stats().outcomeTime, when) << c.outcome;
}
INSTANTIATE_TEST_SUITE_P(Stats, TheOutcomeIsRecordedOnceAndTheFiguresStandStillAfterIt,
                         ::testing::ValuesIn(kTheOutcomeIsRecordedOnceAndTheFiguresStandStillAfterItCases));

TEST(StatsDump, ABotMatchDumpsEveryFigureAndThePurseAddsUp) {
    std::string file = testing_support::tempPath("stats.json");
    auto r = testing_support::runProgram(
        "--headless --scene game --autoplay sensible --seed 3 --frames 80000 --dump " + file);
    ASSERT_EQ(r.status, 0) << r.output;
    auto d = testing_support::Dump::read(file);
    std::filesystem::remove(file);
    auto& s = (*d.withComponent("MatchStats"))["components"]["MatchStats"];
    for (const char* name :
         {"coinsEarned", "coinsSpent", "enemiesDefeated", "bossesBeaten", "cropsGrown", "cropsMerged",
          "cropsLost", "kindsBought", "yearsSurvived", "outcome", "outcomeTime", "timeline"})
        EXPECT_TRUE(s.contains(name)) << name;
    // The shipped scene's starting purse, plus what came in, less what went out.
    std::ifstream scene(TERMFIELD_CONTENT_DIR "/scenes/game.json");
    auto j = nlohmann::json::parse(scene);
    int start = -1;
    for (auto& o : j["objects"])
        for (auto& c : o["components"])
            if (c["type"] == "Purse") start = c["coin"];
    // With a start of 50, 300 earned and 280 spent, the purse must hold 70. The sum comes out only
    // if each change to the purse is counted, so a payment that misses the counters shows here.
    EXPECT_EQ((*d.withComponent("Purse"))["components"]["Purse"]["coin"],
              start + s["coinsEarned"].get<int>() - s["coinsSpent"].get<int>());
    // A bot that did nothing would pass the purse check with zeros on both sides, so the run must
    // also have bought and grown something.
    EXPECT_GT(s["coinsSpent"].get<int>(), 0);
    EXPECT_GT(s["cropsGrown"].get<int>(), 0);
    int bought = 0;
    for (auto& [kind, n] : s["kindsBought"].items())
        bought += n.get<int>();
    EXPECT_GT(bought, 0);
    // One sample per term begun (and the last one at the outcome, if the match has one).
    auto& line = s["timeline"];
    ASSERT_FALSE(line.empty());
    EXPECT_EQ(line.back()["term"], (*d.withComponent("SeasonCtrl"))["components"]["SeasonCtrl"]["terms"]);
    for (const char* key : {"time", "year", "term", "coin", "enemies", "crops"})
        EXPECT_TRUE(line[0].contains(key)) << key;
    // Both outcome panels show the six end-of-match figures as they stand.
    for (std::string panel : {"Canvas/deathMenu/", "Canvas/winMenu/"}) {
        std::set<std::string> shown;
        for (auto& o : d.j["objects"]) {
            if (!o["components"].contains("StatNumber")) continue;
            // True when the path does not begin with the panel's path: the search may match at
            // position 0 alone.
            if (o["path"].get<std::string>().rfind(panel, 0) != 0) continue;
            std::string stat = o["components"]["StatNumber"]["stat"];
            shown.insert(stat);
            EXPECT_EQ(o["components"]["Text"]["text"], std::to_string(s[stat].get<int>())) << panel << stat;
        }
        // Comparing sets catches a figure that is missing from the panel as well as one that does
        // not belong there.
        EXPECT_EQ(shown, (std::set<std::string>{"yearsSurvived", "enemiesDefeated", "bossesBeaten",
                                                "cropsGrown", "cropsMerged", "coinsEarned"}))
            << panel;
    }
}

TEST_F(Stats, AStatNumberShowsItsFigureAndContentMustNameOne) {
    auto& o = scene().create("figure");
    o.addComponent<engine::Text>();
    auto& number = o.addComponent<game::StatNumber>();
    number.stat = "enemiesDefeated";
    fell("enemies/bug");
    fell("enemies/boss");
    t.frame();
    // The boss counts as a defeated enemy too, so the two falls make 2.
    EXPECT_EQ(o.getComponent<engine::Text>()->text, "2");
    engine::Validator v("game.json", "/objects/0/components/1");
    EXPECT_NO_THROW(number.validate(v));
    // Differs from the valid name in one capital letter, so names must be matched by exact case.
    number.stat = "enemiesdefeated";
    // Caught by hand because the message matters: it must quote the valid name and point to the
    // `stat` field below the path given to the validator.
    try {
        number.validate(v);
        ADD_FAILURE() << "an unknown figure passed";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("\"enemiesDefeated\""), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("/objects/0/components/1/stat"), std::string::npos) << e.what();
    }
}

} // namespace
