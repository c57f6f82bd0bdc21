// Captures the engine log for the life of the object, so tests can read what was reported.
#pragma once

#include "engine/platform/log.h"

#include <string>
#include <vector>

namespace testing_support {

class LogCapture {
public:
    LogCapture()
        : previous_(engine::log::setSink(
              [this](engine::log::Level, const std::string& line) { lines.push_back(line); })) {}
    ~LogCapture() { engine::log::setSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // True when some captured line contains `part`.
    bool has(const std::string& part) const {
        for (const auto& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;

private:
    engine::log::Sink previous_;
};

} // namespace testing_support
