// The state of the match for the statistics' timeline, taken by the calendar at every term and
// by the hand at the outcome. It counts the living enemies and the registered crops, so it is
// defined beside the spawner (game/enemies/match_sample.cpp), which stands above both.
#pragma once

#include "game/stats/match_stats.h"

namespace game {

TermSample matchSample();

} // namespace game
