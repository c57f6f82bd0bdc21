#include "app/autoplay/sensible.h"

#include "app/autoplay/crop_worth.h"
#include "app/autoplay/field_view.h"

#include "game/abilities/crop_kinds.h"
#include "game/crops/ground.h"
#include "game/crops/land_clearing.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/enemies/enemy.h"
#include "game/flow/season_ctrl.h"
#include "game/market/move_obj.h"
#include "game/market/plant_choose.h"
#include "game/market/refresh.h"
#include "game/market/selling.h"

#include <algorithm>
#include <map>

namespace app {

namespace {
constexpr float kPlotWorth = 1.5f;  // a plot set free by a merge, in defence
constexpr float kCoinWorth = 0.12f; // one coin, in defence
constexpr int kIncomeHorizon = 20;  // terms ahead a player counts an income over
constexpr int kMatchTerms = 120;    // five years of 24 terms
constexpr float kPartner = 1.0f;    // share of a later merge counted for its first step
constexpr float kDying = 0.3f;      // health share under which a crop under attack is sold
constexpr float kMendWorth = 40.0f; // health a potato must mend to be sold for it
constexpr int kClearTerms = 2;      // clearing dearer than this many terms' income: ground is full
constexpr float kFitRatio = 0.4f;   // defence per base coin that earns a plot
constexpr float kPoorRatio = 0.15f; // below this a card is not worth a plot at all

std::uint64_t serial(const engine::Component* c) {
    return c ? c->gameObject().serial() : 0;
}

// How many crops of each kind and level the field holds, seeds counted as what they grow into.
struct Holding {
    int level[4] = {};
};
using Holdings = std::map<int, Holding>;

void count(Holdings& h, const engine::GameObject* crop) {
    const auto* p = crop ? crop->getComponent<game::Plant>() : nullptr;
    if (p && p->level >= 1 && p->level <= 3) ++h[p->cardID].level[p->level];
}

Holdings holdingsOf(const FieldView& v) {
    Holdings h;
    for (auto* c : v.crops)
        count(h, &c->gameObject());
    for (auto* s : v.seeds)
        count(h, s->plant.get());
    if (v.carried) {
        if (v.carried->getComponent<game::Plant>())
            count(h, v.carried);
        else if (auto* s = v.carried->getComponent<game::Seed>())
            count(h, s->plant.get());
    }
    return h;
}

int termsLeft(const FieldView& v) {
    return std::max(0, kMatchTerms - (v.calendar ? v.calendar->terms : 0));
}

// What one more crop like `crop` (a template) adds to a field holding `h` of its kind: its own
// defence, its income, and what merging it with a lone crop of its kind and level gains.
float addedWorth(const engine::GameObject& crop, const Holding& h, int terms, bool* pairs) {
    float v =
        defence(crop) + static_cast<float>(termIncome(crop) * std::min(terms, kIncomeHorizon)) * kCoinWorth;
    const auto* next = nextLevelOf(crop);
    *pairs = next && h.level[1] % 2 == 1;
    if (*pairs) {
        v += defence(*next) - 2 * defence(crop) + kPlotWorth;
        if (const auto* top = nextLevelOf(*next); top && h.level[2] % 2 == 1)
            v += defence(*top) - 2 * defence(*next) + kPlotWorth;
    } else if (const auto* top = next ? nextLevelOf(*next) : nullptr; top && h.level[2] % 2 == 1) {
        // Half way to a partner for a lone crop of the second level.
        v += kPartner * (defence(*top) - 2 * defence(*next));
    }
    return v;
}

// A crop's worth on the field as it stands, with what it pays.
float standingWorth(const game::Plant& crop, int terms) {
    return defence(crop.gameObject()) +
           static_cast<float>(termIncome(crop.gameObject()) * std::min(terms, kIncomeHorizon)) * kCoinWorth;
}

float ratio(const game::MoveObj& card, float value) {
    int base = game::MoveObj::basePrice(card.obj);
    return base > 0 ? value / static_cast<float>(base) : 0;
}
} // namespace

game::PlantGround* Sensible::sowingPlot(const FieldView& view) const {
    return nearest(view.free, view.centre());
}

Sensible::Offer Sensible::bestOffer(const FieldView& view, int budget) const {
    Holdings h = holdingsOf(view);
    Offer best;
    float bestRatio = 0;
    for (auto* card : view.offers) {
        const auto* crop = cropOfSeed(card->obj);
        if (!crop || card->price > budget) continue;
        bool pairs = false;
        float value =
            addedWorth(*crop, h[crop->getComponent<game::Plant>()->cardID], termsLeft(view), &pairs);
        if (float r = ratio(*card, value); !best.card || r > bestRatio) {
            best = {card, value, pairs};
            bestRatio = r;
        }
    }
    return best;
}

bool Sensible::fits(const Offer& o) const {
    return o.card && (o.pairs || ratio(*o.card, o.value) >= kFitRatio);
}

std::optional<Gesture> Sensible::lift(const FieldView&, game::Plant& crop, Intent intent,
                                      std::uint64_t target, engine::Vec3 to, bool touch, double now) {
    const Action action = intent == Intent::Sell ? Action::Sell : Action::Merge;
    if (touch) {
        // One drag; a failed one puts the crop back on its plot by itself.
        if (!memory_.attempt({action, serial(&crop), target}, now)) return std::nullopt;
        return carry(at(&crop), to, true);
    }
    if (!memory_.attempt({Action::Pick, serial(&crop), target}, now)) return std::nullopt;
    intent_ = intent;
    target_ = target;
    return Gesture{at(&crop)};
}

std::optional<Gesture> Sensible::putDown(const FieldView& view, bool touch, double now) {
    engine::GameObject& carried = *view.carried;
    const std::uint64_t id = carried.serial();
    if (carried.getComponent<game::Plant>()) {
        if (intent_ == Intent::Sell && view.stall && memory_.attempt({Action::Sell, id, 0}, now))
            return Gesture{at(view.stall)};
        if (intent_ == Intent::Merge)
            for (auto* twin : view.crops)
                if (serial(twin) == target_ && memory_.attempt({Action::Merge, id, target_}, now))
                    return Gesture{at(twin)};
        // Nothing planned for it (or the plan failed): down on a free plot again, the middle
        // one first.
        intent_ = Intent::None;
        std::vector<game::PlantGround*> plots = view.free;
        std::sort(plots.begin(), plots.end(), [&](auto* a, auto* b) {
            return engine::distance(at(a), view.centre()) < engine::distance(at(b), view.centre());
        });
        for (auto* plot : plots)
            if (memory_.attempt({Action::Put, id, serial(plot)}, now)) return Gesture{at(plot)};
        return giveBack(view, touch);
    }
    if (auto* plot = sowingPlot(view); plot && memory_.attempt({Action::Sow, id, serial(plot)}, now))
        return Gesture{at(plot)};
    return giveBack(view, touch);
}

std::optional<Gesture> Sensible::merge(const FieldView& view, bool touch, double now) {
    const engine::Vec3 centre = view.centre();
    for (auto* a : view.crops) {
        if (!nextLevelOf(a->gameObject())) continue;
        for (auto* b : view.crops) {
            if (b == a || b->cardID != a->cardID || b->level != a->level) continue;
            // The outer crop moves onto the inner one, so the field keeps to the middle.
            game::Plant* mover = engine::distance(at(a), centre) >= engine::distance(at(b), centre) ? a : b;
            game::Plant* stay = mover == a ? b : a;
            if (mover->timer > 0 || memory_.givenUp({Action::Merge, serial(mover), serial(stay)}, now) ||
                memory_.givenUp({Action::Pick, serial(mover), serial(stay)}, now))
                continue;
            if (auto g = lift(view, *mover, Intent::Merge, serial(stay), at(stay), touch, now)) return g;
        }
    }
    return std::nullopt;
}

std::optional<Gesture> Sensible::buy(const FieldView& view, bool touch, double now, const Offer& offer) {
    game::PlantGround* plot = sowingPlot(view);
    if (!offer.card || !plot || !memory_.attempt({Action::Buy, serial(offer.card), 0}, now))
        return std::nullopt;
    return carry(at(offer.card), at(plot), touch);
}

std::optional<Gesture> Sensible::sell(const FieldView& view, bool touch, double now) {
    // Only a full field makes room by selling: while ground can be cleared, clearing is better.
    if (!view.stall || !view.free.empty()) return std::nullopt;
    // Ground is full when no tile is left or clearing one costs more than a few terms' income.
    const int income = view.calendar ? game::SeasonCtrl::income(view.calendar->season) : 10;
    if (!view.tiles.empty() && view.clearing->creatPrice <= kClearTerms * income) return std::nullopt;
    if (view.crops.size() < 4) return std::nullopt; // too few to spare one
    const int terms = termsLeft(view);
    Holdings h = holdingsOf(view);
    game::Plant* weakest = nullptr;
    float weakestWorth = 0;
    for (auto* c : view.crops) {
        // A crop waiting for its twin is no surplus.
        if (h[c->cardID].level[c->level] % 2 == 0 && nextLevelOf(c->gameObject())) continue;
        float w = standingWorth(*c, terms);
        if (!weakest || w < weakestWorth) {
            weakest = c;
            weakestWorth = w;
        }
    }
    if (!weakest || weakest->timer > 0) return std::nullopt;
    const int season = view.calendar ? view.calendar->season : 0;
    const int budget = view.coin() + game::Selling::saleValue(weakest->price, season);
    Offer better = bestOffer(view, budget);
    if (!better.card || !fits(better) || better.value < 1.5f * weakestWorth + kPlotWorth) return std::nullopt;
    if (memory_.givenUp({Action::Sell, weakest->gameObject().serial(), 0}, now)) return std::nullopt;
    return lift(view, *weakest, Intent::Sell, 0, at(view.stall), touch, now);
}

std::optional<Gesture> Sensible::rescue(const FieldView& view, bool touch, double now) {
    if (!view.stall) return std::nullopt;
    for (auto* c : view.crops) {
        if (c->timer > 0 || c->health > kDying * c->fullHealth ||
            memory_.givenUp({Action::Sell, c->gameObject().serial(), 0}, now))
            continue;
        for (auto* e : view.enemies)
            if (e->target.get() == &c->gameObject() && engine::distance(at(e), at(c)) < 1.5f)
                return lift(view, *c, Intent::Sell, 0, at(view.stall), touch, now);
    }
    for (auto* potato : view.crops) {
        if (!potato->gameObject().getComponent<game::Potato>() || potato->timer > 0) continue;
        float mended = 0;
        for (auto* c : view.crops)
            if (c != potato)
                mended += std::min(c->fullHealth - c->health, potato->level == 1 ? 5.0f : c->fullHealth);
        if (mended >= kMendWorth && !memory_.givenUp({Action::Sell, potato->gameObject().serial(), 0}, now))
            return lift(view, *potato, Intent::Sell, 0, at(view.stall), touch, now);
    }
    return std::nullopt;
}

std::optional<Gesture> Sensible::clear(const FieldView& view, double now) {
    if (view.tiles.empty() || !view.free.empty() || view.coin() < view.clearing->creatPrice)
        return std::nullopt;
    // Worth it only when a card can still be bought after paying for the ground.
    int cheapest = 0;
    for (auto* card : view.offers)
        if (cheapest == 0 || card->price < cheapest) cheapest = card->price;
    const int left = view.coin() - view.clearing->creatPrice;
    if (cheapest > 0 && left < cheapest &&
        left < (view.row ? view.row->reFreshPrice : 0) + view.typicalPrice())
        return std::nullopt;
    // Next to the field, as near the middle as it gets.
    const engine::Vec3 centre = view.centre();
    game::Ground* best = nullptr;
    float bestScore = 0;
    for (auto* tile : view.tiles) {
        if (memory_.givenUp({Action::Clear, serial(tile), 0}, now)) continue;
        float score = engine::distance(at(tile), centre);
        if (auto* plot = nearest(view.plots, at(tile))) score += 0.5f * engine::distance(at(plot), at(tile));
        if (!best || score < bestScore) {
            best = tile;
            bestScore = score;
        }
    }
    if (!best || !memory_.attempt({Action::Clear, serial(best), 0}, now)) return std::nullopt;
    return holdOn(at(best), view.clearing->clearingTime);
}

std::optional<Gesture> Sensible::refresh(const FieldView& view, double now) {
    if (!view.refresh || !view.row || view.dealing() || view.free.empty()) return std::nullopt;
    if (view.coin() < view.row->reFreshPrice + view.typicalPrice()) return std::nullopt;
    const std::uint64_t row = view.cards.empty() ? 0 : serial(view.cards.front());
    if (!memory_.attempt({Action::Refresh, row, 0}, now)) return std::nullopt;
    return Gesture{at(view.refresh)};
}

std::optional<Gesture> Sensible::next(const FieldView& view, bool touch, double now) {
    if (view.carried) return putDown(view, touch, now);
    intent_ = Intent::None;

    // Seeds waiting for water come first: left alone they never grow.
    for (auto* seed : view.seeds)
        if (seed->canWater && memory_.attempt({Action::Water, serial(seed), 0}, now))
            return holdOn(at(seed), seed->waterTimer);
    if (auto g = rescue(view, touch, now)) return g;
    if (auto g = merge(view, touch, now)) return g;

    const Offer best = bestOffer(view, view.coin());
    // The field must hold a crop soon or the match is lost: the first card that can be had.
    if (view.crops.empty() && view.seeds.empty())
        if (auto g = buy(view, touch, now, best)) return g;
    if (fits(best))
        if (auto g = buy(view, touch, now, best)) return g;
    if (auto g = sell(view, touch, now)) return g;
    if (auto g = clear(view, now)) return g;
    if (!fits(best))
        if (auto g = refresh(view, now)) return g;
    if (best.card && ratio(*best.card, best.value) >= kPoorRatio)
        if (auto g = buy(view, touch, now, best)) return g;
    return std::nullopt;
}

} // namespace app
