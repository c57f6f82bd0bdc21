// The year-5 crowd on the real game scene, headless: every plot cleared and planted with a
// level-3 crop of each kind in turn, the calendar in the fifth year, and 300 locusts kept on
// the field (the killed replaced at the edge of a ring around it). Prints one line in the
// siege programs' format, so bench/run_year5 can set it beside bench/run_siege.
#include "bench/siege/siege_world.h"
#include "support/late_field.h"
#include "support/test_runtime.h"

#include "engine/content/instantiate.h"
#include "engine/core/runtime.h"

#include "game/achievements/steam_ctrl.h"
#include "game/combat/bullet.h"
#include "game/combat/object_pool.h"
#include "game/crops/plant_ctrl.h"
#include "game/enemies/enemy.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kCrowd = siege::kEnemies;
constexpr int kTerm = 100; // year 5, spring: no boss wave for the whole run

void topUp(engine::Scene& scene, engine::Library& library, siege::Lcg& rng, bool start) {
    // Through the scene's tag index (every enemy template is tagged "enemy"): looking through
    // all the scene's objects every frame would put the harness's own cost into the figures.
    int alive = 0;
    for (engine::GameObject* o : scene.findAllWithTag("enemy"))
        if (auto* e = o->getComponent<game::Enemy>()) alive += !e->isDeath;
    for (; alive < kCrowd; ++alive) {
        siege::Point at = start ? siege::startAt(rng) : siege::respawnAt(rng);
        engine::instantiate(scene, library.ref("enemies/locust"), engine::Vec3{at.x, at.y, 0});
    }
}

} // namespace

int main() {
    testing_support::TestRuntime t{TERMFIELD_CONTENT_DIR};
    engine::Runtime& rt = t.rt();
    if (!rt.loadSceneNow(rt.sceneIndex("game"))) return 1;
    t.frame();
    int crops = testing_support::plantLateField(t.scene(), t.library());
    testing_support::moveCalendarTo(kTerm);
    siege::Lcg rng;
    topUp(t.scene(), t.library(), rng, true);
    t.frame();

    // Per tenth of the run: frame time, the crops still standing and the bullets in the air,
    // so a field that falls is seen in the figures.
    siege::Stopwatch watch, part;
    constexpr int kPart = siege::kFrames / 10;
    for (int f = 0; f < siege::kFrames; ++f) {
        if (f % kPart == 0) part = siege::Stopwatch();
        topUp(t.scene(), t.library(), rng, false);
        rt.frame(siege::kDt);
        rt.input().beginFrame();
        if (f % kPart == kPart - 1)
            std::printf("year5 part=%d ms_per_frame=%.4f crops_left=%zu bullets=%zu\n", f / kPart,
                        part.seconds() * 1000.0 / kPart, game::PlantCtrl::Instance()->crops.size(),
                        t.scene().findObjectsOfType<game::Bullet>().size());
    }
    double wall = watch.seconds();

    std::size_t waiting = 0;
    for (auto& [key, queue] : game::ObjectPool::Instance()->objectPool)
        waiting += queue.size();
    // A fingerprint of where everything ended up, so two builds can be seen to play the same run.
    std::uint64_t state = 1469598103934665603ull;
    for (const auto& o : t.scene().objects()) {
        engine::Vec3 p = o->position();
        for (float v : {p.x, p.y}) {
            std::uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            state = (state ^ bits) * 1099511628211ull;
        }
    }
    std::printf("year5 impl=game frames=%d wall_s=%.4f ms_per_frame=%.4f kills=%d crops=%d crops_left=%zu "
                "pooled=%zu objects=%zu state=%016llx\n",
                siege::kFrames, wall, wall * 1000.0 / siege::kFrames, game::SteamCtrl::Instance()->killNum,
                crops, game::PlantCtrl::Instance()->crops.size(), waiting, t.scene().objectCount(),
                static_cast<unsigned long long>(state));
}
