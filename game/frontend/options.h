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
inline constexpr const char* kUiScale = "uiScale";             // HUD and panel size, percent, default 100

// The size of the HUD and the panels a player may choose, in percent.
inline constexpr int kUiScaleMin = 100;
inline constexpr int kUiScaleMax = 150;
inline constexpr int kUiScaleStep = 25; // the settings' button steps by this much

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
// The stored UI scale in percent, brought into its range (a hand-edited 300 reads as 150).
int uiScalePercent();

} // namespace game::options
