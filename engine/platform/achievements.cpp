/*
 * Holds unlocked ids in a set filled from the file at construction. From then on the set decides
 * what is new, and each new id rewrites the whole file from it.
 */
#include "engine/platform/achievements.h"

#include "engine/platform/log.h"
#include "engine/platform/paths.h"

#include <fstream>

namespace engine {

LocalAchievements::LocalAchievements(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    std::ifstream in(file_);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) ids_.insert(line);
}

std::filesystem::path LocalAchievements::defaultFile() {
    return paths::dataDir() / "achievements.txt";
}

void LocalAchievements::unlock(const std::string& id) {
    // An id with a newline would load back as two ids.
    if (id.empty() || id.find('\n') != std::string::npos) return;
    // A repeated unlock stops here and never touches the disk.
    if (!ids_.insert(id).second) return;
    if (file_.empty()) return;
    std::string text;
    for (auto& i : ids_)
        text += i + "\n";
    if (!paths::writeAtomically(file_, text))
        log::warning("could not store achievements in " + file_.string());
}

} // namespace engine
