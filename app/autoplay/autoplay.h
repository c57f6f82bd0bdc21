// A bot player: each frame, before the frame runs, it looks at the scene (read only) and sets
// the pointer and the button edges in the frame's input, the way a player's mouse would.
// It never changes game state itself, so everything it does goes through the same press
// routing and rules as a player's clicks. On the title screen it presses Start.
#pragma once

#include "app/autoplay/controller.h"
#include "app/autoplay/planner.h"
#include "app/autoplay/pointer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Runtime;
} // namespace engine

namespace app {

enum class Strategy { Idle, Careless, Sensible };

// "idle", "careless" or "sensible", each optionally with ":keys" or ":pad" (the bot plays with
// the keys alone or with a game controller instead of the mouse); nothing for any other name.
std::optional<Strategy> parseStrategy(const std::string& name);
Device parseDevice(const std::string& name);

class Autoplay {
public:
    Autoplay(Strategy strategy, std::uint32_t seed, Device device = Device::Mouse);

    // Call after the backend has fed the frame's input and before the frame runs.
    void drive(engine::Runtime& runtime);

private:
    // When the bot first saw the current title screen (it waits for the screen to show).
    double titleSince(double now);

    std::unique_ptr<Planner> planner_; // none for the idle bot
    std::optional<double> titleSeen_;
    Pointer pointer_;
    Device device_ = Device::Mouse;
    Controller controller_{Device::Keys}; // for the keys or the pad
    double nextLook_ = 0;                 // when to look at the field again after finding nothing to do
};

} // namespace app
