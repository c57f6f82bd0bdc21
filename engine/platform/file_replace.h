// Replacing a file the program writes (settings, recordings, dumps, screenshots) without ever
// damaging what stands at the path: the new bytes go to "<target>.tmp<PID>" in the target's
// folder and are renamed over the target only once they are all on disk, so a failure (a full
// disk, a killed run) leaves the old file whole.
//
// A regular file or nothing at the path is replaced; a symlink is followed to its final
// target, which is then replaced the same way (the link stays a link). A folder, a device, a
// pipe, a socket or a link loop at the path is refused: writing there is never what was meant.
// Temporary files that a killed run left beside the target are removed by the next writer.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::files {

// The file a write to `path` replaces: `path` itself, or the final target of the symlink at
// `path`. Nothing (with the reason, naming the path, in `why`) when that is not a regular file.
std::optional<std::filesystem::path> replaceTarget(const std::filesystem::path& path, std::string& why);

// Removes "<target>.tmp<PID>" files beside `target` whose process is no longer running.
void removeStaleTemporaries(const std::filesystem::path& target);

// One replacement in progress: write the bytes, then commit. Abandoned (the temporary file
// removed, the target untouched) when destroyed before a successful commit.
class Replacement {
public:
    Replacement() = default;
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Resolves the target and creates the temporary file; false with the reason in `why`.
    bool open(const std::filesystem::path& path, std::string& why);
    // Buffered; a failure shows at the next write or at commit.
    void write(std::string_view bytes);
    // Writes out what is buffered, closes and renames over the target; false (with `why`)
    // when any of it failed, and then the target is as it was.
    bool commit(std::string& why);
    void abandon();

    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& target() const { return target_; }

private:
    bool flush();

    int fd_ = -1;
    std::filesystem::path target_, temporary_;
    std::string buffer_;
    std::string failure_; // the first write failure, reported at commit
};

// The whole replacement in one call.
bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& why);

} // namespace engine::files
