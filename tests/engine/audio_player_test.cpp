// The SDL2_mixer sound player: no device means one warning and silence; with a device (SDL's
// dummy driver) the mixer follows the sources' play, pause, stop, volume and removal, keeps
// each source's voice limit, starts a clip part way in when asked, decodes music aside (and
// frees it when unused), and reads every sound the game ships.
#include "support/test_runtime.h"
#include "tools/synth/synth.h"

#include "engine/backend/sdl/audio_player.h"
#include "engine/content/library.h"
#include "engine/media/audio_source.h"
#include "engine/platform/log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::AudioSource;

// Sets an environment variable for the scope of a test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct Sound : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("termfield_audio_" + std::to_string(getpid()));
    testing_support::TestRuntime t;
    std::vector<std::string> warnings;
    engine::log::Sink previous;

    void SetUp() override {
        fs::create_directories(dir / "sounds");
        std::vector<std::int16_t> tone(22050);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = static_cast<std::int16_t>(8000 * std::sin(static_cast<double>(i) * 0.1));
        auto bytes = synth::wavFile(tone, 22050);
        std::ofstream(dir / "sounds/tone.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // A sound that outlasts any test: tests that follow the mixer's pause and volume must not
        // see it end on its own (the dummy device can play a second of sound in much less).
        std::vector<std::int16_t> held(tone.size() * 30);
        for (std::size_t i = 0; i < held.size(); ++i)
            held[i] = tone[i % tone.size()];
        auto heldBytes = synth::wavFile(held, 22050);
        std::ofstream(dir / "sounds/held.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(heldBytes.data()),
                   static_cast<std::streamsize>(heldBytes.size()));
        std::ofstream(dir / "sounds/broken.wav", std::ios::binary) << "RIFF, but not really";
        previous = engine::log::setSink([this](engine::log::Level level, const std::string& line) {
            if (level == engine::log::Level::Warning) warnings.push_back(line);
        });
    }
    void TearDown() override {
        engine::log::setSink(previous);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    AudioSource& source(const std::string& clip, bool loop = true) {
        auto& s = t.scene().create("speaker").addComponent<AudioSource>();
        s.clip = {clip};
        s.loop = loop;
        return s;
    }
};

// With SDL's dummy audio driver: a device that plays into nothing.
struct SoundDevice : Sound {
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    engine::Library library{dir};
    engine::AudioPlayer player{library};
    int frequency = 0;     // the device's samples a second
    std::size_t frame = 0; // bytes of one sample on every channel

    void SetUp() override {
        Sound::SetUp();
        if (!player.init()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
        int channels = 0;
        Uint16 format = 0;
        ASSERT_TRUE(Mix_QuerySpec(&frequency, &format, &channels));
        frame = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    }
};

// The mixer channel that is sounding, or -1.
int busyChannel() {
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c)) return c;
    return -1;
}

TEST_F(Sound, WithoutADeviceItWarnsOnceAndTheGameGoesOnSilent) {
    ScopedEnv driver("SDL_AUDIODRIVER", "termfield-no-such-driver");
    engine::Library library(dir);
    engine::AudioPlayer player(library);
    auto& s = source("sounds/tone.wav", false);
    s.Play();

    EXPECT_FALSE(player.init());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no audio device"), std::string::npos) << warnings[0];
    for (int i = 0; i < 3; ++i) {
        player.sync(t.scene());
        t.frame();
    }
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(player.voiceCount(), 0u);
    EXPECT_TRUE(s.playing) << "the sources' state stays as headless runs keep it";
}

TEST_F(SoundDevice, TheMixerFollowsPlayPauseVolumeStopAndRemoval) {
    auto& s = source("sounds/held.wav");
    s.volume = 0.5f;

    player.sync(t.scene());
    EXPECT_EQ(Mix_Playing(-1), 0) << "nothing sounds before Play";

    s.Play();
    player.sync(t.scene());
    int channel = busyChannel();
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    s.Play();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Playing(-1), 1) << "Play while playing restarts the one sound, never stacks a second";

    s.Pause();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Paused(-1), 1);
    s.UnPause();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Paused(-1), 0);

    s.gameObject().setActive(false);
    player.sync(t.scene());
    EXPECT_EQ(Mix_Paused(-1), 1) << "an inactive object's sound is held";
    s.gameObject().setActive(true);

    s.volume = 1;
    player.sync(t.scene());
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_EQ(Mix_Volume(busyChannel(), -1), MIX_MAX_VOLUME);

    s.Stop();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(player.voiceCount(), 0u);

    s.Play();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Playing(-1), 1);
    t.scene().remove(&s.gameObject());
    t.frame();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Playing(-1), 0) << "a removed source falls silent";
    EXPECT_TRUE(warnings.empty());
}

