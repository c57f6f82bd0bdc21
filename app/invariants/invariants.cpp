#include "app/invariants/invariants.h"

#include "engine/content/fields.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/ui/group.h"

#include "game/crops/plant.h"
#include "game/crops/plant_ctrl.h"
#include "game/crops/plant_ground.h"
#include "game/crops/seed.h"
#include "game/flow/follow_mouse.h"
#include "game/flow/hand.h"
#include "game/flow/outcome.h"
#include "game/flow/purse.h"
#include "game/market/move_obj.h"
#include "game/match/match.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace app {

// What one walk over the scene finds for the checks: the parts they read and the refs that
// name what they should not.
struct Survey {
    game::Hand* hand = nullptr;
    game::Purse* purse = nullptr;
    game::Outcome* outcome = nullptr;
    game::PlantCtrl* registry = nullptr;
    std::vector<game::Plant*> crops;
    std::vector<game::Seed*> seeds;
    std::vector<game::PlantGround*> plots;
    std::vector<game::MoveObj*> cards;          // shop cards on active objects
    std::vector<engine::GameObject*> following; // active objects that follow the pointer
    std::set<const engine::GameObject*> bought; // cards a carried seed was bought from
    Broken refs;
};

namespace {

// A sown seed or planted crop stands this close to its plot's stand position; what moves it
// (a shake, a hit) stays well inside, while the next plot is a whole tile away.
constexpr float kStandSlack = 0.3f;
// The plot names a seed or crop the hand lifted off it until the frame after the pick-up.
constexpr int kLiftedFrames = 2;
// A spent card floats away in 0.6 s of game time; by this much later it must be gone.
constexpr double kSpentGone = 1.0;
// Drawn in full: what a card must show before the hand may buy it.
constexpr float kShownAlpha = 0.99f;

// The alpha a card is drawn with: its own Group's and those above it.
float drawnAlpha(const engine::GameObject& o) {
    float alpha = 1;
    for (const engine::GameObject* at = &o; at; at = at->parent())
        if (auto* group = at->getComponent<engine::Group>()) alpha *= group->alpha;
    return alpha;
}

// "Field/plot (id 41)": the object as a dump and the scene's paths show it.
std::string named(const engine::GameObject& o) {
    return "\"" + o.path() + "\" (id " + std::to_string(o.serial()) + ")";
}

game::Outcome* outcomePartOf(const engine::Scene& scene) {
    return scene.findObjectOfType<game::Outcome>(true);
}

// What the survey makes of a component type: which part it is, and whether its fields hold
// refs (most types hold none; their fields are not walked every frame).
enum class Part { Other, Crop, Seed, Plot, Follower, Hand, Purse, Outcome, Registry, Card };
struct TypeNotes {
    Part part = Part::Other;
    bool holdsRefs = true; // until its first walk says otherwise
    bool walked = false;
};

TypeNotes& notesOn(const engine::Component& c) {
    // By the address of the type's name, which every component of the type returns, in a small
    // open-addressed table: this runs for every component in every frame. A name is compared
    // as text once per address.
    struct Entry {
        const char* type = nullptr;
        TypeNotes notes;
    };
    static std::array<Entry, 1024> table;
    static std::size_t used = 0;
    const char* type = c.typeName();
    std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 3) % table.size();
    while (table[i].type && table[i].type != type)
        i = (i + 1) % table.size();
    Entry& e = table[i];
    if (!e.type) {
        if (++used > table.size() / 2) throw std::length_error("invariants: too many component types");
        e.type = type;
        const std::pair<const char*, Part> parts[] = {
            {game::Plant::kTypeName, Part::Crop},       {game::Seed::kTypeName, Part::Seed},
            {game::PlantGround::kTypeName, Part::Plot}, {game::FollowMouse::kTypeName, Part::Follower},
            {game::Hand::kTypeName, Part::Hand},        {game::PlantCtrl::kTypeName, Part::Registry},
            {game::Purse::kTypeName, Part::Purse},      {game::Outcome::kTypeName, Part::Outcome},
            {game::MoveObj::kTypeName, Part::Card}};
        for (auto [name, part] : parts)
            if (std::strcmp(type, name) == 0) e.notes.part = part;
    }
    return e.notes;
}

