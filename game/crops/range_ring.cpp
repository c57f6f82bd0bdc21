/*
 * Decides each frame from the state of the parent crop whether a range circle shows, how large and
 * where, then fits the child's sprite to it. lookFor reads the crop, the hand and the plot under
 * the pointer and changes nothing; Update applies its answer, and a radius of 0 hides the sprite.
 */
#include "game/crops/range_ring.h"

#include "engine/media/sprite.h"

#include "game/combat/shoot.h"
#include "game/crops/land_clearing.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ground.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/hand.h"
#include "game/match/match.h"

#include <cmath>

namespace game {

namespace {

// A turret without a bullet has no range to show, whatever its bulletDistance says.
float rangeOf(const engine::GameObject& crop) {
    auto* turret = crop.getComponent<Shoot>();
    return turret && turret->bullet ? turret->bulletDistance : 0;
}

} // namespace

RangeRing::Look RangeRing::lookFor(const engine::GameObject& crop) {
    auto* p = crop.getComponent<Plant>();
    auto* hand = service<Hand>();
    auto* clearing = service<LandClearing>();
    if (!p || !hand || !clearing) return {};
    engine::GameObject* under = clearing->_ground.get();
    auto* plot = under ? under->getComponent<PlantGround>() : nullptr;
    engine::GameObject* held = plot ? plot->plant.get() : nullptr;
    auto* follow = crop.getComponent<FollowMouse>();
    if (follow && follow->isCarried) {
        engine::GameObject* preview = p->_shadow.get();
        if (!preview) return {rangeOf(crop), crop.position()};
        auto* q = held ? held->getComponent<Plant>() : nullptr;
        // The plot can still name the carried crop for a frame after the lift, hence the test that
        // q is another crop.
        if (q && q != p && q->cardID == p->cardID && p->nextLevel)
            if (const engine::GameObject* next = p->nextLevel.get())
                return {rangeOf(*next), preview->position()};
        return {rangeOf(crop), preview->position()};
    }
    if (p->isplant && held == &crop && !hand->havePlant) return {rangeOf(crop), crop.position()};
    return {};
}

void RangeRing::Update() {
    engine::GameObject* crop = gameObject().parent();
    Look look = crop ? lookFor(*crop) : Look{};
    auto* sprite = gameObject().getComponent<engine::Sprite>();
    if (!sprite) return;
    sprite->visible = look.radius > 0;
    if (!sprite->visible) return;
    gameObject().setPosition(look.centre);
    engine::Vec3 s = crop->lossyScale();
    // The sprite inherits the crop's scale, so the size is divided by it: radius 3 on a crop
    // scaled by 2 gives size 3, drawn 6 wide. A mirrored crop has a negative scale, and a zero one
    // would divide by zero.
    float sx = s.x != 0 ? std::abs(s.x) : 1, sy = s.y != 0 ? std::abs(s.y) : 1;
    sprite->size = {2 * look.radius / sx, 2 * look.radius / sy};
}

} // namespace game
