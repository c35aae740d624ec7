#pragma once
// Reading a number that must fill its whole text.
#include <string_view>

namespace tl {

// A decimal floating-point number as std::from_chars reads one ("1.5", "-2", "3e2", no
// leading space or '+'), filling all of `text`; false for anything else.
bool parse_float(std::string_view text, float& out);

}  // namespace tl
