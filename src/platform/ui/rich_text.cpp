/*
 * Turns label markup into runs of equal style in one pass from left to right. parse_rich_text cuts
 * the input at tags, a stack of colours and a count of open bold tags hold the current style, and
 * parse_color reads the colour values. strip_rich_text joins the text of the same parse, so both
 * agree on what is a tag and what is literal.
 */
#include "platform/ui/rich_text.h"

#include <cctype>
#include <charconv>

namespace tl {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Removes one matching pair; the length test keeps a lone quote character from being taken as both
// ends.
std::string_view unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> parse_color(std::string_view value) {
    value = unquote(value);
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        // Digits are checked first because byte and nibble below use hex_digit's result unchecked,
        // and its -1 would give a wrong colour.
        for (char c : hex)
            if (hex_digit(c) < 0) return std::nullopt;
        auto byte = [&](size_t i) { return (hex_digit(hex[i]) * 16 + hex_digit(hex[i + 1])) / 255.0f; };
        // Multiplying by 17 doubles the digit: 8 becomes 136, which is 0x88, so #FFF equals
        // #FFFFFF.
        auto nibble = [&](size_t i) { return hex_digit(hex[i]) * 17 / 255.0f; };
        if (hex.size() == 6) return Color(byte(0), byte(2), byte(4), 1.0f);
        if (hex.size() == 8) return Color(byte(0), byte(2), byte(4), byte(6));
        if (hex.size() == 3) return Color(nibble(0), nibble(1), nibble(2), 1.0f);
        if (hex.size() == 4) return Color(nibble(0), nibble(1), nibble(2), nibble(3));
        return std::nullopt;
    }
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static constexpr Named kNames[] = {{"black", 0x000000}, {"blue", 0x0000FF},   {"green", 0x00FF00},
                                       {"orange", 0xFF8000}, {"purple", 0xA020F0}, {"red", 0xFF0000},
                                       {"white", 0xFFFFFF}, {"yellow", 0xFFFF00}};
    const std::string name = lower(value);
    for (const Named& n : kNames)
        if (name == n.name) return Color::rgb(n.rgb);
    return std::nullopt;
}

std::vector<RichRun> parse_rich_text(std::string_view s) {
    std::vector<RichRun> runs;
    // A stack, so that closing an inner colour brings back the one around it.
    std::vector<Color> colors;
    int bold = 0;
    auto current = [&]() {
        RichRun r;
        if (!colors.empty()) r.color = colors.back();
        r.bold = bold > 0;
        return r;
    };
    auto append = [&](std::string_view text) {
        if (text.empty()) return;
        RichRun style = current();
        // Text in an unchanged style joins the previous run, so "a<b></b>c" gives the single run
        // "ac". Sprite runs are excluded because their text must stay empty.
        if (!runs.empty() && runs.back().sprite < 0 && runs.back().color == style.color && runs.back().bold == style.bold) {
            runs.back().text.append(text);
        } else {
            style.text = std::string(text);
            runs.push_back(std::move(style));
        }
    };
    // A recognised tag changes the style and returns true; anything else is literal text.
    auto apply = [&](std::string_view tag) -> bool {
        // Names are compared in lower case, while values are cut from the original tag; both have
        // the same length, so the offsets fit either.
        const std::string t = lower(tag);
        if (t == "b") {
            ++bold;
            return true;
        }
        if (t == "/b") {
            if (bold == 0) return false;
            --bold;
            return true;
        }
        if (t == "/color") {
            if (colors.empty()) return false;
            colors.pop_back();
            return true;
        }
        if (t.rfind("color=", 0) == 0) {
            const auto c = parse_color(tag.substr(6));
            if (!c) return false;
            colors.push_back(*c);
            return true;
        }
        if (t.rfind("sprite=", 0) == 0) {
            const std::string_view v = unquote(tag.substr(7));
            int index = -1;
            const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), index);
            // The whole value must be a number: "3x" stops early and is refused. Negative numbers
            // are refused because a negative sprite marks a text run.
            if (ec != std::errc() || end != v.data() + v.size() || index < 0) return false;
            RichRun r = current();
            r.sprite = index;
            runs.push_back(std::move(r));
            return true;
        }
        return false;
    };

    size_t i = 0, literal_start = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            const size_t close = s.find('>', i + 1);
            const size_t reopen = s.find('<', i + 1);
            // A second '<' before the '>' makes the first one plain text. In "1 < 2 <b>x" the scan
            // steps past the first '<' and still finds the bold tag.
            if (close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
                // The text before the tag must be stored first, since apply may change the style
                // that append uses.
                append(s.substr(literal_start, i - literal_start));
                const std::string_view tag = s.substr(i + 1, close - i - 1);
                if (!apply(tag)) append(s.substr(i, close - i + 1));
                i = close + 1;
                literal_start = i;
                continue;
            }
        }
        ++i;
    }
    // After a closing tag at the very end this is an empty piece, which append ignores.
    append(s.substr(literal_start));
    return runs;
}

std::string strip_rich_text(std::string_view markup) {
    std::string out;
    for (const RichRun& r : parse_rich_text(markup)) out += r.text;
    return out;
}

}  // namespace tl
