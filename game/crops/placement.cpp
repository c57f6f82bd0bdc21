/*
 * Holds the steps that put a carried object over or onto a plot: finding what the hand touches,
 * showing a preview there and handing the object to the plot. The touched tile comes from
 * LandClearing's `_ground`, so these helpers follow the hand's contact and not the object's own
 * collider.
 */
#include "game/crops/placement.h"

#include "engine/content/instantiate.h"
#include "engine/physics/collider.h"

#include "game/crops/flash.h"
#include "game/crops/land_clearing.h"
#include "game/crops/plant_ground.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/hand.h"
#include "game/match/match.h"

namespace game {

// Works on an empty ref as well, so callers can run it every frame without a check.
void removeAndForget(engine::Scene& scene, engine::Ref<>& ref) {
    if (auto* o = ref.get()) scene.remove(o);
    ref.reset();
}

PlantGround* plotOf(engine::GameObject* touched) {
    return touched && touched->tag == "plantGround" ? touched->getComponent<PlantGround>() : nullptr;
}

engine::GameObject* touchedWhileCarried(const engine::GameObject& object) {
    auto* follow = object.getComponent<FollowMouse>();
    // An object without FollowMouse counts as not carried.
    if (!follow || !follow->isCarried) return nullptr;
    auto* clearing = service<LandClearing>();
    return clearing ? clearing->_ground.get() : nullptr;
}

void touchableWhileStanding(engine::GameObject& object, bool standing) {
    if (auto* collider = object.getComponent<engine::Collider>(); collider && collider->enabled != standing)
        collider->setEnabled(standing);
}

void standOnPlot(PlantGround& plot, engine::GameObject& object) {
    if (auto* hand = service<Hand>()) hand->ParkHand();
    plot.Hold(&object);
    object.setPosition(PlantGround::standPosition(plot.gameObject()));
}

void placePreview(engine::Ref<>& preview, const engine::TemplateRef& tmpl, engine::Vec3 at,
                  engine::GameObject& carried) {
    // A shown preview is just moved, so its picture is the one copied when it was spawned.
    if (auto* existing = preview.get()) {
        existing->setPosition(at);
        return;
    }
    preview = engine::instantiate(*carried.scene(), tmpl, at);
    if (auto* copy = preview.get()) {
        auto* mine = mainSprite(carried);
        auto* theirs = mainSprite(*copy);
        // If either side has no sprite, the preview keeps its template's picture.
        if (mine && theirs) {
            theirs->image = mine->image;
            theirs->size = mine->size; // the preview shows the object at its own size
        }
    }
}

} // namespace game
