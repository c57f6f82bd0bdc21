// What the player (a modder, mostly) reads over the game after a content reload, in the
// game's two languages.
#pragma once

#include "engine/content/content_reload.h"

#include <string>

namespace app {

std::string reloadNote(const engine::ReloadOutcome& outcome, bool english);

} // namespace app
