/*
 * Fills an info or hover panel with two-language text once, when the panel awakes. Awake picks the
 * crop template, either the crop reference or the plant of the seed; ability reads its level, and
 * describe turns kind and level into a Chinese and English pair built on the shared ability
 * constants. writeBoth then puts each pair on the panel's named children, and growing supplies one
 * more line when a seed is set. The level and health shown are the template's, not those of a crop
 * standing on the field.
 */
#include "game/abilities/ability_text.h"

#include "engine/content/validator.h"
#include "engine/ui/text.h"

#include "game/abilities/crop_kinds.h"
#include "game/abilities/kind_numbers.h"
#include "game/combat/shoot.h"
#include "game/crops/plant.h"
#include "game/crops/seed.h"
#include "game/frontend/language.h"
#include "game/frontend/language_ctrl.h"

#include <cmath>
#include <sstream>

namespace game {

namespace {

// Numbers as a player reads them: 0.05, 0.015, 2, 1.5.
std::string num(float v) {
    // Rounding to thousandths hides float noise, and the stream drops trailing zeros: 0.015f
    // becomes 15, then prints as 0.015, while 2.0f prints as 2.
    std::ostringstream s;
    s << std::round(v * 1000) / 1000;
    return s.str();
}
std::string num(int v) {
    return std::to_string(v);
}

using Lines = AbilityText::Lines;

// The boost is the same 0.05 at each level; merging only widens who receives it, so the wording
// changes and the number does not.
Lines sale(int level) {
    std::string d = num(kinds::kWheatBoost);
    if (level == 1)
        return {"每卖出一株：自身射速+" + d + "，伤害+" + d,
                "Each sale: own fire rate +" + d + ", damage +" + d};
    if (level == 2)
        return {"每卖出一株：自身和相邻作物射速+" + d + "，伤害+" + d,
                "Each sale: it and its neighbours fire +" + d + " faster, hit +" + d};
    return {"每卖出一株：所有作物射速+" + d + "，伤害+" + d,
            "Each sale: every crop fires +" + d + " faster and hits +" + d};
}

// Tests the kind components in turn, and the first one found decides the text. A kind without a
// branch here ends in a pair of empty strings, which blanks the panel's effect line.
Lines describe(const engine::GameObject& crop, int level) {
    // The tables keep level 1 at index 0, so a level-3 rice reads entry 2 and prints 10 coins. A
    // level outside 1 to 3 reads entry 0 instead of running past the array.
    int i = level >= 1 && level <= 3 ? level - 1 : 0;
    if (crop.getComponent<Wheat>()) return sale(level);
    if (crop.getComponent<Potato>()) {
        if (level == 1)
            return {"卖出时：所有作物回复" + num(kinds::kPotatoSmallHeal) + "生命",
                    "When sold: every crop heals " + num(kinds::kPotatoSmallHeal)};
        if (level == 2) return {"卖出时：所有作物回满生命", "When sold: every crop heals fully"};
        return {"卖出时：全体回满，伤害+" + num(kinds::kPotatoDamage) + "，冷却+" +
                    num(kinds::kPotatoShootCD) + "秒",
                "When sold: all heal fully, damage +" + num(kinds::kPotatoDamage) + ", cooldown +" +
                    num(kinds::kPotatoShootCD) + " s"};
    }
    if (crop.getComponent<Corn>())
        return {"每卖出任何作物：+" + num(kinds::kCornCoins[i]) + "金币",
                "Any sale pays " + num(kinds::kCornCoins[i]) + " extra coins"};
    if (crop.getComponent<Rice>())
        return {"每个节气：+" + num(kinds::kRiceCoins[i]) + "金币",
                "Each term: +" + num(kinds::kRiceCoins[i]) + " coins"};
    if (crop.getComponent<Bamboo>()) {
        std::string h = num(kinds::kBambooHurt), s = num(kinds::kBambooSpeedUp[i]);
        // Levels 2 and 3 share the 0.015 speed-up; what level 3 adds is reach, from the neighbours
        // to every crop.
        if (level == 3)
            return {"每个节气：所有作物受" + h + "伤害，射速+" + s,
                    "Each term: every crop takes " + h + ", fires +" + s + " faster"};
        return {"每个节气：相邻作物受" + h + "伤害，射速+" + s,
                "Each term: neighbours take " + h + ", fire +" + s + " faster"};
    }
    if (crop.getComponent<Ginseng>()) {
        if (level == 1) return {"每个节气：自身回满生命", "Each term: heals itself fully"};
        if (level == 2)
            return {"每个节气：自身和相邻作物回满生命", "Each term: heals itself and neighbours fully"};
        return {"每个节气：自身和相邻作物回满，生命上限+1",
                "Each term: it and neighbours heal fully, max health +1"};
    }
    if (crop.getComponent<Pepper>()) {
        // The winter fire rate of the turrets the pepper covers, beside that of a turret out of
        // any cover, as the turret works it out from the same winter values.
        std::string bare = num(Shoot::winterRate(Pepper::kUncovered));
        // Levels 1 and 2 both work from kCovered (0), so they print the same rate and differ in
        // whether neighbours share it; level 3 works from 0.2, against -0.2 for a bare turret.
        std::string covered = num(Shoot::winterRate(level == 3 ? Pepper::kWarmCover : Pepper::kCovered));
        if (level == 1)
            return {"冬天：自身炮台射速×" + covered + "（无遮蔽×" + bare + "）",
                    "Winter: its own turret fires ×" + covered + " (uncovered ×" + bare + ")"};
        return {"冬天：自身和相邻炮台射速×" + covered + "（无遮蔽×" + bare + "）",
                "Winter: it and neighbours fire ×" + covered + " (uncovered ×" + bare + ")"};
    }
    if (crop.getComponent<Gourd>()) {
        std::string n = num(kinds::kGourdCharges[i]);
        // Levels 1 and 2 both hold one charge. The split follows gourdRescue, where a level-1
        // gourd can save only itself.
        if (level == 1)
            return {"濒死时自救" + n + "次，每季补满",
                    "Saves itself " + n + " time from death; refills each season"};
        return {"濒死时救下任一作物，共" + n + "次，每季补满",
                "Saves any dying crop, " + n + " times; refills each season"};
    }
    if (crop.getComponent<Sugarcane>()) {
        std::string n = num(kinds::kSugarcanePasses[i]);
        // A level-1 cane asks for the same 2 passes as level 2, but sugarcanePasses flips a coin
        // for it each term, hence half the terms.
        if (level == 1)
            return {"半数节气里，节气效果触发" + n + "次",
                    "Every other term on average: term effects run " + n + " times"};
        return {"每个节气：节气效果触发" + n + "次", "Each term: term effects run " + n + " times"};
    }
    if (crop.getComponent<Carrot>()) {
        std::string d = num(kinds::kCarrotDamage[i]);
        // Level 2 doubles the carrot's own gain from 0.1 to 0.2; level 3 keeps 0.2 and spreads it.
        if (level == 3) return {"每种下萝卜：所有作物伤害+" + d, "Each mooli sown: every crop hits +" + d};
        return {"每种下萝卜：自身伤害+" + d, "Each mooli sown: it hits +" + d};
    }
    if (crop.getComponent<Mooli>()) {
        std::string h = num(kinds::kMooliHeal[i]);
        if (level == 3)
            return {"每种下胡萝卜：所有作物生命和上限+" + h,
                    "Each carrot sown: every crop +" + h + " health and max"};
        return {"每种下胡萝卜：自身生命和上限+" + h, "Each carrot sown: +" + h + " health and max"};
    }
    if (crop.getComponent<Cotton>()) {
        // The gain depends on the size of the heal, so the text gives the formula: with a divisor
        // of 100, a heal of 5 adds 0.05 damage.
        std::string d = num(kinds::kCottonDivisor);
        if (level == 1)
            return {"治疗棉花时：伤害+治疗量/" + d, "When a cotton is healed: damage + heal/" + d};
        return {"任一炮台受治疗：伤害+治疗量/" + d, "Any turret healed: damage + heal/" + d};
    }
    if (crop.getComponent<Peanut>())
        return {"每个节气：向四周射出一圈子弹", "Each term: fires a ring of shots all around"};
    return {"", ""};
}

// A child that is absent or has no Text is skipped silently, which lets panels carry only some of
// the named children.
void write(engine::GameObject& panel, const char* child, const std::string& text) {
    if (engine::GameObject* o = panel.findChild(child))
        if (auto* t = o->getComponent<engine::Text>()) t->text = text;
}

// A line in both languages: where the first child carries a Language it shows one language at
// a time and the second child stays empty; otherwise each child takes its own language.
void writeBoth(engine::GameObject& panel, const char* child, const char* englishChild, const Lines& l) {
    engine::GameObject* o = panel.findChild(child);
    if (Language* lang = o ? o->getComponent<Language>() : nullptr) {
        // Both languages are stored on the Language component, and the Text is also set here, so
        // the right one shows without waiting for a language change.
        lang->chinese = l.chinese;
        lang->english = l.english;
        if (auto* t = o->getComponent<engine::Text>()) t->text = englishNow() ? l.english : l.chinese;
        write(panel, englishChild, "");
        return;
    }
    write(panel, child, l.chinese);
    write(panel, englishChild, l.english);
}

// Follows seed template to Seed to plant template, giving null as soon as one step is missing.
const engine::GameObject* cropOfSeed(const engine::TemplateRef& seed) {
    const engine::GameObject* s = seed.get();
    const Seed* sd = s ? s->getComponent<Seed>() : nullptr;
    return sd ? sd->plant.get() : nullptr;
}

} // namespace

Lines AbilityText::ability(const engine::GameObject& crop) {
    const Plant* p = crop.getComponent<Plant>();
    return describe(crop, p ? p->level : 1);
}

Lines AbilityText::growing(const engine::GameObject& seed) {
    const Seed* s = seed.getComponent<Seed>();
    if (!s) return {"", ""};
    std::string t = num(s->growTimer);
    // At zero or below the watering share is left out. A growTimer of 12.5 with a waterPercent of
    // 30 reads "Grows in 12.5 s · 30% need water".
    if (s->waterPercent <= 0)
        return {"种子 · " + t + "秒长成，无需浇水", "Grows in " + t + " s · no watering"};
    std::string w = num(s->waterPercent);
    return {"种子 · " + t + "秒长成，" + w + "%需浇水", "Grows in " + t + " s · " + w + "% need water"};
}

void AbilityText::validate(engine::Validator& v) const {
    // The same choice as in Awake, so keep the two in step: a set crop wins, and the seed is not
    // tried even if that crop lacks a Plant.
    const engine::GameObject* c = crop ? crop.get() : cropOfSeed(seed);
    v.require(c && c->getComponent<Plant>(),
              "an ability text needs \"crop\" (a crop template) or \"seed\" (a seed template)");
}

void AbilityText::Awake() {
    const engine::GameObject* c = crop ? crop.get() : cropOfSeed(seed);
    const Plant* p = c ? c->getComponent<Plant>() : nullptr;
    // Without a Plant there is no level or health to print, so the panel's texts stay as they
    // were.
    if (!p) return;
    Lines a = ability(*c);
    writeBoth(gameObject(), "effect", "effectEnglish", a);
    std::string lv = num(p->level), hp = num(p->health);
    writeBoth(gameObject(), "levelText", "", {lv + "级 · 生命" + hp, "Level " + lv + " · health " + hp});
    // Both tests matter: a crop below level 3 that has no nextLevel cannot merge further and also
    // reads as top level.
    if (p->level < 3 && p->nextLevel) {
        std::string next = num(p->level + 1);
        writeBoth(gameObject(), "next", "nextEnglish",
                  {"两株同级合并升到" + next + "级", "Merge two of a kind for level " + next});
    } else {
        writeBoth(gameObject(), "next", "nextEnglish", {"已是最高等级", "Top level"});
    }
    if (const engine::GameObject* s = seed.get()) writeBoth(gameObject(), "kind", "kindEnglish", growing(*s));
}

} // namespace game
