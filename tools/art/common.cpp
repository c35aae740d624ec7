/*
 * Supplies the position colours and two finishing steps that the picture jobs share: outlined
 * lettering and a fading light over a shape. Both steps paint straight onto the caller's canvas,
 * so they must follow the fills they are meant to cover. The colour table is constant, so parallel
 * jobs read it without a lock.
 */
#include <algorithm>
#include <array>

#include "art.h"
#include "text.h"

namespace art {

const PositionColours& position_colours(int play_pos) {
    // Attack red, midfield green, defence blue, goal amber: the usual colours of the
    // positions, bright enough to read on a small card.
    static const std::array<PositionColours, 4> colours = {{
        {rgb(0xF0473E), rgb(0xB3262A), rgb(0xFF7A63)},
        {rgb(0x22B567), rgb(0x12804A), rgb(0x5FDB8E)},
        {rgb(0x2F7BE5), rgb(0x1B4FA8), rgb(0x66A8FF)},
        {rgb(0xF7A21B), rgb(0xC46D06), rgb(0xFFC95A)},
    }};
    // A position outside 0 to 3 takes the nearest entry, so 7 gives the goalkeeper's amber.
    return colours[static_cast<size_t>(std::clamp(play_pos, 0, 3))];
}

void outlined_text(Canvas& c, const std::string& text, Vec2 centre, float cap_height, Color fill, Color line,
                   float line_width) {
    const Shape s = Font::bold().text(text, centre, cap_height, line_width + 4);
    c.shadow(grow(s, line_width), line.with_alpha(0.35f), 1.5f, {0, line_width * 0.9f + 1});
    c.fill(grow(s, line_width), line);
    c.fill(s, fill);
}

void gloss(Canvas& c, const Shape& s, float inset, float opacity) {
    const Box& b = s.box;
    const float w = b.x1 - b.x0, h = b.y1 - b.y0;
    // The ellipse ends at 0.08 + 0.46 = 0.54 of the height and the light fades out at 0.55, so its
    // lower edge hardly shows.
    const Shape upper = ellipse({(b.x0 + b.x1) * 0.5f, b.y0 + h * 0.08f}, w * 0.62f, h * 0.46f);
    const Shape shine = intersect(grow(s, -inset), upper);
    c.fill(shine, Paint::linear({0, b.y0}, Color{1, 1, 1, opacity}, {0, b.y0 + h * 0.55f}, Color{1, 1, 1, 0}));
}

}  // namespace art
