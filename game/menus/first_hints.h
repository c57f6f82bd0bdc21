// Short hints for a new player's first actions: clear, buy, sow, water, merge and sell. Each
// shows, one at a time and where it applies, until the player has done that action once;
// which are done is stored in the settings ("hintsDone", one bit per action), so the hints
// carry over to the next matches and stop once all are done. The "hints" switch (on unless
// stored as 0) turns them all off.
//
// What the player did is read from the hand's resolver (the action it granted this frame and
// what the hand carries afterwards) and, for a clearing, from the plot it made: rain on a seed
// or a plot the scene starts with teaches nothing.
#pragma once

#include "engine/content/fields.h"

#include <optional>

namespace game {

namespace hint {
enum class Step { Clear, Buy, Sow, Water, Merge, Sell };
inline constexpr int kSteps = 6;
inline constexpr int bit(Step s) {
    return 1 << static_cast<int>(s);
}
inline constexpr int kAllDone = (1 << kSteps) - 1;
// The stored keys.
inline constexpr const char* kDone = "hintsDone";
inline constexpr const char* kSwitch = "hints";
// A step's line in one language.
const char* line(Step s, bool english);
} // namespace hint

class FirstHints : public engine::Component {
    ENGINE_COMPONENT(FirstHints)
public:
    engine::Ref<> label; // the hint's text (a Text); this object is the panel behind it
    float watered = 0;   // seconds the player has watered so far

    void Start() override;
    void Update() override;

    // A step done by the player: stored at once, its hint goes.
    void done(hint::Step step);
    // The hint shown now (none: hidden).
    std::optional<hint::Step> showing() const { return showing_; }

    // Subscribes to the match's events (the plots made); once per process.
    static void subscribe();
    // Questions about the field, answered by the folders that know it (registered at start;
    // unset, the answer is no).
    using Ask = bool (*)(engine::Scene& scene);
    static Ask seedWantsWater; // a sown seed waits for water
    static Ask cropStands;     // at least one crop stands on the field
    // Whether what is done is stored. Off for runs that no player plays (a bot, an input
    // script, a headless run): their hints still move on within the match, but the player's settings keep
    // what the player did, and two such runs start alike.
    static bool storesProgress;

    void fields(engine::Fields& f) override { f("label", label)("watered", watered); }

private:
    std::optional<hint::Step> pick() const;
    void show(std::optional<hint::Step> step);
    bool started_ = false;
    int done_ = hint::kAllDone; // the steps done, as stored at the start and since
    std::optional<hint::Step> showing_;
};

} // namespace game
