// The engine's log: lines with their level to standard error, and a capture hook for tests.
#pragma once

#include <functional>
#include <string>

namespace engine::log {

enum class Level { Info, Warning, Error };

void write(Level level, const std::string& line);
inline void info(const std::string& line) {
    write(Level::Info, line);
}
inline void warning(const std::string& line) {
    write(Level::Warning, line);
}
inline void error(const std::string& line) {
    write(Level::Error, line);
}

// Lines on standard error read "<program>: <level>: <line>" once a program name is set.
void setProgram(std::string name);

// Replaces the sink (null restores standard error). Returns the previous sink.
using Sink = std::function<void(Level, const std::string&)>;
Sink setSink(Sink sink);

} // namespace engine::log
