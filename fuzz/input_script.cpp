// Fuzz target: one input is the text of an input script (--input FILE). It is parsed and, when
// it parses, played into a runtime's input frame by frame. A malformed script must end in an
// InputScriptError; the events of a good one come out in time order, within a day of play.
#include "engine/backend/headless/input_script.h"

#include "engine/core/runtime.h"
#include "engine/core/scene.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::Runtime runtime;
    static bool ready = (runtime.newScene("fuzz"), true);
    (void)ready;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        engine::InputScript script = engine::InputScript::parse(in, "fuzz.txt");
        double last = 0;
        for (const auto& e : script.events()) {
            if (!(e.time >= last && e.time <= 24 * 60 * 60) || e.line < 1) std::abort();
            last = e.time;
        }
        // Frames a second apart until every event is applied: a day of play at most.
        for (double t = 0; !script.done(); t += 1) {
            if (t > 24 * 60 * 60 + 1) std::abort();
            runtime.input().beginFrame();
            script.apply(runtime, t);
        }
    } catch (const engine::InputScriptError&) {
    }
    return 0;
}
