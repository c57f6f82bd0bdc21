#include "engine/platform/settings.h"

#include "engine/platform/log.h"
#include "engine/platform/paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

std::filesystem::path Settings::defaultFile() {
    return paths::configDir() / "settings.json";
}

namespace {
// A number too large for a double (1e400) stops the JSON reader for the whole file; it is read
// as null instead, so only its key is lost. Strings are left as they are.
std::string withHugeNumbersAsNull(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size())
                out += text[++i];
            else if (c == '"')
                inString = false;
            ++i;
        } else if (c == '"') {
            inString = true;
            out += c;
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = text.find_first_not_of("0123456789+-.eE", i);
            if (end == std::string::npos) end = text.size();
            std::string number = text.substr(i, end - i);
            double value = std::strtod(number.c_str(), nullptr);
            out += std::isfinite(value) ? number : "null";
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}
} // namespace

void Settings::load() {
    if (file_.empty()) return;
    std::error_code ec;
    if (std::filesystem::is_directory(file_, ec)) {
        readOnly_ = true;
        log::warning("settings file " + file_.string() +
                     " is a folder, not a file; started from defaults, and settings changed in this run "
                     "will not be saved");
        return;
    }
    std::ifstream in(file_, std::ios::binary);
    if (!in) return; // first run: defaults
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;   // the file as a whole is unreadable: every value is lost
    std::string badValues; // single keys of the wrong type: only those are lost
    try {
        auto j = nlohmann::json::parse(withHugeNumbersAsNull(text.str()));
        if (!j.is_object()) {
            problem = "expected a JSON object of integers";
        } else {
            for (auto& [key, value] : j.items()) {
                // Whole numbers too long for 64 bits arrive as floating point.
                bool huge = value.is_number_float() && std::isfinite(value.get<double>()) &&
                            std::floor(value.get<double>()) == value.get<double>() &&
                            std::fabs(value.get<double>()) > INT_MAX;
                if (!value.is_number_integer() && !huge) {
                    badValues += std::string(badValues.empty() ? "" : ", ") + "\"" + key + "\" (" +
                                 value.dump() + ") is not an integer";
                    continue;
                }
                // Only this key is lost when its number does not fit the game's integers.
                bool fits = !huge && (value.is_number_unsigned() ? value.get<std::uint64_t>() <= INT_MAX
                                                                 : value.get<std::int64_t>() >= INT_MIN &&
                                                                       value.get<std::int64_t>() <= INT_MAX);
                if (!fits) {
                    log::warning("settings file " + file_.string() + ": value of \"" + key + "\" (" +
                                 value.dump() + ") does not fit a 32-bit integer; the default is used");
                    continue;
                }
                values_[key] = value.get<int>();
            }
        }
    } catch (const nlohmann::json::exception& e) {
        problem = e.what();
    }
    if (problem.empty() && badValues.empty()) return;
    if (!problem.empty()) values_.clear();
    // Every damaged file is kept: a second damage goes beside the first, never over it.
    std::filesystem::path aside = file_;
    aside += ".damaged";
    for (int n = 2; std::filesystem::exists(aside, ec) || std::filesystem::is_symlink(aside, ec); ++n) {
        aside = file_;
        aside += ".damaged." + std::to_string(n);
    }
    if (!badValues.empty()) {
        // The good values stay: the file is copied aside as it was and rewritten without the bad ones.
        std::string why;
        if (paths::writeAtomically(aside, text.str(), &why)) {
            log::warning("settings file " + file_.string() + ": " + badValues + "; kept a copy as " +
                         aside.string() + ", the other settings are kept and those keys take their defaults");
            save();
            return;
        }
        readOnly_ = true;
        log::warning("settings file " + file_.string() + ": " + badValues + "; a copy could not be kept (" +
                     why +
                     "), so the file is left as it is and settings changed in this run will not be saved");
        return;
    }
    std::filesystem::rename(file_, aside, ec);
    if (!ec) {
        log::warning("settings file " + file_.string() + " is damaged (" + problem + "); kept it as " +
                     aside.string() + " and started from defaults");
        return;
    }
    // Writing now would overwrite the damaged file, so this run keeps its settings in memory.
    readOnly_ = true;
    log::warning("settings file " + file_.string() + " is damaged (" + problem +
                 ") and could not be moved aside (" + ec.message() +
                 "); left it as it is, started from defaults, and settings changed in this run "
                 "will not be saved");
}

int Settings::raiseInt(const std::string& key, int by) {
    int now = getInt(key);
    // The sum is made in 64 bits: 2147483647 + 1 gives 2147483648, which the clamp brings back to
    // 2147483647. A missing key counts from 0.
    long long raised = static_cast<long long>(now) + by;
    setInt(key, static_cast<int>(std::clamp<long long>(raised, INT_MIN, INT_MAX)));
    return getInt(key);
}

int Settings::getInt(const std::string& key, int fallback) const {
    if (auto it = values_.find(key); it != values_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return fallback;
}

void Settings::setInt(const std::string& key, int value) {
    // The map changes first, so the new value holds for this run even when saving fails or is off.
    values_[key] = value;
    save();
}

void Settings::save() const {
    if (file_.empty() || readOnly_) return;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_)
        j[k] = v;
    std::string why;
    if (!paths::writeAtomically(file_, j.dump(2) + "\n", &why))
        log::warning("could not write settings to " + file_.string() + " (" + why + ")");
}

} // namespace engine
