// The sound synthesiser: lengths, pitches, instruments, patterns, stereo, seamless loops, the
// WAV and Ogg files it writes, its loudness readings and the errors a sound designer sees for
// a bad line.
#include "tools/synth/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// A description and the number of samples it must give; in mono, that is seconds times rate.
struct LengthCase {
    const char* text;
    std::size_t samples;
};

TEST(Synth, RendersTheLengthTheDescriptionAsksFor) {
    // Without a tempo a beat lasts one second. At 120 a minute, three beats take 1.5 s, so 12000
    // samples plus 160 of release. The loop of four beats is exactly 16000: its echo and long
    // release may not lengthen it.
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

// The pitch is the text written in the score, a note name or a plain frequency such as "300".
struct PitchCase {
    const char* pitch;
    double hz;
};

// Rising zero crossings over one second: the frequency of a plain sine.
double measuredHz(const std::vector<std::int16_t>& s, int rate) {
    // Starts at the second sample because each step looks back one, and stops after `rate`
    // samples, so that the count is already in hertz.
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
        // The note lasts 1.5 seconds so that the measured second lies wholly inside it, clear of
        // the release.
        auto r = synth::render(synth::parse(std::string("rate 16000\nvoice a vol 1\n") + c.pitch + " 1.5"));
        // Crossings are whole numbers, so 261.63 Hz can only be read as 261 or 262; the tolerance
        // leaves room for that.
        EXPECT_NEAR(measuredHz(r.samples, r.rate), c.hz, 1.5);
    }
}

// The shortest period between 1 and 20 ms whose autocorrelation comes near the strongest: the
// pitch of a tone rich in harmonics, where zero crossings would count the overtones too (and
// the longest strong period would be a multiple of the real one).
double fundamentalHz(const std::vector<std::int16_t>& s, int rate, std::size_t from) {
    // Indexed by lag, with one place beyond the longest period of interest, so that the peak test
    // below can look at both neighbours.
    std::vector<double> c(rate / 50 + 2, 0.0);
    for (int lag = rate / 1000; lag <= rate / 50 + 1; ++lag)
        for (std::size_t i = from; i < from + 4000 && i + lag < s.size(); ++i)
            c[lag] += static_cast<double>(s[i]) * s[i + lag];
    double best = *std::max_element(c.begin(), c.end());
    // Lags are tried from short to long and the first strong local peak wins. Taking the maximum
    // alone could pick two periods and report the note an octave low.
    for (int lag = rate / 1000 + 1; lag <= rate / 50; ++lag)
        if (c[lag] >= 0.85 * best && c[lag] >= c[lag - 1] && c[lag] >= c[lag + 1]) return double(rate) / lag;
    return 0;
}

TEST(Synth, InstrumentsSoundAtTheirPitch) {
    struct Case {
        const char* wave;
        const char* pitch;
        double hz;
    };
    const Case cases[] = {
        {"pluck", "A4", 440}, {"pluck", "D3", 146.83}, {"flute", "A4", 440}, {"flute", "E5", 659.26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wave) + " " + c.pitch);
        auto r = synth::render(
            synth::parse(std::string("rate 22050\nvoice a wave ") + c.wave + " vol 0.5\n" + c.pitch + " 1"));
        // Lags are whole samples, which limits the precision. E5 has a period of 33.45 samples at
        // this rate; lag 33 reads as 668.2 Hz, 1.35% high and just within the tolerance, while lag
        // 34 would be 1.6% low.
        double hz = fundamentalHz(r.samples, r.rate, 2000);
        EXPECT_NEAR(hz / c.hz, 1.0, 0.015) << hz; // within a quarter of a semitone
    }
}

TEST(Synth, APluckAndABellDieAwayByThemselves) {
    for (const char* wave : {"pluck", "bell"}) {
        SCOPED_TRACE(wave);
        // The note is held for two seconds, much longer than its decay, so the fall in level must
        // come from the instrument and not from the note ending.
        auto r = synth::render(synth::parse(
            std::string("rate 8000\nvoice a vol 1 decay 0.5 release 0 wave ") + wave + "\nA4 2"));
        // Takes its bounds in seconds; the 8000 has to match the rate in the score.
        auto peak = [&](double from, double to) {
            int p = 0;
            for (auto i = static_cast<std::size_t>(from * 8000); i < static_cast<std::size_t>(to * 8000); ++i)
                p = std::max(p, std::abs(static_cast<int>(r.samples[i])));
            return p;
        };
        EXPECT_GT(peak(0, 0.1), 3000);
        // The window closes at 1.9, before the note does. A hundredth of the first peak is a drop
        // of 40 decibels.
        EXPECT_LT(peak(1.5, 1.9), peak(0, 0.1) / 100) << "rung down within its ring time";
    }
}

