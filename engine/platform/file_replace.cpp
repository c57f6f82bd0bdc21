#include "engine/platform/file_replace.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::files {

namespace {
constexpr int kMostLinks = 40; // as the kernel's own limit on following symlinks
constexpr std::size_t kBufferBytes = 1 << 16;

std::string kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// "<name>.tmp<digits>" beside `name`: the digits, else nothing.
std::optional<pid_t> temporaryOwner(const std::string& entry, const std::string& name) {
    const std::string prefix = name + ".tmp";
    if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::string digits = entry.substr(prefix.size());
    if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return static_cast<pid_t>(std::stol(digits));
}
} // namespace

std::optional<std::filesystem::path> replaceTarget(const std::filesystem::path& path, std::string& why) {
    std::filesystem::path at = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0) {
            if (errno == ENOENT) return at; // nothing there yet: the write makes it
            why = path.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (S_ISREG(st.st_mode)) return at;
        if (!S_ISLNK(st.st_mode)) {
            why = path.string() + (at == path ? "" : " (through its link, " + at.string() + ")") + " is " +
                  kindOf(st.st_mode) + ", not a file to replace";
            return std::nullopt;
        }
        if (hops == kMostLinks) {
            why = path.string() + ": too many levels of symlinks";
            return std::nullopt;
        }
        std::error_code ec;
        std::filesystem::path next = std::filesystem::read_symlink(at, ec);
        if (ec) {
            why = path.string() + ": cannot read the symlink " + at.string() + ": " + ec.message();
            return std::nullopt;
        }
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
}

void removeStaleTemporaries(const std::filesystem::path& target) {
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const std::string name = target.filename().string();
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::end(it);
         it.increment(ec)) {
        auto owner = temporaryOwner(it->path().filename().string(), name);
        if (!owner || *owner <= 0 || *owner == ::getpid()) continue;
        // A process that still runs may be writing it right now.
        if (::kill(*owner, 0) == 0 || errno != ESRCH) continue;
        std::error_code type;
        if (it->symlink_status(type).type() == std::filesystem::file_type::regular)
            std::filesystem::remove(it->path(), type);
    }
}

Replacement::~Replacement() {
    abandon();
}

bool Replacement::open(const std::filesystem::path& path, std::string& why) {
    abandon();
    auto target = replaceTarget(path, why);
    if (!target) return false;
    target_ = *target;
    // Beside the file replaced, and beside the link that leads there (where a run that wrote
    // over the link itself left its own).
    removeStaleTemporaries(target_);
    if (target_ != path) removeStaleTemporaries(path);
    temporary_ = target_;
    temporary_ += ".tmp" + std::to_string(::getpid());
    // The new file keeps the permissions of the one it replaces (a private settings file stays
    // private); O_EXCL|O_NOFOLLOW never writes through something planted at the temporary name.
    struct stat st {};
    mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0666;
    ::unlink(temporary_.c_str()); // a leftover of this very process id
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        why = "cannot create a file in " + target_.parent_path().string() + ": " + std::strerror(errno);
        return false;
    }
    if (mode != 0666) ::fchmod(fd_, mode);
    failure_.clear();
    buffer_.clear();
    return true;
}

void Replacement::write(std::string_view bytes) {
    if (fd_ < 0) return;
    buffer_.append(bytes);
    if (buffer_.size() >= kBufferBytes) flush();
}

bool Replacement::flush() {
    std::size_t done = 0;
    while (failure_.empty() && done < buffer_.size()) {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            failure_ = std::strerror(n < 0 ? errno : EIO);
        else
            done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return failure_.empty();
}

bool Replacement::commit(std::string& why) {
    if (fd_ < 0) {
        why = "nothing is open to write";
        return false;
    }
    // No fsync: settings are written while a slider moves, and a frame must not wait on the
    // disk. A failure to store the bytes still shows at write() or close().
    flush();
    if (::close(fd_) != 0 && failure_.empty()) failure_ = std::strerror(errno);
    fd_ = -1;
    if (failure_.empty() && ::rename(temporary_.c_str(), target_.c_str()) != 0)
        failure_ = std::string("cannot replace the file: ") + std::strerror(errno);
    if (failure_.empty()) return true;
    why = "writing " + target_.string() + " failed (" + failure_ + "); it is left as it was";
    ::unlink(temporary_.c_str());
    return false;
}

void Replacement::abandon() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
    buffer_.clear();
}

bool replaceFile(const std::filesystem::path& path, std::string_view bytes, std::string& why) {
    Replacement r;
    if (!r.open(path, why)) return false;
    r.write(bytes);
    return r.commit(why);
}

} // namespace engine::files