// The channels the mixer halted or finished since `listen()`, in order.
std::vector<int> finished;
void listen() {
    finished.clear();
    Mix_ChannelFinished([](int channel) { finished.push_back(channel); });
}

// The channels that are sounding (playing or paused).
std::vector<int> busyChannels() {
    std::vector<int> busy;
    for (int c = 0; c < Mix_AllocateChannels(-1); ++c)
        if (Mix_Playing(c)) busy.push_back(c);
    return busy;
}

TEST_F(SoundDevice, APlayAtTheVoiceLimitRestartsTheOldestCopyAndTheRestActOnEveryCopy) {
    auto& s = source("sounds/held.wav", false);
    s.voices = 3;
    s.volume = 0.5f;
    std::vector<int> started;
    auto playNextFrame = [&] {
        t.frame();
        s.Play();
        player.sync(t.scene());
    };
    for (int i = 0; i < 3; ++i) {
        playNextFrame();
        ASSERT_EQ(busyChannels().size(), started.size() + 1) << "play " << i + 1 << " adds a copy";
        for (int c : busyChannels())
            if (std::find(started.begin(), started.end(), c) == started.end()) started.push_back(c);
    }
    EXPECT_EQ(s.copies, 3);
    EXPECT_EQ(player.voiceCount(), 1u) << "one source, three copies";

    listen();
    playNextFrame();
    EXPECT_EQ(Mix_Playing(-1), 3) << "the limit holds";
    EXPECT_EQ(finished, std::vector<int>{started[0]}) << "the oldest copy gave way";
    playNextFrame();
    playNextFrame();
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_EQ(finished, (std::vector<int>{started[0], started[1], started[2]})) << "then the next oldest";
    Mix_ChannelFinished(nullptr);

    s.Pause();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Paused(-1), 3);
    EXPECT_EQ(s.copies, 3);
    s.UnPause();
    s.volume = 0.25f;
    player.sync(t.scene());
    EXPECT_EQ(Mix_Paused(-1), 0);
    for (int c : busyChannels())
        EXPECT_EQ(Mix_Volume(c, -1), (MIX_MAX_VOLUME + 2) / 4) << "channel " << c;

    s.Stop();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(s.copies, 0);
    EXPECT_EQ(player.voiceCount(), 0u);

    t.frame();
    for (int i = 0; i < 5; ++i)
        s.Play();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Playing(-1), 1) << "five Plays in one frame start one copy";
    EXPECT_EQ(s.copies, 1);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SoundDevice, CopiesThatEndLowerTheCountAndTheLastOneStopsTheSource) {
    auto& s = source("sounds/tone.wav", false);
    s.voices = 2;
    for (int i = 0; i < 2; ++i) {
        t.frame();
        s.Play();
        player.sync(t.scene());
    }
    auto busy = busyChannels();
    ASSERT_EQ(busy.size(), 2u);

    Mix_HaltChannel(busy[0]); // as if it had played to its end
    player.sync(t.scene());
    EXPECT_EQ(s.copies, 1);
    EXPECT_TRUE(s.playing) << "one copy still sounds";
    t.frame();
    s.Play();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Playing(-1), 2) << "the freed voice is used again";
    EXPECT_EQ(s.copies, 2);

    Mix_HaltChannel(-1);
    player.sync(t.scene());
    EXPECT_EQ(s.copies, 0);
    EXPECT_FALSE(s.playing) << "played out";
    EXPECT_EQ(player.voiceCount(), 0u);
}

// A recorded run: the device's timing never reaches the scene, so the state is what a run
// without sound has; a played-out sound stays silent until the next Play, which sounds again.
TEST_F(SoundDevice, LeftAloneTheSceneKeepsItsStateWhenASoundPlaysOut) {
    player.leaveSceneState(true);
    auto& s = source("sounds/tone.wav", false);
    t.frame();
    s.Play();
    player.sync(t.scene());
    ASSERT_EQ(Mix_Playing(-1), 1);
    EXPECT_EQ(s.copies, 1);

    Mix_HaltChannel(-1); // as if it had played to its end
    for (int i = 0; i < 3; ++i) {
        t.frame();
        player.sync(t.scene());
    }
    EXPECT_TRUE(s.playing);
    EXPECT_EQ(s.copies, 1);
    EXPECT_EQ(Mix_Playing(-1), 0) << "not started again on its own";

    s.Play();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Playing(-1), 1) << "the next Play sounds";
    s.Stop();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(s.copies, 0) << "as Stop left it";
}

