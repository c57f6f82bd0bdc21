#include "game/market/hand_targets.h"

#include "engine/core/scene.h"

#include "game/flow/hand.h"
#include "game/flow/hand_actions.h"
#include "game/flow/hand_steering.h"
#include "game/market/move_obj.h"
#include "game/market/selling.h"

namespace game {

namespace {

using hand::Under;
using Target = HandActions::Target;

Target stall(engine::Scene& scene, const Hand&, const engine::GameObject* carried) {
    if (!carried) return {};
    for (auto* s : scene.findObjectsOfType<Selling>())
        if (s->armedWith(*carried)) return {Under::Stall, &s->gameObject()};
    return {};
}

// The first card on offer that the empty hand is over.
Target cards(engine::Scene& scene, const Hand& hand, const engine::GameObject* carried) {
    if (carried || hand.havePlant) return {};
    for (auto* card : scene.findObjectsOfType<MoveObj>())
        if (card->offered()) return {Under::Card, &card->gameObject()};
    return {};
}

// The cards still on the shelf and the stall are places the keys and the stick stop at.
void marketStops(engine::Scene& scene, std::vector<engine::Vec3>& out) {
    for (auto* card : scene.findObjectsOfType<MoveObj>())
        if (!card->isGet && !card->gameObject().removing()) out.push_back(card->gameObject().position());
    for (auto* s : scene.findObjectsOfType<Selling>())
        out.push_back(s->gameObject().position());
}

} // namespace

void registerMarketTargets() {
    HandSteering::addStops(&marketStops);
    HandActions::addProbe(HandActions::Precedence::Stall, &stall);
    HandActions::addProbe(HandActions::Precedence::Card, &cards);
}

} // namespace game
