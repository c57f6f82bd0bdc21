// A bot player: each frame, before the frame runs, it looks at the scene (read only) and sets
// the pointer and the button edges in the frame's input, the way a player's mouse would.
// It never changes game state itself, so everything it does goes through the same press
// routing and rules as a player's clicks.
#pragma once

#include "engine/core/math.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace engine {
class Runtime;
class GameObject;
} // namespace engine

namespace app {

enum class Strategy { Idle, Careless, Sensible };

// "idle", "careless" or "sensible"; nothing for any other name.
std::optional<Strategy> parseStrategy(const std::string& name);

class Autoplay {
public:
    Autoplay(Strategy strategy, std::uint32_t seed) : strategy_(strategy), random_(seed) {}

    // Call after the backend has fed the frame's input and before the frame runs.
    void drive(engine::Runtime& runtime);

private:
    // One pointer gesture: go to `where`, settle, press, hold for `hold` seconds (0: a click),
    // release, then rest a moment before the next decision.
    struct Gesture {
        engine::Vec3 where{};
        float hold = 0;
        bool secondary = false; // the cancel button instead of the primary one
        // Touch mode carries by dragging: after the hold the finger moves here, still down,
        // and lifts there.
        std::optional<engine::Vec3> dragTo;
    };
    enum class Phase { Choose, Settle, Hold, Rest };

    std::optional<Gesture> choose(engine::Runtime& runtime);
    std::optional<Gesture> carrying(engine::Runtime& runtime, engine::GameObject& carried);
    Gesture touchDrag(Gesture g, engine::Vec3 to) const;
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

    Strategy strategy_;
    std::mt19937 random_;
    Phase phase_ = Phase::Choose;
    Gesture gesture_{};
    double phaseStart_ = 0;
    int frames_ = 0; // frames spent in the current phase
    bool touch_ = false;
    bool selling_ = false; // the crop it lifts goes to the stall
};

} // namespace app