TEST_F(SoundDevice, EverySourceGetsAChannelEvenBeyondTheFirstSixtyFour) {
    for (int i = 0; i < 100; ++i)
        source("sounds/tone.wav").Play();
    player.sync(t.scene());
    EXPECT_EQ(player.voiceCount(), 100u);
    EXPECT_EQ(Mix_Playing(-1), 100);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SoundDevice, AClipThatCannotLoadWarnsOnceAndItsSourcesStop) {
    auto& a = source("sounds/broken.wav");
    auto& b = source("sounds/broken.wav");
    a.Play();
    b.Play();
    player.sync(t.scene());
    player.sync(t.scene());
    EXPECT_FALSE(a.playing);
    EXPECT_FALSE(b.playing);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("sounds/broken.wav"), std::string::npos) << warnings[0];
}

TEST_F(SoundDevice, EverySoundTheContentNamesIsDecodedBeforeItIsPlayed) {
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes.json") << R"({ "scenes": ["main"] })";
    std::ofstream(dir / "scenes/main.json")
        << R"({ "objects": [ { "name": "later", "components": [ { "type": "AudioSource", "clip": "sounds/tone.wav" } ] } ] })";
    library.buildScene(t.scene(), 0);
    EXPECT_EQ(player.clipCount(), 0u);
    player.sync(t.scene());
    EXPECT_EQ(player.clipCount(), 1u) << "decoded with the scene, not when first played";
    EXPECT_EQ(Mix_Playing(-1), 0);
    player.sync(t.scene());
    EXPECT_EQ(player.clipCount(), 1u);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SoundDevice, MusicNobodyPlaysForAWhileIsFreedAndDecodedAgainWhenPlayed) {
    fs::copy_file(fs::path(TERMFIELD_CONTENT_DIR) / "sounds/bgm_boss.ogg", dir / "sounds/music.ogg");
    auto& theme = source("sounds/music.ogg");
    theme.Play();
    player.sync(t.scene());
    player.waitForDecoding();
    player.sync(t.scene());
    ASSERT_EQ(busyChannels().size(), 1u);
    const std::size_t decoded = player.clipCount();

    // Paused for longer than music is kept: a paused source still holds its clip.
    theme.Pause();
    for (std::uint64_t i = 0; i < engine::AudioPlayer::kMusicKeptSyncs + 120; ++i)
        player.sync(t.scene());
    EXPECT_EQ(player.clipCount(), decoded) << "paused music is kept";
    theme.Stop();
    for (std::uint64_t i = 0; i < engine::AudioPlayer::kMusicKeptSyncs + 120; ++i)
        player.sync(t.scene());
    EXPECT_EQ(player.clipCount(), decoded - 1) << "stopped music is freed after a while";

    theme.Play();
    player.sync(t.scene());
    EXPECT_TRUE(theme.playing) << "waiting for its clip again";
    player.waitForDecoding();
    player.sync(t.scene());
    EXPECT_EQ(busyChannels().size(), 1u);
    EXPECT_EQ(player.clipCount(), decoded);
    EXPECT_TRUE(warnings.empty());
}

// The samples the mixer is playing on `channel`, as bytes.
std::string playingBytes(int channel) {
    Mix_Chunk* c = Mix_GetChunk(channel);
    return c ? std::string(reinterpret_cast<const char*>(c->abuf), c->alen) : std::string();
}