// Walks the refs of components and notes those that resolve to what a live ref never names
// after the frame: an object being removed, one of no scene or of another, or one whose
// handle has moved on.
class RefWalk {
public:
    RefWalk(const engine::Scene& scene, Broken& broken)
        : scene_(scene), broken_(broken),
          visit_([this](const char* field, engine::ObjectHandle h) { check(field, h); }),
          walker_(engine::Fields::refVisitor(visit_)) {}

    void walk(engine::Component& c, TypeNotes& notes) {
        if (!notes.holdsRefs) return;
        component_ = &c;
        if (notes.walked) {
            c.fields(walker_);
            return;
        }
        // The first walk of a type tells whether it has ref fields at all.
        engine::Fields first = engine::Fields::refVisitor(visit_);
        c.fields(first);
        notes.walked = true;
        notes.holdsRefs = first.hasRefFields();
    }

private:
    void check(const char* field, engine::ObjectHandle h) {
        engine::GameObject* target = h.resolve();
        if (!target) return; // none, or gone: the ref reads as none, as refs do
        const char* why = nullptr;
        if (target->removing())
            why = "which is being removed though the frame has ended";
        else if (target->scene() != &scene_)
            why = "which belongs to no object of this scene";
        else if (target->handle() != h)
            why = "under a handle that is no longer its own";
        if (why)
            broken_.push_back(named(component_->gameObject()) + " " + component_->typeName() + "." + field +
                              " names " + named(*target) + ", " + why);
    }

    const engine::Scene& scene_;
    Broken& broken_;
    const engine::Component* component_ = nullptr;
    engine::Fields::RefVisitor visit_;
    engine::Fields walker_;
};

Survey survey(const engine::Scene& scene, bool refs) {
    Survey s;
    RefWalk walk(scene, s.refs);
    for (const auto& object : scene.objects()) {
        engine::GameObject* o = object.get();
        for (const auto& owned : o->components()) {
            engine::Component& c = *owned;
            TypeNotes& notes = notesOn(c);
            if (refs) walk.walk(c, notes);
            switch (notes.part) {
            case Part::Crop:
                s.crops.push_back(static_cast<game::Plant*>(&c));
                break;
            case Part::Seed:
                s.seeds.push_back(static_cast<game::Seed*>(&c));
                break;
            case Part::Plot:
                s.plots.push_back(static_cast<game::PlantGround*>(&c));
                break;
            case Part::Follower:
                if (o->activeInHierarchy() && static_cast<game::FollowMouse&>(c).isCarried)
                    s.following.push_back(o);
                if (auto* card = static_cast<game::FollowMouse&>(c).card.get()) s.bought.insert(card);
                break;
            case Part::Card:
                if (o->activeInHierarchy()) s.cards.push_back(static_cast<game::MoveObj*>(&c));
                break;
            case Part::Hand:
                if (!s.hand) s.hand = static_cast<game::Hand*>(&c);
                break;
            case Part::Purse:
                if (!s.purse) s.purse = static_cast<game::Purse*>(&c);
                break;
            case Part::Outcome:
                if (!s.outcome) s.outcome = static_cast<game::Outcome*>(&c);
                break;
            case Part::Registry:
                if (!s.registry) s.registry = static_cast<game::PlantCtrl*>(&c);
                break;
            case Part::Other:
                break;
            }
        }
    }
    return s;
}

// A sown seed still growing or waiting for water, or a planted crop: what a plot holds.
bool stands(const engine::GameObject& o) {
    if (auto* seed = o.getComponent<game::Seed>()) return seed->isplant && !seed->isGrow;
    if (auto* crop = o.getComponent<game::Plant>()) return crop->isplant;
    return false;
}

