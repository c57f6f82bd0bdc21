// The enemy spawner. After a start delay it creates one normal enemy at a time, at random
// intervals that shrink as the match goes on, just beyond an edge of the view. While the
// calendar stands on term 19 of a year it sends a boss wave instead, one boss per year
// number; while a boss of the wave stands nothing else spawns. Sending the wave of the last
// year raises `isEnd`, which with an empty `_boss` list wins the match.
#pragma once

#include "engine/content/fields.h"

#include "game/match/events.h"

namespace game {

class EnemyIns : public engine::Component {
    ENGINE_COMPONENT(EnemyIns)
public:
    static EnemyIns* Instance();
    // The match's win condition: the last wave has come and its bosses are gone.
    static bool lastWaveGone();
    // Whether a boss of the wave still stands.
    static bool bossesStand();
    // The match now, for the statistics: time, year, term, purse, living enemies, crops.
    static TermSample sampleMatch();

    engine::TemplateRef enemy;
    engine::TemplateRef boss;
    std::vector<engine::Ref<>> _boss;
    int enemyNum = 0;
    float timerMin = 5;
    float timer = 0;
    float matchTime = 0;
    bool isEnd = false;
    engine::Ref<> _enemy;

    static constexpr float kStartDelay = 20;
    static constexpr int kMaxEnemies = 100; // spawn events stop while more are counted
    static constexpr float kMinInterval = 0.2f;
    static constexpr float kIntervalShrink = 0.004f; // seconds less per second of play
    static constexpr int kBossTerm = 19;             // of the 24 terms of a year
    static constexpr int kLastYear = 5;

    void Update() override;
    void validate(engine::Validator& v) const override;

    void fields(engine::Fields& f) override {
        f("enemy", enemy)("boss", boss)("_boss", _boss)("enemyNum", enemyNum)("timerMin", timerMin)(
            "timer", timer)("GameTimer", matchTime)("isEnd", isEnd)("_enemy", _enemy);
    }

private:
    bool countDown(float dt);
    bool blocked() const;
    void spawn(const engine::TemplateRef& tmpl);
    void place(engine::GameObject& copy);
    float viewHalfHeight() const;
};

} // namespace game
