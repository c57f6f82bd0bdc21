// Helpers of the window tests: running the program, reading its screenshots.
#pragma once

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace window_support {

inline bool haveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

struct Result {
    int status = -1;
    std::string output;
};

// Runs the built program with `args` (and environment assignments in front, if any).
inline Result runProgram(const std::string& args, const std::string& environment = "") {
    std::string cmd = environment + " " + std::string(TERMFIELD_PROGRAM) + " " + args + " 2>&1";
    Result r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p))
        r.output.append(buf.data(), n);
    int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

inline std::string tempFile(const std::string& name) {
    return (std::filesystem::temp_directory_path() /
            ("termfield-window-" + std::to_string(getpid()) + "-" + name))
        .string();
}

struct Rgb {
    int r = 0, g = 0, b = 0;
};

// A loaded PNG as RGBA bytes.
class Picture {
public:
    explicit Picture(const std::string& file) {
        if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* surface_ = nullptr;
};

inline int distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

} // namespace window_support