bool panelShows(const engine::GameObject* panel) {
    auto* group = panel ? panel->getComponent<engine::Group>() : nullptr;
    return group && group->blocksRaycasts;
}

std::string outcomeOf(const game::Outcome* outcome) {
    if (!outcome || !outcome->isOver) return "";
    if (panelShows(outcome->winMenu.get())) return "won";
    if (panelShows(outcome->deathMenu.get())) return "lost";
    return "over";
}

} // namespace

std::string outcome(const engine::Scene& scene) {
    // Asked after every frame: the match's cached lookup first, the scene search only when it
    // has none for this scene (an outcome that is inactive, or another scene).
    game::Outcome* outcome = game::findService<game::Outcome>();
    if (!outcome || outcome->gameObject().scene() != &scene) outcome = outcomePartOf(scene);
    return outcomeOf(outcome);
}

namespace {

Broken carryOf(const Survey& s) {
    Broken broken;
    if (!s.hand) return broken;
    const auto& following = s.following;
    if (following.size() > 1) {
        std::string list;
        for (auto* o : following)
            list += (list.empty() ? "" : ", ") + named(*o);
        broken.push_back("the hand carries " + std::to_string(following.size()) + " objects: " + list);
    }
    if (s.hand->havePlant != (following.size() == 1))
        broken.push_back(std::string("havePlant is ") + (s.hand->havePlant ? "true" : "false") + " while " +
                         std::to_string(following.size()) + " objects follow the pointer");
    if (following.size() == 1 && s.hand->plant.get() != following.front()) {
        auto* carried = s.hand->plant.get();
        broken.push_back("the hand's plant names " + (carried ? named(*carried) : std::string("nothing")) +
                         " but " + named(*following.front()) + " follows the pointer");
    }
    return broken;
}

Broken purseOf(const Survey& s) {
    if (s.purse && s.purse->coin < 0) return {"the purse holds " + std::to_string(s.purse->coin) + " coins"};
    return {};
}

} // namespace

Broken checkCarry(const engine::Scene& scene) {
    return carryOf(survey(scene, false));
}

Broken checkPurse(const engine::Scene& scene) {
    return purseOf(survey(scene, false));
}

Broken checkRefs(const engine::Scene& scene) {
    return survey(scene, true).refs;
}

Broken Invariants::checkRegistry(const engine::Scene& scene) {
    return registryOf(survey(scene, false));
}

Broken Invariants::checkPlots(const engine::Scene& scene) {
    return plotsOf(survey(scene, false));
}

Broken Invariants::registryOf(const Survey& s) {
    Broken broken;
    if (!s.registry) {
        staleEntries_.clear();
        if (!s.crops.empty()) broken.push_back("there are crops but no crop registry");
        return broken;
    }
    std::set<const engine::GameObject*> held;
    decltype(staleEntries_) stale;
    for (const auto& entry : s.registry->crops) {
        engine::GameObject* o = entry.get();
        if (!o) {
            auto key = std::make_pair(entry.handle().slot, entry.handle().generation);
            if (staleEntries_.count(key))
                broken.push_back("the crop registry keeps an entry a frame after its crop has gone");
            stale.insert(key);
            continue;
        }
        if (!held.insert(o).second) broken.push_back("the crop registry holds " + named(*o) + " twice");
        auto* crop = o->getComponent<game::Plant>();
        if (!crop)
            broken.push_back("the crop registry holds " + named(*o) + ", which is no crop");
        else if (crop->dying())
            broken.push_back("the crop registry still holds " + named(*o) + ", which is dying");
    }
    staleEntries_ = std::move(stale);
    // A crop enters the registry on its first frame; one made in this frame has not had it yet.
    for (auto* crop : s.crops)
        if (crop->started() && !crop->dying() && !held.count(&crop->gameObject()))
            broken.push_back("the crop registry lacks " + named(crop->gameObject()));
    return broken;
}

