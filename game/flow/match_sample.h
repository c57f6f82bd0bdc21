// The state of the match for the statistics' timeline, taken by the calendar at every term and
// by the outcome at the end. It counts the living enemies and the registered crops, so the
// spawner's folder, which stands above both, registers the sampler.
#pragma once

#include "game/match/events.h"

namespace game {

using MatchSampler = TermSample (*)();
void setMatchSampler(MatchSampler sampler);
// The sampler's view of the match now (empty until one is registered).
TermSample matchSample();

} // namespace game
