#include "app/autoplay/autoplay.h"

#include "engine/core/runtime.h"
#include "engine/media/camera.h"

#include "game/crops/ground.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/flow/mouse_ctrl.h"
#include "game/market/move_obj.h"
#include "game/market/plant_choose.h"
#include "game/market/refresh.h"
#include "game/market/selling.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace app {

namespace {
constexpr int kSettleFrames = 3;      // the hand reaches the pointer and its contacts start
constexpr double kRestSeconds = 0.15; // between two gestures, as a quick player would
constexpr float kHoldSlack = 0.3f;    // held a little past a timer, so the rule surely sees it
constexpr float kTouchPickUp = 0.3f;  // a finger rests this long before it drags what it took

template <class T> std::vector<T*> active(engine::Scene& scene) {
    std::vector<T*> out;
    for (T* c : scene.findObjectsOfType<T>())
        if (c->gameObject().activeInHierarchy()) out.push_back(c);
    return out;
}

std::vector<game::PlantGround*> freePlots(engine::Scene& scene) {
    std::vector<game::PlantGround*> out;
    for (auto* plot : active<game::PlantGround>(scene))
        if (!plot->plant.get()) out.push_back(plot);
    return out;
}

// The element of `items` nearest to `to` by `where`.
template <class T, class F> T* nearest(const std::vector<T*>& items, engine::Vec3 to, F where) {
    T* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (T* item : items)
        if (float d = engine::distance(where(item), to); d < bestDistance) {
            bestDistance = d;
            best = item;
        }
    return best;
}

// The lowest price in the shop row, sold cards included: what a fresh row may ask at least.
int cheapestCard(engine::Scene& scene) {
    int cheapest = 0;
    for (auto* card : active<game::MoveObj>(scene))
        if (card->price > 0 && (cheapest == 0 || card->price < cheapest)) cheapest = card->price;
    return cheapest;
}

engine::Vec3 at(const engine::Component* c) {
    return c->gameObject().position();
}

// Sensible sowing: beside the other crops, so clearing near them keeps the field together.
game::PlantGround* sowingPlot(engine::Scene& scene, const std::vector<game::PlantGround*>& plots) {
    auto crops = active<game::Plant>(scene);
    return crops.empty() ? plots.front() : nearest(plots, at(crops.front()), at);
}
} // namespace

std::optional<Strategy> parseStrategy(const std::string& name) {
    if (name == "idle") return Strategy::Idle;
    if (name == "careless") return Strategy::Careless;
    if (name == "sensible") return Strategy::Sensible;
    return std::nullopt;
}

Autoplay::Gesture Autoplay::touchDrag(Gesture g, engine::Vec3 to) const {
    if (touch_) {
        g.hold = kTouchPickUp;
        g.dragTo = to;
    }
    return g;
}

std::optional<Autoplay::Gesture> Autoplay::carrying(engine::Runtime& runtime, engine::GameObject& carried) {
    engine::Scene& scene = *runtime.scene();
    auto plots = freePlots(scene);
    if (auto* crop = carried.getComponent<game::Plant>()) {
        // Lifted to sell: onto the stall.
        if (selling_)
            for (auto* stall : active<game::Selling>(scene))
                return Gesture{at(stall), 0, false};
        // Lifted to merge: drop it on its twin; with no twin left, back where it came from.
        for (auto* other : active<game::Plant>(scene))
            if (other != crop && other->isplant && other->cardID == crop->cardID &&
                other->level == crop->level)
                return Gesture{at(other), 0, false};
        if (auto* home = crop->startGround.get()) return Gesture{home->position(), 0, false};
        return Gesture{carried.position(), 0, true};
    }
    if (plots.empty()) return Gesture{carried.position(), 0, true}; // nowhere to sow: give it back
    game::PlantGround* plot = strategy_ == Strategy::Sensible ? sowingPlot(scene, plots)
                                                              : plots[pick(static_cast<int>(plots.size()))];
    return Gesture{at(plot), 0, false};
}

