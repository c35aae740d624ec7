#include "sim/rhythm.h"

#include "platform/core/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string seconds_text(float s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g s", static_cast<double>(s));
    return buf;
}

bool parse_seconds(const std::string& text, float& out) {
    return tl::parse_float(text, out) && std::isfinite(out) && out >= 0 && out <= 600;
}

}  // namespace

std::string Rhythm::describe() const {
    if (!presses) return "never touches the screen";
    if (endless) return "holds on without letting go";
    if (hold <= 0) return "kicks off, then never holds";
    return "holds " + seconds_text(hold) + ", lets go " + seconds_text(rest);
}

const std::vector<Rhythm>& named_rhythms() {
    static const std::vector<Rhythm> rhythms = {
        // What the match's first words teach: hold to run, let go to breathe.
        {"steady", 1.5f, 1.0f, true, false},
        // Long pushes, long breaths: the answer to a fast opponent.
        {"sprinter", 4.0f, 2.0f, true, false},
        // Short pushes with short breaths.
        {"eager", 2.5f, 0.5f, true, false},
        // Only the kick-off tap: the runner's base pace.
        {"tapper", 0.0f, 0.0f, true, false},
        // Never lets go until the point is over.
        {"holder", 0.0f, 0.0f, true, true},
        // Never presses: no point ever starts.
        {"idle", 0.0f, 0.0f, false, false},
    };
    return rhythms;
}

const std::vector<Rhythm>& casual_rhythms() {
    static const std::vector<Rhythm> crowd = [] {
        std::vector<Rhythm> all;
        for (const float hold : {0.75f, 1.33f, 1.92f, 2.5f})
            for (const float rest : {0.5f, 0.75f, 1.0f, 1.25f, 1.5f}) {
                char name[32];
                std::snprintf(name, sizeof name, "%g/%g", static_cast<double>(hold), static_cast<double>(rest));
                all.push_back({name, hold, rest, true, false});
            }
        return all;
    }();
    return crowd;
}

std::optional<Rhythm> rhythm_named(const std::string& text) {
    for (const Rhythm& r : named_rhythms())
        if (r.name == text) return r;
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return std::nullopt;
    Rhythm r;
    r.name = text;
    if (!parse_seconds(text.substr(0, slash), r.hold) || !parse_seconds(text.substr(slash + 1), r.rest))
        return std::nullopt;
    return r;
}
