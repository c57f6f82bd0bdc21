// The calendar: term timing, income, seasons and years, the seasonal emitters, the
// achievement of year 5, the sugarcane passes and the gourd refill, and the freeze at the end.
#include "support/game_scene_fixture.h"

#include "engine/media/animator.h"
#include "engine/media/particle_emitter.h"
#include "engine/media/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include "game/abilities/crop_kinds.h"

#include <climits>

namespace {

using testing_support::GameScene;

// Drives the calendar through terms and checks what each one brings: income, season and year
// changes, emitters and cues, achievements, sugarcane passes and gourd refills. Tests either let
// real frames pass, a term lasting 10 s and a year 24 terms, or jump with standBefore and let
// tick() begin the next term. Results are read from the calendar's counters, the purse, the
// widgets and the cue play counts. All of this runs only while the match does, so the setup plants
// a crop first.
class Calendar : public GameScene {
protected:
    // An empty field loses the match at 40 s and a finished match freezes the calendar, so tests
    // that run longer would otherwise stop seeing terms.
    void SetUp() override {
        GameScene::SetUp();
        addCrop(true); // keep the match alive
    }
    std::string text(const std::string& path) { return object(path).getComponent<engine::Text>()->text; }
    // Under the backdrop, children 0 to 3 are the season layers from spring to winter; child 4 is
    // the summer emitter and child 5 the winter one.
    engine::ParticleEmitter& emitter(int child) {
        return *object("BackGround").child(child)->getComponent<engine::ParticleEmitter>();
    }
    // Jumps the calendar to just before the term after `terms`.
    void standBefore(int terms, int season, int year) {
        // Only these three counters move. The time already spent in the current term stays as it
        // was, and so does seasonNum, which a test that depends on it must set itself.
        calendar().terms = terms;
        calendar().season = season;
        calendar().year = year;
    }
};

TEST_F(Calendar, ATermBeginsEveryTenSecondsAndTheOvershootIsDropped) {
    // 0.09 s frames: the first term begins at 10.08 s, 0.08 s late.
    t.frames(111, 0.09f);
    // 111 frames of 0.09 s make 9.99 s, just short of a term.
    EXPECT_EQ(calendar().terms, 0);
    t.frame(0.09f);
    EXPECT_EQ(calendar().terms, 1);
    EXPECT_EQ(text("Canvas/termsRecord/name"), "zh1");
    // Had the 0.08 s been carried over, the next term would begin 9.99 s later.
    t.frames(111, 0.09f);
    // A carried 0.08 s would bring the timer to 10.07 s here and term 2 would already have begun.
    EXPECT_EQ(calendar().terms, 1);
    t.frame(0.09f);
    EXPECT_EQ(calendar().terms, 2);
}

TEST_F(Calendar, TheFirstTermsPayTenAndIncomeGrowsTwoPerSeason) {
    int start = purse().coin;
    play(35);
    EXPECT_EQ(calendar().terms, 3);
    EXPECT_EQ(calendar().year, 1);
    // Terms begin at 10, 20 and 30 s. The first is paid at season 0 and gives 10, then opens
    // season 1, so the next two give 12 each.
    EXPECT_EQ(purse().coin, start + 10 + 12 + 12);

    struct Case {
        int season;
        int pays;
        const char* shows;
    } cases[] = {{0, 10, "+10"}, {19, 48, "+48"}, {20, 50, "+50"}, {33, 50, "+50"}};
    // Income is 10 plus 2 per season, capped at 50: season 19 gives 48, season 20 reaches the cap,
    // and season 33 would give 76 without it.
    for (auto& c : cases) {
        standBefore(2, c.season, 1); // term 3 opens no season
        int before = purse().coin;
        // The 35 s above left the timer halfway through a term, so every 10 s stretch crosses
        // exactly one term start and pays once.
        play(10);
        EXPECT_EQ(purse().coin - before, c.pays) << "season " << c.season;
        EXPECT_EQ(text("Canvas/termsRecord/income"), c.shows);
    }
}

TEST_F(Calendar, IncomeStopsAtTheIntegerLimitInsteadOfWrapping) {
    // The first term pays 10 but only 4 fit below the limit, so the sum has to be clamped before
    // it overflows.
    purse().coin = INT_MAX - 4;
    play(10.1f);
    EXPECT_EQ(calendar().terms, 1);
    EXPECT_EQ(purse().coin, INT_MAX) << "a purse never turns negative from income";
}

TEST_F(Calendar, TermOneOfAYearOpensTheSeasonFirstThenTheYear) {
    standBefore(24, 4, 1);
    // Winter is 3, so the new season must wrap round to 0 while the running season count simply
    // goes from 4 to 5.
    calendar().seasonNum = 3;
    int before = purse().coin;
    tick();
    EXPECT_EQ(calendar().terms, 25);
    EXPECT_EQ(calendar().season, 5);
    EXPECT_EQ(calendar().seasonNum, 0) << "spring";
    EXPECT_EQ(calendar().year, 2);
    // Paid at season 4 this is 18; had the season changed first, it would be 20.
    EXPECT_EQ(purse().coin - before, 2 * 4 + 10) << "income uses the season before the change";
    EXPECT_EQ(text("Canvas/yearNumUI"), "第2年");
    EXPECT_EQ(object("Canvas/newYearUI").getComponent<engine::Animator>()->triggerCount("new"), 1);
    EXPECT_EQ(object("Canvas/termsRecord").getComponent<engine::Animator>()->triggerCount("attack"), 1);
    // The season layers cross-fade over 3 s: winter out, spring in, on backdrop, board and tiles.
    play(3.1f);
    for (const char* layers : {"BackGround", "GuideBoard", "AllGround/row1/tile10"}) {
        // The layer's child index is the season number, so 3 fades out and 0 fades in.
        EXPECT_FLOAT_EQ(object(layers).child(3)->getComponent<engine::Sprite>()->color.a, 0) << layers;
        EXPECT_FLOAT_EQ(object(layers).child(0)->getComponent<engine::Sprite>()->color.a, 1) << layers;
    }
}

TEST_F(Calendar, SeasonalEmittersFollowTheYearsCycle) {
    struct Step {
        int term; // terms mod 24 after the tick
        bool summer, winter, cicadas;
    } steps[] = {{6, false, false, false},  {7, true, false, true},   {12, true, false, true},
                 {13, false, false, false}, {19, false, true, false}, {24, false, true, false},
                 {25, false, false, false}};
    // The steps jump to the terms around each switch. Term 12 is still summer and 24 still winter,
    // although 24 is a full multiple of the year's length; 13 and 25 switch them off.
    for (auto& s : steps) {
        calendar().terms = s.term - 1;
        tick();
        EXPECT_EQ(emitter(4).playing, s.summer) << "term " << s.term;
        EXPECT_EQ(emitter(5).playing, s.winter) << "term " << s.term;
        EXPECT_EQ(cueSource(game::cue::Summer).playing, s.cicadas) << "term " << s.term;
    }
    // Summer was started at term 7 and was still on at term 12, so a second play would mean that
    // the emitter is restarted each term instead of once per change.
    EXPECT_EQ(emitter(4).playCount, 1) << "a switch never fires twice";
}

TEST_F(Calendar, ShiguangIsRequestedOnceAtTheFirstTermOfYearFive) {
    // The first tick gives term 96, the last of year 4, and the second gives term 97, which opens
    // year 5.
    standBefore(95, 15, 4);
    tick();
    EXPECT_FALSE(steam().isTime) << "still year 4";
    tick();
    EXPECT_EQ(calendar().year, 5);
    EXPECT_TRUE(steam().isTime);
    EXPECT_TRUE(t.rt().achievements().unlocked("shiguang"));
    goOffline();
    testing_support::LogCapture log;
    tick();
    tick();
    // Offline a request would log a failure, so an empty log over two more terms of year 5 shows
    // that isTime holds it back.
    EXPECT_TRUE(log.lines.empty()) << "no second request";
}

TEST_F(Calendar, NothingMovesAfterTheMatchEnds) {
    play(12);
    // The flag is set directly, without a win or a loss, to show that isOver alone freezes the
    // calendar; the 30 s that follow would otherwise bring three terms.
    outcome().isOver = true;
    int coins = purse().coin;
    float slider = object("Canvas/yearProgress").getComponent<engine::Slider>()->value;
    play(30);
    EXPECT_EQ(calendar().terms, 1);
    EXPECT_EQ(purse().coin, coins);
    EXPECT_FLOAT_EQ(object("Canvas/yearProgress").getComponent<engine::Slider>()->value, slider);
}

TEST_F(Calendar, WidgetShowsTermProgressAndTheYearSliderFollowsTime) {
    play(5);
    EXPECT_NEAR(object("Canvas/termsRecord/progress").getComponent<engine::Image>()->fillAmount, 0.5f, 0.01f);
    // The year slider runs over 24 terms of 10 s, 240 s in all, while the term's progress image is
    // already half full after the same 5 s.
    EXPECT_NEAR(object("Canvas/yearProgress").getComponent<engine::Slider>()->value, 5.0f / 240, 1e-3);
}

TEST_F(Calendar, EnglishNamesWhenTheStoredLanguageIsEnglish) {
    t.rt().settings().setInt("isEnglish", 1);
    // The language is set before the scene loads again, so the fresh calendar starts with it.
    ASSERT_TRUE(t.rt().loadSceneNow(0));
    EXPECT_EQ(text("Canvas/termsRecord/name"), "en0");
    EXPECT_EQ(text("Canvas/yearNumUI"), "New Year's Eve");
    // The earlier keep-alive crop went with the old scene, so the reloaded one needs its own.
    addCrop(true);
    tick();
    EXPECT_EQ(text("Canvas/termsRecord/name"), "en1");
    EXPECT_EQ(text("Canvas/yearNumUI"), "The 1st year");
}

// Numbers ending in 11, 12 or 13 take "th" whatever their last digit, so the last two digits
// decide before the last one does: 111 gives "111th", but 101 gives "101st".
TEST_F(Calendar, EnglishYearsReadAsOrdinals) {
    struct Case {
        int year;
        const char* text;
    } cases[] = {{0, "New Year's Eve"},   {1, "The 1st year"},    {2, "The 2nd year"},
                 {3, "The 3rd year"},     {4, "The 4th year"},    {11, "The 11th year"},
                 {12, "The 12th year"},   {13, "The 13th year"},  {21, "The 21st year"},
                 {22, "The 22nd year"},   {23, "The 23rd year"},  {101, "The 101st year"},
                 {111, "The 111th year"}, {112, "The 112th year"}};
    for (auto& c : cases)
        EXPECT_EQ(game::SeasonCtrl::yearText(c.year, true), c.text);
    EXPECT_EQ(game::SeasonCtrl::yearText(21, false), "第21年") << "Chinese counts without a suffix";
    EXPECT_EQ(game::SeasonCtrl::yearText(0, false), "除夕") << "the days before the first New Year";
}

// Sugarcane crops raise the number of per-term passes; each pass plays the pass cue.
struct SugarcanePassCountsCase {
    const char* name;
    std::vector<int> sugarcaneLevels;
    int passes;
};
// The highest level sets the count and crops do not add up: two of level 2 still give 2 passes,
// and a single level 3 among them gives 3.
const SugarcanePassCountsCase kSugarcanePassCountsCases[] = {
    {"no sugarcane", {}, 1},
    {"two level-2 sugarcanes", {2, 2}, 2},
    {"one level-3 among level 2s", {2, 3, 2}, 3},
};
class SugarcanePassCounts : public Calendar, public ::testing::WithParamInterface<SugarcanePassCountsCase> {};

TEST_P(SugarcanePassCounts, Case) {
    const SugarcanePassCountsCase& c = GetParam();
    for (int level : c.sugarcaneLevels) {
        auto& crop = addCrop(true, "sugarcane");
        crop.getComponent<game::Plant>()->level = level;
        crop.addComponent<game::Sugarcane>();
    }
    auto& cue = cueSource(game::cue::TermPass);
    int before = cue.playCount;
    tick();
    play(4); // passes start at 0, 1.2 and 2.4 s; the count resets at 3.6 s
    EXPECT_EQ(cue.playCount - before, c.passes) << c.name;
    // One is the resting value. Left at 3, it would carry this term's passes into the next term.
    EXPECT_EQ(calendar().startNum, 1) << c.name << ": reset after the last pass";
}
INSTANTIATE_TEST_SUITE_P(Calendar, SugarcanePassCounts, ::testing::ValuesIn(kSugarcanePassCountsCases));

// At level 1 the count is drawn anew each term. Forty terms make it very unlikely that one of the
// two results never appears, and any other count would also fail the comparison.
TEST_F(Calendar, LevelOneSugarcaneDrawsEveryTerm) {
    auto& crop = addCrop(true, "sugarcane");
    crop.addComponent<game::Sugarcane>();
    auto& cue = cueSource(game::cue::TermPass);
    std::set<int> seen;
    for (int term = 0; term < 40; ++term) {
        int before = cue.playCount;
        tick();
        // A second pass starts 1.2 s after the first, so 2 s is long enough to count both.
        play(2);
        seen.insert(cue.playCount - before);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2})) << "sometimes one pass, sometimes two";
}

// The refill belongs to the opening of a season, not to every term, and reaches each gourd rather
// than the first one found.
TEST_F(Calendar, ANewSeasonRefillsEveryGourd) {
    auto& gourd = addCrop(true, "gourd").addComponent<game::Gourd>();
    auto& other = addCrop(true, "gourd2").addComponent<game::Gourd>();
    tick(); // term 1 opens a season
    EXPECT_EQ(gourd.repairs, 1);
    EXPECT_EQ(other.repairs, 1);
    tick(); // term 2 does not
    EXPECT_EQ(gourd.repairs, 1);
}

} // namespace
