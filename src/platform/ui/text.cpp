/*
 * Turns a string into positioned quads and writes them into a UI mesh. The text is parsed into
 * runs, flattened into items, broken into lines and placed, with a search over font sizes wrapped
 * round that when shrinking is on. The label class keeps the last layout and the last preferred
 * size, each with its own staleness test: a dirty flag plus the box for the first, a revision
 * number plus the width for the second. A change of text or style has to go through touch, or both
 * would go on serving old results.
 */
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/gpu/texture.h"
#include "platform/ui/mesh.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_system.h"

namespace tl {

namespace {

// Decodes one UTF-8 character; malformed bytes read as U+FFFD.
uint32_t next_codepoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    // The lead byte's top bits give the number of bytes that follow. 0xE2 shifted right by 4 is
    // 0xE, so two follow; a stray continuation byte such as 0x82 matches no case and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A sequence cut off by the end of the string is malformed too. One byte is consumed even
    // then, so the caller's loop moves on.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, leaving 0x2; the
    // next two bytes add six bits each, giving 0x82 and then 0x20AC.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<size_t>(k));
        if ((b >> 6) != 0x2) {
            // Skips just the lead byte, so the byte that broke the sequence is decoded afresh on
            // the next call.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

// One thing on a line: a glyph, an inline sprite or a line break.
struct Item {
    uint32_t codepoint = 0;
    Font* font = nullptr;
    const Sprite* sprite = nullptr;
    Color color;
    bool tagged = false;
    bool newline = false;
    float advance = 0;
};

}  // namespace

namespace {
TextLayout layout_at_size(const std::string& text, const TextStyle& style, Vec2 box, FontLibrary& fonts);
}

TextLayout layout_text(const std::string& text, const TextStyle& style, Vec2 box, FontLibrary& fonts) {
    // A smallest size of zero, or one not below the asked size, turns shrinking off.
    if (style.min_font_size <= 0 || style.min_font_size >= style.font_size)
        return layout_at_size(text, style, box, fonts);
    auto fits = [&](const TextLayout& l) { return l.size.x <= box.x + 0.5f && l.size.y <= box.y + 0.5f; };
    TextLayout best = layout_at_size(text, style, box, fonts);
    if (fits(best)) return best;
    // Whole sizes between the smallest and the asked one: the largest that fits.
    TextStyle s = style;
    // The asked size has already failed, so the search ends below it: 20 to 48 searches 20 to 47,
    // starting at 34.
    int lo = static_cast<int>(std::ceil(style.min_font_size)), hi = static_cast<int>(std::floor(style.font_size)) - 1;
    s.font_size = static_cast<float>(lo);
    // The smallest size is laid out before the search and stands as the answer if nothing larger
    // fits, so the result can still overflow the box.
    best = layout_at_size(text, s, box, fonts);
    while (lo < hi) {
        // Rounds up so that lo = mid makes progress. With 20 and 21 left it tries 21; rounding
        // down would try 20 for ever.
        const int mid = (lo + hi + 1) / 2;
        s.font_size = static_cast<float>(mid);
        TextLayout l = layout_at_size(text, s, box, fonts);
        if (fits(l)) {
            lo = mid;
            best = std::move(l);
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

namespace {
TextLayout layout_at_size(const std::string& text, const TextStyle& style, Vec2 box, FontLibrary& fonts) {
    TextLayout out;
    out.font_size = style.font_size;
    Font* regular = style.bold ? fonts.bold() : fonts.regular();
    if (!regular || text.empty()) return out;
    const float size = style.font_size;

    std::vector<RichRun> runs;
    if (style.rich_text) {
        runs = parse_rich_text(text);
    } else {
        runs.push_back({text, std::nullopt, false, -1});
    }
    std::vector<Item> items;
    items.reserve(text.size());
    for (const RichRun& run : runs) {
        Item base;
        base.color = run.color.value_or(Color{});
        base.tagged = run.color.has_value();
        base.font = run.bold || style.bold ? fonts.bold() : regular;
        if (run.sprite >= 0) {
            const auto* set = style.sprites.get();
            // A tag whose number has no sprite in the set is dropped and takes up no room.
            if (!set || run.sprite >= static_cast<int>(set->sprites.size()) || !set->sprites[static_cast<size_t>(run.sprite)])
                continue;
            Item it = base;
            it.sprite = set->sprites[static_cast<size_t>(run.sprite)].get();
            const float aspect = it.sprite->rect.h > 0 ? it.sprite->rect.w / it.sprite->rect.h : 1.0f;
            // A sprite is 1.05 font sizes high, with its width following the aspect, plus 0.08 of
            // padding. At size 100 a square one advances 113. The placement below takes the same
            // padding off again, so the two must change together.
            it.advance = size * 1.05f * aspect + size * 0.08f;
            items.push_back(it);
            continue;
        }
        for (size_t i = 0; i < run.text.size();) {
            Item it = base;
            it.codepoint = next_codepoint(run.text, i);
            // Dropping the carriage return makes a CRLF pair count as one line break.
            if (it.codepoint == '\r') continue;
            if (it.codepoint == '\n') {
                it.newline = true;
            } else {
                it.advance = it.font->glyph(it.codepoint).advance * size;
            }
            items.push_back(it);
        }
    }

    // Greedy line breaking at spaces; a word longer than the line breaks where it must.
    const bool wrap = style.wrap && box.x > 0;
    // A half-open range of items. The space or newline a line breaks at belongs to neither
    // neighbour.
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> lines;
    size_t line_start = 0;
    float x = 0;
    size_t last_space = SIZE_MAX;
    auto width_of = [&](size_t b, size_t e) {
        float w = 0;
        for (size_t k = b; k < e; ++k) w += items[k].advance;
        // Trailing spaces take no room at a line's end.
        for (size_t k = e; k > b && items[k - 1].codepoint == ' '; --k) w -= items[k - 1].advance;
        return w;
    };
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.newline) {
            lines.push_back({line_start, i, width_of(line_start, i)});
            line_start = i + 1;
            x = 0;
            last_space = SIZE_MAX;
            continue;
        }
        if (it.codepoint == ' ') last_space = i;
        // Spaces may hang over the edge. Requiring i > line_start leaves at least one item on a
        // line, so a glyph wider than the box makes no empty line.
        if (wrap && x + it.advance > box.x + 0.01f && i > line_start && it.codepoint != ' ') {
            // With advances of 10 and a box of 45, "aa bb" overflows at the last b. The break goes
            // to the space at index 2, the first line is 20 wide, and x restarts at 10 for the b
            // carried over.
            size_t brk = last_space != SIZE_MAX && last_space > line_start ? last_space : i;
            lines.push_back({line_start, brk, width_of(line_start, brk)});
            line_start = brk == i ? i : brk + 1;
            x = 0;
            for (size_t k = line_start; k < i; ++k) x += items[k].advance;
            last_space = SIZE_MAX;
        }
        x += it.advance;
    }
    // Runs even when no items remain, so text ending in a newline counts an empty last line.
    lines.push_back({line_start, items.size(), width_of(line_start, items.size())});

    const float line_height = (regular->ascent() - regular->descent() + regular->line_gap()) * size * style.line_spacing;
    const float block_h = line_height * static_cast<float>(lines.size());
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    out.size = {widest, block_h};
    out.line_count = static_cast<int>(lines.size());

    // The anchors are numbered row by row, three to a row: MiddleRight is 5, so column 2 and row
    // 1.
    const int column = static_cast<int>(style.alignment) % 3;
    const int row = static_cast<int>(style.alignment) / 3;
    // Y points up, and this is the height of the block's top edge. A block of 40 centred in a box
    // of 100 has its top at 70.
    float top = box.y;
    if (row == 1) top = (box.y + block_h) * 0.5f;
    if (row == 2) top = block_h;
    // Centre the ink of the line between ascent and descent for a balanced look.
    float baseline = top - regular->ascent() * size - (line_height / style.line_spacing - (regular->ascent() - regular->descent()) * size) * 0.5f;

    Texture2D* atlas = fonts.atlas().texture().get();
    for (const Line& l : lines) {
        float pen = 0;
        if (column == 1) pen = (box.x - l.width) * 0.5f;
        if (column == 2) pen = box.x - l.width;
        uint32_t previous = 0;
        for (size_t k = l.begin; k < l.end; ++k) {
            const Item& it = items[k];
            if (it.sprite) {
                const float h = size * 1.05f;
                const float w = it.advance - size * 0.08f;
                const Rect r{pen + size * 0.04f, baseline + regular->descent() * size * 0.85f, w, h};
                out.quads.push_back({r, it.sprite->uv(), Color{}, it.sprite->texture.get(), false, false});
                pen += it.advance;
                // Zero means no left neighbour, so no kerning is applied across a sprite.
                previous = 0;
                continue;
            }
            if (previous) pen += it.font->kerning(previous, it.codepoint) * size;
            const Glyph& g = it.font->glyph(it.codepoint);
            if (g.visible) {
                const Rect r{pen + g.box.x * size, baseline + g.box.y * size, g.box.w * size, g.box.h * size};
                out.quads.push_back({r, g.uv, it.color, atlas, true, it.tagged});
            }
            pen += it.advance;
            previous = it.codepoint;
        }
        baseline -= line_height;
    }
    return out;
}
}  // namespace

void emit_text(UiMeshWriter& out, const TextLayout& layout, Vec2 origin, const Color& color) {
    for (const TextLayout::Quad& q : layout.quads) {
        const Rect r{q.rect.x + origin.x, q.rect.y + origin.y, q.rect.w, q.rect.h};
        out.set_shape(q.texture, q.glyph ? ShapeMode::Text : ShapeMode::Picture);
        // A tagged colour fades with the label: alpha 0.5 in a label at 0.5 gives 0.25.
        Color c = q.tagged ? q.color.with_alpha(q.color.a * color.a) : color;
        // Sprites keep their own colours and follow only the label's alpha.
        if (!q.glyph) c = Color(1, 1, 1, color.a);
        out.quad(r, q.uv, c);
    }
}

void Text::set_text(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    touch();
}

void Text::touch() {
    dirty_ = true;
    ++revision_;
    // The flag and the revision are set before this return, so a label without an id still lays
    // out anew later.
    if (!id()) return;
    engine().redraw().look(object());
    engine().redraw().layout(object(), false);
}

const TextLayout& Text::layout(Vec2 box) {
    if (dirty_ || box != layout_box_) {
        Ui* ui = id() ? engine().find_system<Ui>() : nullptr;
        layout_ = ui ? layout_text(text_, style_, box, ui->fonts()) : TextLayout{};
        layout_box_ = box;
        dirty_ = false;
    }
    return layout_;
}

Vec2 Text::preferred_size(float width) {
    // The stored revision starts at the largest value and the live one at zero, so the first call
    // does not match.
    if (preferred_revision_ == revision_ && preferred_width_ == width) return preferred_;
    Ui* ui = id() ? engine().find_system<Ui>() : nullptr;
    // Returned without being stored, so the next call tries again.
    if (!ui) return {0, 0};
    TextStyle s = style_;
    if (width >= 1e8f) s.wrap = false;
    preferred_ = layout_text(text_, s, {width, 0}, ui->fonts()).size;
    preferred_revision_ = revision_;
    preferred_width_ = width;
    return preferred_;
}

void Text::populate(UiMeshWriter& out) {
    const Rect r = rect_transform().rect();
    // The rectangle is grown by one font size on each side before culling, as glyphs can reach
    // outside it. Testing first also spares the layout of unseen text.
    if (text_.empty() || out.culled({r.x - style_.font_size, r.y - style_.font_size, r.w + 2 * style_.font_size,
                                     r.h + 2 * style_.font_size}))
        return;
    emit_text(out, layout(r.size()), r.min(), color_);
}

void Text::dump_fields(nlohmann::json& out) const {
    Graphic::dump_fields(out);
    out["text"] = text_;
}

}  // namespace tl
