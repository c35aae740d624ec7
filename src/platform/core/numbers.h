#pragma once
// Reading a number that must fill its whole text.
#include <charconv>
#include <string_view>

namespace tl {

// A decimal floating-point number as std::from_chars reads one ("1.5", "-2", "3e2", no
// leading space or '+'), filling all of `text`; false for anything else.
bool parse_float(std::string_view text, float& out);

// A whole number in decimal filling all of `text`; false for anything else (a sign where
// the type has none, an overflow, trailing text, nothing at all).
template <class Whole>
bool parse_whole(std::string_view text, Whole& out) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The same, also within lowest..highest.
template <class Whole>
bool parse_whole(std::string_view text, Whole lowest, Whole highest, Whole& out) {
    return parse_whole(text, out) && out >= lowest && out <= highest;
}

}  // namespace tl
