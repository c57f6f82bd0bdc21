// What the bot sees of the match when it decides: a read-only snapshot of the scene taken
// through the game's own components (the hand, the calendar, tiles, plots, seeds, crops, the
// shop row, the stall). Nothing here changes the scene.
#pragma once

#include "engine/core/math.h"

#include <vector>

namespace engine {
class Component;
class GameObject;
class Scene;
} // namespace engine

namespace game {
class Enemy;
class Ground;
class Hand;
class LandClearing;
class Outcome;
class Purse;
class MoveObj;
class Plant;
class PlantChoose;
class PlantGround;
class Refresh;
class SeasonCtrl;
class Seed;
class Selling;
} // namespace game

namespace app {

engine::Vec3 at(const engine::Component* c);

struct FieldView {
    game::Hand* hand = nullptr;
    game::Purse* purse = nullptr;
    game::Outcome* outcome = nullptr;
    game::LandClearing* clearing = nullptr;
    game::SeasonCtrl* calendar = nullptr; // may be missing in a bare scene
    engine::GameObject* carried = nullptr;
    std::vector<game::Ground*> tiles;      // wild ground
    std::vector<game::PlantGround*> plots; // every plot
    std::vector<game::PlantGround*> free;  // plots with nothing on them
    std::vector<game::Plant*> crops;       // planted crops
    std::vector<game::Seed*> seeds;        // sown seeds
    std::vector<game::Enemy*> enemies;     // enemies still alive
    std::vector<game::MoveObj*> offers;    // cards shown and still for sale
    std::vector<game::MoveObj*> cards;     // every card in the row, bought ones included
    game::Selling* stall = nullptr;
    game::Refresh* refresh = nullptr;
    game::PlantChoose* row = nullptr;

    // Nothing to look at: no hand (or no purse, outcome or clearing on it), or the match is over.
    static FieldView of(engine::Scene* scene);
    bool playing() const;
    int coin() const;
    // The shop row is dealing: a refresh is under way or a card is still being revealed (a
    // player waits to see the whole row before paying for another).
    bool dealing() const;
    // The middle of the field (tiles and plots together).
    engine::Vec3 centre() const;
    // What a middling card of the shop's list costs now: what a new row is likely to ask.
    int typicalPrice() const;
};

// The element of `items` nearest to `to`.
template <class T> T* nearest(const std::vector<T*>& items, engine::Vec3 to) {
    T* best = nullptr;
    float bestDistance = 0;
    for (T* item : items)
        if (float d = engine::distance(at(item), to); !best || d < bestDistance) {
            bestDistance = d;
            best = item;
        }
    return best;
}

} // namespace app
