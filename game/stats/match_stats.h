// The statistics of one match, for the outcome panel, the balance figures and the dump. The
// recorders below follow the match's events (subscribe); each does nothing in a scene without
// a MatchStats. From the outcome on nothing changes.
#pragma once

#include "engine/content/fields.h"

#include "game/match/events.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class MatchStats : public engine::Component {
    ENGINE_COMPONENT(MatchStats)
public:
    static MatchStats* Instance();

    int coinsEarned = 0;
    int coinsSpent = 0;
    int enemiesDefeated = 0; // bosses included
    int bossesBeaten = 0;
    int cropsGrown = 0; // seeds that became crops
    int cropsMerged = 0;
    int cropsLost = 0; // crops destroyed by enemies
    std::map<std::string, int> kindsBought;
    int yearsSurvived = 0;
    std::string outcome; // "", "won" or "lost"
    float outcomeTime = 0;
    std::vector<TermSample> timeline;

    // Recorders, one per event; negative or zero amounts are ignored.
    // Subscribes the recorders to the match's events (coins, deaths, crops, terms, the end).
    static void subscribe();

    static void earned(int coins);
    static void spent(int coins);
    // A card of `kind` was bought for `price` (spent), or given back for `price` (undone).
    static void bought(const std::string& kind, int price);
    static void refunded(const std::string& kind, int price);
    static void enemyDefeated(bool boss);
    static void cropGrown();
    static void cropMerged();
    static void cropLost();
    // The calendar began year `year`: the years before it are survived.
    static void yearBegun(int year);
    static void termBegun(const TermSample& now);
    // The match ended; a won match has survived the year it ended in.
    static void ended(bool won, const TermSample& now);

    // The whole-number figures by name, for texts that show one of them.
    static constexpr const char* kCounters[] = {"coinsEarned",  "coinsSpent",   "enemiesDefeated",
                                                "bossesBeaten", "cropsGrown",   "cropsMerged",
                                                "cropsLost",    "yearsSurvived"};
    // The figure called `name` (one of kCounters), or null.
    const int* counter(std::string_view name) const;

    // The name a card's kind is counted under: its seed template's name without the folder
    // ("seeds/pepper" -> "pepper").
    static std::string kindName(const std::string& templateName);

    void fields(engine::Fields& f) override {
        f("coinsEarned", coinsEarned)("coinsSpent", coinsSpent)("enemiesDefeated", enemiesDefeated)(
            "bossesBeaten", bossesBeaten)("cropsGrown", cropsGrown)("cropsMerged", cropsMerged)(
            "cropsLost", cropsLost)("kindsBought", kindsBought)("yearsSurvived", yearsSurvived)(
            "outcome", outcome)("outcomeTime", outcomeTime)("timeline", timeline);
    }

private:
    // The single instance while the match runs; none once it has an outcome.
    static MatchStats* running();
};

} // namespace game

namespace engine {

// A timeline sample in content and dumps: {"time", "year", "term", "coin", "enemies", "crops"}.
template <> struct FieldTraits<game::TermSample> : PlainTraits<game::TermSample> {
    static void load(const Json& j, game::TermSample& v, LoadContext& c);
    static Json dump(const game::TermSample& v);
};

} // namespace engine
