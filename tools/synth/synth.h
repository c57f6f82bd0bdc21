// A small synthesiser and sequencer that turns a text score into 16-bit samples, so the game's
// sounds and music are made from files we can read, edit and review (content/sounds/*.synth).
//
// One statement a line; a '#' that starts a word begins a comment ("F#4" is a note).
//
//   rate 44100          samples a second (default 44100)
//   stereo              two channels; voices may then be panned (default: one channel)
//   tempo 96            beats a minute (default 60, so a beat is a second)
//   gain 0.8            volume of the whole mix (default 1)
//   length 8            the sound is exactly 8 beats long; what sounds later is cut off
//   loop 32             the sound is exactly 32 beats long and what rings on past the end
//                       (releases, echoes, reverb) wraps round to the start: it loops
//                       without a seam
//   room 0.6            size of the shared reverb, 0..1 (default 0.5); voices send to it
//   damp 0.4            how quickly the reverb's highs die away, 0..1 (default 0.4)
//   format ogg          the file it renders to when no output is named: ogg (Ogg Vorbis) or
//                       wav (16-bit PCM); default wav
//   quality 0.2         Ogg Vorbis quality, -0.1..1 (default 0.2); WAV output ignores it
//   bar 4               bars of 4 beats: each "|" below must then fall on a bar (counted from
//                       the start, or from where a pattern was played); default: not checked
//   voice lead wave sine vol 0.3 ...
//                       starts a voice; the notes below play on it. Each voice has its own
//                       time cursor, starting at beat 0, and default options for its notes.
//   at 4                moves the current voice's cursor to beat 4
//   rest 1              moves it on by one beat
//   G4 1 vol 0.2        a note: pitch, beats, then options for this note only; the cursor
//                       moves on by its beats (its release rings on past them)
//   pattern riff        records the lines up to "end" as a phrase, played later with "play";
//   ...                 a pattern holds notes, rests, "at" lines and other patterns' plays
//   end
//   play riff transpose 5 times 2 scale 0.8
//                       plays the phrase at the cursor: raised 5 semitones, twice in a row,
//                       each note's volume times 0.8 (all three optional)
//   | A4 1 ; B4 1 ; D5 2 | E5 4
//                       several statements on a line, split by ";" or by the bar line "|"
//
// Pitches: a note name (C4, F#3, Bb2; A4 is 440 Hz), a frequency in Hz (440), a slide from
// one to another over the note (C4>C5, 880>220), or a chord (G3+B3+D4). For noise the pitch
// is how often the noise changes value: high is hiss, low is rumble.
//
// Waves: sine, square, triangle, saw, noise, and three instruments:
//   pluck   a plucked string (a zither's), bright at the start and mellowing as it rings
//   bell    a struck bronze bell: a few inharmonic partials, the high ones dying first
//   flute   a bamboo flute: a soft round tone with breath and vibrato that grows in
//
// Options (on a voice line as defaults, or on a note):
//   wave        see above                                      (default sine)
//   vol         0..1                                           (default 0.5)
//   attack      seconds to rise to full volume                 (default 0.005)
//   decay       seconds to fall (nearly) to the sustain level; 0 holds full volume (default 0);
//               for a pluck or bell, how long it rings
//   sustain     level the decay falls to, 0..1                 (default 0)
//   release     seconds to fade out after the note's beats     (default 0.02)
//   duty        share of a square wave's cycle spent high      (default 0.5)
//   vibrato     depth in semitones                             (default 0)
//   vibratorate vibrato cycles a second                        (default 5)
//   arp         semitone steps cycled through, e.g. 0,4,7      (default none)
//   arpstep     seconds per arpeggio step                      (default 0.06)
//   bright      a pluck's brightness, or a flute's breath, 0..1 (default 0.5)
// Voice options only (they treat the voice's whole output):
//   echo        seconds between echoes, 0 for none             (default 0)
//   feedback    volume of each echo against the one before     (default 0.35)
//   lowpass     cut-off in Hz that softens bright waves, 0 off (default 0)
//   pan         -1 left .. 1 right, in a stereo sound           (default 0)
//   reverb      share of the voice sent to the reverb, 0..1    (default 0)
//   humanize    up to this many seconds early or late, and up to a tenth softer, note by
//               note; the same score always gives the same result (default 0)
// Rendering is deterministic: the same text always gives the same samples and file bytes.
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

enum class Wave { Sine, Square, Triangle, Saw, Noise, Pluck, Bell, Flute };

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
    double bright = 0.5;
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
    double pan = 0;
    double reverb = 0;
    double humanize = 0;
    std::vector<Note> notes;
};

struct Sound {
    int rate = 44100;
    int channels = 1;
    double tempo = 60;
    double gain = 1;
    double lengthBeats = -1; // fixed length, or below 0 to end when the last sound does
    bool loop = false;
    double room = 0.5;
    double damp = 0.4;
    double quality = 0.2;
    std::string format = "wav"; // "ogg" or "wav": the file's extension when none is named
    std::vector<Voice> voices;

    double secondsPerBeat() const { return 60.0 / tempo; }
};

// Reads a description; throws Error naming the first bad line.
Sound parse(const std::string& text);

struct Rendered {
    std::vector<std::int16_t> samples; // interleaved when there are two channels
    int rate = 44100;
    int channels = 1;
    std::size_t clipped = 0; // samples that went past full scale and were cut

    double seconds() const { return static_cast<double>(samples.size()) / channels / rate; }
};
Rendered render(const Sound& sound);

// A RIFF/WAVE file: 16-bit PCM, one or two channels (interleaved samples).
std::vector<std::uint8_t> wavFile(const std::vector<std::int16_t>& samples, int rate, int channels = 1);

// An Ogg Vorbis file at the given quality (-0.1..1). The stream's serial number is fixed, so
// the same samples always give the same bytes. Throws std::runtime_error when the encoder
// refuses the settings.
std::vector<std::uint8_t> oggFile(const Rendered& r, double quality);

// How loud a rendering is, in dB relative to full scale (0 dBFS is the loudest a sample can be).
struct Loudness {
    double peak = -120;    // the loudest single sample
    double rms = -120;     // the average power over the whole sound
    double loudest = -120; // the average power over its loudest 300 ms
};
Loudness measure(const Rendered& r);

} // namespace synth
