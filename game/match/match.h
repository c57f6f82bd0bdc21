// The match: what one game scene's rules share (the hand, the purse, the outcome, the
// calendar, the crop registry, the spawner, the pool, the statistics, the achievements). It is
// made with the scene on first use and goes with it, so a reload starts a new match.
//
// Components reach a service through it by type:
//
//   if (auto* purse = game::service<Purse>()) purse->earn(5, Purse::Reason::Sale);
//
// get() reports a missing service once per scene and type, with what is missing and which
// code asked, so a scene without one is loud instead of silently skipping rules; find() is the
// quiet question ("is this the game scene?").
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_system.h"

#include <cstddef>
#include <string>
#include <vector>

namespace game {

class Match : public engine::SceneSystem {
public:
    explicit Match(engine::Scene& scene) : scene_(scene) {}

    // The match of the running scene, made on first use; null when no scene runs.
    static Match* current();
    static Match& of(engine::Scene& scene);

    engine::Scene& scene() const { return scene_; }

    // The service of type T, or null (quietly) when the scene has none.
    template <class T> T* find() {
        Slot& slot = slotOf<T>();
        // A component lives as long as its object, so the found one stands while its object does.
        if (slot.component && slot.object.resolve()) return static_cast<T*>(slot.component);
        if (slot.missed) return nullptr;
        T* found = scene_.findObjectOfType<T>();
        slot.object = found ? found->gameObject().handle() : engine::ObjectHandle{};
        slot.component = found;
        slot.missed = found == nullptr;
        return found;
    }

    // The service of type T; when there is none, says so once (what, and who asked) and
    // returns null.
    template <class T>
    T* get(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
           const char* function = __builtin_FUNCTION()) {
        T* found = find<T>();
        if (!found) reportMissing(slotIndex<T>(), T::kTypeName, {file, line, function});
        return found;
    }

    // A component added to the scene may be a service a search missed: search again.
    void onComponentAdded(engine::Component&) override;

private:
    struct Slot {
        engine::ObjectHandle object;
        engine::Component* component = nullptr;
        bool missed = false;
        bool reported = false;
    };
    static std::size_t nextSlot();
    template <class T> static std::size_t slotIndex() {
        static const std::size_t index = nextSlot();
        return index;
    }
    template <class T> Slot& slotOf() {
        std::size_t i = slotIndex<T>();
        if (i >= slots_.size()) slots_.resize(i + 1);
        return slots_[i];
    }
    // Where a service was asked for (the caller's file, line and function).
    struct Asker {
        const char* file;
        int line;
        const char* function;
    };
    void reportMissing(std::size_t slot, const char* what, const Asker& where);

    engine::Scene& scene_;
    std::vector<Slot> slots_;
};

// The running scene's match; throws nothing and is null only outside a running scene.
inline Match* match() {
    return Match::current();
}

// The service T of the running match, reported once when missing.
template <class T>
T* service(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
           const char* function = __builtin_FUNCTION()) {
    Match* m = Match::current();
    return m ? m->get<T>(file, line, function) : nullptr;
}

// The service T of the running match, or null without a word (for code that also runs in
// scenes without it, such as the menus).
template <class T> T* findService() {
    Match* m = Match::current();
    return m ? m->find<T>() : nullptr;
}

} // namespace game
