/*
 * Keeps an owned copy of each line, then passes it on at once.
 */
#include "platform/core/log.h"

#include <cstdio>

#include "platform/core/engine.h"

namespace tl {

void Log::write(std::string_view line) {
    lines_.emplace_back(line);
    if (sink_) sink_(line);
}

void log(std::string_view line) {
    if (Engine* e = Engine::current()) {
        e->log().write(line);
    } else {
        // The view need not end in a null, so its length bounds the print.
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
}

}  // namespace tl
