// The sound manager: cues come from its children in order, and the master volume scales
// them and the background music relative to their designed volumes.
#include "support/game_scene_fixture.h"

#include "engine/ui/slider.h"

namespace {

using testing_support::GameScene;

class SoundCues : public GameScene {};

TEST_F(SoundCues, CuesAreTheChildrenInOrderWithTheirDesignedVolumes) {
    auto* music = game::Music::Instance();
    ASSERT_EQ(music->music.size(), 20u);
    auto& manager = object("SoundManager");
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(music->music[i].object(), manager.child(i));
        EXPECT_FLOAT_EQ(music->sound[i], 0.1f + 0.01f * i);
    }
}

TEST_F(SoundCues, MasterVolumeScalesCuesAndMusicWhichKeepPlaying) {
    auto* slider = object("Canvas/volume").getComponent<engine::Slider>();
    auto* bgm = object("bgm").getComponent<engine::AudioSource>();
    game::playCue(game::cue::CardReveal);
    for (float master : {0.0f, 0.5f, 1.0f}) {
        slider->value = master;
        t.frame();
        EXPECT_FLOAT_EQ(cueSource(7).volume, master * 0.17f);
        EXPECT_FLOAT_EQ(bgm->volume, master * 0.5f);
        EXPECT_TRUE(cueSource(7).playing) << "silent is not stopped";
        EXPECT_TRUE(bgm->playing);
    }
}

TEST_F(SoundCues, PlayingACueAgainRestartsItAndStopStopsIt) {
    game::playCue(game::cue::Clearing);
    game::playCue(game::cue::Clearing);
    EXPECT_EQ(cueSource(3).playCount, 2);
    game::stopCue(game::cue::Clearing);
    EXPECT_FALSE(cueSource(3).playing);
    game::Music::Instance()->play(25); // beyond the list: nothing
}

TEST_F(SoundCues, PlayMusicPlaysTheHoverCueWhenCreated) {
    scene().create("button").addComponent<game::PlayMusic>();
    EXPECT_TRUE(cueSource(game::cue::Hover).playing);
}

} // namespace

namespace {

TEST_F(SoundCues, ACueThatDoesNotExistIsReportedAndPlaysNothing) {
    std::vector<int> plays;
    for (int i = 0; i < 20; ++i)
        plays.push_back(cueSource(i).playCount);
    for (int n : {-1, 20, 25}) {
        testing_support::LogCapture log;
        game::Music::Instance()->play(n);
        ASSERT_EQ(log.lines.size(), 1u) << n;
        EXPECT_EQ(log.lines[0],
                  "Music: no cue " + std::to_string(n) + " (the cues are 0 to 19); nothing played");
    }
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(cueSource(i).playCount, plays[i]) << i;
}

} // namespace

#include "support/shipped_scenes.h"

namespace {

// The shipped cues' voice limits: a loop keeps one voice (a second copy of a loop would
// sound until the cue is stopped), and the hits that come many times a second overlap a few
// times, never more than four.
class ShippedCues : public testing_support::ShippedScenes {};

TEST_F(ShippedCues, LoopsKeepOneVoiceAndTheFrequentHitsOverlapAFew) {
    load(kGame);
    auto* music = game::Music::Instance();
    ASSERT_NE(music, nullptr);
    ASSERT_EQ(music->music.size(), static_cast<std::size_t>(game::cue::kCount));
    for (int i = 0; i < game::cue::kCount; ++i) {
        const engine::AudioSource& s = *music->music[i].get();
        SCOPED_TRACE(game::cue::kNames[i]);
        EXPECT_GE(s.voices, 1);
        EXPECT_LE(s.voices, 4);
        if (s.loop) {
            EXPECT_EQ(s.voices, 1);
        }
    }
    for (game::cue::Id hit : {game::cue::EnemyHit, game::cue::CropHit}) {
        auto& s = *music->music[hit].get();
        for (int i = 0; i < 10; ++i) {
            game::playCue(hit);
            t.frame();
        }
        EXPECT_GT(s.copies, 1) << game::cue::kNames[hit] << " overlaps";
        EXPECT_EQ(s.copies, s.voices) << game::cue::kNames[hit] << " keeps its limit";
    }
    EXPECT_EQ(audio("bgm").voices, 1);
}

} // namespace
