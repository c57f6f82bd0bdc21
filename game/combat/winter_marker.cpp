/*
 * Turns the sign of a winter value into a sprite tint and at most one visible arrow. Just the sign
 * counts, so -0.1 and -5 look the same.
 */
#include "game/combat/winter_marker.h"

#include "engine/media/sprite.h"

#include "game/frontend/options.h"

namespace game {

namespace {
// A winter value below 0 raises the fire rate in winter (Shoot::fireRate), above 0 lowers it.
constexpr engine::Color kFasterInWinter{0, 0.6f, 1, 0.7f};
constexpr engine::Color kSlowerInWinter{1, 0, 0, 0.7f};
constexpr engine::Color kWinterAsEver{1, 1, 1, 0.7f};

void showArrow(engine::GameObject& marker, const char* name, bool on) {
    if (auto* arrow = marker.findChild(name); arrow && arrow->activeSelf() != on) arrow->setActive(on);
}
} // namespace

void showWinterMarker(engine::GameObject& marker, float extraWinterDebuff) {
    // Exactly 0 is neither faster nor slower: the tint is white and both arrows are hidden.
    bool faster = extraWinterDebuff < 0;
    bool slower = extraWinterDebuff > 0;
    if (auto* sprite = marker.getComponent<engine::Sprite>()) {
        sprite->color = faster ? kFasterInWinter : slower ? kSlowerInWinter : kWinterAsEver;
        // Must follow the tint, which brings its own alpha of 0.7 and would undo the opaque
        // setting.
        if (options::highContrastOn()) sprite->color.a = 1;
    }
    showArrow(marker, kWinterFasterArrow, faster);
    showArrow(marker, kWinterSlowerArrow, slower);
}

} // namespace game
