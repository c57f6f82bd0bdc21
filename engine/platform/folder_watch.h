// Noticing that files under a folder changed, by comparing what the file system says of each
// (modification time and size) at two moments. Plain polling of a few hundred files: cheap,
// and it sees a file an editor replaces by a rename as well as one written in place.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

class FolderSnapshot {
public:
    FolderSnapshot() = default;
    // Every regular file under `folder` (followed into subfolders), by its path relative to it.
    static FolderSnapshot take(const std::filesystem::path& folder);

    // The files added, removed or changed from `older` to this one, in path order.
    std::vector<std::string> changedSince(const FolderSnapshot& older) const;
    bool operator==(const FolderSnapshot&) const = default;
    std::size_t size() const { return files_.size(); }

private:
    struct Stamp {
        std::int64_t modified = 0; // file-clock ticks
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> files_;
};

// Looks at a folder now and then and says once when it has changed and then stayed still for
// a moment, so an editor's save of several files (or a file written in pieces) is one change.
class FolderWatch {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{400}; // between two looks

    explicit FolderWatch(std::filesystem::path folder);
    // True once per settled change; looks at the folder at most once per interval.
    bool changed(Clock::time_point now = Clock::now());

private:
    std::filesystem::path folder_;
    FolderSnapshot last_;
    Clock::time_point lookedAt_;
    bool unsettled_ = false; // it changed at the last look: wait for a look that sees no change
};

} // namespace engine
