#pragma once
// Rich-text markup of text labels: <color=green>…</color>, <color=#0097DE>…</color>
// (also #RGB and #RRGGBBAA, quotes allowed), <b>…</b> and inline pictures <sprite=N>
// (N indexes the label's sprite set). Anything else that looks like a tag — an unknown
// name, a malformed value, a closing tag with nothing open — is shown as plain text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace tl {

struct RichRun {
    std::string text;            // UTF-8 characters of the run (empty for a sprite)
    std::optional<Color> color;  // none: the label's own colour
    bool bold = false;
    int sprite = -1;             // >= 0: the run is this one inline sprite
    bool operator==(const RichRun&) const = default;
};

std::vector<RichRun> parse_rich_text(std::string_view markup);
// The characters a reader sees, without tags (inline sprites are left out).
std::string strip_rich_text(std::string_view markup);
// "green", "#0097DE", "#0097DE80", "#FFF"; none for anything else.
std::optional<Color> parse_color(std::string_view value);

}  // namespace tl
