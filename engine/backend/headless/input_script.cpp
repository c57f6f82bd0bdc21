/*
 * Turns the text of an input script into a list of events ordered by time, then plays them into a
 * runtime frame by frame. load() reads the file whole and hands it to parse(), which fills the
 * header from comment lines until the first event and throws InputScriptError on the first bad
 * line. apply() moves a cursor forward through the sorted list, so each event is applied once and
 * frame starts must not go backwards between calls. Text quoted from a script passes through
 * printable() before it reaches a message.
 */
#include "engine/backend/headless/input_script.h"

#include "engine/core/runtime.h"
#include "engine/media/camera.h"
#include "engine/platform/log.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <utility>

namespace engine {

namespace {
// Slack in seconds between an event's time and a frame's start, since a start summed from many
// deltas may land just short. An event at 0.5 still applies in a frame that begins at 0.4999995,
// because 0.4999995 + 0.000001 is past 0.5.
constexpr double kEpsilon = 1e-6;
constexpr double kLongestScript = 24 * 60 * 60; // a day of play is more than any script needs
// A day recorded at 60 frames a second with a move in every frame stays well below this.
constexpr std::size_t kMostScriptBytes = std::size_t(256) << 20;
constexpr double kAfterCutShort = 1.0; // seconds a recording without an end runs past its last event

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when there is none.
std::size_t utf8Length(const std::string& s, std::size_t i) {
    // char may be signed, and then bytes from 0x80 up would be negative and miss the range tests
    // below.
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    std::size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
    // A sequence that the end of the text cuts off counts as broken: with only E2 82 left, n is 3
    // and i + 3 is past the size.
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return n;
}

// Text of blanks alone gives an empty string. The carriage return is in the set because load()
// opens the file in binary, so lines ending in CR LF keep their CR after getline.
std::string trimmed(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r"), b = s.find_last_not_of(" \t\r");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The whole string must be the number: "12x" stops before the end, " 12" and "+12" do not start as
// a number, and a value too big for T sets ec. `out` may have been written even when the result is
// false ("12x" leaves 12), so callers use it only on true.
template <class T> bool wholeNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// A comment line "# key: value" before the first event fills a header field; other comments,
// and keys this program does not know, are only comments. Returns a complaint for a known key
// with a bad value, else an empty string.
std::string readHeaderField(const std::string& line, ScriptHeader& h) {
    std::size_t colon = line.find(':');
    // The '#' must be the very first character; an indented "  # seed: 3" stays a plain comment.
    if (line.empty() || line[0] != '#' || colon == std::string::npos) return {};
    // The first colon splits the line, so a value may hold more of them. In "# seed: 3" the colon
    // is at 6: the five characters from 1 trim to "seed" and the rest to "3".
    std::string key = trimmed(line.substr(1, colon - 1)), value = trimmed(line.substr(colon + 1));
    if (key == "version") {
        h.version = value;
    } else if (key == "seed") {
        std::uint32_t seed = 0;
        if (!wholeNumber(value, seed)) return "seed expects a whole number from 0 to 4294967295";
        h.seed = seed;
    } else if (key == "scene") {
        if (value.empty()) return "scene expects a scene name or index";
        h.scene = value;
    } else if (key == "dt") {
        char* end = nullptr;
        float dt = std::strtof(value.c_str(), &end);
        // Written as !(dt >= ...) so that NaN, which strtof accepts and which fails every
        // comparison, is refused too. The end pointer refuses trailing text such as "0.016s".
        if (value.empty() || end != value.c_str() + value.size() || !(dt >= 1e-4f) || dt > 0.1f)
            return "dt expects seconds from 0.0001 to 0.1";
        h.dt = dt;
    } else if (key == "touch") {
        if (value != "0" && value != "1") return "touch expects 0 or 1";
        h.touch = value == "1";
    } else if (key == "today") {
        std::size_t dash = value.find('-');
        CalendarDay d;
        if (dash == std::string::npos || !wholeNumber(value.substr(0, dash), d.month) ||
            !wholeNumber(value.substr(dash + 1), d.day) || d.month < 1 || d.month > 12 || d.day < 1 ||
            d.day > 31)
            return "today expects a month and day as MM-DD";
        h.today = d;
    } else if (key == "settings") {
        // Collected in a local map, so a bad pair leaves the header's settings unset. An empty
        // value gives an empty map, which differs from no settings line at all; a key given twice
        // keeps its last value.
        std::map<std::string, int> settings;
        std::istringstream words(value);
        for (std::string pair; words >> pair;) {
            std::size_t eq = pair.find('=');
            int v = 0;
            if (eq == 0 || eq == std::string::npos || !wholeNumber(pair.substr(eq + 1), v))
                return "settings expects key=integer pairs";
            settings[pair.substr(0, eq)] = v;
        }
        h.settings = std::move(settings);
    }
    return {};
}
} // namespace

// Copies printable ASCII and whole UTF-8 sequences and escapes the rest byte by byte: a tab, 0x09,
// becomes \x09 from its high and low half. A backslash in the text is copied as it is, so the
// result is for reading and cannot be turned back with certainty.
std::string printable(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += text[i++];
        } else if (std::size_t n = c >= 0x80 ? utf8Length(text, i) : 0) {
            out.append(text, i, n);
            i += n;
        } else {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            // Just this one byte is skipped, so readable text right after a broken sequence is
            // still shown.
            ++i;
        }
    }
    return out;
}

