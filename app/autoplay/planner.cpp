#include "app/autoplay/planner.h"

namespace app {

Gesture giveBack(const FieldView&, bool touch) {
    // Beside the field, over nothing the hand could use: a mouse cancels with the second
    // button there, a finger by lifting there.
    return Gesture{{4.5f, 1.5f, 0}, 0, !touch};
}

} // namespace app
