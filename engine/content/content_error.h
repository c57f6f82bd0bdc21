// A problem in the designers' data: which file, where in it (a JSON path such as
// /objects/3/components/0/coin) and what was expected there.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string jsonPath, std::string expected)
        : std::runtime_error(file + ": at " + (jsonPath.empty() ? "/" : jsonPath) + ": " + expected),
          file_(std::move(file)), jsonPath_(std::move(jsonPath)), expected_(std::move(expected)) {}
    const std::string& file() const { return file_; }
    const std::string& jsonPath() const { return jsonPath_; }
    const std::string& expected() const { return expected_; }

private:
    std::string file_, jsonPath_, expected_;
};

} // namespace engine
