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

double number(const std::string& text, int line, const std::string& what) {
    const char* begin = text.c_str();
    char* end = nullptr;
    double v = std::strtod(begin, &end);
    if (end == begin || *end != '\0' || !std::isfinite(v))
        throw Error(line, "expected a number for " + what + ", got \"" + text + "\"");
    return v;
}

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
    auto step = steps.find(static_cast<char>(std::toupper(static_cast<unsigned char>(t[0]))));
    if (step == steps.end()) return 0;
    int semitone = step->second;
    std::size_t i = 1;
    if (t[i] == '#')
        ++semitone, ++i;
    else if (t[i] == 'b')
        --semitone, ++i;
    if (i >= t.size()) return 0;
    const char* begin = t.c_str() + i;
    char* end = nullptr;
    long octave = std::strtol(begin, &end, 10);
    if (end == begin || *end != '\0' || octave < 0 || octave > 9) return 0;
    int midi = static_cast<int>(12 * (octave + 1)) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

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

std::vector<Pitch> pitches(const std::string& text, int line) {
    std::vector<Pitch> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t plus = text.find('+', start);
        std::string part = text.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        if (part.empty()) throw Error(line, "expected a pitch on each side of '+' in \"" + text + "\"");
        Pitch p;
        std::size_t arrow = part.find('>');
        p.from = frequency(part.substr(0, arrow), line);
        p.to = arrow == std::string::npos ? p.from : frequency(part.substr(arrow + 1), line);
        out.push_back(p);
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return out;
}

Wave waveNamed(const std::string& name, int line) {
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},
                                                      {"square", Wave::Square},
                                                      {"triangle", Wave::Triangle},
                                                      {"saw", Wave::Saw},
                                                      {"noise", Wave::Noise}};
    auto it = waves.find(name);
    if (it == waves.end())
        throw Error(line, "unknown wave \"" + name + "\" (sine, square, triangle, saw, noise)");
    return it->second;
}

// Reads "key value" pairs from words[first..]; voice-wide keys only when `voice` is given.
void options(const std::vector<std::string>& w, std::size_t first, NoteOptions& o, Voice* voice, int line) {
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
        else if (key == "arp") {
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
        } else if (key == "echo" || key == "feedback" || key == "lowpass") {
            if (!voice) throw Error(line, "\"" + key + "\" treats a whole voice: set it on the voice line");
            if (key == "echo")
                voice->echo = num(0, 10);
            else if (key == "feedback")
                voice->feedback = num(0, 0.95);
            else
                voice->lowpass = num(0, 20000);
        } else {
            throw Error(line, "unknown option \"" + key + "\"");
        }
    }
}

double waveValue(Wave wave, double phase, double duty, double held) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * kPi * phase);
    case Wave::Square:
        return phase < duty ? 1.0 : -1.0;
    case Wave::Triangle:
        return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Wave::Saw:
        return 2.0 * phase - 1.0;
    case Wave::Noise:
        return held;
    }
    return 0;
}

// Volume of a note `t` seconds after it began, `held` seconds long before its release.
double envelope(const NoteOptions& o, double t, double held) {
    auto level = [&](double at) {
        if (at < o.attack) return at / o.attack;
        if (o.decay <= 0) return 1.0;
        return o.sustain + (1 - o.sustain) * std::exp(-5.0 * (at - o.attack) / o.decay);
    };
    if (t < held) return level(t);
    if (o.release <= 0) return 0;
    return level(held) * std::max(0.0, 1.0 - (t - held) / o.release);
}

struct Noise {
    std::uint32_t state;
    double next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
    }
};

void renderNote(const Note& n, std::size_t seed, double spb, int rate, std::vector<double>& out) {
    const NoteOptions& o = n.options;
    double held = n.beats * spb;
    double seconds = held + o.release;
    std::size_t first = static_cast<std::size_t>(std::llround(n.startBeat * spb * rate));
    // Rounded up, but 0.52 s at 8000 a second is 4160 samples, not 4161.
    std::size_t count = static_cast<std::size_t>(std::ceil(seconds * rate - 1e-6));
    if (first + count > out.size()) out.resize(first + count, 0.0);
    for (std::size_t p = 0; p < n.pitches.size(); ++p) {
        const Pitch& pitch = n.pitches[p];
        Noise noise{static_cast<std::uint32_t>(seed * 7919u + p * 104729u + 1u)};
        double noiseValue = noise.next();
        double phase = 0;
        for (std::size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / rate;
            double f =
                t < held && held > 0 ? pitch.from * std::pow(pitch.to / pitch.from, t / held) : pitch.to;
            if (!o.arp.empty()) {
                auto step = static_cast<std::size_t>(t / o.arpStep) % o.arp.size();
                f *= std::pow(2.0, o.arp[step] / 12.0);
            }
            if (o.vibrato > 0) f *= std::pow(2.0, o.vibrato * std::sin(2 * kPi * o.vibratoRate * t) / 12.0);
            out[first + i] += o.vol * envelope(o, t, held) * waveValue(o.wave, phase, o.duty, noiseValue);
            phase += f / rate;
            if (phase >= 1) {
                phase -= std::floor(phase);
                noiseValue = noise.next();
            }
        }
    }
}

