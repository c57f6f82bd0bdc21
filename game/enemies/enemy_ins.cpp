#include "game/enemies/enemy_ins.h"

#include "engine/content/instantiate.h"
#include "engine/content/validator.h"
#include "engine/core/runtime.h"
#include "engine/media/camera.h"

#include "game/enemies/enemy.h"
#include "game/flow/outcome.h"
#include "game/flow/season_ctrl.h"
#include "game/match/match.h"

namespace game {

namespace {

// Sides beyond the view: right and left lie 8 units past the half-height, top and bottom 1.
constexpr float kSideMargin = 8;
constexpr float kEdgeMargin = 1;

// The isBoss flag must match the slot, since damage and death code reads it to choose the push,
// the statistics and the achievement.
void requireEnemy(engine::Validator& v, const engine::TemplateRef& tmpl, const char* field, bool boss) {
    const engine::GameObject* root = tmpl.get();
    v.require(root != nullptr, std::string("the spawner needs \"") + field + "\", an enemy template");
    auto* e = root->getComponent<Enemy>();
    v.require(e != nullptr,
              std::string("the \"") + field + "\" template \"" + tmpl.name() + "\" must carry an Enemy");
    v.require(e->isBoss == boss, std::string("the \"") + field + "\" template \"" + tmpl.name() +
                                     "\" must have \"isBoss\": " + (boss ? "true" : "false"));
}

} // namespace

EnemyIns* EnemyIns::Instance() {
    return findService<EnemyIns>();
}

void EnemyIns::validate(engine::Validator& v) const {
    requireEnemy(v, enemy, "enemy", false);
    requireEnemy(v, boss, "boss", true);
    // The spawn interval: a zero or negative one would spawn every frame.
    v.range("timerMin", timerMin, 0.01f, v.kLongestTimer);
    v.range("timer", timer, 0.0f, v.kLongestTimer);
    v.range("enemyNum", enemyNum, 0, v.kMostAmount);
}

void EnemyIns::Update() {
    const float dt = time().deltaTime;
    matchTime += dt;                                                 // 1
    std::erase_if(_boss, [](const engine::Ref<>& r) { return !r; }); // 2
    if (matchTime < kStartDelay) return;                             // 3
    if (!countDown(dt) || blocked()) return;                         // 4, 5
    enemyNum = engine::saturatingAdd(enemyNum, 1);                   // 6
    auto* calendar = service<SeasonCtrl>();                          // 7
    // Once the last wave has come, the wave term brings no other: the match is won when that
    // wave is gone, even while its term still lasts.
    if (calendar && calendar->terms % 24 == kBossTerm && !isEnd) {
        for (int i = 0; i < calendar->year; ++i) {
            spawn(boss);
            if (_enemy.get()) _boss.push_back(_enemy);
        }
        // A year-4 wave that stands through the fifth year's wave term postpones that wave;
        // the first wave created in the fifth year or later is the last one, so a match
        // cannot run on without an end.
        if (calendar->year >= kLastYear) isEnd = true;
    } else {
        spawn(enemy);
    }
    float v = timerMin - kIntervalShrink * matchTime; // 8
    timer = v > kMinInterval ? runtime().random().range(v, 2 * v) : kMinInterval;
}

// A timer of exactly 0 means "due", hence the clamp. It also starts at 0, so the first event is
// due as soon as the start delay ends.
bool EnemyIns::countDown(float dt) {
    if (timer == 0) return true;
    timer -= dt;
    if (timer > 0) return false;
    timer = 0;
    return true;
}

bool EnemyIns::blocked() const {
    auto* outcome = service<Outcome>();
    return enemyNum > kMaxEnemies || !_boss.empty() || (outcome && outcome->isOver);
}

void EnemyIns::spawn(const engine::TemplateRef& tmpl) {
    engine::GameObject* copy = engine::instantiate(scene(), tmpl); // at the scene root
    _enemy = copy;
    if (copy) place(*copy);
}

// Picks one of four sides, then a random shift along it. With a half-height of 5, the right side
// is x = 13 with y around 0, and the top is y = 6 with x around 0.
void EnemyIns::place(engine::GameObject& copy) {
    auto& random = runtime().random();
    float h = viewHalfHeight();
    engine::Vec3 side, offset;
    switch (random.range(0, 4)) {
    case 0:
        side = {h + kSideMargin, 0, 0};
        break;
    case 1:
        side = {-(h + kSideMargin), 0, 0};
        break;
    case 2:
        side = {0, h + kEdgeMargin, 0};
        break;
    default:
        side = {0, -(h + kEdgeMargin), 0};
        break;
    }
    if (side.x != 0)
        offset = {0, static_cast<float>(random.range(-5, 5)), 0};
    else
        offset = {static_cast<float>(random.range(-15, 15)), 0, 0};
    // The spawner itself moves to the chosen side and the copy is placed relative to it.
    gameObject().setPosition(side);
    copy.setPosition(gameObject().position() + offset);
}

float EnemyIns::viewHalfHeight() const {
    auto* camera = scene().findObjectOfType<engine::Camera>();
    return camera ? camera->halfHeight : 5;
}

} // namespace game
