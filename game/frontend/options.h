// The player's stored choices beyond the language and the win counter, as integers in the
// settings file. Volumes are percentages; switches are 0 (off) or 1 (on).
#pragma once

namespace game::options {

inline constexpr const char* kVolume = "volume";               // master volume, 0 to 100, default 100
inline constexpr const char* kMusicVolume = "musicVolume";     // background music, 0 to 100, default 100
inline constexpr const char* kFullScreen = "fullScreen";       // default off
inline constexpr const char* kScreenShake = "screenShake";     // default on
inline constexpr const char* kDamageNumbers = "damageNumbers"; // default on
inline constexpr const char* kHighContrast = "highContrast";   // default off

// A stored switch (on unless stored as 0 when defaultOn), read from the running game.
bool switchOn(const char* key, bool defaultOn);
inline bool screenShakeOn() {
    return switchOn(kScreenShake, true);
}
inline bool damageNumbersOn() {
    return switchOn(kDamageNumbers, true);
}
// Cues drawn from the high-contrast palette, with their shape marks more opaque.
inline bool highContrastOn() {
    return switchOn(kHighContrast, false);
}
// A stored volume as a factor 0 to 1.
float volume(const char* key);

} // namespace game::options
