#include "game/flow/match_sample.h"

namespace game {

namespace {
MatchSampler registered = nullptr;
} // namespace

void setMatchSampler(MatchSampler sampler) {
    registered = sampler;
}

TermSample matchSample() {
    return registered ? registered() : TermSample{};
}

} // namespace game
