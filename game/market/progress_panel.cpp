/*
 * Each frame turns the calendar's year and term count into two bilingual lines and a bar fill.
 * termOfYear folds the running count into a place in the year, which the year line, the boss line
 * and the fill all use, so they agree. Without a calendar the panel stays as it is.
 */
#include "game/market/progress_panel.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"

#include "game/enemies/enemy_ins.h"
#include "game/flow/season_ctrl.h"
#include "game/frontend/language.h"
#include "game/frontend/language_ctrl.h"
#include "game/match/match.h"

#include <algorithm>

namespace game {

namespace {

constexpr int kTermsPerYear = 24;

// The term of the year, 1 to 24 (0 before the first term).
int termOfYear(int terms) {
    // Counts from 1, so term 24 stays 24 and term 25 becomes 1; a plain modulo would turn 24 into
    // 0.
    return terms <= 0 ? 0 : (terms - 1) % kTermsPerYear + 1;
}

void write(const engine::Ref<>& target, const ProgressPanel::Line& line) {
    auto* o = target.get();
    if (!o) return;
    if (auto* lang = o->getComponent<Language>()) {
        lang->chinese = line.chinese;
        lang->english = line.english;
    }
    if (auto* text = o->getComponent<engine::Text>()) text->text = englishNow() ? line.english : line.chinese;
}

} // namespace

ProgressPanel::Line ProgressPanel::yearLine(int year, int terms) {
    std::string y = std::to_string(year), t = std::to_string(termOfYear(terms)),
                n = std::to_string(kTermsPerYear);
    return {"第" + y + "年 · 节气 " + t + "/" + n, "Year " + y + " · term " + t + "/" + n};
}

ProgressPanel::Line ProgressPanel::bossLine(int year, int terms) {
    int term = termOfYear(terms);
    if (term == EnemyIns::kBossTerm) {
        std::string n = std::to_string(year);
        return {"首领来袭：" + n + " 只", "Boss wave now: " + n + (year == 1 ? " boss" : " bosses")};
    }
    // The wave comes on the boss term of this year, or of the next once it has passed; before
    // the first term the first year's wave is ahead.
    int wave = term < EnemyIns::kBossTerm ? std::max(year, 1) : year + 1;
    // The wave number is also its number of bosses. Once the last year's boss term has passed,
    // wave is kLastYear + 1 and ends here.
    if (wave > EnemyIns::kLastYear || wave < 1) return {"最后一波已来", "The last wave has come"};
    // With a boss term of 20, say, term 22 gives 24 - 22 + 20 = 22 terms to go: the rest of this
    // year plus next year's share.
    int toGo =
        term < EnemyIns::kBossTerm ? EnemyIns::kBossTerm - term : kTermsPerYear - term + EnemyIns::kBossTerm;
    std::string n = std::to_string(wave), k = std::to_string(toGo);
    std::string last = wave == EnemyIns::kLastYear ? "（最后一波）" : "";
    std::string lastEn = wave == EnemyIns::kLastYear ? " (the last)" : "";
    return {"首领 " + k + " 节气后来：" + n + " 只" + last,
            "Bosses in " + k + (toGo == 1 ? " term: " : " terms: ") + n + lastEn};
}

void ProgressPanel::Update() {
    auto* calendar = service<SeasonCtrl>();
    if (!calendar) return;
    write(yearText, yearLine(calendar->year, calendar->terms));
    write(bossText, bossLine(calendar->year, calendar->terms));
    // Term 6 fills 0.25 of the bar, term 24 all of it.
    if (auto* o = yearFill.get())
        if (auto* image = o->getComponent<engine::Image>())
            image->fillAmount = static_cast<float>(termOfYear(calendar->terms)) / kTermsPerYear;
}

} // namespace game
