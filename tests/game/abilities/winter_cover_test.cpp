// The pepper's panel line tells the winter fire rates its turrets really have: each level's
// claim is checked against the cooldowns measured on its own turret and a neighbour's.
#include "../combat/combat_fixture.h"

#include "game/abilities/ability_text.h"

#include <regex>

namespace {

using testing_support::CombatScene;

struct Cover {
    int level;
    bool coversNeighbours; // the line speaks of "neighbours"
};

class WinterCover : public CombatScene, public ::testing::WithParamInterface<Cover> {
protected:
    // Seconds from one burst of the turret to the next, over a few bursts at 60 frames a second.
    static std::vector<float> burstGaps(std::vector<int> frames) {
        std::vector<float> gaps;
        for (std::size_t i = 1; i < frames.size(); ++i)
            gaps.push_back(static_cast<float>(frames[i] - frames[i - 1]) / 60);
        return gaps;
    }
    // The frames in which each turret starts a burst (its cooldown is set afresh), over `seconds`.
    std::vector<std::vector<int>> bursts(const std::vector<game::Shoot*>& turrets, float seconds) {
        std::vector<std::vector<int>> at(turrets.size());
        std::vector<float> last;
        for (auto* s : turrets)
            last.push_back(s->timer);
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            t.frame();
            for (std::size_t i = 0; i < turrets.size(); ++i) {
                if (turrets[i]->timer > last[i]) at[i].push_back(f);
                last[i] = turrets[i]->timer;
            }
        }
        return at;
    }
    // The fire-rate factors the English line names, in order ("×1", "×1.2").
    static std::vector<float> factors(const std::string& line) {
        std::vector<float> out;
        static const std::regex number("×([0-9.]+)");
        for (std::sregex_iterator m(line.begin(), line.end(), number), end; m != end; ++m)
            out.push_back(std::stof((*m)[1].str()));
        return out;
    }
};

TEST_P(WinterCover, ThePanelLineMatchesTheMeasuredWinterCooldowns) {
    const Cover& c = GetParam();
    auto& own = turret({0, 0, 0});
    own.gameObject().getComponent<game::Plant>()->level = c.level;
    own.gameObject().addComponent<game::Pepper>();
    auto& next = turret({1, 0, 0});
    standingEnemy({0.5f, 1.5f, 0}, 1e6f);
    calendar().season = 4; // winter, for the few seconds measured (a term lasts ten)
    std::string line = game::AbilityText::ability(own.gameObject()).english;
    SCOPED_TRACE(line);
    std::vector<float> claim = factors(line);
    ASSERT_EQ(claim.size(), 2u) << "the covered rate, then the uncovered one";
    EXPECT_EQ(line.find("neighbours") != std::string::npos, c.coversNeighbours);
    float ownRate = claim[0], nextRate = c.coversNeighbours ? claim[0] : claim[1];

    auto at = bursts({&own, &next}, 4);
    ASSERT_GE(at[0].size(), 3u);
    ASSERT_GE(at[1].size(), 3u);
    for (float gap : burstGaps(at[0]))
        EXPECT_NEAR(gap, own.shootCD / ownRate, 1.0f / 60 + 1e-4f) << "the pepper's own turret";
    for (float gap : burstGaps(at[1]))
        EXPECT_NEAR(gap, next.shootCD / nextRate, 1.0f / 60 + 1e-4f) << "its neighbour's turret";
}

INSTANTIATE_TEST_SUITE_P(Levels, WinterCover,
                         ::testing::Values(Cover{1, false}, Cover{2, true}, Cover{3, true}),
                         [](const auto& info) { return "level" + std::to_string(info.param.level); });

} // namespace
