/*
 * Sets and clears the target of the Enemy on the parent object from the trigger contacts of its
 * own child collider. The parent is looked up at each contact, so no reference to it is stored.
 * With several plants in contact, the last one reported wins.
 */
#include "game/enemies/enemy_finder.h"

#include "engine/content/validator.h"
#include "engine/physics/collider.h"

#include "game/enemies/enemy.h"

namespace game {

Enemy* EnemyFinder::owner() const {
    engine::GameObject* parent = gameObject().parent();
    return parent ? parent->getComponent<Enemy>() : nullptr;
}

void EnemyFinder::validate(engine::Validator& v) const {
    engine::GameObject* parent = gameObject().parent();
    // The contact handlers silently do nothing without an Enemy on the parent, so the content
    // check is where a misplaced finder shows up.
    v.require(parent && parent->getComponent<Enemy>(), "an EnemyFinder's parent carries the Enemy it serves");
    v.require(gameObject().getComponent<engine::Collider>() != nullptr,
              "an EnemyFinder needs its own collider");
}

void EnemyFinder::OnTriggerStay(engine::GameObject& other) {
    if (other.tag != "plant") return;
    if (auto* enemy = owner()) enemy->target = &other;
}

void EnemyFinder::OnTriggerExit(engine::GameObject& other) {
    if (other.tag != "plant") return;
    if (auto* enemy = owner()) enemy->target.reset();
}

} // namespace game
