// The achievement platform: "is the connection initialised" and "unlock this ID".
// The local backend keeps unlocked IDs in the user's data directory.
#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace engine {

class AchievementPlatform {
public:
    virtual ~AchievementPlatform() = default;
    virtual bool initialised() const = 0;
    virtual void unlock(const std::string& id) = 0;
    virtual bool unlocked(const std::string& id) const = 0;
};

// Keeps unlocked IDs, one per line, in a file written atomically; each ID is kept once.
// An empty path keeps them in memory.
class LocalAchievements : public AchievementPlatform {
public:
    explicit LocalAchievements(std::filesystem::path file = {});
    bool initialised() const override { return true; }
    void unlock(const std::string& id) override;
    bool unlocked(const std::string& id) const override { return ids_.count(id) != 0; }
    const std::set<std::string>& ids() const { return ids_; }
    static std::filesystem::path defaultFile();

private:
    std::filesystem::path file_;
    std::set<std::string> ids_;
};

// The platform when no connection could be made (--no-achievements).
class OfflineAchievements : public AchievementPlatform {
public:
    bool initialised() const override { return false; }
    void unlock(const std::string&) override {}
    bool unlocked(const std::string&) const override { return false; }
};

} // namespace engine
