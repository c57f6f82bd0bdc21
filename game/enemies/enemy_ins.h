// The enemy spawner's state that the rest of the game reads: whether the last boss wave has
// been released and which of its bosses still stand.
#pragma once

#include "engine/content/fields.h"

namespace game {

class EnemyIns : public engine::Component {
    ENGINE_COMPONENT(EnemyIns)
public:
    static EnemyIns* Instance();

    std::vector<engine::Ref<>> _boss;
    bool isEnd = false;

    void fields(engine::Fields& f) override { f("_boss", _boss)("isEnd", isEnd); }

private:
    static engine::Ref<EnemyIns> instance;
};

} // namespace game
