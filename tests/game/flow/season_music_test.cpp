// The background music follows the calendar: a season change cross-fades from the old theme
// to the new, each theme picks up where its season left it, the boss layer comes and goes
// with the bosses, and the helpers follow "bgm" when it is paused or stopped.
#include "support/game_scene_fixture.h"
#include "support/peaceful_content.h"
#include "support/program.h"

#include "engine/content/validator.h"
#include "engine/ui/slider.h"

#include "game/enemies/enemy_ins.h"
#include "game/flow/season_music.h"

#include <cmath>

namespace {

using testing_support::GameScene;

class SeasonMusicTest : public GameScene {
protected:
    engine::AudioSource* music = nullptr;
    engine::AudioSource* fade = nullptr;
    engine::AudioSource* boss = nullptr;
    game::SeasonMusic* conductor = nullptr;
    game::EnemyIns* spawner = nullptr;

    void SetUp() override {
        GameScene::SetUp();
        auto& bgm = object("bgm");
        music = bgm.getComponent<engine::AudioSource>();
        fade = &scene().create("fade", &bgm).addComponent<engine::AudioSource>();
        boss = &scene().create("boss", &bgm).addComponent<engine::AudioSource>();
        boss->clip = {"boss.ogg"};
        boss->loop = true;
        conductor = &bgm.addComponent<game::SeasonMusic>();
        conductor->seasonClips = {{"spring.ogg"}, {"summer.ogg"}, {"autumn.ogg"}, {"winter.ogg"}};
        conductor->fadeOut = fade;
        conductor->bossLayer = boss;
        conductor->bossVolume = 0.8f;
        conductor->bossBars = 4;
        spawner = game::EnemyIns::Instance();
        if (!spawner) spawner = &scene().create("EnemyIns").addComponent<game::EnemyIns>();
    }
    void season(int n) {
        calendar().seasonNum = n;
        t.frame();
    }
};

TEST_F(SeasonMusicTest, TheCalendarsSeasonPicksTheThemeAndAChangeCrossFadesOverThreeSeconds) {
    t.frame();
    EXPECT_EQ(music->clip.path, "winter.ogg") << "the calendar starts in winter";
    EXPECT_TRUE(music->playing);
    EXPECT_FALSE(fade->playing) << "no fade into the first theme";
    EXPECT_FLOAT_EQ(music->volume, 0.5f);

    tick(); // the first term opens spring
    ASSERT_EQ(calendar().seasonNum, 0);
    EXPECT_EQ(music->clip.path, "spring.ogg");
    EXPECT_TRUE(music->playing);
    EXPECT_EQ(fade->clip.path, "winter.ogg");
    EXPECT_TRUE(fade->playing);
    EXPECT_NEAR(fade->startTime, 10.0f, 0.05f) << "winter goes on from where it was";
    EXPECT_TRUE(fade->loop);

    play(1.5f);
    EXPECT_NEAR(music->volume, 0.5f * std::sin(0.25f * 3.14159265f), 0.01f);
    EXPECT_NEAR(music->volume * music->volume + fade->volume * fade->volume, 0.25f, 0.005f)
        << "equal power: the two together are as loud as one";
    play(1.6f);
    EXPECT_FALSE(fade->playing) << "the outgoing theme is gone after 3 s";
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
}

TEST_F(SeasonMusicTest, EachThemeGoesOnWhereItsSeasonLastLeftIt) {
    outcome().isOver = true; // the calendar stands still: the seasons below are set by hand
    t.frame();
    struct Visit {
        int season;
        float seconds;  // spent in it
        float startsAt; // where its theme starts on arrival
    };
    const Visit visits[] = {{0, 5, 0}, {1, 7, 0}, {0, 2, 5}, {3, 1, 0}, {1, 1, 7}, {0, 1, 7}};
    for (const auto& v : visits) {
        SCOPED_TRACE("season " + std::to_string(v.season));
        season(v.season);
        EXPECT_EQ(music->clip.path, conductor->seasonClips[v.season].path);
        EXPECT_NEAR(music->startTime, v.startsAt, 0.05f);
        play(v.seconds - 1.0f / 60);
    }
}

TEST_F(SeasonMusicTest, TheBossLayerRisesWhileBossesStandAndFallsAfterTheLast) {
    t.frame();
    play(5.3f);
    EXPECT_FALSE(boss->playing);
    auto& nian = scene().create("nian");
    spawner->_boss.emplace_back(&nian);
    t.frame();
    ASSERT_TRUE(boss->playing);
    EXPECT_NEAR(boss->startTime, std::fmod(music->time, 4.0f), 0.05f) << "in step with the theme's bars";

    play(1.5f);
    EXPECT_FLOAT_EQ(conductor->_bossLevel, 1);
    EXPECT_FLOAT_EQ(boss->volume, 0.5f * 0.8f);
    EXPECT_FLOAT_EQ(music->volume, 0.5f * (1 - 0.25f)) << "the theme steps back under the drums";

    scene().remove(&nian); // a removed boss counts as gone, even while the list still names it
    t.frame();
    play(1.5f);
    EXPECT_TRUE(boss->playing);
    EXPECT_NEAR(conductor->_bossLevel, 0.5f, 0.02f);
    play(1.6f);
    EXPECT_FALSE(boss->playing);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
}

TEST_F(SeasonMusicTest, HelpersPauseAndStopWithTheMusicAndTheMasterVolumeScalesThemAll) {
    t.frame();
    auto& nian = scene().create("nian");
    spawner->_boss.emplace_back(&nian);
    season(0); // a change in progress and the boss layer on
    play(1.5f);
    ASSERT_TRUE(fade->isPlaying());
    ASSERT_TRUE(boss->isPlaying());

    object("Canvas/volume").getComponent<engine::Slider>()->value = 0.5f;
    t.frame();
    EXPECT_NEAR(boss->volume, 0.25f * 0.8f, 1e-4f);
    EXPECT_NEAR(music->volume * music->volume + fade->volume * fade->volume, 0.25f * 0.25f * 0.75f * 0.75f,
                1e-3f);

    music->Pause(); // the pause menu
    t.frame();
    EXPECT_TRUE(fade->paused);
    EXPECT_TRUE(boss->paused);
    season(2);
    EXPECT_EQ(music->clip.path, "autumn.ogg");
    EXPECT_TRUE(music->paused) << "a change while paused does not start the music";
    EXPECT_TRUE(fade->paused);
    music->UnPause();
    t.frame();
    EXPECT_TRUE(fade->isPlaying());
    EXPECT_TRUE(boss->isPlaying());

    music->Stop(); // the match is over
    t.frame();
    EXPECT_FALSE(fade->playing);
    EXPECT_FALSE(boss->playing);
    play(1);
    EXPECT_FALSE(boss->playing) << "bosses still stand, but the music is over";
    season(1);
    EXPECT_EQ(music->clip.path, "summer.ogg");
    EXPECT_FALSE(music->playing) << "a stopped theme changes its clip but does not start again";
    EXPECT_FALSE(fade->playing);
}

TEST_F(SeasonMusicTest, AMissingSeasonClipIsAContentError) {
    conductor->seasonClips.pop_back();
    engine::Validator v("scenes/game.json", "/objects/3/components/1");
    try {
        conductor->validate(v);
        FAIL() << "three clips for four seasons";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("lists 4 clips"), std::string::npos) << e.what();
    }
}

