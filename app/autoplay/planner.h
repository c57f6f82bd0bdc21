// A strategy of the bot: asked whenever the pointer is free, it looks at the field and names
// the next gesture, or nothing for now.
#pragma once

#include "app/autoplay/gesture.h"

#include <optional>

namespace app {

struct FieldView;

class Planner {
public:
    virtual ~Planner() = default;
    // `now` is the real time in seconds; `touch` whether the input is in touch mode.
    virtual std::optional<Gesture> next(const FieldView& view, bool touch, double now) = 0;
};

// What every strategy does with an object on the hand that it does not want to put down:
// a bought seed goes back to its card (the cancel button; in touch mode a lift off the plots).
Gesture giveBack(const FieldView& view, bool touch);

} // namespace app
