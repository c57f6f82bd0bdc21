#include "app/autoplay/field_view.h"

#include "engine/core/scene.h"

#include "game/crops/ground.h"
#include "game/crops/land_clearing.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/enemies/enemy.h"
#include "game/flow/hand.h"
#include "game/flow/outcome.h"
#include "game/flow/purse.h"
#include "game/flow/season_ctrl.h"
#include "game/market/move_obj.h"
#include "game/market/plant_choose.h"
#include "game/market/price.h"
#include "game/market/refresh.h"
#include "game/market/selling.h"
#include "game/match/match.h"

#include <algorithm>

namespace app {

namespace {
// The active components of a type, in creation order. Looking through every object of the
// scene for the shop's few cards, buttons and stall was most of the bot's look at the field;
// which objects carry one changes only when objects come, go or get components, so the list
// of all of them (active or not) is kept until then and only their activity is read anew.
template <class T> std::vector<T*> active(engine::Scene& scene) {
    struct Kept {
        std::uint64_t scene = 0, population = 0;
        std::vector<T*> all;
    };
    static Kept kept;
    if (kept.scene != scene.serial() || kept.population != engine::populationVersion()) {
        kept.scene = scene.serial();
        kept.population = engine::populationVersion();
        kept.all = scene.findObjectsOfType<T>(true);
    }
    std::vector<T*> out;
    for (T* c : kept.all)
        if (c->gameObject().activeInHierarchy() && !c->gameObject().removing()) out.push_back(c);
    return out;
}
// Field objects by their tag: the scene keeps an index of tags, so this is far cheaper than
// looking through every object for a component.
template <class T> std::vector<T*> tagged(engine::Scene& scene, const char* tag) {
    std::vector<T*> out;
    for (engine::GameObject* o : scene.findAllWithTag(tag))
        if (T* c = o->removing() ? nullptr : o->getComponent<T>()) out.push_back(c);
    return out;
}
} // namespace

engine::Vec3 at(const engine::Component* c) {
    return c->gameObject().position();
}

FieldView FieldView::of(engine::Scene* scene) {
    FieldView v;
    if (!scene) return v;
    v.hand = game::findService<game::Hand>();
    v.purse = game::findService<game::Purse>();
    v.outcome = game::findService<game::Outcome>();
    v.clearing = game::findService<game::LandClearing>();
    if (!v.hand || !v.purse || !v.outcome || !v.clearing) {
        v.hand = nullptr;
        return v;
    }
    v.calendar = game::SeasonCtrl::Instance();
    v.carried = v.hand->plant.get();
    v.tiles = tagged<game::Ground>(*scene, "ground");
    v.plots = tagged<game::PlantGround>(*scene, "plantGround");
    for (auto* plot : v.plots)
        if (!plot->plant.get()) v.free.push_back(plot);
    for (auto* crop : tagged<game::Plant>(*scene, "plant"))
        if (crop->isplant && !crop->issell) v.crops.push_back(crop);
    for (auto* seed : tagged<game::Seed>(*scene, "plant"))
        if (seed->isplant && !seed->isGrow) v.seeds.push_back(seed);
    for (auto* enemy : tagged<game::Enemy>(*scene, "enemy"))
        if (!enemy->isDeath) v.enemies.push_back(enemy);
    v.cards = active<game::MoveObj>(*scene);
    for (auto* card : v.cards)
        if (card->isShown && !card->isGet && card->price > 0) v.offers.push_back(card);
    if (auto stalls = active<game::Selling>(*scene); !stalls.empty()) v.stall = stalls.front();
    for (auto* button : active<game::Refresh>(*scene)) {
        auto* shop = button->plantShop.get();
        if (auto* row = shop ? shop->getComponent<game::PlantChoose>() : nullptr) {
            v.refresh = button;
            v.row = row;
            break;
        }
    }
    return v;
}

bool FieldView::playing() const {
    return hand && outcome && !outcome->isOver;
}

bool FieldView::dealing() const {
    if (row && row->filling()) return true;
    for (auto* card : cards)
        if (!card->isShown) return true;
    return false;
}

int FieldView::coin() const {
    return purse ? purse->coin : 0;
}

// Every tile and plot weighs the same, so clearing ground need not shift the middle much. An empty
// field gives the zero vector instead of dividing by zero.
engine::Vec3 FieldView::centre() const {
    engine::Vec3 sum{};
    int n = 0;
    for (auto* t : tiles)
        sum = sum + at(t), ++n;
    for (auto* p : plots)
        sum = sum + at(p), ++n;
    return n ? sum * (1.0f / static_cast<float>(n)) : sum;
}

// Prices come from the shop's whole list, not the cards on show, and follow the season when there
// is a calendar. Entries without a card or a positive base price are skipped; with none left the
// answer is 0.
int FieldView::typicalPrice() const {
    std::vector<int> prices;
    if (row)
        for (const auto& card : row->buildList)
            if (const auto* c = card.get() ? card.get()->getComponent<game::MoveObj>() : nullptr)
                if (int base = game::MoveObj::basePrice(c->obj); base > 0)
                    prices.push_back(calendar ? game::seasonalPrice(base, calendar->season, calendar->year)
                                              : base);
    if (prices.empty()) return 0;
    // Only the middle element has to be in place, so a full sort is not needed. With an even count
    // the upper middle is taken: 4, 10, 6, 8 gives index 2, which is 8.
    std::nth_element(prices.begin(), prices.begin() + prices.size() / 2, prices.end());
    return prices[prices.size() / 2];
}

} // namespace app
