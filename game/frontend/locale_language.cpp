/*
 * Takes the first non-empty of three locale names and compares only its first two letters, so
 * "zh_TW.UTF-8" is Chinese and "C" is English.
 */
#include "game/frontend/locale_language.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace game {

bool localeIsEnglish(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* name : {lcAll, lcMessages, lang})
        if (name && *name) return std::strncmp(name, "zh", 2) != 0;
    return true;
}

bool environmentIsEnglish() {
    return localeIsEnglish(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

} // namespace game