Broken Invariants::plotsOf(const Survey& s) {
    Broken broken;
    const engine::GameObject* carried = s.hand ? s.hand->plant.get() : nullptr;
    std::map<const engine::GameObject*, const engine::GameObject*> plotOf; // what stands -> its plot
    std::map<std::uint64_t, int> lifted;
    for (auto* plot : s.plots) {
        const engine::GameObject& p = plot->gameObject();
        const engine::GameObject* o = plot->plant.get();
        if (!o) continue;
        if (!o->getComponent<game::Seed>() && !o->getComponent<game::Plant>()) {
            broken.push_back("plot " + named(p) + " names " + named(*o) + ", which is neither seed nor crop");
            continue;
        }
        if (auto [it, first] = plotOf.emplace(o, &p); !first) {
            broken.push_back("plots " + named(*it->second) + " and " + named(p) + " both name " + named(*o));
            continue;
        }
        if (!stands(*o)) {
            // Lifted this frame: the plot lets go of it in the next one.
            int frames = o == carried ? liftedFrames_[p.serial()] + 1 : std::numeric_limits<int>::max();
            lifted[p.serial()] = frames;
            if (frames > kLiftedFrames)
                broken.push_back("plot " + named(p) + " names " + named(*o) + ", which is " +
                                 (o == carried ? "in the hand" : "neither sown nor planted"));
            continue;
        }
        float away = engine::distance(o->position(), game::PlantGround::standPosition(p));
        if (away > kStandSlack)
            broken.push_back("plot " + named(p) + " names " + named(*o) + ", which stands " +
                             std::to_string(away) + " away from it");
    }
    liftedFrames_ = std::move(lifted);
    auto check = [&](const engine::Component* c) {
        const engine::GameObject& o = c->gameObject();
        if (stands(o) && !plotOf.count(&o)) broken.push_back(named(o) + " stands on no plot that names it");
    };
    for (auto* seed : s.seeds)
        check(seed);
    for (auto* crop : s.crops)
        check(crop);
    return broken;
}

Broken Invariants::checkCards(const engine::Scene& scene) {
    return cardsOf(survey(scene, false), scene.runtime().time().time);
}

Broken Invariants::cardsOf(const Survey& s, double now) {
    Broken broken;
    std::map<std::uint64_t, CardSeen> seen;
    for (auto* card : s.cards) {
        const engine::GameObject& o = card->gameObject();
        CardSeen now_{card->isGet, drawnAlpha(o), -1};
        auto last = cards_.find(o.serial());
        // Bought in this frame: the last frame drew it in full.
        if (card->isGet && last != cards_.end() && !last->second.bought) {
            float before = last->second.alpha;
            if (before < kShownAlpha)
                broken.push_back("shop card " + named(o) + " was bought while drawn at alpha " +
                                 std::to_string(before));
        }
        // Spent: bought, and its seed sown (no carried seed names the card any more).
        if (card->isGet && !s.bought.count(&o)) {
            bool wasSpent = last != cards_.end() && last->second.spent >= 0;
            now_.spent = wasSpent ? last->second.spent : now;
            if (wasSpent && now_.alpha > last->second.alpha + 1e-4f)
                broken.push_back("spent shop card " + named(o) + " grows visible again (alpha " +
                                 std::to_string(last->second.alpha) + " to " + std::to_string(now_.alpha) +
                                 ")");
            else if (now - now_.spent > kSpentGone && now_.alpha > 0)
                broken.push_back("spent shop card " + named(o) + " is still drawn at alpha " +
                                 std::to_string(now_.alpha) + ", " + std::to_string(now - now_.spent) +
                                 " s after its seed was sown");
        }
        seen[o.serial()] = now_;
    }
    cards_ = std::move(seen);
    return broken;
}

Broken Invariants::check(const engine::Scene& scene) {
    Survey s = survey(scene, true);
    outcome_ = outcomeOf(s.outcome);
    Broken all;
    for (Broken part : {carryOf(s), registryOf(s), plotsOf(s), purseOf(s),
                        cardsOf(s, scene.runtime().time().time), std::move(s.refs)})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace app
