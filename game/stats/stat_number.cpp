/*
 * Checks that the configured counter name is one MatchStats lists and that a Text sits on the same
 * object; Update then copies the counter's value into that Text as decimal digits.
 */
#include "game/stats/stat_number.h"

#include "engine/content/validator.h"
#include "engine/ui/text.h"

#include "game/match/match.h"
#include "game/stats/match_stats.h"

#include <algorithm>

namespace game {

void StatNumber::validate(engine::Validator& v) const {
    std::string names;
    for (const char* name : MatchStats::kCounters)
        names += std::string(names.empty() ? "" : ", ") + '"' + name + '"';
    bool known = std::find(std::begin(MatchStats::kCounters), std::end(MatchStats::kCounters), stat) !=
                 std::end(MatchStats::kCounters);
    v.field("stat").require(known, "expected one of " + names + ", got \"" + stat + "\"");
    v.require(gameObject().getComponent<engine::Text>() != nullptr,
              "a StatNumber needs a Text to show it in");
}

void StatNumber::Update() {
    // Without the service, the counter or a Text, the update ends early and whatever was last
    // shown stays.
    auto* stats = service<MatchStats>();
    const int* value = stats ? stats->counter(stat) : nullptr;
    auto* text = gameObject().getComponent<engine::Text>();
    if (!value || !text) return;
    std::string shown = std::to_string(*value);
    // Assigned only when the digits differ, so an unchanged figure leaves the Text untouched.
    if (text->text != shown) text->text = std::move(shown);
}

} // namespace game
