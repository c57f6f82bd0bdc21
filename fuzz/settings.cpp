// Fuzz target: one input is the text of a settings file. The game reads it, keeps what is
// sound, then stores a change; reading the stored file again gives the same values. A damaged
// file is moved aside, never lost and never a crash.
#include "engine/platform/settings.h"

#include "engine/platform/log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A folder of this process's own for the file (in memory where the system offers that), gone
// when the process ends.
struct Folder {
    std::filesystem::path path;
    Folder() {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        path = base / ("termfield-fuzz-settings-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (engine::log::setSink([](engine::log::Level, const std::string&) {}), true);
    (void)quiet;
    static const Folder folder;
    const std::filesystem::path& dir = folder.path;
    const std::filesystem::path file = dir / "settings.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        engine::Settings settings(file);
        settings.getInt("isEnglish", 1);
        settings.raiseInt("winNum");
        engine::Settings reread(file);
        if (reread.values() != settings.values()) std::abort();
    }
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(dir, ec)) // files moved aside
        std::filesystem::remove(entry.path(), ec);
    return 0;
}