InputScript InputScript::parse(std::istream& in, const std::string& name) {
    InputScript script;
    std::string line;
    // Blank and comment lines are counted too, so the number in a message matches what an editor
    // shows.
    for (int number = 1; std::getline(in, line); ++number) {
        // Editors on some systems start a UTF-8 file with a byte order mark.
        if (number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
        // Header fields count only until the first event is stored; a later "# seed: 3" is
        // ignored. This has to run before the comment is cut off below, because the header lives
        // in comments.
        if (script.events_.empty()) {
            std::string complaint = readHeaderField(line, script.header_);
            if (!complaint.empty())
                throw InputScriptError(printable(name) + ":" + std::to_string(number) + ": " +
                                       printable(complaint) + ", got \"" + printable(trimmed(line)) + "\"");
        }
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string timeText, verb;
        if (!(words >> timeText)) continue; // blank
        // Always throws, though its return type does not say so. The code below relies on that: it
        // reads *code, *button and *axis straight after a check that calls fail(). Were it ever to
        // return, those would read empty optionals.
        auto fail = [&](const std::string& what) -> void {
            throw InputScriptError(printable(name) + ":" + std::to_string(number) + ": " + printable(what) +
                                   " (expected \"<t> move <x> <y>\", \"<t> press primary|secondary\", "
                                   "\"<t> release primary|secondary\", \"<t> key escape|tab|f5\", "
                                   "\"<t> key <name> down|up\", \"<t> pad button <name> down|up\", "
                                   "\"<t> pad axis <name> <value>\", \"<t> focus lost|gained\", "
                                   "\"<t> screen full|windowed\" or \"<t> end\")");
        };
        InputEvent e;
        e.line = number;
        // The next word, which must name one of `choices`.
        auto oneOf = [&](std::initializer_list<std::pair<const char*, InputEvent::Kind>> choices,
                         const char* what) {
            std::string which;
            words >> which;
            for (const auto& [word, kind] : choices)
                if (which == word) return kind;
            fail(std::string("unknown ") + what + " \"" + which + "\"");
            // Not reached, since fail() throws; it gives the lambda a value on every path.
            return e.kind;
        };
        // stod reports text that is no number, or one out of range, with exceptions derived from
        // logic_error. InputScriptError derives from runtime_error, so the fail() inside this
        // block passes the handler and keeps its fuller message.
        try {
            std::size_t used = 0;
            e.time = std::stod(timeText, &used);
            // `used` catches trailing text: "1.5s" parses as 1.5 but uses 3 of 4 characters. The
            // 86400 in the message is kLongestScript written out, so the two must change together.
            if (used != timeText.size() || !std::isfinite(e.time) || e.time < 0 || e.time > kLongestScript)
                fail("bad time \"" + timeText + "\" (seconds from 0 to 86400)");
        } catch (const std::logic_error&) {
            fail("bad time \"" + timeText + "\"");
        }
        if (!(words >> verb)) fail("missing event");
        if (verb == "move") {
            e.kind = InputEvent::Kind::Move;
            if (!(words >> e.world.x >> e.world.y)) fail("move needs two numbers");
        } else if (verb == "press" || verb == "release") {
            e.kind = verb == "press" ? InputEvent::Kind::Press : InputEvent::Kind::Release;
            std::string which;
            // With no word left, `which` stays empty, matches neither name and is reported as an
            // unknown button "".
            words >> which;
            if (which == "primary")
                e.button = Button::Primary;
            else if (which == "secondary")
                e.button = Button::Secondary;
            else
                fail("unknown button \"" + which + "\"");
        } else if (verb == "key") {
            std::string which, edge;
            words >> which;
            std::optional<int> code = keyByName(which);
            if (!code) fail("unknown key \"" + which + "\"");
            // Whether a third word follows decides between a tap and a single edge: "key tab"
            // becomes Tab, "key tab down" becomes KeyDown with the key's code, and "key return"
            // alone is an error.
            if (!(words >> edge)) {
                // A bare "key escape", "key tab" or "key f5" is a tap of that key, as recordings always had.
                if (*code == key::Escape)
                    e.kind = InputEvent::Kind::Escape;
                else if (*code == key::Tab)
                    e.kind = InputEvent::Kind::Tab;
                else if (*code == key::F5)
                    e.kind = InputEvent::Kind::Reload;
                else
                    fail("key " + which + " needs down or up");
            } else if (edge == "down" || edge == "up") {
                e.kind = edge == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
                e.key = *code;
            } else {
                fail("key " + which + " expects down or up, got \"" + edge + "\"");
            }
        } else if (verb == "pad") {
            std::string what, which;
            words >> what >> which;
            if (what == "button") {
                auto button = padButtonByName(which);
                if (!button) fail("unknown pad button \"" + which + "\"");
                e.padButton = *button;
                std::string edge;
                words >> edge;
                if (edge != "down" && edge != "up")
                    fail("pad button " + which + " expects down or up, got \"" + edge + "\"");
                e.kind = edge == "down" ? InputEvent::Kind::PadDown : InputEvent::Kind::PadUp;
            } else if (what == "axis") {
                auto axis = padAxisByName(which);
                if (!axis) fail("unknown pad axis \"" + which + "\"");
                e.kind = InputEvent::Kind::PadAxis;
                e.padAxis = *axis;
                bool trigger = *axis == PadAxis::LeftTrigger || *axis == PadAxis::RightTrigger;
                // Triggers rest at 0 and sticks at the middle of their range, so -0.5 is accepted
                // for leftx but refused for lefttrigger.
                if (!(words >> e.axisValue) || !std::isfinite(e.axisValue) || e.axisValue > 1 ||
                    e.axisValue < (trigger ? 0.0f : -1.0f))
                    fail(std::string("pad axis ") + which + " expects a value from " +
                         (trigger ? "0" : "-1") + " to 1");
            } else {
                fail("pad expects \"button\" or \"axis\", got \"" + what + "\"");
            }
        } else if (verb == "screen") {
            e.kind = InputEvent::Kind::Screen;
            std::string which;
            words >> which;
            if (which != "full" && which != "windowed") fail("unknown screen mode \"" + which + "\"");
            e.fullscreen = which == "full";
        } else if (verb == "end") {
            e.kind = InputEvent::Kind::End;
        } else if (verb == "focus") {
            e.kind = oneOf({{"lost", InputEvent::Kind::FocusLost}, {"gained", InputEvent::Kind::FocusGained}},
                           "focus change");
        } else {
            fail("unknown event \"" + verb + "\"");
        }
        // Leftover words are an error, so a slip such as "9.5 end now" is reported instead of
        // being half understood.
        std::string extra;
        if (words >> extra) fail("unexpected \"" + extra + "\"");
        script.events_.push_back(e);
    }
    // Lines may stand in any order in the file, but apply() stops at the first event not yet due
    // and so needs them sorted. The sort must be stable: a press and a release both at 1.0 have to
    // keep their file order, or the button could end up held.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    // A recording always ends with "end"; one cut off after a whole line would otherwise replay
    // for ever, standing still after its last event. It stops a second after that event.
    bool recording = script.header_.dt.has_value();
    bool ends = std::any_of(script.events_.begin(), script.events_.end(),
                            [](const InputEvent& e) { return e.kind == InputEvent::Kind::End; });
    if (recording && !ends) {
        InputEvent end;
        end.kind = InputEvent::Kind::End;
        // With a last event at 9.5 the end falls at 10.5; with no events at all it falls at 1.0.
        // Being later than everything before it, it can be appended after the sort. Its line stays
        // 0, as no line of the file holds it.
        end.time = (script.events_.empty() ? 0.0 : script.events_.back().time) + kAfterCutShort;
        script.events_.push_back(end);
        script.cutShort_ = true;
    }
    return script;
}

InputScript InputScript::load(const std::string& file) {
    std::error_code ec;
    // The overload with an error code does not throw when the path cannot be examined; the open
    // below then reports the problem.
    if (std::filesystem::is_directory(file, ec))
        throw InputScriptError(printable(file) + ": is a folder, not an input script");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw InputScriptError(printable(file) + ": cannot open the input script");
    // Read whole before parsing, so a read that fails (a failing disk, a device) is an error
    // rather than the end of the script, and an endless stream (/dev/zero) stops at a size no
    // script reaches.
    std::string text;
    char buf[1 << 16];
    // The last block is normally short: read() then fails, yet gcount() still holds bytes to keep.
    // A file of 100000 bytes comes as 65536 and then 34464, and testing read() alone would lose
    // the second part.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        // Checked after each block, so the text held never passes the limit by more than one
        // buffer.
        if (text.size() > kMostScriptBytes)
            throw InputScriptError(printable(file) + ": is larger than " +
                                   std::to_string(kMostScriptBytes >> 20) +
                                   " MB, more than any input script; not read further");
        if (in.eof()) break;
    }
    // Reaching the end sets the fail bit along with the end bit, which is normal; failure without
    // the end, or a bad stream, is a read error. EIO stands in when errno is 0, so the message
    // does not describe success.
    if (in.bad() || (!in.eof() && in.fail()))
        throw InputScriptError(printable(file) + ": cannot read the input script (" +
                               std::strerror(errno ? errno : EIO) + ")");
    std::istringstream lines(text);
    InputScript script = parse(lines, file);
    if (script.cutShort_)
        log::warning(printable(file) + ": the recording has no \"end\" line (it was cut short); the "
                                       "replay stops a second after its last event");
    return script;
}