// The shipped content without its enemy spawner, so that a new player's one crop lasts the
// whole year the music is heard through; removed with the test program.
using testing_support::PeacefulContent;

// The shipped game, its enemies left out, through a year and into the next spring, with a
// crop planted so that the match goes on: "bgm" changes its clip at each new season, the
// outgoing theme fading out on "bgm/fade", and spring comes back where it was left.
TEST(SeasonMusicInTheGame, TheBackgroundMusicChangesItsClipWithEverySeason) {
    struct Moment {
        int frame;
        const char* clip;
        const char* fading; // the clip fading out, or null
        float startTime;
    };
    const Moment moments[] = {{300, "sounds/bgm_winter.ogg", nullptr, 0},
                              {660, "sounds/bgm_spring.ogg", "sounds/bgm_winter.ogg", 0},
                              {900, "sounds/bgm_spring.ogg", nullptr, 0},
                              {4260, "sounds/bgm_summer.ogg", "sounds/bgm_spring.ogg", 0},
                              {7860, "sounds/bgm_autumn.ogg", "sounds/bgm_summer.ogg", 0},
                              {11460, "sounds/bgm_winter.ogg", "sounds/bgm_autumn.ogg", 10},
                              {15060, "sounds/bgm_spring.ogg", "sounds/bgm_winter.ogg", 60}};
    PeacefulContent content;
    for (const auto& m : moments) {
        SCOPED_TRACE("frame " + std::to_string(m.frame));
        std::string dump = testing_support::tempPath("season_music.json");
        auto r = testing_support::runProgram(
            "--headless --content " + content.dir() + " --frames " + std::to_string(m.frame) + " --input " +
            TERMFIELD_FIXTURES_DIR "/scripts/new_player.txt --scene game --dump " + dump);
        ASSERT_EQ(r.status, 0) << r.output;
        auto d = testing_support::Dump::read(dump);
        std::filesystem::remove(dump);
        const auto* bgm = d.byPath("bgm");
        const auto* fade = d.byPath("bgm/fade");
        ASSERT_TRUE(bgm && fade);
        const auto& music = (*bgm)["components"]["AudioSource"];
        EXPECT_EQ(music["clip"], m.clip);
        EXPECT_EQ(music["playing"], true);
        EXPECT_NEAR(music["startTime"].get<float>(), m.startTime, 0.05f) << "where its season left it";
        const auto& out = (*fade)["components"]["AudioSource"];
        EXPECT_EQ(out["playing"], m.fading != nullptr);
        if (m.fading) {
            EXPECT_EQ(out["clip"], m.fading);
        }
    }
}

TEST(AudioSourceTime, RunsWhileTheSoundPlaysAndStartsWherePlayFromSays) {
    testing_support::TestRuntime t;
    auto& s = t.scene().create("speaker").addComponent<engine::AudioSource>();
    t.frames(30);
    EXPECT_FLOAT_EQ(s.time, 0) << "silent";
    s.PlayFrom(2);
    EXPECT_FLOAT_EQ(s.startTime, 2);
    t.frames(60);
    EXPECT_NEAR(s.time, 3, 1e-3);
    s.Pause();
    t.frames(60);
    EXPECT_NEAR(s.time, 3, 1e-3) << "held while paused";
    s.UnPause();
    t.rt().time().timeScale = 0; // the pause menu freezes the game, not the music's clock
    t.frames(30);
    EXPECT_NEAR(s.time, 3.5, 1e-3);
    s.Play();
    EXPECT_FLOAT_EQ(s.time, 0);
    EXPECT_FLOAT_EQ(s.startTime, 0);
}

} // namespace
