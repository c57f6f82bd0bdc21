// The enemy's feeler: a child collider a little larger than the body. Whatever seed or crop
// it rests on becomes its enemy's target, also one the search would not choose (a seed, or a
// crop beyond the search radius); the target lapses when the contact ends.
#pragma once

#include "engine/content/fields.h"

namespace game {

class Enemy;

class EnemyFinder : public engine::Component {
    ENGINE_COMPONENT(EnemyFinder)
public:
    void OnTriggerEnter(engine::GameObject& other) override { OnTriggerStay(other); }
    void OnTriggerStay(engine::GameObject& other) override;
    void OnTriggerExit(engine::GameObject& other) override;
    void validate(engine::Validator& v) const override;

private:
    Enemy* owner() const;
};

} // namespace game
