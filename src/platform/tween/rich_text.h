#pragma once
// Typing out rich text letter by letter. A tag (<b>, </b>, <color=#0097DE>, </color>,
// <size=40>, <sprite=0>, ...) is never cut and never counts as a letter; an inline
// sprite counts as one character, since it shows as one. Letters are UTF-8 code points.
// Anything between < and > that is not a known tag is shown as it is, so it counts.
#include <string_view>

namespace tl {

// How many characters the text shows.
int visible_length(std::string_view text);

// The beginning of text that shows its first n visible characters: everything up to the
// (n + 1)-th visible character, so tags that follow the n-th one are included whole.
// n <= 0 gives the leading tags only; n >= visible_length(text) gives the whole text.
std::string_view visible_prefix(std::string_view text, int n);

}  // namespace tl
