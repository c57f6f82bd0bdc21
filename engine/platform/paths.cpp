#include "engine/platform/paths.h"

#include <cstdlib>
#include <fstream>
#include <system_error>
#include <unistd.h>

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

bool writeAtomically(const std::filesystem::path& path, const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::filesystem::path tmp = path;
    tmp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        out.flush();
        if (!out) {
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace engine::paths
