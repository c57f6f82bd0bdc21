#include "game/flow/season_ctrl.h"

#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/media/animator.h"
#include "engine/media/particle_emitter.h"
#include "engine/media/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

#include "game/flow/match_sample.h"
#include "game/flow/outcome.h"
#include "game/flow/purse.h"
#include "game/frontend/language_ctrl.h"
#include "game/frontend/music.h"
#include "game/frontend/ordinal.h"
#include "game/frontend/part.h"
#include "game/match/events.h"
#include "game/match/match.h"

#include <cmath>

namespace game {

SeasonCtrl* SeasonCtrl::Instance() {
    return findService<SeasonCtrl>();
}

namespace {
// Outgoing and incoming season layers fade over the same time, which makes a cross-fade.
constexpr float kFade = 3;

// These helpers accept a null object or a missing component or layer and do nothing, so callers
// can pass optional children straight through.
void setText(engine::GameObject* o, const std::string& s) {
    if (auto* t = o ? o->getComponent<engine::Text>() : nullptr) t->text = s;
}
void trigger(engine::GameObject* o, const char* name) {
    if (auto* a = o ? o->getComponent<engine::Animator>() : nullptr) a->SetTrigger(name);
}
engine::ParticleEmitter* emitter(engine::GameObject* o) {
    return o ? o->getComponent<engine::ParticleEmitter>() : nullptr;
}
void fadeLayer(engine::GameObject* parent, int index, float alpha) {
    if (auto* layer = parent ? parent->child(static_cast<std::size_t>(index)) : nullptr)
        engine::tween::fadeSprite(*layer, alpha, kFade);
}
} // namespace

std::string SeasonCtrl::yearText(int year, bool english) {
    // A match opens in the last days of winter, before its first New Year: that stretch is
    // the eve of the first year, not a "0th" one.
    if (year == 0) return english ? "New Year's Eve" : "除夕";
    return english ? "The " + englishOrdinal(year) + " year" : "第" + std::to_string(year) + "年";
}

// The double modulo keeps the index within 0 to 23 even for negative terms: 25 gives 1, and -1
// gives 23.
const std::string& SeasonCtrl::termName(bool english) const {
    const auto& names = english ? termsName1 : termsName;
    return names[static_cast<std::size_t>(((terms % 24) + 24) % 24)];
}

void SeasonCtrl::validate(engine::Validator& v) const {
    auto count = [&](const char* name, std::size_t size, std::size_t wanted, const char* what) {
        v.field(name).require(size == wanted, "expected " + std::to_string(wanted) + " " + what + ", got " +
                                                  std::to_string(size));
    };
    count("termsName", termsName.size(), 24, "term names");
    count("termsName1", termsName1.size(), 24, "term names");
    count("seasonImage", seasonImage.size(), 4, "season images");
    // seasonNum indexes seasonImage and the four seasonal layers.
    v.field("seasonNum")
        .require(seasonNum >= 0 && seasonNum <= 3,
                 "expected 0 to 3 (spring to winter), got " + std::to_string(seasonNum));
    auto need = [&](const engine::Ref<>& r, const char* name) {
        if (!r.get()) v.fail(std::string("expected \"") + name + "\" to name an object");
        return r.get();
    };
    auto* record = need(termsRecord, "termsRecord");
    requirePart<engine::Image>(v, "termIcon", termIcon, *record, 0);
    requirePart<engine::Image>(v, "termProgress", termProgress, *record, 1);
    requirePart<engine::Text>(v, "termLabel", termLabel, *record, 2);
    requirePart<engine::ParticleEmitter>(v, "termBurst", termBurst, *record, 3);
    requirePart<engine::Text>(v, "incomeLabel", incomeLabel, *record, 4);
    for (auto* layers : {need(backGround, "backGround"), need(guideboard, "guideboard")})
        for (int i = 0; i < 4; ++i)
            v.requireChild<engine::Sprite>(*layers, i);
    for (auto* group : need(AllGround, "AllGround")->children())
        for (auto* tile : group->children())
            for (int i = 0; i < 4; ++i)
                v.requireChild<engine::Sprite>(*tile, i);
    requirePart<engine::ParticleEmitter>(v, "summerMotes", summerMotes, gameObject(), 4);
    requirePart<engine::ParticleEmitter>(v, "winterSnow", winterSnow, gameObject(), 5);
}

engine::GameObject* SeasonCtrl::recordPart(const engine::Ref<>& named, std::size_t index) const {
    if (engine::GameObject* part = named.get()) return part;
    engine::GameObject* record = termsRecord.get();
    return record ? record->child(index) : nullptr;
}

bool SeasonCtrl::winterNow() {
    auto* calendar = Instance();
    return calendar && calendar->season % 4 == 0;
}

void SeasonCtrl::Awake() {
    timer = kTermLength;
    startNum = 1;
    bool english = runtime().settings().getInt("isEnglish") != 0;
    setText(recordPart(termLabel, 2), termName(english));
    setText(yearNumUI.get(), yearText(year, english));
}

void SeasonCtrl::Update() {
    auto* outcome = service<Outcome>();
    if (!outcome || !outcome->isOver) {
        matchTime += time().deltaTime;
        timer -= time().deltaTime;
    } else if (isPlay) {
        // The match is over and the calendar stands still: its summer or winter effect ends
        // here, as no later term would end it.
        isPlay = false;
        for (auto* effect : {partOf(summerMotes, gameObject(), 4), partOf(winterSnow, gameObject(), 5)})
            if (auto* e = emitter(effect)) e->Stop();
    }
    if (auto* progress = recordPart(termProgress, 1))
        if (auto* image = progress->getComponent<engine::Image>())
            image->fillAmount = 1 - timer / kTermLength;
    if (auto* slider = yearProgress ? yearProgress->getComponent<engine::Slider>() : nullptr)
        slider->value = std::fmod(matchTime, kYearLength) / kYearLength;
    if (timer > 0) return;
    beginTerm();
}

void SeasonCtrl::beginTerm() {
    timer = kTermLength; // the overshoot of this frame is dropped
    terms += 1;
    auto* record = termsRecord.get();
    trigger(record, "attack");
    trigger(recordPart(incomeLabel, 4), "add");
    if (auto* burst = emitter(recordPart(termBurst, 3))) {
        burst->emissionRate = 20;
        burst->Play();
    }
    int pay = income(season);
    if (auto* purse = service<Purse>()) purse->earn(pay, Purse::Reason::Income);
    setText(recordPart(incomeLabel, 4), "+" + std::to_string(pay));
    setText(recordPart(termLabel, 2), termName(englishNow()));

    if (terms % 6 == 1) beginSeason();
    if (terms % 24 == 1) beginYear();

    switch (terms % 24) {
    case 7:
        if (!isPlay) {
            isPlay = true;
            if (auto* e = emitter(partOf(summerMotes, gameObject(), 4))) e->Play();
            playCue(cue::Summer);
        }
        break;
    case 13:
        if (isPlay) {
            isPlay = false;
            if (auto* e = emitter(partOf(summerMotes, gameObject(), 4))) e->Stop();
            stopCue(cue::Summer);
        }
        break;
    case 19:
        if (!isPlay) {
            isPlay = true;
            if (auto* e = emitter(partOf(winterSnow, gameObject(), 5))) e->Play();
        }
        break;
    default:
        break;
    }

    publish(event::TermBegun{terms, year});
    StartTerms();
    publish(event::TermPassed{matchSample()});
}

void SeasonCtrl::beginSeason() {
    season += 1;
    seasonNum = seasonNum + 1 == 4 ? 0 : seasonNum + 1;
    if (const auto* icon = seasonImage[static_cast<std::size_t>(seasonNum)].get())
        for (auto* part : {recordPart(termIcon, 0), recordPart(termProgress, 1)})
            if (auto* image = part ? part->getComponent<engine::Image>() : nullptr)
                image->sprite = icon->sprite;
    publish(event::SeasonChanged{season});
    int previous = seasonNum == 0 ? 3 : seasonNum - 1;
    fadeLayer(backGround.get(), previous, 0);
    fadeLayer(guideboard.get(), previous, 0);
    SeasonChange(previous, 0);
    fadeLayer(backGround.get(), seasonNum, 1);
    fadeLayer(guideboard.get(), seasonNum, 1);
    SeasonChange(seasonNum, 1);
}

void SeasonCtrl::beginYear() {
    year += 1;
    publish(event::YearBegun{year});
    setText(yearNumUI.get(), yearText(year, englishNow()));
    trigger(newYearUI.get(), "new");
    if (isPlay) {
        isPlay = false;
        if (auto* e = emitter(partOf(winterSnow, gameObject(), 5))) e->Stop();
    }
}

// Fades layer changeNum of every tile in every group; despite its name, scale is the target alpha,
// 0 to hide and 1 to show.
void SeasonCtrl::SeasonChange(int changeNum, float scale) {
    auto* all = AllGround.get();
    if (!all) return;
    for (auto* group : all->children())
        for (auto* tile : group->children())
            fadeLayer(tile, changeNum, scale);
}

engine::Sequence SeasonCtrl::StartTerms() {
    for (int passes = 0; passes < startNum; ++passes) {
        publish(event::TermEffectsPass{});
        co_await engine::seconds(1.2f);
    }
    startNum = 1;
}

} // namespace game
