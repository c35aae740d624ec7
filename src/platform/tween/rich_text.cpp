/*
 * Splits rich text into items, each a known tag or one UTF-8 code point, to count or cut what a
 * reader sees. Both public functions walk the text with next_item(), which tries a tag first and
 * falls back to a code point, so the count and the cut agree. The prefix is a view into the
 * caller's text.
 */
#include "platform/tween/rich_text.h"

#include <array>
#include <cctype>

namespace tl {

namespace {

// Spelled in lower case, because same_name() lowers only the letters from the text.
constexpr std::array<std::string_view, 16> kTagNames{
    "b", "i", "u", "s", "color", "size", "alpha", "mark", "sprite", "font", "sup", "sub", "voffset", "cspace", "mspace", "nobr",
};

struct Item {
    size_t length;  // bytes
    bool visible;   // a letter or a sprite
};

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

// A tag starting at text[0] ('<'): its length, and whether it is a sprite; 0 if none.
size_t tag_length(std::string_view text, bool& sprite) {
    const size_t close = text.find('>');
    if (close == std::string_view::npos) return 0;
    std::string_view body = text.substr(1, close - 1);
    // In "a < b <i>" the first '<' finds the '>' of the later tag; refusing it here lets that '<'
    // show as a letter and the real tag match on its own turn.
    if (body.find('<') != std::string_view::npos) return 0;
    const bool closing = !body.empty() && body.front() == '/';
    if (closing) body.remove_prefix(1);
    const size_t end = body.find_first_of("= ");
    const std::string_view name = body.substr(0, end);
    for (std::string_view known : kTagNames) {
        if (same_name(name, known)) {
            sprite = !closing && known == "sprite";
            return close + 1;
        }
    }
    return 0;
}

Item next_item(std::string_view text) {
    if (text.front() == '<') {
        bool sprite = false;
        if (const size_t n = tag_length(text, sprite)) return {n, sprite};
    }
    // One code point: the lead byte and its continuation bytes.
    size_t n = 1;
    while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
    return {n, true};
}

}  // namespace

int visible_length(std::string_view text) {
    int count = 0;
    for (size_t pos = 0; pos < text.size();) {
        const Item item = next_item(text.substr(pos));
        count += item.visible ? 1 : 0;
        pos += item.length;
    }
    return count;
}

std::string_view visible_prefix(std::string_view text, int n) {
    int shown = 0;
    for (size_t pos = 0; pos < text.size();) {
        const Item item = next_item(text.substr(pos));
        if (item.visible) {
            // Tested before counting, so tags right after the n-th character are kept: with n = 1,
            // "<b>H</b>i" gives "<b>H</b>".
            if (shown >= n) return text.substr(0, pos);
            ++shown;
        }
        pos += item.length;
    }
    return text;
}

}  // namespace tl
