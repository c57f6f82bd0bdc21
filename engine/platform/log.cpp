#include "engine/platform/log.h"

#include <iostream>

namespace engine::log {

namespace {
Sink& sink() {
    static Sink s;
    return s;
}
} // namespace

void write(Level level, const std::string& line) {
    if (sink()) {
        sink()(level, line);
        return;
    }
    const char* prefix = level == Level::Warning ? "warning: " : level == Level::Error ? "error: " : "";
    std::cerr << prefix << line << '\n';
}

Sink setSink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

} // namespace engine::log