void InputScript::apply(Runtime& runtime, double frameStart) {
    Input& input = runtime.input();
    // Takes everything due by this frame, however many events that is. A long frame from 1.0 to
    // 1.5 leaves the events between those times to the next call, where they are applied together
    // in order.
    while (next_ < events_.size() && events_[next_].time <= frameStart + kEpsilon) {
        const InputEvent& e = events_[next_++];
        switch (e.kind) {
        case InputEvent::Kind::Move: {
            input.pointerWorld = {e.world.x, e.world.y, 0};
            // Keep a matching screen point for code that reads it (UI hit tests).
            Scene* scene = runtime.scene();
            // Without a scene or a camera the screen point keeps its old value. It is worked out
            // at the move alone, so a camera that moves later does not change it until the next
            // move event.
            if (Camera* cam = scene ? scene->findObjectOfType<Camera>() : nullptr)
                input.pointerScreen = cam->worldToScreen(input.pointerWorld, kViewSize);
            break;
        }
        case InputEvent::Kind::Press:
            input.press(e.button);
            break;
        case InputEvent::Kind::Release:
            input.release(e.button);
            break;
        case InputEvent::Kind::Escape:
            // A tap sets this flag and nothing else; it does not go through keyDown(), and no
            // matching KeyUp is needed.
            input.escapePressed = true;
            break;
        case InputEvent::Kind::Tab:
            input.tabPressed = true;
            break;
        case InputEvent::Kind::Reload:
            input.reloadPressed = true;
            break;
        case InputEvent::Kind::KeyDown:
            input.keyDown(e.key);
            break;
        case InputEvent::Kind::KeyUp:
            input.keyUp(e.key);
            break;
        case InputEvent::Kind::PadDown:
            input.padDown(e.padButton);
            break;
        case InputEvent::Kind::PadUp:
            input.padUp(e.padButton);
            break;
        case InputEvent::Kind::PadAxis:
            // The value is a level, not an edge: apply() leaves it in place until another event
            // for the same axis replaces it.
            input.padAxes[static_cast<int>(e.padAxis)] = e.axisValue;
            break;
        case InputEvent::Kind::FocusLost:
            focus_.lost(runtime);
            break;
        case InputEvent::Kind::FocusGained:
            focus_.gained(runtime);
            break;
        case InputEvent::Kind::Screen:
            runtime.display().fullscreen = e.fullscreen;
            break;
        case InputEvent::Kind::End:
            // The flag is never cleared, and the cursor already stands past this event, so another
            // call would carry on with what follows. The caller has to look at ended() after each
            // apply() and stop there.
            ended_ = true;
            return; // what follows belongs to no frame
        }
    }
}

} // namespace engine
