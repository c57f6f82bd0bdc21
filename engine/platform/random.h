// The one seeded random source (--seed). Draws: integers with the upper bound excluded,
// reals with both bounds included, a point inside the unit sphere.
#pragma once

#include "engine/core/math.h"

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }

    // [a, b); returns a when the range is empty.
    int range(int a, int b) {
        if (b <= a) return a;
        return std::uniform_int_distribution<int>(a, b - 1)(gen_);
    }
    // [a, b]
    float range(float a, float b) {
        if (b <= a) return a;
        double u = static_cast<double>(gen_()) / static_cast<double>(std::mt19937::max());
        return static_cast<float>(a + (b - a) * u);
    }
    Vec3 insideUnitSphere() {
        for (;;) {
            Vec3 p{range(-1.f, 1.f), range(-1.f, 1.f), range(-1.f, 1.f)};
            if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
        }
    }

private:
    std::mt19937 gen_;
};

} // namespace engine
