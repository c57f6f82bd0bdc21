// A copy of the shipped content with the enemy spawner left out, for scripted runs that need
// the field to stand for longer than an undefended crop lives.
#pragma once

#include "support/program.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class PeacefulContent {
public:
    PeacefulContent() : dir_(tempPath("peaceful-content")) {
        namespace fs = std::filesystem;
        fs::remove_all(dir_);
        fs::copy(TERMFIELD_CONTENT_DIR, dir_, fs::copy_options::recursive);
        fs::path scene = fs::path(dir_) / "scenes" / "game.json";
        nlohmann::json j = nlohmann::json::parse(std::ifstream(scene));
        auto& objects = j["objects"];
        for (auto it = objects.begin(); it != objects.end();)
            it = (*it)["name"] == "EnemyIns" ? objects.erase(it) : it + 1;
        std::ofstream(scene) << j.dump();
    }
    ~PeacefulContent() { std::filesystem::remove_all(dir_); }
    PeacefulContent(const PeacefulContent&) = delete;
    PeacefulContent& operator=(const PeacefulContent&) = delete;
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
};

} // namespace testing_support
