// The careless player: clears wild ground and sows whatever it can afford, anywhere, at
// random; it waters what asks for water, but never merges or sells.
#pragma once

#include "app/autoplay/planner.h"

#include <cstdint>
#include <random>

namespace app {

class Careless : public Planner {
public:
    explicit Careless(std::uint32_t seed) : random_(seed) {}
    std::optional<Gesture> next(const FieldView& view, bool touch, double now) override;

private:
    template <class T> T* any(const std::vector<T*>& items) {
        return items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random_)];
    }
    std::mt19937 random_;
};

} // namespace app
