// The language a first start shows before the player picks one: the system's locale, as the
// C library reads it (LC_ALL, then LC_MESSAGES, then LANG; the first one set and not empty
// decides). A locale starting with "zh" is Chinese; any other, or none, is English.
#pragma once

namespace game {

// Whether the locale named by these variables (null or empty: unset) reads as English.
bool localeIsEnglish(const char* lcAll, const char* lcMessages, const char* lang);
// The same for this process's environment.
bool environmentIsEnglish();

} // namespace game
