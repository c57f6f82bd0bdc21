/*
 * Decides which SDL drivers may be probed on this machine and sends SDL's messages to the game's
 * log. The environment and file system are first read into a DriverSituation; the two list
 * functions then work from that and the built-in driver names alone, so they can be run with any
 * made-up situation. chooseDrivers joins these steps and sets a hint only for a list that isn't
 * empty.
 */
#include "engine/backend/sdl/sdl_start.h"

#include "engine/platform/log.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace engine {

namespace {
bool set(const char* variable) {
    // A variable set to an empty string counts as not set.
    const char* v = std::getenv(variable);
    return v && *v;
}

std::string joinWithout(const std::vector<std::string>& built, const std::vector<std::string>& left) {
    std::string list;
    // Keeps SDL's own order, which is the order of probing: x11, wayland, dummy without wayland
    // and dummy gives "x11". If nothing remains the list is empty, which callers take as SDL's own
    // choice.
    for (const auto& d : built)
        if (std::find(left.begin(), left.end(), d) == left.end()) list += (list.empty() ? "" : ",") + d;
    return list;
}
} // namespace

DriverSituation DriverSituation::ofThisMachine() {
    DriverSituation s;
    s.videoAsked = set("SDL_VIDEODRIVER");
    s.audioAsked = set("SDL_AUDIODRIVER");
    std::error_code ec;
    // libwayland connects to $WAYLAND_DISPLAY (absolute) or $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY
    // (default wayland-0), and complains aloud when XDG_RUNTIME_DIR is missing.
    std::string display = set("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "wayland-0";
    // An absolute name needs no runtime folder, so it is tested first. With a relative name and no
    // XDG_RUNTIME_DIR the flag stays false. The error code overloads make an unreadable path count
    // as absent instead of throwing.
    if (!display.empty() && display[0] == '/')
        s.waylandReachable = std::filesystem::exists(display, ec);
    else if (set("XDG_RUNTIME_DIR"))
        s.waylandReachable =
            std::filesystem::exists(std::filesystem::path(std::getenv("XDG_RUNTIME_DIR")) / display, ec);
    s.soundCards = std::filesystem::is_directory("/dev/snd", ec);
    return s;
}

std::string videoDrivers(const std::vector<std::string>& built, const DriverSituation& here) {
    // When Wayland can be reached nothing needs leaving out, so SDL keeps its full default list.
    if (here.videoAsked || here.waylandReachable) return {};
    // Without "dummy" and "evdev", which SDL only uses when they are asked for by name.
    return joinWithout(built, {"wayland", "dummy", "evdev"});
}

std::string audioDrivers(const std::vector<std::string>& built, const DriverSituation& here) {
    if (here.audioAsked || here.soundCards) return {};
    // Sound servers still work without local cards; ALSA and sndio only print errors.
    // "disk" and "dummy" are never tried unless asked for by name.
    return joinWithout(built, {"alsa", "sndio", "disk", "dummy"});
}

void chooseDrivers() {
    DriverSituation here = DriverSituation::ofThisMachine();
    std::vector<std::string> video, audio;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i)
        video.emplace_back(SDL_GetVideoDriver(i));
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i)
        audio.emplace_back(SDL_GetAudioDriver(i));
    // An empty string must not reach SDL_SetHint; skipping the call leaves the hint as it was.
    if (std::string v = videoDrivers(video, here); !v.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, v.c_str());
    if (std::string a = audioDrivers(audio, here); !a.empty()) SDL_SetHint(SDL_HINT_AUDIODRIVER, a.c_str());
}

void routeSdlLog() {
    SDL_LogSetOutputFunction(
        [](void*, int, SDL_LogPriority priority, const char* message) {
            // Critical ranks above error in SDL, so it is logged as an error too.
            if (priority >= SDL_LOG_PRIORITY_ERROR)
                log::error(std::string("SDL: ") + message);
            else if (priority == SDL_LOG_PRIORITY_WARN)
                log::warning(std::string("SDL: ") + message);
            else if (priority == SDL_LOG_PRIORITY_INFO)
                log::info(std::string("SDL: ") + message);
        },
        nullptr);
}

bool drawsNowhere(const std::string& videoDriver) {
    return videoDriver == "offscreen" || videoDriver == "dummy" || videoDriver == "evdev";
}

} // namespace engine
