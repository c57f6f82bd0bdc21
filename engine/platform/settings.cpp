#include "engine/platform/settings.h"

#include "engine/platform/log.h"
#include "engine/platform/paths.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    load();
}

std::filesystem::path Settings::defaultFile() {
    return paths::configDir() / "settings.json";
}

void Settings::load() {
    if (file_.empty()) return;
    std::ifstream in(file_, std::ios::binary);
    if (!in) return; // first run: defaults
    std::stringstream text;
    text << in.rdbuf();
    std::string problem;
    try {
        auto j = nlohmann::json::parse(text.str());
        if (!j.is_object()) {
            problem = "expected a JSON object of integers";
        } else {
            for (auto& [key, value] : j.items()) {
                if (!value.is_number_integer()) {
                    problem = "value of \"" + key + "\" is not an integer";
                    break;
                }
                values_[key] = value.get<int>();
            }
        }
    } catch (const nlohmann::json::exception& e) {
        problem = e.what();
    }
    if (problem.empty()) return;
    values_.clear();
    std::filesystem::path aside = file_;
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    log::warning("settings file " + file_.string() + " is damaged (" + problem + "); kept it as " +
                 aside.string() + " and started from defaults");
}

int Settings::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Settings::setInt(const std::string& key, int value) {
    values_[key] = value;
    save();
}

void Settings::save() const {
    if (file_.empty()) return;
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values_)
        j[k] = v;
    if (!paths::writeAtomically(file_, j.dump(2) + "\n"))
        log::warning("could not write settings to " + file_.string());
}

} // namespace engine
