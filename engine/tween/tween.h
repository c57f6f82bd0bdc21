// Tweens: move vertically, scale (uniform or per axis), fade a sprite's, an image's, a text's
// or a group's alpha, each over a duration with the default easing (out-quad). A tween can be
// played "from": its target value is applied at once and it runs back to the current value.
// A tween ends when its target object is removed; scaled time unless made real-time. A sequence
// can await a tween: it resumes in the first sequence pass after the tween has ended (run to
// its end, killed, or its target removed).
//
//   engine::tween::moveY(panel, panel.position().y + 5, 2.0f).from();
//   co_await engine::tween::fadeGroup(panel, 1.0f, 0.5f);
#pragma once

#include "engine/core/object_handle.h"
#include "engine/core/scene_system.h"
#include "engine/core/sequence.h"

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class Scene;

enum class TweenKind { MoveY, Scale, ScaleX, ScaleY, SpriteAlpha, ImageAlpha, TextAlpha, GroupAlpha };

class Tweens;

// A handle to a running tween, for chained settings right after creation.
class TweenHandle {
public:
    TweenHandle(Tweens* tweens, std::uint64_t id) : tweens_(tweens), id_(id) {}
    // Jump to the target value now and run back to the value the tween started from.
    TweenHandle& from();
    // Advance with unscaled time (runs while the game is paused).
    TweenHandle& realTime();
    TweenHandle& delay(float seconds);
    bool running() const;
    void kill();
    // Inside a sequence: wait until this tween has ended.
    SequenceWait operator co_await() const {
        return until([handle = *this] { return !handle.running(); });
    }

private:
    Tweens* tweens_;
    std::uint64_t id_;
};

class Tweens : public SceneSystem {
public:
    TweenHandle start(GameObject& target, TweenKind kind, float to, float duration);
    void tweenStep(const Time& time) override;
    void onRemoving(GameObject& object) override;
    std::size_t count() const { return tweens_.size(); }
    // Ends every tween on an object (like a kill before starting a new one).
    void killAll(const GameObject& target);

private:
    friend class TweenHandle;
    struct Tween {
        std::uint64_t id;
        ObjectHandle target;
        TweenKind kind;
        float start, end, duration, elapsed = 0, delay = 0;
        bool real = false;
    };
    Tween* find(std::uint64_t id);
    static float read(GameObject& o, TweenKind kind);
    static void write(GameObject& o, TweenKind kind, float value);

    std::vector<Tween> tweens_;
    std::uint64_t nextId_ = 1;
};

namespace tween {
TweenHandle moveY(GameObject& target, float worldY, float duration);
TweenHandle scale(GameObject& target, float to, float duration);
TweenHandle scaleX(GameObject& target, float to, float duration);
TweenHandle scaleY(GameObject& target, float to, float duration);
TweenHandle fadeSprite(GameObject& target, float alpha, float duration);
TweenHandle fadeImage(GameObject& target, float alpha, float duration);
TweenHandle fadeText(GameObject& target, float alpha, float duration);
TweenHandle fadeGroup(GameObject& target, float alpha, float duration);
} // namespace tween

} // namespace engine
