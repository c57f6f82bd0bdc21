// The title's field shows the season of the date, by the solar terms that open each season.
#include "support/shipped_scenes.h"

#include "game/menus/title_backdrop.h"

namespace {

// Seasons are numbered by their opening day: 0 from 4 February, 1 from 5 May, 2 from 7 August and
// 3 from 7 November, which runs on over the new year until 3 February.
struct DateCase {
    int month, day, season;
};
class SeasonOfTheDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(SeasonOfTheDate, EachSeasonBeginsWithItsSolarTerm) {
    EXPECT_EQ(game::TitleBackdrop::seasonOf(GetParam().month, GetParam().day), GetParam().season);
}

// Dates come in pairs around each opening day, so a limit that is off by one fails: 3 February
// still gives 3, 4 February gives 0. 1 January and 24 December check both ends of the season that
// spans the new year.
INSTANTIATE_TEST_SUITE_P(Dates, SeasonOfTheDate,
                         ::testing::Values(DateCase{1, 1, 3}, DateCase{2, 3, 3}, DateCase{2, 4, 0},
                                           DateCase{5, 4, 0}, DateCase{5, 5, 1}, DateCase{8, 6, 1},
                                           DateCase{8, 7, 2}, DateCase{11, 6, 2}, DateCase{11, 7, 3},
                                           DateCase{12, 24, 3}),
                         [](const auto& info) {
                             return "M" + std::to_string(info.param.month) + "D" +
                                    std::to_string(info.param.day);
                         });

class TitleField : public testing_support::ShippedScenes {};

TEST_F(TitleField, OnlyTodaysSeasonShowsAndTheCloudsDrift) {
    load(kTitle);
    auto& backdrop = component<game::TitleBackdrop>("Field");
    // The expected season comes from the runtime's own date, so the test holds on whatever day it
    // runs.
    int today = game::TitleBackdrop::seasonOf(t.rt().today().month, t.rt().today().day);
    EXPECT_EQ(backdrop.season, today);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(backdrop.seasons[i].get()->activeSelf(), i == today) << i;
    float x = object("Clouds/cloud0").position().x;
    t.rt().time().timeScale = 0; // the title's clouds run on real time
    play(1);
    EXPECT_GT(object("Clouds/cloud0").position().x, x);
}

} // namespace
