// What the window backend arranges before SDL starts, so a normal run keeps the console to
// the game's own log lines.
// Drivers: SDL probes every driver it was built with, and some of them print to the console
// while failing (Wayland without a runtime folder, ALSA and sndio without a sound card).
// Drivers that cannot work here are left out; a driver the user names in SDL_VIDEODRIVER or
// SDL_AUDIODRIVER is always kept.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct DriverSituation {
    bool videoAsked = false;       // SDL_VIDEODRIVER is set
    bool audioAsked = false;       // SDL_AUDIODRIVER is set
    bool waylandReachable = false; // a Wayland socket exists where libwayland would look
    bool soundCards = false;       // the kernel shows sound devices (/dev/snd)
    static DriverSituation ofThisMachine();
};

// Comma-separated driver lists for SDL's hints; empty means "leave SDL's own choice".
std::string videoDrivers(const std::vector<std::string>& built, const DriverSituation& here);
std::string audioDrivers(const std::vector<std::string>& built, const DriverSituation& here);

// Sets the hints for this machine; call before SDL starts its video or audio.
void chooseDrivers();

// Sends SDL's own messages to the game's log with their level (below info: dropped).
void routeSdlLog();

// True for SDL's drivers that draw nowhere (offscreen, dummy): a window made with one of them
// is never seen.
bool drawsNowhere(const std::string& videoDriver);

} // namespace engine
