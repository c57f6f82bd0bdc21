// Checks a component makes of its object after a load ("child 4 must exist and carry a
// ParticleEmitter"); failures become content errors that name the file and the JSON path.
#pragma once

#include "engine/content/content_error.h"
#include "engine/core/game_object.h"

#include <sstream>
#include <string>

namespace engine {

class Validator {
public:
    // Bounds that fit most designer numbers: an amount (coins, a price, health, damage) and a
    // time in seconds. Generous for any sensible content, far from where sums overflow.
    static constexpr int kMostAmount = 1'000'000;
    static constexpr float kLongestTimer = 3600;

    Validator(std::string file, std::string jsonPath) : file_(std::move(file)), path_(std::move(jsonPath)) {}

    [[noreturn]] void fail(const std::string& expected) const { throw ContentError(file_, path_, expected); }

    // Child `index` of `object` exists (and carries component type T when T is given).
    template <class T = void> GameObject& requireChild(const GameObject& object, std::size_t index) const {
        GameObject* c = object.child(index);
        if (!c) fail("object \"" + object.name + "\" needs a child " + std::to_string(index));
        if constexpr (!std::is_void_v<T>) {
            if (!c->getComponent<T>())
                fail("child " + std::to_string(index) + " (\"" + c->name + "\") of \"" + object.name +
                     "\" must carry a " + T::kTypeName);
        }
        return *c;
    }
    void require(bool condition, const std::string& expected) const {
        if (!condition) fail(expected);
    }
    // A number a designer sets (a purse, a price, a count, a timer, a rate) lies from `lo` to
    // `hi`, so no rule meets a value that overflows it or stalls the frame; reported at the field.
    template <class T> void range(const std::string& name, T value, T lo, T hi) const {
        if (value >= lo && value <= hi) return;
        field(name).fail("expected a number from " + number(lo) + " to " + number(hi) + ", got " +
                         number(value));
    }
    // The same checks, reported at one field of the component ("/objects/2/components/0/seasonNum").
    Validator field(const std::string& name) const { return Validator(file_, path_ + "/" + name); }

private:
    template <class T> static std::string number(T value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    std::string file_, path_;
};

} // namespace engine
