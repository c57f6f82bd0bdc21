// Runs the built program and reads what it left behind (exit status, output, state dump).
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

struct ProgramResult {
    int status = -1;
    std::string output;
};

// Runs the program file `program` with `args` (and environment assignments in front, if any).
inline ProgramResult runProgramFile(const std::string& program, const std::string& args,
                                    const std::string& environment = "") {
    std::string cmd = environment + " " + program + " " + args + " 2>&1";
    ProgramResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p))
        r.output.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// Runs the built program with `args` (and environment assignments in front, if any).
inline ProgramResult runProgram(const std::string& args, const std::string& environment = "") {
    return runProgramFile(TERMFIELD_PROGRAM, args, environment);
}

// A file's bytes (empty when it cannot be read).
inline std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes;
    for (char buf[4096]; in.read(buf, sizeof buf) || in.gcount() > 0;)
        bytes.append(buf, static_cast<std::size_t>(in.gcount()));
    return bytes;
}

inline std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("termfield-" + std::to_string(getpid()) + "-" + name))
        .string();
}

// A parsed dump with lookups by object name and path.
struct Dump {
    nlohmann::json j;
    static Dump read(const std::string& file) {
        std::ifstream in(file);
        return {nlohmann::json::parse(in)};
    }
    const nlohmann::json* byName(const std::string& name) const {
        for (auto& o : j["objects"])
            if (o["name"] == name) return &o;
        return nullptr;
    }
    const nlohmann::json* byPath(const std::string& path) const {
        for (auto& o : j["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    const nlohmann::json* byId(const nlohmann::json& id) const {
        for (auto& o : j["objects"])
            if (o["id"] == id) return &o;
        return nullptr;
    }
    const nlohmann::json* withComponent(const std::string& type) const {
        for (auto& o : j["objects"])
            if (o["components"].contains(type)) return &o;
        return nullptr;
    }
};

} // namespace testing_support
