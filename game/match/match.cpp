#include "game/match/match.h"

#include "engine/core/runtime.h"
#include "engine/platform/log.h"

#include <cstdint>
#include <string_view>

namespace game {

std::size_t Match::nextSlot() {
    static std::size_t next = 0;
    return next++;
}

Match& Match::of(engine::Scene& scene) {
    if (Match* m = scene.system<Match>()) return *m;
    return scene.addSystem<Match>(scene);
}

Match* Match::current() {
    engine::Runtime* rt = engine::Runtime::current();
    engine::Scene* scene = rt ? rt->scene() : nullptr;
    if (!scene) return nullptr;
    // Asked many times a frame: the last scene's match is kept by the scene's serial, which no
    // other scene of the process shares.
    static std::uint64_t cachedSerial = 0;
    static Match* cached = nullptr;
    if (cached && cachedSerial == scene->serial()) return cached;
    cached = &of(*scene);
    cachedSerial = scene->serial();
    return cached;
}

void Match::onComponentAdded(engine::Component&) {
    for (Slot& slot : slots_)
        slot.missed = false;
}

void Match::reportMissing(std::size_t index, const char* what, const Asker& where) {
    Slot& slot = slots_[index];
    if (slot.reported) return;
    slot.reported = true;
    // The source path from the game's own folder on, as a reader finds it in the tree.
    std::string_view file = where.file;
    if (auto at = file.rfind("game/"); at != std::string_view::npos) file.remove_prefix(at);
    engine::log::error("scene \"" + scene_.name() + "\" has no " + what + ", needed by " + std::string(file) +
                       ":" + std::to_string(where.line) + " (" + where.function + ")");
}

} // namespace game
