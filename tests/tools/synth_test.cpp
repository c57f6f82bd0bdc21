// The sound synthesiser: lengths, pitches, seamless loops, the WAV it writes and the errors a
// sound designer sees for a bad line.
#include "tools/synth/synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct LengthCase {
    const char* text;
    std::size_t samples;
};

TEST(Synth, RendersTheLengthTheDescriptionAsksFor) {
    const LengthCase cases[] = {
        {"rate 8000\nvoice a\nA4 0.5", 4160},                         // half a second plus the 0.02 s release
        {"rate 8000\ntempo 120\nvoice a\nA4 1\nrest 1\nC5 1", 12160}, // beats at 120 a minute
        {"rate 8000\nlength 1\nvoice a\nA4 3", 8000},                 // cut to the length
        {"rate 8000\ntempo 120\nloop 4\nvoice a echo 0.3\nA4 4 release 2", 16000},
        {"rate 8000\nvoice a\nat 2\nA4 0.5 release 0", 20000}, // "at" moves the cursor
        {"rate 8000\nvoice a\nA4 1\nvoice b\nA4 0.25", 8160},  // voices play side by side
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(synth::render(synth::parse(c.text)).samples.size(), c.samples);
    }
}

struct PitchCase {
    const char* pitch;
    double hz;
};

// Rising zero crossings over one second: the frequency of a plain sine.
double measuredHz(const std::vector<std::int16_t>& s, int rate) {
    int crossings = 0;
    for (std::size_t i = 1; i < static_cast<std::size_t>(rate) && i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    return crossings;
}

TEST(Synth, NotesSoundAtTheirPitch) {
    const PitchCase cases[] = {{"A4", 440},     {"A5", 880},     {"C4", 261.63},
                               {"Bb3", 233.08}, {"F#4", 369.99}, {"300", 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pitch);
        auto r = synth::render(synth::parse(std::string("rate 16000\nvoice a vol 1\n") + c.pitch + " 1.5"));
        EXPECT_NEAR(measuredHz(r.samples, r.rate), c.hz, 1.5);
    }
}

TEST(Synth, ALoopWrapsWhatRingsPastTheEndToTheStart) {
    const char* body = "voice a vol 1\nrest 0.5\nA4 0.5 release 0.25\n";
    auto looped = synth::render(synth::parse(std::string("rate 8000\nloop 1\n") + body)).samples;
    auto cut = synth::render(synth::parse(std::string("rate 8000\nlength 1\n") + body)).samples;
    ASSERT_EQ(looped.size(), 8000u);
    ASSERT_EQ(cut.size(), 8000u);
    auto loudness = [](const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < to; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
        return peak;
    };
    EXPECT_GT(loudness(looped, 0, 800), 5000) << "the release carries on at the start";
    EXPECT_EQ(loudness(cut, 0, 800), 0);
    EXPECT_EQ(loudness(looped, 4000, 8000), loudness(cut, 4000, 8000)) << "the rest is the same";
}

TEST(Synth, RenderingIsDeterministicNoiseIncluded) {
    const char* text = "rate 8000\nvoice hiss wave noise echo 0.1\n4000 0.5\n200>2000 0.5 arp 0,7 vibrato 1";
    EXPECT_EQ(synth::render(synth::parse(text)).samples, synth::render(synth::parse(text)).samples);
}

TEST(Synth, WritesAMono16BitWavFile) {
    std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768};
    auto wav = synth::wavFile(samples, 22050);
    ASSERT_EQ(wav.size(), 44u + 2 * samples.size());
    auto u32 = [&](std::size_t at) {
        return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | static_cast<std::uint32_t>(wav[at + 3]) << 24;
    };
    auto u16 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8; };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1); // PCM
    EXPECT_EQ(u16(22), 1); // mono
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u16(34), 16); // bits
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(u32(40), 2 * samples.size());
    EXPECT_EQ(static_cast<std::int16_t>(u16(50)), 32767);
    EXPECT_EQ(static_cast<std::int16_t>(u16(52)), -32768);
}

struct BadLine {
    const char* text;
    int line;
    const char* expected;
};

TEST(Synth, AMalformedLineIsReportedWithItsNumber) {
    const BadLine cases[] = {
        {"A4 1", 1, "voice"},
        {"voice a\nA4 long", 2, "expected a number"},
        {"voice a\n\n# a comment\nQ9 1", 4, "expected a note"},
        {"voice a wave hum", 1, "unknown wave"},
        {"voice a\nA4 1 vol", 2, "needs a value"},
        {"voice a\nA4 1 volume 0.2", 2, "unknown option"},
        {"voice a\nA4 1 echo 0.2", 2, "voice line"},
        {"voice a\nA4 1 vol 2", 2, "vol must be from 0 to 1"},
        {"tempo 0", 1, "tempo must be"},
        {"voice a\ntempo 90", 2, "before the first voice"},
        {"loop 4\nlength 2", 2, "already set"},
        {"voice a\nC4+ 1", 2, "each side of '+'"},
        {"tempo 1\nvoice a\nA4 100000", 3, "longer than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            synth::parse(c.text);
            ADD_FAILURE() << "should not parse";
        } catch (const synth::Error& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ":", 0), 0u) << e.what();
        }
    }
}

} // namespace
