// Runs the built program and reads what it left behind (exit status, output, state dump).
#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstdlib>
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

inline std::string tempPath(const std::string& name) {
    return (std::filesystem::temp_directory_path() / ("termfield-" + std::to_string(getpid()) + "-" + name))
        .string();
}

// A settings folder of this test process's own, removed when it ends. The program stores the
// window's place and the hints it showed as it closes, so programs run by tests that ran side
// by side in one shared folder would open at each other's window sizes.
inline const std::string& testConfigFolder() {
    static const std::string dir = [] {
        std::string d = tempPath("xdg-config");
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(tempPath("xdg-config"), ignored);
        });
        return d;
    }();
    return dir;
}

// Runs the program file `program` with `args` (and environment assignments in front, if any).
// Unless the environment names a settings folder, the program keeps its settings in this test
// process's own.
inline ProgramResult runProgramFile(const std::string& program, const std::string& args,
                                    const std::string& environment = "") {
    std::string env = environment;
    if (env.find("XDG_CONFIG_HOME=") == std::string::npos)
        env = "XDG_CONFIG_HOME=" + testConfigFolder() + " " + env;
    std::string cmd = env + " " + program + " " + args + " 2>&1";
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