std::vector<double> renderVoice(const Voice& v, std::size_t& seed, double spb, int rate) {
    std::vector<double> out;
    for (const Note& n : v.notes)
        renderNote(n, seed++, spb, rate, out);
    if (v.lowpass > 0) {
        double a = 1 - std::exp(-2 * kPi * v.lowpass / rate);
        double y = 0;
        for (double& x : out)
            x = y += a * (x - y);
    }
    if (v.echo > 0 && v.feedback > 0 && !out.empty()) {
        auto delay = static_cast<std::size_t>(std::llround(v.echo * rate));
        // Long enough for the echoes to die down below a thousandth.
        double repeats = std::ceil(std::log(0.001) / std::log(v.feedback));
        out.resize(out.size() + static_cast<std::size_t>(std::min(repeats * v.echo, 30.0) * rate), 0.0);
        for (std::size_t i = delay; i < out.size() && delay > 0; ++i)
            out[i] += out[i - delay] * v.feedback;
    }
    return out;
}

} // namespace

Sound parse(const std::string& text) {
    Sound s;
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    bool sawLength = false;
    Voice* voice = nullptr;
    double cursor = 0;
    auto needVoice = [&](const std::string& what) {
        if (!voice) throw Error(line, what + " needs a \"voice\" line above it");
    };
    auto checkEnd = [&](double beat) {
        if (beat * s.secondsPerBeat() > kLongestSeconds)
            throw Error(line, "the sound would be longer than " + std::to_string(int(kLongestSeconds)) +
                                  " seconds");
    };
    while (std::getline(in, raw)) {
        ++line;
        std::vector<std::string> w = words(raw);
        if (w.empty()) continue;
        const std::string& cmd = w[0];
        auto arg = [&](const std::string& what) {
            if (w.size() != 2) throw Error(line, "\"" + cmd + "\" takes one value: " + what);
            return number(w[1], line, cmd);
        };
        if (cmd == "rate") {
            s.rate = static_cast<int>(inRange(arg("samples a second"), 4000, 96000, line, "rate"));
        } else if (cmd == "tempo") {
            if (voice) throw Error(line, "set the tempo before the first voice");
            s.tempo = inRange(arg("beats a minute"), 1, 1000, line, "tempo");
        } else if (cmd == "gain") {
            s.gain = inRange(arg("a volume"), 0, 10, line, "gain");
        } else if (cmd == "length" || cmd == "loop") {
            if (sawLength) throw Error(line, "the length is already set");
            s.lengthBeats = arg("beats");
            if (s.lengthBeats <= 0) throw Error(line, cmd + " must be more than 0 beats");
            checkEnd(s.lengthBeats);
            s.loop = cmd == "loop";
            sawLength = true;
        } else if (cmd == "voice") {
            if (w.size() < 2) throw Error(line, "a voice needs a name");
            s.voices.push_back({});
            voice = &s.voices.back();
            voice->name = w[1];
            options(w, 2, voice->defaults, voice, line);
            cursor = 0;
        } else if (cmd == "at") {
            needVoice("\"at\"");
            cursor = arg("a beat");
            if (cursor < 0) throw Error(line, "\"at\" must be beat 0 or later");
            checkEnd(cursor);
        } else if (cmd == "rest") {
            needVoice("a rest");
            double beats = arg("beats");
            if (beats < 0) throw Error(line, "a rest must be 0 beats or more");
            cursor += beats;
            checkEnd(cursor);
        } else {
            needVoice("a note");
            if (w.size() < 2) throw Error(line, "a note needs a pitch and a number of beats");
            Note n;
            n.pitches = pitches(cmd, line);
            n.beats = number(w[1], line, "the note's beats");
            if (n.beats <= 0) throw Error(line, "a note must last more than 0 beats");
            n.startBeat = cursor;
            n.options = voice->defaults;
            options(w, 2, n.options, nullptr, line);
            cursor += n.beats;
            checkEnd(cursor);
            voice->notes.push_back(std::move(n));
        }
    }
    return s;
}

Rendered render(const Sound& sound) {
    double spb = sound.secondsPerBeat();
    std::vector<double> mix;
    std::size_t seed = 0;
    for (const Voice& v : sound.voices) {
        std::vector<double> part = renderVoice(v, seed, spb, sound.rate);
        if (part.size() > mix.size()) mix.resize(part.size(), 0.0);
        for (std::size_t i = 0; i < part.size(); ++i)
            mix[i] += part[i];
    }
    std::size_t length = mix.size();
    if (sound.lengthBeats > 0)
        length = static_cast<std::size_t>(std::llround(sound.lengthBeats * spb * sound.rate));

    std::vector<double> out(length, 0.0);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        if (i < length)
            out[i] += mix[i];
        else if (sound.loop)
            out[i % length] += mix[i];
        else
            break;
    }
    Rendered r;
    r.rate = sound.rate;
    r.samples.reserve(length);
    for (double x : out) {
        double y = x * sound.gain;
        if (y > 1 || y < -1) ++r.clipped;
        y = std::clamp(y, -1.0, 1.0);
        r.samples.push_back(static_cast<std::int16_t>(std::lround(y * 32767)));
    }
    return r;
}

std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate) {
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
    tag("RIFF");
    u32(36 + data);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<std::uint32_t>(rate));
    u32(static_cast<std::uint32_t>(rate) * 2);
    u16(2);  // bytes a frame
    u16(16); // bits a sample
    tag("data");
    u32(data);
    for (std::int16_t s : samples)
        u16(static_cast<std::uint16_t>(s));
    return out;
}

} // namespace synth
