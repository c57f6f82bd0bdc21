#include "game/crops/ground.h"

#include "engine/content/instantiate.h"
#include "engine/content/validator.h"
#include "engine/media/sprite.h"
#include "engine/physics/collider.h"

namespace game {

void Ground::validate(engine::Validator& v) const {
    v.require(static_cast<bool>(newGround), "a wild tile needs \"newGround\", the plot that replaces it");
}

void Ground::CreatNewGround() {
    engine::instantiate(scene(), newGround, gameObject().position());
    for (auto* child : gameObject().children())
        if (auto* sprite = child->getComponent<engine::Sprite>()) sprite->visible = false;
    // Ending the hand's contact now drops the clearing bar and the price label at once.
    if (auto* collider = gameObject().getComponent<engine::Collider>()) collider->setEnabled(false);
    scene().remove(&gameObject());
}

} // namespace game
