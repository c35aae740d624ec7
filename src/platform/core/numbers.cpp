#include "platform/core/numbers.h"

#include <charconv>
#include <cstdlib>
#include <string>

namespace tl {

bool parse_float(std::string_view text, float& out) {
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library reads no floating point with from_chars; strtof reads
    // the same numbers once what only it takes (space, '+', hexadecimal) is ruled out.
    if (text.empty() || text.front() == '+' || text.find_first_of(" \t\n\r\f\vxXpP") != std::string_view::npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    out = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
#else
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && stop == end;
#endif
}

}  // namespace tl