std::optional<Autoplay::Gesture> Autoplay::choose(engine::Runtime& runtime) {
    engine::Scene* scene = runtime.scene();
    game::MouseCtrl* hand = game::MouseCtrl::Instance();
    if (strategy_ == Strategy::Idle || !scene || !hand || hand->isOver) return std::nullopt;
    if (engine::GameObject* carried = hand->plant.get()) return carrying(runtime, *carried);
    selling_ = false;

    // Seeds waiting for water come first: left alone they never grow.
    for (auto* seed : active<game::Seed>(*scene))
        if (seed->isplant && seed->canWater) return Gesture{at(seed), seed->waterTimer + kHoldSlack, false};

    if (strategy_ == Strategy::Sensible) {
        // Two crops of a kind and level merge into the next level.
        auto crops = active<game::Plant>(*scene);
        for (auto* a : crops) {
            if (!a->isplant || !a->nextLevel) continue;
            for (auto* b : crops)
                if (b != a && b->isplant && b->cardID == a->cardID && b->level == a->level)
                    return touchDrag(Gesture{at(a), 0, false}, at(b));
        }
    }

    auto plots = freePlots(*scene);
    std::vector<game::MoveObj*> cards;
    for (auto* card : active<game::MoveObj>(*scene))
        if (!card->isGet && card->price > 0 && card->price <= hand->coin) cards.push_back(card);
    std::vector<game::Ground*> tiles = active<game::Ground>(*scene);
    bool canClear = !tiles.empty() && hand->coin >= hand->creatPrice;
    bool canBuy = !plots.empty() && !cards.empty();
    float clearHold = hand->creatGroundTimer + kHoldSlack;

    // In touch mode a card is dragged straight onto a plot; with a mouse the next gesture sows.
    auto plotFor = [&] {
        return at(strategy_ == Strategy::Sensible ? sowingPlot(*scene, plots)
                                                  : plots[pick(static_cast<int>(plots.size()))]);
    };
    if (strategy_ == Strategy::Careless) {
        if (canBuy && (!canClear || pick(2) == 0))
            return touchDrag(Gesture{at(cards[pick(static_cast<int>(cards.size()))]), 0, false}, plotFor());
        if (canClear) return Gesture{at(tiles[pick(static_cast<int>(tiles.size()))]), clearHold, false};
        return std::nullopt;
    }

    // Sensible: buy the dearest card it can afford while a plot is free; clear a tile next to
    // its field when it runs short of plots.
    if (canBuy) {
        auto dearest = std::max_element(cards.begin(), cards.end(),
                                        [](auto* a, auto* b) { return a->price < b->price; });
        return touchDrag(Gesture{at(*dearest), 0, false}, plotFor());
    }
    // A full field with no ground left worth clearing: a lone crop cheaper than a card on offer is
    // surplus; selling it makes room for the better one.
    bool groundLeft = !tiles.empty() && hand->creatPrice < game::MouseCtrl::kMaxCreatPrice;
    if (plots.empty() && !groundLeft) {
        int dearest = 0;
        for (auto* card : active<game::MoveObj>(*scene))
            if (!card->isGet) dearest = std::max(dearest, card->price);
        auto crops = active<game::Plant>(*scene);
        auto stalls = active<game::Selling>(*scene);
        game::Plant* surplus = nullptr;
        for (auto* c : crops)
            if (c->isplant && c->level == 1 && c->price < dearest && (!surplus || c->price < surplus->price))
                surplus = c;
        if (surplus && !stalls.empty()) {
            selling_ = true;
            return touchDrag(Gesture{at(surplus), 0, false}, at(stalls.front()));
        }
    }

    // Nothing on offer fits (all bought, or all too dear) while plots stand free: a new row.
    if (!plots.empty() && cards.empty())
        for (auto* button : active<game::Refresh>(*scene)) {
            auto* shop = button->plantShop.get();
            auto* row = shop ? shop->getComponent<game::PlantChoose>() : nullptr;
            if (row && hand->coin >= row->reFreshPrice + cheapestCard(*scene))
                return Gesture{at(button), 0, false};
        }
    if (canClear && plots.size() < 2) {
        auto field = active<game::PlantGround>(*scene);
        engine::Vec3 centre{};
        for (auto* plot : field)
            centre = centre + at(plot) * (1.0f / static_cast<float>(field.size()));
        return Gesture{at(nearest(tiles, centre, at)), clearHold, false};
    }
    return std::nullopt;
}

void Autoplay::drive(engine::Runtime& runtime) {
    engine::Input& input = runtime.input();
    const double now = runtime.time().unscaledTime;
    ++frames_;
    auto enter = [&](Phase p) {
        phase_ = p;
        phaseStart_ = now;
        frames_ = 0;
    };
    touch_ = input.touchMode;
    if (phase_ == Phase::Choose) {
        if (auto g = choose(runtime)) {
            gesture_ = *g;
            enter(Phase::Settle);
        }
    }
    const engine::Button button = gesture_.secondary ? engine::Button::Secondary : engine::Button::Primary;
    bool pressNow = false, releaseNow = false;
    switch (phase_) {
    case Phase::Choose:
        break;
    case Phase::Settle:
        // A finger touches down where it lands; a mouse moves first and clicks once the hand
        // is there.
        if (touch_ || frames_ >= kSettleFrames) {
            pressNow = true;
            enter(Phase::Hold);
        }
        break;
    case Phase::Hold:
        if (gesture_.dragTo && frames_ >= 1 && now - phaseStart_ >= gesture_.hold) {
            // Still down, the finger moves on; it lifts once the hand has arrived.
            gesture_.where = *gesture_.dragTo;
            gesture_.dragTo.reset();
            gesture_.hold = 0;
            phaseStart_ = now;
            frames_ = -kSettleFrames;
        } else if (frames_ >= 1 && now - phaseStart_ >= gesture_.hold) {
            releaseNow = true;
            enter(Phase::Rest);
        }
        break;
    case Phase::Rest:
        if (now - phaseStart_ >= kRestSeconds) enter(Phase::Choose);
        break;
    }

    // The bot owns the pointer and both buttons: a real mouse over the window is overruled.
    if (phase_ != Phase::Choose || frames_ > 0) {
        input.pointerWorld = {gesture_.where.x, gesture_.where.y, 0};
        if (auto* cam = runtime.scene() ? runtime.scene()->findObjectOfType<engine::Camera>() : nullptr)
            input.pointerScreen = cam->worldToScreen(input.pointerWorld, engine::kViewSize);
    }
    for (int b = 0; b < 2; ++b) {
        bool mine = static_cast<int>(button) == b;
        bool held = mine && phase_ == Phase::Hold;
        input.buttons[b] = {held, mine && pressNow, mine && releaseNow};
    }
}

} // namespace app
