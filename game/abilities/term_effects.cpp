// The calendar's crop abilities: the sugarcane passes, the gourd refill and the per-term
// effects (bamboo, ginseng, rice), run when the calendar's events say a term or a season
// begins. The passes of a term are counted in the calendar's startNum.
#include "engine/core/runtime.h"
#include "engine/media/particle_emitter.h"

#include "game/abilities/ability_rules.h"
#include "game/abilities/burst.h"
#include "game/abilities/crop_kinds.h"
#include "game/abilities/kind_numbers.h"
#include "game/combat/shoot.h"
#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/flow/purse.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/music.h"
#include "game/match/match.h"

namespace game {

void abilities::refillGourds() {
    auto* registry = service<PlantCtrl>();
    if (!registry) return;
    auto crops = registry->crops; // a copy: boosts must not disturb the walk
    for (auto& ref : crops) {
        auto* crop = ref.get();
        auto* gourd = crop ? crop->getComponent<Gourd>() : nullptr;
        if (!gourd) continue;
        gourd->Repair();
        if (auto* p = crop->getComponent<Plant>()) p->AddAbility(0);
    }
}

void abilities::sugarcanePasses() {
    auto* registry = service<PlantCtrl>();
    auto* calendar = service<SeasonCtrl>();
    if (!registry || !calendar) return;
    int& startNum = calendar->startNum;
    for (auto& ref : registry->crops) {
        auto* crop = ref.get();
        if (!crop || !crop->getComponent<Sugarcane>()) continue;
        auto* p = crop->getComponent<Plant>();
        int level = p ? p->level : 0;
        if (level == 1) level = engine::Runtime::current()->random().range(0, 2) == 0 ? 2 : 0;
        if (level == 2 && startNum <= 1)
            startNum = kinds::kSugarcanePasses[1];
        else if (level == 3)
            startNum = kinds::kSugarcanePasses[2];
    }
}

namespace {

// Each walk visits the crops registered when it begins, once each; one that an effect removed
// meanwhile (a bamboo's hurt can kill) reads as gone and is skipped.
template <class Kind, class Fn> void forEachKind(const std::vector<engine::Ref<>>& registry, Fn&& fn) {
    // The walk's own list: effects change the registry as they go.
    const std::vector<engine::Ref<>> crops = registry; // NOLINT(performance-unnecessary-copy-initialization)
    for (const auto& ref : crops) {
        engine::GameObject* crop = ref.get();
        Kind* kind = crop ? crop->getComponent<Kind>() : nullptr;
        Plant* p = kind ? crop->getComponent<Plant>() : nullptr;
        if (p) fn(*crop, *kind, *p);
    }
}

std::vector<engine::Ref<>> existing(const std::vector<engine::Ref<>>& list) {
    std::vector<engine::Ref<>> out;
    for (const auto& r : list)
        if (r.get() && r.get()->getComponent<Plant>()) out.push_back(r);
    return out;
}

// The bamboo's push: a scratch, the boost a second later, and a faster turret.
void bambooPush(engine::GameObject& crop, float speedUp) {
    auto* p = crop.getComponent<Plant>();
    if (!p) return;
    p->Hurt(kinds::kBambooHurt);
    p->AddAbility(1);
    if (auto* turret = crop.getComponent<Shoot>()) turret->extraShootCD += speedUp;
}

} // namespace

void abilities::termEffectsPass() {
    playCue(cue::TermPass);
    auto* registry = service<PlantCtrl>();
    if (!registry) return;
    forEachKind<Bamboo>(registry->crops, [&](engine::GameObject&, Bamboo& bamboo, Plant& p) {
        if (p.level == 1 || p.level == 2) {
            float speedUp = kinds::kBambooSpeedUp[p.level - 1];
            for (auto& n : existing(bamboo.NearPlant))
                if (auto* o = n.get()) bambooPush(*o, speedUp);
        } else if (p.level == 3) {
            auto all = registry->crops;
            for (auto& n : all)
                if (auto* o = n.get()) bambooPush(*o, kinds::kBambooSpeedUp[2]);
        }
    });
    forEachKind<Peanut>(registry->crops, [](engine::GameObject&, Peanut& peanut, Plant&) { peanut.Fire(); });
    forEachKind<Ginseng>(registry->crops, [&](engine::GameObject&, Ginseng& ginseng, Plant& p) {
        float F = p.fullHealth;
        if (p.level == 1 || p.level == 2) p.AddHealth(F, 0);
        if (p.level == 3) p.AddHealth(F + 1, 1);
        if (p.level != 2 && p.level != 3) return;
        float raise = p.level == 3 ? 1.0f : 0.0f;
        for (auto& n : existing(ginseng.NearPlant))
            if (auto* o = n.get())
                if (auto* q = o->getComponent<Plant>()) q->AddHealth(q->fullHealth + raise, raise);
    });
    forEachKind<Rice>(registry->crops, [&](engine::GameObject&, Rice&, Plant& p) {
        if (p.level < 1 || p.level > 3) return;
        if (auto* fx = p.incomeBurstObject())
            if (auto* emitter = fx->getComponent<engine::ParticleEmitter>()) burst(*emitter);
        if (auto* purse = service<Purse>())
            purse->earn(kinds::kRiceCoins[p.level - 1], Purse::Reason::RiceIncome);
    });
}

} // namespace game
