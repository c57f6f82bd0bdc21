/*
 * Turns a line-based text score into 16-bit samples, packs samples into a WAV byte image and
 * measures how loud they are. Parser reads the text one statement at a time, moving a beat cursor
 * along the current voice and appending notes to a Sound; the first problem throws an Error with
 * its line number. render then works on that Sound alone: each voice's notes are summed, filtered
 * and echoed, then panned into the mix with a share sent to one common reverb, and finally cut or
 * looped to length. Noise and humanizing are seeded from a running note count, so the same score
 * renders the same samples.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace synth {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLongestSeconds = 600; // a typo like "tempo 0.1" should not fill the disk

// Splits on whitespace and drops everything from the first word that starts with '#'. Only the
// start of a word counts, so "F#3" stays a pitch while "# verse" is a comment. No word that comes
// out is empty, which lets callers look at w[0] freely.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string w;
    while (in >> w) {
        if (w[0] == '#') break;
        out.push_back(w);
    }
    return out;
}

// The whole word has to be a number: "1.5x" stops strtod early and is refused. strtod also reads
// "inf" and "nan", hence the isfinite test; range checks further on rely on a finite value.
double number(const std::string& text, int line, const std::string& what) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || !std::isfinite(v))
        throw Error(line, "expected a number for " + what + ", got \"" + text + "\"");
    return v;
}

// Both bounds are allowed values. A NaN would pass these comparisons, so values must have been
// checked as finite first, as number() and frequency() do.
double inRange(double v, double lo, double hi, int line, const std::string& what) {
    if (v < lo || v > hi) {
        std::ostringstream m;
        m << what << " must be from " << lo << " to " << hi << ", got " << v;
        throw Error(line, m.str());
    }
    return v;
}

// "A4", "F#3", "Bb2"; 0 when the text is not a note name.
double noteFrequency(const std::string& t) {
    static const std::map<char, int> steps = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                              {'G', 7}, {'A', 9}, {'B', 11}};
    if (t.size() < 2) return 0;
    // The letter may be in either case, but a flat is only a small 'b' after it: "bb3" is B flat 3
    // and "b3" is plain B 3.
    auto step = steps.find(static_cast<char>(std::toupper(static_cast<unsigned char>(t[0]))));
    if (step == steps.end()) return 0;
    int semitone = step->second;
    std::size_t i = 1;
    if (t[i] == '#')
        ++semitone, ++i;
    else if (t[i] == 'b')
        --semitone, ++i;
    // Guards texts such as "C#", where the accidental uses up the last character and no octave is
    // left to read.
    if (i >= t.size()) return 0;
    const char* begin = t.c_str() + i;
    char* end = nullptr;
    long octave = std::strtol(begin, &end, 10);
    if (end == begin || *end != '\0' || octave < 0 || octave > 9) return 0;
    // A4 gives 12 * 5 + 9 = 69, the reference for 440 Hz, and each further 12 doubles the
    // frequency. The semitone may run outside 0 to 11: "Cb4" gives 60 - 1 = 59, the same as "B3".
    int midi = static_cast<int>(12 * (octave + 1)) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Tries a note name first and plain Hz second. A valid name never yields 0, so 0 can stand for
// "not a name"; a typed "0" also comes through here and is then refused by the range check.
double frequency(const std::string& t, int line) {
    double f = noteFrequency(t);
    if (f == 0) {
        const char* begin = t.c_str();
        char* end = nullptr;
        f = std::strtod(begin, &end);
        if (end == begin || *end != '\0' || !std::isfinite(f))
            throw Error(line, "expected a note (C4, F#3, Bb2) or a frequency in Hz, got \"" + t + "\"");
    }
    return inRange(f, 1, 24000, line, "a frequency");
}

// '+' separates the pitches of a chord and '>' the two ends of a slide: "C4>E4+G4" is a slide from
// C4 to E4 sounding with a steady G4.
std::vector<Pitch> pitches(const std::string& text, int line) {
    std::vector<Pitch> out;
    std::size_t start = 0;
    // The test is <= so that a trailing '+' gives one more, empty part and is reported instead of
    // being dropped.
    while (start <= text.size()) {
        std::size_t plus = text.find('+', start);
        std::string part = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (part.empty()) throw Error(line, "expected a pitch on each side of '+' in \"" + text + "\"");
        Pitch p;
        std::size_t arrow = part.find('>');
        p.from = frequency(part.substr(0, arrow), line);
        // A pitch without a slide gets equal ends, so rendering treats steady and sliding pitches
        // alike.
        p.to = arrow == std::string::npos ? p.from : frequency(part.substr(arrow + 1), line);
        out.push_back(p);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return out;
}

Wave waveNamed(const std::string& name, int line) {
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},         {"square", Wave::Square},
                                                      {"triangle", Wave::Triangle}, {"saw", Wave::Saw},
                                                      {"noise", Wave::Noise},       {"pluck", Wave::Pluck},
                                                      {"bell", Wave::Bell},         {"flute", Wave::Flute}};
    auto it = waves.find(name);
    if (it == waves.end())
        throw Error(line,
                    "unknown wave \"" + name + "\" (sine, square, triangle, saw, noise, pluck, bell, flute)");
    return it->second;
}

// Reads "key value" pairs from words[first..]; voice-wide keys only when `voice` is given.
void options(const std::vector<std::string>& w, std::size_t first, NoteOptions& o, Voice* voice, int line) {
    // Walks key and value together, so a key without a value is noticed at the last word. A key
    // given twice keeps the later value.
    for (std::size_t i = first; i < w.size(); i += 2) {
        const std::string& key = w[i];
        if (i + 1 >= w.size()) throw Error(line, "option \"" + key + "\" needs a value");
        const std::string& value = w[i + 1];
        auto num = [&](double lo, double hi) { return inRange(number(value, line, key), lo, hi, line, key); };
        if (key == "wave")
            o.wave = waveNamed(value, line);
        else if (key == "vol")
            o.vol = num(0, 1);
        else if (key == "attack")
            o.attack = num(0, 60);
        else if (key == "decay")
            o.decay = num(0, 60);
        else if (key == "sustain")
            o.sustain = num(0, 1);
        else if (key == "release")
            o.release = num(0, 60);
        else if (key == "duty")
            o.duty = num(0.01, 0.99);
        else if (key == "vibrato")
            o.vibrato = num(0, 12);
        else if (key == "vibratorate")
            o.vibratoRate = num(0, 100);
        else if (key == "arpstep")
            o.arpStep = num(0.001, 10);
        else if (key == "bright")
            o.bright = num(0, 1);
        else if (key == "arp") {
            // A new arp replaces the list inherited from the voice instead of adding to it. An
            // empty part, as in "0,,7", fails in number().
            o.arp.clear();
            std::size_t start = 0;
            while (start <= value.size()) {
                std::size_t comma = value.find(',', start);
                std::string part =
                    value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                o.arp.push_back(inRange(number(part, line, "arp"), -48, 48, line, "an arp step"));
                if (comma == std::string::npos) break;
                start = comma + 1;
            }
        } else if (key == "echo" || key == "feedback" || key == "lowpass" || key == "pan" ||
                   key == "reverb" || key == "humanize") {
            // A note line passes no voice, because these settings act on the voice's summed signal
            // or on all of its notes.
            if (!voice) throw Error(line, "\"" + key + "\" treats a whole voice: set it on the voice line");
            if (key == "echo")
                voice->echo = num(0, 10);
            else if (key == "feedback")
                voice->feedback = num(0, 0.95);
            else if (key == "lowpass")
                voice->lowpass = num(0, 20000);
            else if (key == "pan")
                voice->pan = num(-1, 1);
            else if (key == "reverb")
                voice->reverb = num(0, 1);
            else
                voice->humanize = num(0, 0.1);
        } else {
            throw Error(line, "unknown option \"" + key + "\"");
        }
    }
}

// `phase` is the position within one cycle, from 0 up to 1; the caller wraps it. `held` is the
// current noise value here, not a duration as in the functions below.
double waveValue(Wave wave, double phase, double duty, double held) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * kPi * phase);
    case Wave::Square:
        // duty is the share of the cycle spent high: 0.25 gives +1 for the first quarter and -1
        // for the rest.
        return phase < duty ? 1.0 : -1.0;
    case Wave::Triangle:
        // Starts at -1, reaches +1 at phase 0.5 and returns to -1, so the cycle joins up without a
        // jump.
        return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Wave::Saw:
        return 2.0 * phase - 1.0;
    case Wave::Noise:
        return held;
    case Wave::Flute: // a round tone: the fundamental with a little of the next two harmonics
        return (std::sin(2 * kPi * phase) + 0.18 * std::sin(4 * kPi * phase) +
                0.05 * std::sin(6 * kPi * phase)) /
               1.1;
    case Wave::Pluck:
    case Wave::Bell:
        break; // rendered by their own loops
    }
    return 0;
}

// Volume of a note `t` seconds after it began, `held` seconds long before its release.
double envelope(const NoteOptions& o, double t, double held) {
    // With an attack of 0 the first test never holds for a time of 0 or later, so there is no
    // division by zero.
    auto level = [&](double at) {
        if (at < o.attack) return at / o.attack;
        // A pluck or a bell dies away by itself: its decay is how long it rings, not a shape here.
        if (o.decay <= 0 || o.wave == Wave::Pluck || o.wave == Wave::Bell) return 1.0;
        // Approaches the sustain level without quite landing on it: one decay time after the
        // attack, exp(-5), about 0.7 percent, of the distance is left.
        return o.sustain + (1 - o.sustain) * std::exp(-5.0 * (at - o.attack) / o.decay);
    };
    if (t < held) return level(t);
    if (o.release <= 0) return 0;
    // The release falls in a straight line from the level reached at its start, not from full
    // volume. With a 0.1 s attack and a note held 0.05 s, it fades from 0.5, so there is no jump
    // at the handover.
    return level(held) * std::max(0.0, 1.0 - (t - held) / o.release);
}

// A linear congruential generator that relies on unsigned arithmetic wrapping at 32 bits. All its
// state is the one number, so equal seeds give equal sequences.
struct Noise {
    std::uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        // Takes the upper 24 bits, whose pattern repeats far more slowly than that of the low
        // ones, and maps 0..2^24-1 onto -1 up to just under 1.
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

// The note's frequency `t` seconds in: its slide, arpeggio and vibrato.
double frequencyAt(const Pitch& pitch, const NoteOptions& o, double t, double held) {
    // The slide moves by equal ratios in equal times, which the ear hears as steady: from 200 to
    // 800 Hz the halfway point is 400, not 500. From the release on, the pitch stays at its end
    // point.
    double f = t < held && held > 0 ? pitch.from * std::pow(pitch.to / pitch.from, t / held) : pitch.to;
    if (!o.arp.empty()) {
        // The list repeats for as long as the note sounds: with three steps of 0.1 s, t = 0.35 is
        // step 3, which wraps to entry 0.
        auto step = static_cast<std::size_t>(t / o.arpStep) % o.arp.size();
        f *= std::pow(2.0, o.arp[step] / 12.0);
    }
    if (o.vibrato > 0) {
        // A flautist leans into the vibrato once the note has settled.
        double depth = o.wave == Wave::Flute ? o.vibrato * std::min(1.0, t / 0.45) : o.vibrato;
        // The depth is in semitones to either side, so 12 swings a full octave up and down.
        f *= std::pow(2.0, depth * std::sin(2 * kPi * o.vibratoRate * t) / 12.0);
    }
    return f;
}

// Karplus-Strong: a burst of filtered noise circulating in a delay line one period long,
// softened a little on every pass, which is how a plucked string mellows as it rings.
void renderPluck(const Pitch& pitch, const NoteOptions& o, Noise& noise, double held, int rate,
                 std::vector<double>& y) {
    // For a pluck, decay means the ringing time in seconds, with 2.5 when none is set.
    double ring = o.decay > 0 ? o.decay : 2.5;
    double brightness = 0.15 + 0.8 * o.bright;
    double firstPeriod = rate / pitch.from;
    auto burst = static_cast<std::size_t>(std::ceil(firstPeriod));
    std::vector<double> excitation(burst);
    double smooth = 0, mean = 0;
    // A one-pole low-pass dulls the burst. bright from 0 to 1 moves its coefficient from 0.15 to
    // 0.95, where nearly all the noise gets through.
    for (double& e : excitation) {
        smooth += brightness * (noise.next() - smooth);
        e = smooth;
        mean += smooth;
    }
    // The two-point average in the loop passes a constant offset unweakened, so one left in the
    // burst would linger as a slow drift under the tone. Removing the mean starts the string
    // centred on zero.
    mean /= static_cast<double>(burst);
    for (double& e : excitation)
        e -= mean;
    for (std::size_t i = 0; i < y.size(); ++i) {
        double t = static_cast<double>(i) / rate;
        double f = frequencyAt(pitch, o, t, held);
        double period = std::max(2.0, rate / f - 0.5); // the two-point average adds half a sample
        // One pass takes one period, so there are f * ring passes in the ringing time and together
        // they multiply to 0.001. At 100 Hz and 2.5 s that is 250 passes of about 0.973 each.
        double loss = std::pow(0.001, 1.0 / (f * ring));
        double v = i < burst ? excitation[i] : 0.0;
        // The delayed point usually falls between two samples and is interpolated, otherwise high
        // notes would be audibly out of tune. With i = 300 and a period of 100.25, back is 199.75,
        // so k = 199 and frac = 0.75.
        double back = static_cast<double>(i) - period;
        // b reads y[k - 1], so k has to be at least 1. Before that point the string has no past
        // and only the burst sounds.
        if (back >= 1) {
            auto k = static_cast<std::size_t>(back);
            double frac = back - static_cast<double>(k);
            double a = y[k] + frac * (y[k + 1] - y[k]); // k + 1 < i: the period is 2 or more
            double b = y[k - 1] + frac * (y[k] - y[k - 1]);
            v += loss * 0.5 * (a + b);
        }
        y[i] = v;
    }
}

// A struck bell: partials at inharmonic ratios, each ringing shorter than the one below it.
double bellValue(double phase, double t, double ring) {
    static const double ratio[] = {1.0, 2.0, 2.76, 4.07, 5.4};
    static const double amp[] = {1.0, 0.5, 0.42, 0.22, 0.14};
    static const double life[] = {1.0, 0.62, 0.45, 0.3, 0.2};
    double v = 0;
    // exp(-6.9) is about 0.001, so a partial is down to a thousandth after ring * life seconds.
    for (int k = 0; k < 5; ++k)
        v += amp[k] * std::exp(-6.9 * t / (ring * life[k])) *
             std::sin(2 * kPi * std::fmod(phase * ratio[k], 1.0));
    // The fundamental's slightly detuned twin makes the slow shimmer of real bronze.
    v += 0.3 * std::exp(-6.9 * t / ring) * std::sin(2 * kPi * std::fmod(phase * 1.0025, 1.0));
    return v / 1.6;
}

// A small hash, for the humanize option's note-by-note nudges.
double unitHash(std::size_t seed, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(seed) * 2654435761u ^ salt * 2246822519u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<double>(h & 0xffffff) / static_cast<double>(0xffffff); // 0..1
}

// Adds one note into `out`, growing it as needed. Samples are added rather than assigned, because
// notes of a voice may overlap through releases, "at" or humanizing. Each pitch of a chord sounds
// at the full note volume.
void renderNote(const Note& n, const Voice& v, std::size_t seed, double spb, int rate,
                std::vector<double>& out) {
    const NoteOptions& o = n.options;
    double held = n.beats * spb;
    // The release comes after the written beats, so a note sounds longer than the cursor moved and
    // can ring into the next one.
    double seconds = held + o.release;
    double start = n.startBeat * spb;
    double vol = o.vol;
    if (v.humanize > 0) {
        // A humanize of 0.02 shifts the start by up to 20 ms either way, but never before the
        // beginning, where the sample index would go negative. The volume is only ever lowered, by
        // up to 10 percent.
        start = std::max(0.0, start + v.humanize * (2 * unitHash(seed, 1) - 1));
        vol *= 1 - 0.1 * unitHash(seed, 2);
    }
    std::size_t first = static_cast<std::size_t>(std::llround(start * rate));
    // Rounded up, but 0.52 s at 8000 a second is 4160 samples, not 4161.
    std::size_t count = static_cast<std::size_t>(std::ceil(seconds * rate - 1e-6));
    if (first + count > out.size()) out.resize(first + count, 0.0);
    for (std::size_t p = 0; p < n.pitches.size(); ++p) {
        const Pitch& pitch = n.pitches[p];
        // The pitch index is part of the seed, so the strings or breaths of a chord do not all
        // start from the same noise.
        Noise noise{static_cast<std::uint32_t>(seed * 7919u + p * 104729u + 1u)};
        if (o.wave == Wave::Pluck) {
            // The string is rendered whole and shaped afterwards. Applying the envelope inside the
            // delay loop would feed the fade back into the string and damp it again on every pass.
            std::vector<double> string(count, 0.0);
            renderPluck(pitch, o, noise, held, rate, string);
            for (std::size_t i = 0; i < count; ++i)
                out[first + i] += vol * envelope(o, static_cast<double>(i) / rate, held) * string[i];
            continue;
        }
        double noiseValue = noise.next();
        // Phase is summed step by step rather than computed as f * t, since the frequency may
        // change during the note and a product would make the wave jump with each change.
        double phase = 0, breath = 0;
        double ring = o.decay > 0 ? o.decay : 3.0;
        for (std::size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / rate;
            double f = frequencyAt(pitch, o, t, held);
            double value;
            if (o.wave == Wave::Bell) {
                value = bellValue(phase, t, ring);
            } else {
                value = waveValue(o.wave, phase, o.duty, noiseValue);
                if (o.wave == Wave::Flute) {
                    // Breath: soft filtered noise all through, and a puff as the note speaks.
                    breath += 0.25 * (noise.next() - breath);
                    // The puff falls from 1 to 0 over the first 50 ms, on top of the steady
                    // breath.
                    double puff = t < 0.05 ? 1.0 - t / 0.05 : 0.0;
                    value += o.bright * breath * (0.35 + 1.2 * puff);
                }
            }
            out[first + i] += vol * envelope(o, t, held) * value;
            phase += f / rate;
            if (phase >= 1) {
                if (o.wave != Wave::Bell)
                    phase -= std::floor(phase); // a bell's partials need the whole phase
                // The noise wave holds a value for one cycle and draws the next when the cycle
                // ends, so a higher pitch gives a brighter hiss and a low one a rumble.
                noiseValue = noise.next();
            }
        }
    }
}

// `seed` is a reference so that numbering runs on from voice to voice; restarting it would give
// the notes of two voices the same noise and the same nudges. The low-pass comes before the echo,
// so the repeats are of the filtered sound.
std::vector<double> renderVoice(const Voice& v, std::size_t& seed, double spb, int rate) {
    std::vector<double> out;
    for (const Note& n : v.notes)
        renderNote(n, v, seed++, spb, rate, out);
    if (v.lowpass > 0) {
        // The one-pole coefficient for this cutoff: 1000 Hz at a rate of 44100 gives about 0.13,
        // the share of the distance to the input covered with each sample.
        double a = 1 - std::exp(-2 * kPi * v.lowpass / rate);
        double y = 0;
        for (double& x : out)
            x = y += a * (x - y);
    }
    // A feedback of 0 has to be kept out, as its logarithm is used below.
    if (v.echo > 0 && v.feedback > 0 && !out.empty()) {
        auto delay = static_cast<std::size_t>(std::llround(v.echo * rate));
        // Long enough for the echoes to die down below a thousandth.
        double repeats = std::ceil(std::log(0.001) / std::log(v.feedback));
        out.resize(out.size() + static_cast<std::size_t>(std::min(repeats * v.echo, 30.0) * rate), 0.0);
        // Working forward in place is what makes the echo repeat: out[i - delay] already holds its
        // own echoes. An echo shorter than half a sample rounds to a delay of 0, which would add
        // each sample to itself, so it is skipped.
        for (std::size_t i = delay; i < out.size() && delay > 0; ++i)
            out[i] += out[i - delay] * v.feedback;
    }
    return out;
}

// A small room after the classic Schroeder-Moorer design: eight damped combs in parallel and
// four all-passes in series for each side, the right side's delays a little longer, so the
// two sides decorrelate into width.
class Reverb {
public:
    // room maps to a comb feedback of 0.7 to 0.98, below 1 so that the sound dies away, and damp
    // to 0 to 0.4. The delays are sample counts at 44100 and scale with the rate, keeping the room
    // the same size in seconds: 1116 becomes 558 at 22050.
    Reverb(int rate, double room, double damp) : feedback_(0.7 + 0.28 * room), damp_(0.4 * damp) {
        static const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const int passes[] = {556, 441, 341, 225};
        double scale = rate / 44100.0;
        for (int side = 0; side < 2; ++side) {
            int spread = side * 23;
            for (int c : combs)
                combs_[side].push_back(
                    {std::vector<double>(static_cast<std::size_t>((c + spread) * scale), 0.0)});
            for (int a : passes)
                passes_[side].push_back(
                    {std::vector<double>(static_cast<std::size_t>((a + spread) * scale), 0.0)});
        }
    }

    // Seconds until an impulse has died down to a thousandth.
    double tail() const { return 1640.0 / 44100.0 * std::log(0.001) / std::log(feedback_) + 0.05; }

    // Takes one mono sample and sets both outputs. The delay lines carry over between calls, so
    // samples must be given in order, followed by silence for as long as the tail should ring.
    void process(double in, double& left, double& right) {
        double* outs[] = {&left, &right};
        for (int side = 0; side < 2; ++side) {
            double acc = 0;
            for (Line& c : combs_[side]) {
                // Reading the slot before overwriting it makes the delay exactly as long as the
                // buffer.
                double y = c.buf[c.at];
                // A low-pass inside the loop: the higher frequencies lose more on every round, so
                // the tail grows duller as it fades.
                c.store = y * (1 - damp_) + c.store * damp_;
                c.buf[c.at] = in * 0.015 + c.store * feedback_;
                if (++c.at == c.buf.size()) c.at = 0;
                acc += y;
            }
            for (Line& a : passes_[side]) {
                double y = a.buf[a.at];
                a.buf[a.at] = acc + y * 0.5;
                if (++a.at == a.buf.size()) a.at = 0;
                acc = y - acc;
            }
            *outs[side] = acc * 3;
        }
    }

private:
    // A ring buffer with its position. `store` is the damping filter's memory and is used by the
    // combs only.
    struct Line {
        std::vector<double> buf;
        std::size_t at = 0;
        double store = 0;
    };
    double feedback_, damp_;
    std::vector<Line> combs_[2], passes_[2];
};

// Reads statements; patterns are kept as their lines and read again, transposed, at a play.
class Parser {
public:
    // The Sound is moved out at the end, so one Parser serves one text. `recording` holds the name
    // of the open pattern and doubles as the flag for one being open.
    Sound parse(const std::string& text) {
        std::istringstream in(text);
        std::string raw;
        int line = 0;
        std::string recording;
        int recordingFrom = 0;
        while (std::getline(in, raw)) {
            ++line;
            for (const std::vector<std::string>& w : statements(words(raw)))
                take(w, line, recording, recordingFrom);
        }
        // Reported at the line that opened the pattern, since the end of the text says little
        // about where "end" was forgotten.
        if (!recording.empty())
            throw Error(recordingFrom, "pattern \"" + recording + "\" has no \"end\" line");
        return std::move(s_);
    }

private:
    // A line may hold several statements, split by ";" or by "|" (a bar line, to lay out a
    // tune bar by bar).
    static std::vector<std::vector<std::string>> statements(const std::vector<std::string>& w) {
        // "C4 1 | D4 1" becomes {C4 1}, {|}, {D4 1}. Separators must stand as words of their own,
        // and the empty statements that leading or doubled ones leave behind are skipped by
        // take().
        std::vector<std::vector<std::string>> out(1);
        for (const std::string& word : w) {
            if (word == ";" || word == "|") out.emplace_back();
            if (word == "|") out.back().push_back(word), out.emplace_back(); // checked as a statement
            if (word != ";" && word != "|") out.back().push_back(word);
        }
        return out;
    }

    // One statement of the text, recorded when a pattern is open.
    void take(const std::vector<std::string>& w, int line, std::string& recording, int& recordingFrom) {
        if (w.empty()) return;
        if (!recording.empty()) {
            if (w[0] == "end") {
                if (w.size() != 1) throw Error(line, "\"end\" takes nothing after it");
                recording.clear();
            } else if (w[0] == "pattern") {
                throw Error(line, "a pattern cannot start inside pattern \"" + recording + "\"");
            } else {
                // Only stored here, not checked: a mistake inside a pattern comes to light when it
                // is played. The line number is kept for that message.
                patterns_[recording].push_back({line, w});
            }
            return;
        }
        if (w[0] == "pattern") {
            if (w.size() != 2) throw Error(line, "\"pattern\" takes one name");
            if (patterns_.count(w[1])) throw Error(line, "pattern \"" + w[1] + "\" is already defined");
            recording = w[1];
            recordingFrom = line;
            // Creates the entry even if no lines follow, so that an empty pattern can be played
            // and its name counts as taken.
            patterns_[recording];
            return;
        }
        if (w[0] == "end") throw Error(line, "\"end\" without a \"pattern\" above it");
        statement(w, line, Context{});
    }

    // What a play hands down to the lines of its pattern. It is copied for each play, so its
    // changes end with that play and nested plays build on each other.
    struct Context {
        double transpose = 0; // semitones
        double scale = 1;     // note volumes
        double origin = 0;    // the beat a pattern's "at 0" means
        int depth = 0;
    };
    struct Line {
        int number;
        std::vector<std::string> words;
    };

    Sound s_;
    Voice* voice_ = nullptr;
    // The beat where the next note of the current voice starts; patterns move this same cursor.
    double cursor_ = 0;
    bool sawLength_ = false;
    double bar_ = 0; // beats a bar, for checking bar lines; 0 checks none
    std::map<std::string, std::vector<Line>> patterns_;

    void needVoice(int line, const std::string& what) const {
        if (!voice_) throw Error(line, what + " needs a \"voice\" line above it");
    }
    // Runs whenever the cursor moves forward, so an overlong sound is refused before any samples
    // are allocated. At half a second a beat, 1200 beats are the most allowed.
    void checkEnd(int line, double beat) const {
        if (beat * s_.secondsPerBeat() > kLongestSeconds)
            throw Error(line, "the sound would be longer than " + std::to_string(int(kLongestSeconds)) +
                                  " seconds");
    }
    // Inside a pattern these commands fail when it is played, since depth is above 0 only then.
    void topLevel(int line, const std::string& cmd, const Context& c) const {
        if (c.depth > 0) throw Error(line, "\"" + cmd + "\" cannot be used inside a pattern");
    }

    void statement(const std::vector<std::string>& w, int line, const Context& c) {
        const std::string& cmd = w[0];
        auto arg = [&](const std::string& what) {
            if (w.size() != 2) throw Error(line, "\"" + cmd + "\" takes one value: " + what);
            return number(w[1], line, cmd);
        };
        if (cmd == "rate") {
            topLevel(line, cmd, c);
            s_.rate = static_cast<int>(inRange(arg("samples a second"), 4000, 96000, line, "rate"));
        } else if (cmd == "stereo") {
            topLevel(line, cmd, c);
            if (w.size() != 1) throw Error(line, "\"stereo\" takes nothing after it");
            s_.channels = 2;
        } else if (cmd == "tempo") {
            topLevel(line, cmd, c);
            // A note's end is checked with the tempo in force when it is read, so the tempo has to
            // be settled before a voice can take notes.
            if (voice_) throw Error(line, "set the tempo before the first voice");
            s_.tempo = inRange(arg("beats a minute"), 1, 1000, line, "tempo");
        } else if (cmd == "gain") {
            topLevel(line, cmd, c);
            s_.gain = inRange(arg("a volume"), 0, 10, line, "gain");
        } else if (cmd == "room" || cmd == "damp") {
            topLevel(line, cmd, c);
            (cmd == "room" ? s_.room : s_.damp) = inRange(arg("0 to 1"), 0, 1, line, cmd);
        } else if (cmd == "format") {
            topLevel(line, cmd, c);
            if (w.size() != 2 || (w[1] != "ogg" && w[1] != "wav"))
                throw Error(line, "\"format\" takes ogg or wav");
            s_.format = w[1];
        } else if (cmd == "quality") {
            topLevel(line, cmd, c);
            s_.quality = inRange(arg("-0.1 to 1"), -0.1, 1, line, cmd);
        } else if (cmd == "length" || cmd == "loop") {
            topLevel(line, cmd, c);
            // "length" and "loop" share one flag, so only one of them may appear, and only once.
            if (sawLength_) throw Error(line, "the length is already set");
            s_.lengthBeats = arg("beats");
            if (s_.lengthBeats <= 0) throw Error(line, cmd + " must be more than 0 beats");
            checkEnd(line, s_.lengthBeats);
            s_.loop = cmd == "loop";
            sawLength_ = true;
        } else if (cmd == "voice") {
            topLevel(line, cmd, c);
            if (w.size() < 2) throw Error(line, "a voice needs a name");
            s_.voices.push_back({});
            // Adding a voice may move the earlier ones in memory, so the pointer is taken afresh
            // each time. It stays valid until the next "voice", the only place that adds one.
            voice_ = &s_.voices.back();
            voice_->name = w[1];
            options(w, 2, voice_->defaults, voice_, line);
            // Each voice starts again at beat 0, so voices sound together rather than one after
            // another.
            cursor_ = 0;
        } else if (cmd == "at") {
            needVoice(line, "\"at\"");
            double beat = arg("a beat");
            if (beat < 0) throw Error(line, "\"at\" must be beat 0 or later");
            // In a pattern played at beat 8, "at 2" means beat 10; at the top level the origin is
            // 0.
            cursor_ = c.origin + beat;
            checkEnd(line, cursor_);
        } else if (cmd == "rest") {
            needVoice(line, "a rest");
            double beats = arg("beats");
            if (beats < 0) throw Error(line, "a rest must be 0 beats or more");
            cursor_ += beats;
            checkEnd(line, cursor_);
        } else if (cmd == "bar") {
            topLevel(line, cmd, c);
            bar_ = inRange(arg("beats"), 0, 64, line, "bar");
        } else if (cmd == "|") {
            // A bar line must fall on a bar: a note too long or short shows at once.
            if (bar_ > 0 && voice_) {
                // Bars are counted from the pattern's own start, so a phrase checks alike wherever
                // it is played. Both sides of the line are tested because sums of fractions may
                // stop just short: 3.9999999 in a bar of 4 counts as on it.
                double into = std::fmod(cursor_ - c.origin, bar_);
                if (std::min(into, bar_ - into) > 1e-6) {
                    std::ostringstream m;
                    m << "a bar line " << into << " beats into a bar of " << bar_;
                    throw Error(line, m.str());
                }
            }
        } else if (cmd == "play") {
            play(w, line, c);
        } else {
            // Any other first word is taken as a pitch, so a misspelt command is reported as a bad
            // note, or as a missing voice if none is open yet.
            note(w, line, c);
        }
    }

    void play(const std::vector<std::string>& w, int line, const Context& c) {
        needVoice(line, "\"play\"");
        if (w.size() < 2) throw Error(line, "\"play\" needs a pattern's name");
        auto it = patterns_.find(w[1]);
        if (it == patterns_.end()) throw Error(line, "no pattern \"" + w[1] + "\" above this line");
        // Also ends a pattern that plays itself, which would otherwise recurse without limit.
        if (c.depth >= 8) throw Error(line, "patterns play each other more than 8 deep");
        Context inner = c;
        ++inner.depth;
        int times = 1;
        for (std::size_t i = 2; i < w.size(); i += 2) {
            if (i + 1 >= w.size()) throw Error(line, "option \"" + w[i] + "\" needs a value");
            double v = number(w[i + 1], line, w[i]);
            // Nested transposes add and scales multiply: a transpose of 12 inside one of -5 comes
            // to 7 semitones.
            if (w[i] == "transpose")
                inner.transpose += inRange(v, -48, 48, line, "transpose");
            else if (w[i] == "times")
                times = static_cast<int>(inRange(v, 1, 1000, line, "times"));
            else if (w[i] == "scale")
                inner.scale *= inRange(v, 0, 4, line, "scale");
            else
                throw Error(line, "unknown play option \"" + w[i] + "\" (transpose, times, scale)");
        }
        for (int k = 0; k < times; ++k) {
            // Each repeat starts where the last one left the cursor, which after an "at" need not
            // be the end of its longest note.
            inner.origin = cursor_;
            for (const Line& l : it->second)
                try {
                    statement(l.words, l.number, inner);
                } catch (const Error& e) {
                    // Name the play too: the same phrase may be fine elsewhere.
                    if (e.line() == l.number && c.depth == 0) {
                        // Reached only in the outermost play and for an error on one of that
                        // pattern's own lines. Others, such as one from a deeper pattern, pass
                        // through unchanged, so the note is added once at most.
                        std::string what = e.what();
                        what = what.substr(what.find(": ") + 2); // without its own "line N: "
                        throw Error(line, what + " (in pattern \"" + w[1] + "\", its line " +
                                              std::to_string(l.number) + ")");
                    }
                    throw;
                }
        }
    }

    // Options build up in layers: the voice's defaults are copied, the note's own options go over
    // them, then the play's scale is applied. The copy means that later changes to one note touch
    // neither the voice nor other notes.
    void note(const std::vector<std::string>& w, int line, const Context& c) {
        needVoice(line, "a note");
        if (w.size() < 2) throw Error(line, "a note needs a pitch and a number of beats");
        Note n;
        n.pitches = pitches(w[0], line);
        // Transposing multiplies both ends of a slide by the same ratio, 2 for 12 semitones, so
        // the interval is kept unless an end meets the 24000 Hz ceiling.
        double shift = std::pow(2.0, c.transpose / 12.0);
        for (Pitch& p : n.pitches) {
            p.from = std::min(24000.0, p.from * shift);
            p.to = std::min(24000.0, p.to * shift);
        }
        n.beats = number(w[1], line, "the note's beats");
        if (n.beats <= 0) throw Error(line, "a note must last more than 0 beats");
        n.startBeat = cursor_;
        n.options = voice_->defaults;
        options(w, 2, n.options, nullptr, line);
        // scale may be as high as 4, so the result is held at 1, the upper limit of vol itself:
        // 0.8 scaled by 2 gives 1.
        n.options.vol = std::min(1.0, n.options.vol * c.scale);
        cursor_ += n.beats;
        checkEnd(line, cursor_);
        voice_->notes.push_back(std::move(n));
    }
};

} // namespace

Sound parse(const std::string& text) {
    return Parser().parse(text);
}

Rendered render(const Sound& sound) {
    double spb = sound.secondsPerBeat();
    const int channels = sound.channels;
    std::vector<double> mix[2];
    // One mono bus feeds the room. It is filled before panning, so a voice panned hard left still
    // excites both sides, and one Reverb serves all voices.
    std::vector<double> send;
    std::size_t seed = 0;
    auto grow = [](std::vector<double>& v, std::size_t n) {
        if (v.size() < n) v.resize(n, 0.0);
    };
    for (const Voice& v : sound.voices) {
        std::vector<double> part = renderVoice(v, seed, spb, sound.rate);
        // A balance control: the middle leaves both sides at full volume.
        double gains[2] = {std::min(1.0, 1.0 - v.pan), std::min(1.0, 1.0 + v.pan)};
        for (int ch = 0; ch < channels; ++ch) {
            double g = channels == 2 ? gains[ch] : 1.0;
            grow(mix[ch], part.size());
            for (std::size_t i = 0; i < part.size(); ++i)
                mix[ch][i] += g * part[i];
        }
        if (v.reverb > 0) {
            grow(send, part.size());
            for (std::size_t i = 0; i < part.size(); ++i)
                send[i] += v.reverb * part[i];
        }
    }
    if (!send.empty()) {
        Reverb room(sound.rate, sound.room, sound.damp);
        // Silence is appended to push the tail out of the delay lines; without it the room would
        // stop dead with the last note. In mono only the left side is mixed in.
        send.resize(send.size() + static_cast<std::size_t>(std::min(room.tail(), 15.0) * sound.rate), 0.0);
        for (int ch = 0; ch < channels; ++ch)
            grow(mix[ch], send.size());
        for (std::size_t i = 0; i < send.size(); ++i) {
            double l, r;
            room.process(send[i], l, r);
            mix[0][i] += l;
            if (channels == 2) mix[1][i] += r;
        }
    }
    // Every step grows both stereo channels to the same size, so the first one speaks for both.
    std::size_t total = mix[0].size();
    std::size_t length = total;
    if (sound.lengthBeats > 0)
        length = static_cast<std::size_t>(std::llround(sound.lengthBeats * spb * sound.rate));

    Rendered r;
    r.rate = sound.rate;
    r.channels = channels;
    // Frames are interleaved, left then right. With "loop", whatever runs past the end is added
    // back at the start: of 1300 frames at a length of 1000, the last 300 land on 0 to 299, so
    // tails ring across the seam. With "length" they are cut off, and a shorter mix is padded with
    // silence.
    std::vector<double> out(length * channels, 0.0);
    for (int ch = 0; ch < channels; ++ch)
        for (std::size_t i = 0; i < total; ++i) {
            if (i < length)
                out[i * channels + ch] += mix[ch][i];
            else if (sound.loop)
                out[(i % length) * channels + ch] += mix[ch][i];
            else
                break;
        }
    r.samples.reserve(out.size());
    for (double x : out) {
        double y = x * sound.gain;
        // Counts single samples, not frames, so a stereo frame too loud on both sides counts
        // twice. The clamp then matters for the conversion, as a larger value would not fit in 16
        // bits.
        if (y > 1 || y < -1) ++r.clipped;
        y = std::clamp(y, -1.0, 1.0);
        r.samples.push_back(static_cast<std::int16_t>(std::lround(y * 32767)));
    }
    return r;
}

// Builds the whole file in memory: a 44-byte header, then the samples. Numbers are written byte by
// byte, lowest first as the format requires, so the result does not depend on the machine's byte
// order.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate, int channels) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + samples.size() * 2); // the header and the data, written in one go
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(t[i]));
    };
    auto data = static_cast<std::uint32_t>(samples.size() * 2);
    auto frame = static_cast<std::uint16_t>(2 * channels);
    tag("RIFF");
    // Counts everything after this field: 4 bytes of "WAVE", 24 of format chunk, 8 of data header
    // and the data. 1000 stereo frames are 4000 data bytes, so 4036 here and 4044 in the file.
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes a second: 44100 stereo frames of 4 bytes make 176400.
    u32(static_cast<std::uint32_t>(rate) * frame);
    u16(frame); // bytes a frame
    u16(16);    // bits a sample
    tag("data");
    u32(data);
    for (std::int16_t s : samples)
        u16(static_cast<std::uint16_t>(s));
    return out;
}

// Gives levels in decibels relative to full scale: the highest single sample, the average over the
// whole sound, and the loudest 0.3 s, which tells more about a short hit followed by a long quiet
// tail.
Loudness measure(const Rendered& r) {
    Loudness l;
    // Silence would give minus infinity, so anything up to a millionth reads as -120.
    auto db = [](double v) { return v > 1e-6 ? 20 * std::log10(v) : -120.0; };
    if (r.samples.empty()) return l;
    double peak = 0, sum = 0;
    std::vector<double> power; // per frame, both channels averaged
    std::size_t frames = r.samples.size() / r.channels;
    power.reserve(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double p = 0;
        for (int ch = 0; ch < r.channels; ++ch) {
            double x = r.samples[f * r.channels + ch] / 32768.0;
            peak = std::max(peak, std::abs(x));
            p += x * x;
        }
        p /= r.channels;
        power.push_back(p);
        sum += p;
    }
    l.peak = db(peak);
    l.rms = db(std::sqrt(sum / static_cast<double>(frames)));
    // A sound shorter than 0.3 s is measured as one window of its whole length, which makes
    // loudest match rms.
    auto window = std::min(frames, static_cast<std::size_t>(0.3 * r.rate));
    double run = 0, best = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        // A sliding sum: the newest frame is added and the one leaving the window taken off, so
        // the cost does not grow with the window. Only full windows compete; a partial one at the
        // start would be divided by too many frames.
        run += power[f];
        if (f >= window) run -= power[f - window];
        if (f + 1 >= window) best = std::max(best, run);
    }
    l.loudest = db(std::sqrt(std::max(0.0, best) / static_cast<double>(window)));
    return l;
}

} // namespace synth
