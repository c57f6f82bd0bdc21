/*
 * Shared steps for an object carried over the field, built around refs: a set preview ref stands
 * for an existing preview, so spawning fills it and removal empties it.
 */
#include "game/crops/placement.h"

#include "engine/content/instantiate.h"

#include "game/crops/flash.h"
#include "game/crops/plant_ground.h"

namespace game {

// The ref is emptied in the same call, so a caller that tests it next already sees no object.
void removeAndForget(engine::Scene& scene, engine::Ref<>& ref) {
    if (auto* o = ref.get()) scene.remove(o);
    ref.reset();
}

PlantGround* plotOf(engine::GameObject* touched) {
    return touched && touched->tag == "plantGround" ? touched->getComponent<PlantGround>() : nullptr;
}

void placePreview(engine::Ref<>& preview, const engine::TemplateRef& tmpl, engine::Vec3 at,
                  engine::GameObject& carried) {
    // Later calls only move the preview; its picture stays the one copied at the spawn.
    if (auto* existing = preview.get()) {
        existing->setPosition(at);
        return;
    }
    preview = engine::instantiate(*carried.scene(), tmpl, at);
    if (auto* copy = preview.get()) {
        auto* mine = mainSprite(carried);
        auto* theirs = mainSprite(*copy);
        if (mine && theirs) {
            theirs->image = mine->image;
            theirs->size = mine->size; // the preview shows the object at its own size
        }
    }
}

} // namespace game