TEST_F(SoundDevice, MusicPlayedBeforeItIsDecodedStartsLateWhereItWouldBeAndKeepsPauseAndStop) {
    fs::copy_file(fs::path(TERMFIELD_CONTENT_DIR) / "sounds/bgm_boss.ogg", dir / "sounds/music.ogg");
    auto& played = source("sounds/music.ogg", false);
    auto& paused = source("sounds/music.ogg", false);
    auto& stopped = source("sounds/music.ogg", false);
    for (AudioSource* s : {&played, &paused, &stopped})
        s->Play();
    player.sync(t.scene());
    EXPECT_EQ(Mix_Playing(-1), 0) << "nothing to play yet: the music is still being decoded";
    for (AudioSource* s : {&played, &paused, &stopped})
        EXPECT_TRUE(s->playing) << "a source waiting for its clip still plays";
    paused.Pause();
    stopped.Stop();
    player.sync(t.scene());
    SDL_Delay(20); // the music has been asked for this long at least
    player.waitForDecoding();
    player.sync(t.scene());

    std::vector<int> busy = busyChannels();
    ASSERT_EQ(busy.size(), 2u) << "the played and the paused source; the stopped one stays silent";
    EXPECT_TRUE(played.playing);
    EXPECT_TRUE(paused.playing);
    EXPECT_FALSE(stopped.playing);
    EXPECT_EQ(Mix_Paused(-1), 1) << "the paused source starts paused";

    // Decoded, a new Play starts at once and whole; the late ones started part way in.
    auto& fresh = source("sounds/music.ogg", false);
    fresh.Play();
    player.sync(t.scene());
    std::vector<int> now = busyChannels();
    ASSERT_EQ(now.size(), 3u);
    std::size_t whole = 0;
    for (int c : now)
        whole = std::max(whole, playingBytes(c).size());
    for (int c : busy) {
        std::size_t bytes = playingBytes(c).size();
        EXPECT_LT(bytes, whole - static_cast<std::size_t>(0.02 * frequency) * frame)
            << "started at least the 20 ms it waited into the clip";
        EXPECT_GT(bytes, whole / 2) << "but not much further";
    }
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SoundDevice, APlayFromPartWayInStartsThereAndALoopStillLoopsWhole) {
    auto& whole = source("sounds/tone.wav");
    whole.Play();
    player.sync(t.scene());
    const std::string all = playingBytes(busyChannel());
    ASSERT_FALSE(all.empty());
    whole.Stop();
    player.sync(t.scene());

    struct Case {
        float from;
        bool loop;
        double startsAt; // seconds into the clip
        bool sounds;
    };
    const Case cases[] = {{0.25f, true, 0.25, true}, // the rest, then the beginning again
                          {1.25f, true, 0.25, true}, // a loop's time wraps round its length
                          {0.5f, false, 0.5, true},  // only the rest
                          {2.0f, false, 0, false}};  // past the end: nothing left to hear
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.loop ? " loop" : " once"));
        auto& s = source("sounds/tone.wav", c.loop);
        s.PlayFrom(c.from);
        player.sync(t.scene());
        if (!c.sounds) {
            EXPECT_EQ(Mix_Playing(-1), 0);
            EXPECT_FALSE(s.playing);
            continue;
        }
        std::string bytes = playingBytes(busyChannel());
        auto at = static_cast<std::size_t>(c.startsAt * frequency) * frame;
        std::string expected = all.substr(at) + (c.loop ? all.substr(0, at) : "");
        EXPECT_EQ(bytes.size(), expected.size());
        EXPECT_TRUE(bytes == expected) << "the clip from " << c.startsAt << " s on";
        s.Stop();
        player.sync(t.scene());
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    EXPECT_TRUE(warnings.empty());
}

// Every sound in content/ decodes in the mixer, and every looping score's file lasts exactly
// its loop, so that the music loops without a gap or a jump.
TEST_F(SoundDevice, EveryShippedSoundLoadsAndLoopsLastTheirScoresLength) {
    int music = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TERMFIELD_CONTENT_DIR) / "sounds")) {
        if (entry.path().extension() != ".synth") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        synth::Sound score = synth::parse(text.str());
        fs::path file = fs::path(entry.path()).replace_extension("." + score.format);
        Mix_Chunk* c = Mix_LoadWAV(file.string().c_str());
        ASSERT_NE(c, nullptr) << Mix_GetError();
        if (score.loop) {
            double seconds = score.lengthBeats * score.secondsPerBeat();
            EXPECT_NEAR(static_cast<double>(c->alen) / frame / frequency, seconds, 0.001);
        }
        if (score.format == "ogg") {
            ++music;
            EXPECT_TRUE(score.loop) << "music loops";
        }
        Mix_FreeChunk(c);
    }
    EXPECT_EQ(music, 6) << "four seasons, the title and the boss layer";
}

// A sound file changed under a playing source (a modder's edit, then F5): the source goes on
// sounding, now the new file from its beginning; a clip no source plays is read when next played.
TEST_F(SoundDevice, ARereadClipSoundsInItsNewForm) {
    auto& s = source("sounds/held.wav");
    s.Play();
    player.sync(t.scene());
    ASSERT_GE(busyChannel(), 0);
    const Uint32 heldLength = Mix_GetChunk(busyChannel())->alen;

    fs::copy_file(dir / "sounds/tone.wav", dir / "sounds/held.wav", fs::copy_options::overwrite_existing);
    player.reread({"sounds/held.wav", "sounds/never-played.wav"});
    player.sync(t.scene());
    int channel = busyChannel();
    ASSERT_GE(channel, 0) << "it still sounds";
    EXPECT_LT(Mix_GetChunk(channel)->alen, heldLength) << "the new, shorter file";
    EXPECT_EQ(Mix_Playing(-1), 1) << "one copy, the old one silenced";
    EXPECT_TRUE(s.playing);
    EXPECT_EQ(player.voiceCount(), 1u);
}

} // namespace
