#include "engine/platform/paths.h"

#include "engine/platform/file_replace.h"

#include <algorithm>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::paths {

namespace {
std::filesystem::path base(const char* xdgVar, const char* fallback) {
    // Only an absolute path counts; an empty or relative value falls through to the home
    // directory.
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
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::string reason;
    if (ec)
        reason = "cannot make the folder " + path.parent_path().string() + ": " + ec.message();
    else if (files::replaceFile(path, text, reason)) {
#ifdef __EMSCRIPTEN__
        if (storedByTheBrowser(path)) flushToBrowserStorage();
#endif
        return true;
    }
    if (why) *why = reason;
    return false;
}

} // namespace engine::paths
