// An audio source's voice limit as headless runs keep it: Play adds a copy up to `voices`,
// then restarts the oldest, Plays in one frame add one copy, and Stop clears them all;
// pausing keeps the count.
#include "support/test_runtime.h"

#include "engine/media/audio_source.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioSource;

TEST(AudioSourceVoices, PlayAddsCopiesUpToTheLimitAndStopClearsThem) {
    struct Case {
        int voices;
        int plays;
        bool sameFrame; // all Plays in one frame, or a frame apart
        int copies;
    };
    const Case cases[] = {{1, 1, false, 1},  {1, 5, false, 1}, {3, 2, false, 2}, {3, 3, false, 3},
                          {3, 10, false, 3}, {3, 10, true, 1}, {0, 2, false, 1}};
    testing_support::TestRuntime t;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.voices) + " voices, " + std::to_string(c.plays) + " plays" +
                     (c.sameFrame ? " in one frame" : ""));
        auto& s = t.scene().create("hit").addComponent<AudioSource>();
        s.voices = c.voices;
        t.frame();
        EXPECT_EQ(s.copies, 0);
        for (int i = 0; i < c.plays; ++i) {
            s.Play();
            if (!c.sameFrame) t.frame();
        }
        EXPECT_EQ(s.copies, c.copies);
        EXPECT_EQ(s.playCount, c.plays) << "every Play is one start for the backend";
        s.Pause();
        EXPECT_FALSE(s.isPlaying());
        EXPECT_EQ(s.copies, c.copies) << "paused copies still count";
        s.UnPause();
        s.Stop();
        EXPECT_EQ(s.copies, 0);
        EXPECT_FALSE(s.playing);
        s.PlayFrom(0.5f);
        EXPECT_EQ(s.copies, 1) << "after Stop the count starts again, in the same frame too";
    }
}

} // namespace
