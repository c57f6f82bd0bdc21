// Stored integer settings by key ("isEnglish", "winNum"), kept in one small JSON file.
// Reads fall back to a default; every write goes to disk atomically. A damaged file is moved
// aside (settings.json.damaged) with a warning and the game starts from defaults.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Settings {
public:
    // An empty path keeps settings in memory only (tests, --no-save runs).
    explicit Settings(std::filesystem::path file = {});

    int getInt(const std::string& key, int fallback = 0) const;
    void setInt(const std::string& key, int value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    const std::filesystem::path& file() const { return file_; }
    const std::map<std::string, int>& values() const { return values_; }

    static std::filesystem::path defaultFile();

private:
    void load();
    void save() const;

    std::filesystem::path file_;
    std::map<std::string, int> values_;
};

} // namespace engine
