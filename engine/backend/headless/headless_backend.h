// Runs frames on a fixed delta with no window, no sound and no sleeping; input comes from a
// script (or nothing), so a whole match simulates in a fraction of a second.
#pragma once

#include "engine/backend/backend.h"
#include "engine/backend/headless/input_script.h"

#include <optional>

namespace engine {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float dt, std::optional<InputScript> script = std::nullopt)
        : dt_(dt), script_(std::move(script)) {}
    void pollInput(Runtime& runtime) override;
    float frameDelta() override { return dt_; }
    bool open() const override { return !script_ || !script_->ended(); }

private:
    float dt_;
    std::optional<InputScript> script_;
};

} // namespace engine
