// Stored integer settings by key ("isEnglish", "winNum"), kept in one small JSON file.
// Reads fall back to a default; every write goes to disk atomically (a symlinked file stays a
// link). A file that cannot be read as a JSON object is moved aside (settings.json.damaged,
// then .damaged.2, ...) with a warning and the game starts from defaults; a value that is not
// an integer is dropped for its key alone (the file is copied aside the same way first), as is
// one that does not fit an int. A folder at the file's place is reported, and nothing is saved.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Settings {
public:
    // An empty path keeps settings in memory only (tests, --no-save runs).
    explicit Settings(std::filesystem::path file = {});

    // The stored value; unstored, the default set for the key, else `fallback`.
    int getInt(const std::string& key, int fallback = 0) const;
    // What `key` reads as until a value is stored for it (nothing is written).
    void setDefault(const std::string& key, int value) { defaults_[key] = value; }
    void setInt(const std::string& key, int value);
    // Raises a stored counter by `by`, stopping at the integer limits instead of wrapping;
    // returns the stored value.
    int raiseInt(const std::string& key, int by = 1);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    const std::filesystem::path& file() const { return file_; }
    const std::map<std::string, int>& values() const { return values_; }

    static std::filesystem::path defaultFile();

private:
    void load();
    void save() const;

    std::filesystem::path file_;
    std::map<std::string, int> values_;
    std::map<std::string, int> defaults_;
    bool readOnly_ = false; // a damaged file could not be moved aside: never write over it
};

} // namespace engine
