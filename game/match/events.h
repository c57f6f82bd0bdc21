// Typed events of the match. publish() delivers an event at once (synchronously), to every
// subscriber in the order they subscribed; the game subscribes its rules in one place
// (game/register_game.cpp), so that order is stated there. Subscribers find the state they
// change through the match (game/match/match.h).
//
// Events, in the order a frame's rules raise them: a bullet hits an enemy, an enemy dies,
// plots are made, seeds are sown and grow into crops, crops are made, merged, healed, sold and
// die, terms pass (with their per-term crop effects), seasons change, coins change hands, the
// match ends.
#pragma once

#include "engine/core/math.h"

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

template <class E> class Events {
public:
    using Handler = void (*)(const E&);
    // Subscribing twice (the game registered again in the same process) changes nothing.
    static void subscribe(Handler handler) {
        auto& list = handlers();
        if (std::find(list.begin(), list.end(), handler) == list.end()) list.push_back(handler);
    }
    static void publish(const E& event) {
        for (Handler handler : handlers())
            handler(event);
    }

private:
    static std::vector<Handler>& handlers() {
        static std::vector<Handler> list;
        return list;
    }
};

template <class E> void publish(const E& event) {
    Events<E>::publish(event);
}

// The state of the match at one moment: at the start of every term and at the outcome.
struct TermSample {
    float time = 0; // game seconds of play
    int year = 0;
    int term = 0;    // terms begun
    int coin = 0;    // the purse
    int enemies = 0; // enemies and bosses alive
    int crops = 0;   // crops in the registry
};

namespace event {

// A bullet touched an enemy and hurts it.
struct BulletHit {
    engine::GameObject& enemy;
    engine::Vec3 direction;
    float force;
    float damage;
    engine::Color color;
};
// An enemy's health ran out (once per enemy).
struct EnemyDied {
    bool boss;
};
// A plot was made (also the plots a scene starts with).
struct PlotMade {};
// A seed bought from a card was sown for the first time.
struct SeedSownFromCard {
    engine::GameObject& seed;
};
// A sown seed grew into its crop, planted on the seed's plot.
struct CropPlanted {};
// A crop began its life (grown, merged, or placed by the scene).
struct CropMade {
    engine::GameObject& crop;
    int level;
};
// Two crops became one of the next level.
struct CropsMerged {};
// A crop was healed by `amount`.
struct CropHealed {
    engine::GameObject& crop;
    float amount;
};
// A standing crop fell to an enemy.
struct CropDied {};
// A term began: its number, and the year it belongs to.
struct TermBegun {
    int terms;
    int year;
};
// One pass of the per-term crop effects is due (a term has one, or more with sugarcane).
struct TermEffectsPass {};
// The term's first effects have run; the match as it stands now.
struct TermPassed {
    TermSample now;
};
// A year began.
struct YearBegun {
    int year;
};
// A season began (seasons begun so far).
struct SeasonChanged {
    int season;
};
// Coins came into or left the purse. `counted` is false for a refund or a purchase, which
// the statistics count by kind instead (`kind`, the crop kind bought or refunded).
struct CoinsChanged {
    int amount; // positive: earned; negative: spent
    bool counted;
    std::string kind;
};
// The match ended.
struct MatchOver {
    bool won;
    TermSample now;
};

} // namespace event

} // namespace game
