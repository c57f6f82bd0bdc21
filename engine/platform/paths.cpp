#include "engine/platform/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>
#include <unistd.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::paths {

namespace {
std::filesystem::path base(const char* xdgVar, const char* fallback) {
    if (const char* v = std::getenv(xdgVar); v && *v == '/') return std::filesystem::path(v) / "termfield";
    const char* home = std::getenv("HOME");
    std::filesystem::path h = home && *home ? home : "/tmp";
    return h / fallback / "termfield";
}
} // namespace

std::filesystem::path configDir() {
    return base("XDG_CONFIG_HOME", ".config");
}
std::filesystem::path dataDir() {
    return base("XDG_DATA_HOME", ".local/share");
}
std::filesystem::path cacheDir() {
    return base("XDG_CACHE_HOME", ".cache");
}

namespace {
#ifdef __EMSCRIPTEN__
// In a browser the config and data folders live in the page's IndexedDB storage, which the
// page's start-up code mounts; a file written there is only in memory until it is flushed.
bool storedByTheBrowser(const std::filesystem::path& path) {
    auto under = [&](const std::filesystem::path& dir) {
        auto [end, at] = std::mismatch(dir.begin(), dir.end(), path.begin(), path.end());
        return end == dir.end();
    };
    return under(configDir()) || under(dataDir());
}

void flushToBrowserStorage() {
    EM_ASM({
        if (Module.termfieldPersist) Module.termfieldPersist();
    });
}
#endif
} // namespace

bool writeAtomically(const std::filesystem::path& path, const std::string& text, std::string* why) {
    auto failed = [&](const std::string& reason) {
        if (why) *why = reason;
        return false;
    };
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) return failed("cannot make the folder " + path.parent_path().string() + ": " + ec.message());
    std::filesystem::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return failed("cannot create a file in " + path.parent_path().string() + ": " +
                          std::strerror(errno));
        out << text;
        out.flush();
        if (!out) {
            std::string reason = std::strerror(errno);
            std::filesystem::remove(tmp, ec);
            return failed("writing failed: " + reason);
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::string reason = ec.message();
        std::filesystem::remove(tmp, ec);
        return failed("cannot replace the file: " + reason);
    }
#ifdef __EMSCRIPTEN__
    if (storedByTheBrowser(path)) flushToBrowserStorage();
#endif
    return true;
}

} // namespace engine::paths