TEST(Synth, APatternPlaysTransposedRepeatedAndSofterAsAsked) {
    // The pattern lasts one beat: 0.5, 0.25 of rest and 0.25. E4 follows the second round and must
    // be back at the voice's own volume and pitch.
    const char* played = "rate 8000\npattern p\nA4 0.5 ; rest 0.25\nC5 0.25 vol 0.4\nend\n"
                         "voice a vol 0.8\nplay p transpose 12 times 2 scale 0.5\nE4 1";
    // The same music written out. Twelve semitones turn A4 into A5; the voice's 0.8 halves to 0.4,
    // and C5's own 0.4, which replaces the voice's, to 0.2.
    const char* written = "rate 8000\nvoice a vol 0.8\nA5 0.5 vol 0.4\nrest 0.25\nC6 0.25 vol 0.2\n"
                          "A5 0.5 vol 0.4\nrest 0.25\nC6 0.25 vol 0.2\nE4 1";
    EXPECT_EQ(synth::render(synth::parse(played)).samples, synth::render(synth::parse(written)).samples);
    // "at" inside a pattern counts from where it was played.
    EXPECT_EQ(synth::render(synth::parse("rate 8000\npattern p\nat 1 ; A4 1\nend\nvoice a\nrest 2 ; play p"))
                  .samples,
              synth::render(synth::parse("rate 8000\nvoice a\nat 3 ; A4 1")).samples);
}

TEST(Synth, StereoPansEachVoiceAndKeepsTheMiddleFull) {
    auto r = synth::render(
        synth::parse("rate 8000\nstereo\nvoice l pan -1 vol 1\nA4 1\nvoice m vol 1\nat 1 ; A4 1"));
    ASSERT_EQ(r.channels, 2);
    // Two seconds and the 0.02 s release make 16160 frames, each with a left and a right sample.
    ASSERT_EQ(r.samples.size(), 2u * 16160);
    // Samples alternate left and right, so frame f of a channel is at 2 * f + channel.
    auto peak = [&](int channel, double from, double to) {
        int p = 0;
        for (auto f = static_cast<std::size_t>(from * 8000); f < static_cast<std::size_t>(to * 8000); ++f)
            p = std::max(p, std::abs(static_cast<int>(r.samples[2 * f + channel])));
        return p;
    };
    EXPECT_GT(peak(0, 0, 1), 30000);
    EXPECT_EQ(peak(1, 0, 1), 0) << "panned hard left";
    // Begins at 1.1 because the left voice's release runs until 1.02 and would otherwise count
    // towards the middle voice.
    EXPECT_GT(peak(0, 1.1, 2), 30000);
    EXPECT_GT(peak(1, 1.1, 2), 30000) << "the middle plays at full volume on both sides";
    // The duration counts frames: 16160 / 8000. Dividing the samples would give twice as much.
    EXPECT_NEAR(r.seconds(), 2.02, 1e-9);
}

TEST(Synth, TheReverbRingsOnAndALoopWrapsItsTail) {
    // The note ends at exactly one second and has no release, so whatever sounds later is reverb
    // alone.
    const char* body = "voice a vol 1 reverb 1\nrest 0.5\nA4 0.5 release 0\n";
    auto tail = synth::render(synth::parse(std::string("rate 8000\nroom 0.8\n") + body)).samples;
    auto looped = synth::render(synth::parse(std::string("rate 8000\nroom 0.8\nloop 1\n") + body)).samples;
    EXPECT_GT(tail.size(), 16000u) << "the room rings on after the note";
    // The upper bound is also held to the vector's size; a range past the end gives 0 instead of
    // reading outside it.
    auto peak = [](const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
        int p = 0;
        for (std::size_t i = from; i < to && i < s.size(); ++i)
            p = std::max(p, std::abs(static_cast<int>(s[i])));
        return p;
    };
    EXPECT_GT(peak(tail, 8500, 9000), 300) << "the reverb sounds once the note has stopped";
    // The first half second of the score is a rest, so sound here can only be the tail brought
    // round from the end.
    EXPECT_GT(peak(looped, 0, 500), 300) << "and a loop carries it round to its start";
}

