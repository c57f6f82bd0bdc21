/*
 * Tests candidate folders in turn, the installed place first and then each line of the build note,
 * and returns the first that holds scenes.json; every candidate tested is kept for the error
 * message.
 */
#include "app/content_location.h"

#include <fstream>
#include <vector>

namespace app {

namespace {
// The note the build writes beside an uninstalled program; an install never copies it.
constexpr const char* kBuildNote = "termfield-content.txt";

bool isContent(const std::filesystem::path& dir) {
    std::error_code ec;
    // With the error code given, a missing or unreadable path counts as no content instead of
    // throwing.
    return std::filesystem::is_regular_file(dir / "scenes.json", ec);
}
} // namespace

std::filesystem::path runningProgram() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

std::filesystem::path findContent(const std::filesystem::path& program, std::string& error) {
    std::filesystem::path here = program.parent_path();
    std::vector<std::filesystem::path> tried;
    auto accept = [&](const std::filesystem::path& dir) {
        // Folds ".." by text alone, without following links: a/bin/../share becomes a/share.
        std::filesystem::path normal = dir.lexically_normal();
        tried.push_back(normal);
        return isContent(normal);
    };
    if (std::filesystem::path installed = here / TERMFIELD_INSTALLED_CONTENT; accept(installed))
        return installed.lexically_normal();
    std::ifstream note(here / kBuildNote);
    // A note that cannot be opened yields no lines, so control falls through to the error.
    for (std::string line; std::getline(note, line);) {
        if (line.empty()) continue;
        std::filesystem::path dir = std::filesystem::path(line);
        if (dir.is_relative()) dir = here / dir;
        if (accept(dir)) return dir.lexically_normal();
    }
    error = "cannot find the game's content (looked in";
    // The installed place is always in the list, so it is never empty here.
    for (std::size_t i = 0; i < tried.size(); ++i)
        error += (i ? ", " : " ") + tried[i].string();
    error += "); reinstall the game or name the folder with --content DIR";
    return {};
}

} // namespace app
