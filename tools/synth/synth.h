// A small synthesiser that turns a text description of a sound into 16-bit mono samples, so
// the game's sounds are made from files we can read, edit and review (content/sounds/*.synth).
//
// One statement a line; a '#' that starts a word begins a comment ("F#4" is a note).
//
//   rate 22050          samples a second (default 22050)
//   tempo 96            beats a minute (default 60, so a beat is a second)
//   gain 0.8            volume of the whole mix (default 1)
//   length 8            the sound is exactly 8 beats long; what sounds later is cut off
//   loop 32             the sound is exactly 32 beats long and what rings on past the end
//                       (releases, echoes) wraps round to the start: it loops without a seam
//   voice lead wave sine vol 0.3 ...
//                       starts a voice; the notes below play on it. Each voice has its own
//                       time cursor, starting at beat 0, and default options for its notes.
//   at 4                moves the current voice's cursor to beat 4
//   rest 1              moves it on by one beat
//   G4 1 vol 0.2        a note: pitch, beats, then options for this note only; the cursor
//                       moves on by its beats (its release rings on past them)
//
// Pitches: a note name (C4, F#3, Bb2; A4 is 440 Hz), a frequency in Hz (440), a slide from
// one to another over the note (C4>C5, 880>220), or a chord (G3+B3+D4). For noise the pitch
// is how often the noise changes value: high is hiss, low is rumble.
//
// Options (on a voice line as defaults, or on a note):
//   wave        sine | square | triangle | saw | noise          (default sine)
//   vol         0..1                                           (default 0.5)
//   attack      seconds to rise to full volume                 (default 0.005)
//   decay       seconds to fall (nearly) to the sustain level; 0 holds full volume (default 0)
//   sustain     level the decay falls to, 0..1                 (default 0)
//   release     seconds to fade out after the note's beats     (default 0.02)
//   duty        share of a square wave's cycle spent high      (default 0.5)
//   vibrato     depth in semitones                             (default 0)
//   vibratorate vibrato cycles a second                        (default 5)
//   arp         semitone steps cycled through, e.g. 0,4,7      (default none)
//   arpstep     seconds per arpeggio step                      (default 0.06)
// Voice options only (they treat the voice's whole output):
//   echo        seconds between echoes, 0 for none             (default 0)
//   feedback    volume of each echo against the one before     (default 0.35)
//   lowpass     cut-off in Hz that softens bright waves, 0 off (default 0)
// Rendering is deterministic: the same text always gives the same samples.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace synth {

// A problem in a description, with the line it is on (1-based).
class Error : public std::runtime_error {
public:
    Error(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct NoteOptions {
    Wave wave = Wave::Sine;
    double vol = 0.5;
    double attack = 0.005;
    double decay = 0;
    double sustain = 0;
    double release = 0.02;
    double duty = 0.5;
    double vibrato = 0;
    double vibratoRate = 5;
    std::vector<double> arp;
    double arpStep = 0.06;
};

struct Pitch {
    double from = 440, to = 440; // Hz
};

struct Note {
    double startBeat = 0;
    double beats = 1;
    std::vector<Pitch> pitches; // more than one: a chord
    NoteOptions options;
};

struct Voice {
    std::string name;
    NoteOptions defaults;
    double echo = 0;
    double feedback = 0.35;
    double lowpass = 0;
    std::vector<Note> notes;
};

struct Sound {
    int rate = 22050;
    double tempo = 60;
    double gain = 1;
    double lengthBeats = -1; // fixed length, or below 0 to end when the last sound does
    bool loop = false;
    std::vector<Voice> voices;

    double secondsPerBeat() const { return 60.0 / tempo; }
};

// Reads a description; throws Error naming the first bad line.
Sound parse(const std::string& text);

struct Rendered {
    std::vector<std::int16_t> samples;
    int rate = 22050;
    std::size_t clipped = 0; // samples that went past full scale and were cut
};
Rendered render(const Sound& sound);

// A RIFF/WAVE file: 16-bit PCM, mono.
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate);

} // namespace synth