TEST(Synth, BarLinesMustFallOnTheBar) {
    EXPECT_NO_THROW(synth::parse("bar 4\nvoice a\n| A4 1 ; B4 3 | C5 2 ; rest 2 |"));
    // The rest puts the play one beat off the voice's bars, and it still parses: bar lines in a
    // pattern are counted from where the pattern starts.
    EXPECT_NO_THROW(synth::parse("bar 4\npattern p\n| A4 4 |\nend\nvoice a\nrest 1 ; play p"))
        << "from the play";
    try {
        // 1 + 2 beats stand before the second bar line, one short of four. The error carries the
        // line of the score on which that bar line stands.
        synth::parse("bar 4\nvoice a\n| A4 1 ; B4 2 | C5 4");
        ADD_FAILURE() << "a short bar should not parse";
    } catch (const synth::Error& e) {
        EXPECT_EQ(e.line(), 3);
        EXPECT_NE(std::string(e.what()).find("3 beats into a bar of 4"), std::string::npos) << e.what();
    }
}

TEST(Synth, LoudnessIsReadInDecibelsBelowFullScale) {
    synth::Rendered r;
    // At this rate one sample is one millisecond.
    r.rate = 1000;
    r.samples.assign(1000, 0);
    // Alternating between plus and minus half scale keeps the level constant, so the peak and the
    // mean level of the burst agree: 20 * log10(0.5) = -6.02.
    for (std::size_t i = 0; i < 300; ++i)
        r.samples[i] = i % 2 ? 16384 : -16384; // half of full scale for the first 300 ms
    synth::Loudness l = synth::measure(r);
    EXPECT_NEAR(l.peak, -6.02, 0.01);
    EXPECT_NEAR(l.loudest, -6.02, 0.01);
    // The mean over the whole second holds only 30% of the burst's energy, which lowers it by 5.23
    // decibels to about -11.25.
    EXPECT_NEAR(l.rms, -6.02 + 10 * std::log10(0.3), 0.01);
}

TEST(Synth, AnOggFileIsTheSameBytesEveryTime) {
    // Noise and humanize are both in here because they are where a varying random source would
    // show.
    const char* text =
        "stereo\nrate 22050\nloop 2\nvoice z wave pluck reverb 0.3 pan -0.4 humanize 0.01\nA4 0.5 ; "
        "D5 0.5\nvoice n wave noise vol 0.1\n3000 1";
    auto once = synth::oggFile(synth::render(synth::parse(text)), 0);
    auto again = synth::oggFile(synth::render(synth::parse(text)), 0);
    // The first Ogg page takes 58 bytes: a 28-byte page header and the 30-byte Vorbis
    // identification packet. The check guards the fixed offsets below.
    ASSERT_GT(once.size(), 58u);
    EXPECT_EQ(once, again);
    EXPECT_EQ(std::string(once.begin(), once.begin() + 4), "OggS");
    // The packet starts at byte 28 with its type, so the name follows at 29. After its six letters
    // and a four-byte version comes the channel count, at 39.
    EXPECT_EQ(std::string(once.begin() + 29, once.begin() + 35), "vorbis");
    EXPECT_EQ(once[39], 2) << "two channels";
}

// Every cue rendered from its score gives the bytes that are shipped: the files are up to date
// and rendering is deterministic. (The music scores are checked by length in the audio tests;
// rendering them all here would take most of the suite's time.)
TEST(Synth, ShippedCuesAreWhatTheirScoresRender) {
    namespace fs = std::filesystem;
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TERMFIELD_CONTENT_DIR) / "sounds")) {
        if (entry.path().extension() != ".synth" || entry.path().stem().string().rfind("cue", 0) != 0)
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        // Binary mode on both, since the comparison is byte for byte. A cue without its .wav reads
        // as empty and fails below.
        std::ifstream score(entry.path(), std::ios::binary),
            shipped(fs::path(entry.path()).replace_extension(".wav"), std::ios::binary);
        std::stringstream text, bytes;
        text << score.rdbuf();
        bytes << shipped.rdbuf();
        auto r = synth::render(synth::parse(text.str()));
        auto wav = synth::wavFile(r.samples, r.rate, r.channels);
        EXPECT_EQ(r.rate, 44100);
        EXPECT_EQ(r.clipped, 0u);
        // Compared as a plain truth value so that a mismatch does not print two whole sound files.
        EXPECT_TRUE(std::string(wav.begin(), wav.end()) == bytes.str())
            << "render it again with the sounds target";
        ++checked;
    }
    // Guards against a pass in which the filter matched nothing. Adding or removing a cue means
    // changing this number.
    EXPECT_EQ(checked, 20);
}

