/*
 * Turns match events into the totals and timeline held by the scene's MatchStats. subscribe
 * connects each event to a static recorder, and the recorder asks running() for the instance,
 * which is null once an outcome is set. ended sets that outcome and so freezes the figures.
 * Readers fetch a total by name through counter, and the traits at the end carry timeline samples
 * to and from JSON.
 */
#include "game/stats/match_stats.h"

#include "game/match/match.h"

#include <algorithm>

namespace game {

MatchStats* MatchStats::Instance() {
    return findService<MatchStats>();
}

// An empty outcome is the sole sign that the match still runs; there is no separate flag.
MatchStats* MatchStats::running() {
    MatchStats* s = Instance();
    return s && s->outcome.empty() ? s : nullptr;
}

void MatchStats::earned(int coins) {
    if (auto* s = running(); s && coins > 0) s->coinsEarned += coins;
}

void MatchStats::spent(int coins) {
    if (auto* s = running(); s && coins > 0) s->coinsSpent += coins;
}

// The kind is counted whatever the price, while spent drops a price of zero or less.
void MatchStats::bought(const std::string& kind, int price) {
    auto* s = running();
    if (!s) return;
    s->kindsBought[kind] += 1;
    spent(price);
}

// After two peppers at 3 coins each, giving one back leaves a count of 1 and 3 coins spent. Giving
// back the second erases the entry, so no kind stays listed with a count of zero.
void MatchStats::refunded(const std::string& kind, int price) {
    auto* s = running();
    if (!s) return;
    // The purchase is undone: it neither counts as bought nor as spent.
    if (auto it = s->kindsBought.find(kind); it != s->kindsBought.end() && --it->second <= 0)
        s->kindsBought.erase(it);
    if (price > 0) s->coinsSpent = std::max(0, s->coinsSpent - price);
}

void MatchStats::enemyDefeated(bool boss) {
    auto* s = running();
    if (!s) return;
    s->enemiesDefeated += 1;
    if (boss) s->bossesBeaten += 1;
}

void MatchStats::cropGrown() {
    if (auto* s = running()) s->cropsGrown += 1;
}

void MatchStats::cropMerged() {
    if (auto* s = running()) s->cropsMerged += 1;
}

void MatchStats::cropLost() {
    if (auto* s = running()) s->cropsLost += 1;
}

// The start of year 3 means 2 years survived. The max keeps the figure from ever going down.
void MatchStats::yearBegun(int year) {
    if (auto* s = running()) s->yearsSurvived = std::max(s->yearsSurvived, year - 1);
}

void MatchStats::termBegun(const TermSample& now) {
    if (auto* s = running()) s->timeline.push_back(now);
}

// A match won in year 3 counts 3 years; one lost in year 3 keeps the 2 that yearBegun recorded.
// The closing sample joins the timeline either way.
void MatchStats::ended(bool won, const TermSample& now) {
    auto* s = running();
    if (!s) return;
    if (won) s->yearsSurvived = std::max(s->yearsSurvived, now.year);
    s->timeline.push_back(now);
    s->outcomeTime = now.time;
    // From here running() returns null, so a second MatchOver can neither change the result nor
    // add a sample.
    s->outcome = won ? "won" : "lost";
}

const int* MatchStats::counter(std::string_view name) const {
    // Paired with kCounters by position. The assert compares only the lengths, so a new figure
    // must take the same place in both lists.
    const int* figures[] = {&coinsEarned, &coinsSpent,  &enemiesDefeated, &bossesBeaten,
                            &cropsGrown,  &cropsMerged, &cropsLost,       &yearsSurvived};
    static_assert(std::size(figures) == std::size(kCounters));
    for (std::size_t i = 0; i < std::size(kCounters); ++i)
        if (name == kCounters[i]) return figures[i];
    return nullptr;
}

std::string MatchStats::kindName(const std::string& templateName) {
    auto slash = templateName.rfind('/');
    return slash == std::string::npos ? templateName : templateName.substr(slash + 1);
}

// The handlers hold no instance and look it up when an event arrives, so a single subscription
// serves whichever scene is running.
void MatchStats::subscribe() {
    Events<event::CoinsChanged>::subscribe([](const event::CoinsChanged& e) {
        // A counted change is plain income or spending. An uncounted one is a card: -5 for
        // "pepper" becomes bought("pepper", 5), and +5 becomes refunded("pepper", 5), which lowers
        // coinsSpent and leaves coinsEarned alone.
        if (e.counted) {
            if (e.amount > 0)
                earned(e.amount);
            else
                spent(-e.amount);
        } else if (e.amount < 0) {
            bought(e.kind, -e.amount);
        } else {
            refunded(e.kind, e.amount);
        }
    });
    Events<event::EnemyDied>::subscribe([](const event::EnemyDied& e) { enemyDefeated(e.boss); });
    Events<event::CropPlanted>::subscribe([](const event::CropPlanted&) { cropGrown(); });
    Events<event::CropsMerged>::subscribe([](const event::CropsMerged&) { cropMerged(); });
    Events<event::CropDied>::subscribe([](const event::CropDied&) { cropLost(); });
    Events<event::YearBegun>::subscribe([](const event::YearBegun& e) { yearBegun(e.year); });
    Events<event::TermPassed>::subscribe([](const event::TermPassed& e) { termBegun(e.now); });
    Events<event::MatchOver>::subscribe([](const event::MatchOver& e) { ended(e.won, e.now); });
}

} // namespace game

namespace engine {

void FieldTraits<game::TermSample>::load(const Json& j, game::TermSample& v, LoadContext& c) {
    if (!j.is_object()) c.fail(R"(expected {"time", "year", "term", "coin", "enemies", "crops"})");
    // An absent key leaves the member as it was, and the member's own type picks the loader for
    // its value.
    auto field = [&](const char* name, auto& value) {
        if (auto it = j.find(name); it != j.end()) {
            c.push(name);
            FieldTraits<std::decay_t<decltype(value)>>::load(*it, value, c);
            c.pop();
        }
    };
    field("time", v.time);
    field("year", v.year);
    field("term", v.term);
    field("coin", v.coin);
    field("enemies", v.enemies);
    field("crops", v.crops);
}

// The keys must match those in load, which passes over a name it does not know without an error.
Json FieldTraits<game::TermSample>::dump(const game::TermSample& v) {
    return {{"time", v.time}, {"year", v.year},       {"term", v.term},
            {"coin", v.coin}, {"enemies", v.enemies}, {"crops", v.crops}};
}

} // namespace engine
