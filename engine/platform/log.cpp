/*
 * Passes each line to the installed sink, or to standard error when there is none; the sink and
 * the program name are process-wide.
 */
#include "engine/platform/log.h"

#include <iostream>

namespace engine::log {

namespace {
// Built on first use, so static initialisers elsewhere can already log.
Sink& sink() {
    static Sink s;
    return s;
}
std::string& program() {
    static std::string name;
    return name;
}
} // namespace

void setProgram(std::string name) {
    program() = std::move(name);
}

void write(Level level, const std::string& line) {
    if (sink()) {
        sink()(level, line);
        return;
    }
    const char* label = level == Level::Warning ? "warning: " : level == Level::Error ? "error: " : "info: ";
    std::cerr << (program().empty() ? "" : program() + ": ") << label << line << '\n';
}

Sink setSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

} // namespace engine::log