TEST(Synth, ALoopWrapsWhatRingsPastTheEndToTheStart) {
    // The note ends at one second and its release lasts until 1.25, so a quarter of a second lies
    // past the end.
    const char* body = "voice a vol 1\nrest 0.5\nA4 0.5 release 0.25\n";
    auto looped = synth::render(synth::parse(std::string("rate 8000\nloop 1\n") + body)).samples;
    // The same score with "length" drops that release instead of wrapping it, which makes it the
    // reference for the loop.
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
    // From 4000 on the note itself plays. The wrapped release ends at sample 2000, so it must not
    // change the level here.
    EXPECT_EQ(loudness(looped, 4000, 8000), loudness(cut, 4000, 8000)) << "the rest is the same";
}

TEST(Synth, RenderingIsDeterministicNoiseIncluded) {
    const char* text = "rate 8000\nvoice hiss wave noise echo 0.1\n4000 0.5\n200>2000 0.5 arp 0,7 vibrato 1";
    // Both renders happen in one process, so a noise generator that kept its state between them
    // would be caught.
    EXPECT_EQ(synth::render(synth::parse(text)).samples, synth::render(synth::parse(text)).samples);
}

TEST(Synth, WritesAMono16BitWavFile) {
    // The two extremes of 16 bits are included to show that they survive without wrapping round.
    std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768};
    auto wav = synth::wavFile(samples, 22050);
    ASSERT_EQ(wav.size(), 44u + 2 * samples.size());
    // WAV numbers are little-endian. The top byte is widened to unsigned before the shift, because
    // shifting it as an int could run into the sign bit.
    auto u32 = [&](std::size_t at) {
        return wav[at] | wav[at + 1] << 8 | wav[at + 2] << 16 | static_cast<std::uint32_t>(wav[at + 3]) << 24;
    };
    auto u16 = [&](std::size_t at) { return wav[at] | wav[at + 1] << 8; };
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    // The RIFF size leaves out the eight bytes of the tag and of the size itself: 54 - 8 = 46 for
    // these five samples.
    EXPECT_EQ(u32(4), wav.size() - 8);
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1); // PCM
    EXPECT_EQ(u16(22), 1); // mono
    EXPECT_EQ(u32(24), 22050u);
    EXPECT_EQ(u16(34), 16); // bits
    EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
    EXPECT_EQ(u32(40), 2 * samples.size());
    // Samples start at byte 44 with two bytes each, so the fourth is at 44 + 6 = 50. The cast
    // restores the sign that u16 does not carry.
    EXPECT_EQ(static_cast<std::int16_t>(u16(50)), 32767);
    EXPECT_EQ(static_cast<std::int16_t>(u16(52)), -32768);
}

// A score, the line the error must name, counted from 1, and a piece of the message.
struct BadLine {
    const char* text;
    int line;
    const char* expected;
};

TEST(Synth, AMalformedLineIsReportedWithItsNumber) {
    // Blank lines and comments count towards the number. A fault inside a pattern is reported at
    // the line that plays it, with the pattern's name, while a missing "end" points to the line
    // that opened the pattern. A pattern that plays itself is stopped by the depth limit.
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
        {"voice a\nplay riff", 2, "no pattern \"riff\""},
        {"pattern p\nA4 1\nend\npattern p\nend", 4, "already defined"},
        {"\npattern p\nA4 1", 2, "no \"end\""},
        {"voice a\npattern p\nA4 1 vol 3\nend\nplay p", 5, "in pattern \"p\""},
        {"pattern p\nplay p\nend\nvoice a\nplay p", 5, "more than 8 deep"},
        {"voice a\nA4 1 pan 0.5", 2, "voice line"},
        {"format mp3", 1, "ogg or wav"},
        {"voice a wave harp", 1, "pluck, bell, flute"},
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
