/*
 * Polls a folder by taking a snapshot of file stamps and comparing it with the previous one.
 * FolderWatch keeps the latest snapshot and reports a change only after a later look finds nothing
 * new. Listing errors go into error codes and end the walk, so a folder that can't be opened gives
 * an empty snapshot.
 */
#include "engine/platform/folder_watch.h"

#include <algorithm>
#include <set>
#include <utility>

namespace engine {

FolderSnapshot FolderSnapshot::take(const std::filesystem::path& folder) {
    FolderSnapshot s;
    std::error_code ec;
    auto options = std::filesystem::directory_options::follow_directory_symlink |
                   std::filesystem::directory_options::skip_permission_denied;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, options, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        Stamp stamp;
        stamp.modified = it->last_write_time(fileError).time_since_epoch().count();
        stamp.size = it->file_size(fileError);
        if (fileError) continue; // gone between the listing and the look: seen next time
        s.files_[it->path().lexically_relative(folder).generic_string()] = stamp;
    }
    return s;
}

// The first pass finds added and altered files, the second removed ones; the set sorts them.
std::vector<std::string> FolderSnapshot::changedSince(const FolderSnapshot& older) const {
    std::set<std::string> changed;
    for (const auto& [path, stamp] : files_)
        if (auto was = older.files_.find(path); was == older.files_.end() || !(was->second == stamp))
            changed.insert(path);
    for (const auto& [path, stamp] : older.files_)
        if (!files_.count(path)) changed.insert(path);
    return {changed.begin(), changed.end()};
}

// folder_ must be declared before last_, whose first snapshot reads it. Files already present
// count as unchanged.
FolderWatch::FolderWatch(std::filesystem::path folder)
    : folder_(std::move(folder)), last_(FolderSnapshot::take(folder_)), lookedAt_(Clock::now()) {}

bool FolderWatch::changed(Clock::time_point now) {
    if (now - lookedAt_ < kInterval) return false;
    lookedAt_ = now;
    FolderSnapshot seen = FolderSnapshot::take(folder_);
    // With looks at 400, 800 and 1200 ms and edits before the first two, only the third returns
    // true.
    if (!(seen == last_)) {
        last_ = std::move(seen);
        unsettled_ = true;
        return false;
    }
    return std::exchange(unsettled_, false);
}

} // namespace engine
