/*
 * Writes one line of figures per language from the Shoot of a crop template into two text parts.
 * Awake does this once and nothing here refreshes the lines later, so they show the template's
 * values and not those of a crop that has gained bonuses in play. Both languages go through the
 * same helpers for damage, rate and number format, so a change there reaches both lines.
 */
#include "game/combat/turret_figures.h"

#include "engine/content/validator.h"
#include "engine/ui/text.h"

#include "game/combat/shoot.h"
#include "game/frontend/language.h"
#include "game/frontend/language_ctrl.h"
#include "game/frontend/part.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {

// Up to two decimals, without trailing zeros: 24, 0.5, 0.83.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(std::round(v * 100) / 100));
    std::string s = text;
    // For a finite value the two decimals put a point before these zeros, so the loop stops there
    // at the latest and whole tens keep their own: "100.00" becomes "100." here and "100" below.
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string damage(const Shoot& s) {
    // Both counts multiply: 3 and 2 at damage 24 read "24 x6", while a product of 1 leaves the
    // plain "24".
    int bullets = s.multiBulletNum * s.fireNum;
    return number(s.damage) + (bullets > 1 ? " x" + std::to_string(bullets) : "");
}

std::string rate(const Shoot& s) {
    // The cooldown is the time between bursts, so its inverse is the rate: 0.5 gives "2" and 1.5
    // gives "0.67".
    return number(1 / s.shootCD);
}

const Shoot* turretOf(const engine::TemplateRef& crop) {
    const engine::GameObject* root = crop.get();
    return root ? root->getComponent<Shoot>() : nullptr;
}

} // namespace

std::string TurretFigures::chinese(const Shoot& s) {
    return "伤害 " + damage(s) + " · 每秒 " + rate(s) + " 轮 · 射程 " + number(s.bulletDistance) +
           " · 穿透 " + std::to_string(s.bulletAcross);
}

std::string TurretFigures::english(const Shoot& s) {
    return "Damage " + damage(s) + " · " + rate(s) + " bursts/s · Range " + number(s.bulletDistance) +
           " · Pierce " + std::to_string(s.bulletAcross);
}

void TurretFigures::validate(engine::Validator& v) const {
    const Shoot* s = turretOf(crop);
    v.field("crop").require(s && s->bullet, "a crop template whose Shoot has a bullet");
    requirePart<engine::Text>(v, "firstLine", firstLine, gameObject(), 0);
    requirePart<engine::Text>(v, "secondLine", secondLine, gameObject(), 1);
}

void TurretFigures::Awake() {
    const Shoot* s = turretOf(crop);
    if (!s) return;
    // A first line with a Language shows one language at a time; the second then stays empty.
    engine::GameObject* first = partOf(firstLine, gameObject(), 0);
    engine::GameObject* second = partOf(secondLine, gameObject(), 1);
    if (Language* lang = first ? first->getComponent<Language>() : nullptr) {
        // The Language keeps both strings, and the text gets the one for the current language at
        // once.
        lang->chinese = chinese(*s);
        lang->english = english(*s);
        if (auto* text = first->getComponent<engine::Text>())
            text->text = englishNow() ? lang->english : lang->chinese;
        if (auto* text = second ? second->getComponent<engine::Text>() : nullptr) text->text.clear();
        return;
    }
    if (auto* text = first ? first->getComponent<engine::Text>() : nullptr) text->text = chinese(*s);
    if (auto* text = second ? second->getComponent<engine::Text>() : nullptr) text->text = english(*s);
}

} // namespace game
