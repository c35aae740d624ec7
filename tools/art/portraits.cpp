// Player portraits for the cards: head and shoulders in the jersey of the player's
// position with his shirt number. Every face is drawn from a seed taken from the player's
// place in the roster and his name: skin, hair style and colour, brows, eyes, mouth, beard.
#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <string>

#include "../common/rng.h"
#include <nlohmann/json.hpp>

#include "art.h"
#include "text.h"

namespace art {

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 320;
// The face's axis. Paired features are placed at kCx + side * distance with side -1 and 1.
constexpr float kCx = kWidth / 2.0f;

// Sorted from light to dark. choose_look compares the index (2 and below, 4 and above, 5 and
// above), so a new tone has to go in at its place and those limits have to be looked at again.
const std::array<Color, 8> kSkins = {rgb(0xFDE3CF), rgb(0xF6CBA6), rgb(0xEDB48B), rgb(0xDDA173),
                                     rgb(0xC48552), rgb(0xA86C40), rgb(0x8A5430), rgb(0x6A3E22)};
// The positions carry meaning in choose_look: the first three are the dark colours used for a
// second draw, 4 and above count as light, ginger or grey, and 7 is the grey of the veterans.
const std::array<Color, 8> kHairs = {rgb(0x2A1B12), rgb(0x1C1714), rgb(0x4B2C1A), rgb(0x7B4A26),
                                     rgb(0xB8793A), rgb(0xE6BE63), rgb(0xB4532A), rgb(0x5E5A57)};
// The two browns must stay in front, because darker skins draw from the first two entries alone.
const std::array<Color, 5> kEyes = {rgb(0x6B4423), rgb(0x3B2718), rgb(0x3D7CC9), rgb(0x4C8A45), rgb(0x8F6B2C)};

// The order is shared with the names in hair_name and the weights in choose_look. Count must stay
// last, since it gives their size.
enum class Hair { Crop, Quiff, Spiky, Afro, Buzz, Mohawk, SidePart, Bald, Bun, Long, Curly, Count };
// None must stay 0: choose_look casts a plain 0 to mean no beard.
enum class Beard { None, Stubble, Full, Moustache, Goatee, Count };

// The haircut's name in "Cards/Looks.json", which the 3D models read.
const char* hair_name(Hair h) {
    static constexpr const char* names[] = {"crop", "quiff", "spiky", "afro", "buzz", "mohawk",
                                            "side part", "bald", "bun", "long", "curly"};
    // Catches a missing or surplus name, but not names in the wrong order.
    static_assert(std::size(names) == static_cast<size_t>(Hair::Count));
    return names[static_cast<size_t>(h)];
}
enum class Mouth { Smile, Grin, Smirk, Open, Count };

// The beard's name in "Cards/Looks.json".
const char* beard_name(Beard b) {
    static constexpr const char* names[] = {"none", "stubble", "full", "moustache", "goatee"};
    static_assert(std::size(names) == static_cast<size_t>(Beard::Count));
    return names[static_cast<size_t>(b)];
}

// All that is decided about one player. choose_look fills it once, and both the portrait and the
// entry in "Cards/Looks.json" are made from the same copy.
struct Look {
    Color skin, hair, eye;
    Hair hair_style;
    Beard beard;
    Mouth mouth;
    float face_width;  // 0.92 .. 1.06
    float jaw;         // jaw width factor
    float brow_tilt;   // + stern, - surprised
    float brow_weight;
    float eye_gap;
    float look;        // iris offset, pixels
    bool freckles;
    bool headband;
    int number;
    int play_pos;

    Color hair_dark() const { return shade(hair, -0.35f); }
    Color brow() const { return mix(hair_dark(), rgb(0x3A2416), 0.3f); }
    // What the beard shows as: stubble is the hair's colour thinly over the skin.
    Color beard_colour() const { return beard == Beard::Stubble ? mix(skin, hair, 0.28f) : hair; }
    const PositionColours& kit() const { return position_colours(play_pos); }
    // The goalkeeper plays in dark shorts; everybody else in white.
    Color shorts() const { return play_pos == 3 ? rgb(0x23262E) : rgb(0xF4F5F7); }
};

// FNV-1a's scheme: xor a byte in, multiply, and let the 64 bits wrap around. Unlike std::hash the
// result is fixed by this code, so a name keeps its face on any platform. The unsigned char keeps
// bytes above 127 from being sign-extended.
uint64_t name_hash(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

Look choose_look(int index, const RosterEntry& e, int number) {
    // The index keeps two players of the same name apart, but it also means that moving a player
    // in the roster changes his face. All traits below come from this one stream, so adding,
    // removing or reordering a draw changes every trait drawn after it.
    tools::Rng rng(name_hash(e.name) ^ (static_cast<uint64_t>(index) * 0x9E3779B97F4A7C15ull));
    Look k;
    const int skin = rng.below(static_cast<int>(kSkins.size()));
    k.skin = kSkins[skin];
    // Light hair and ginger are rarer on darker skin, as in the crowd of any league.
    int hair = rng.below(static_cast<int>(kHairs.size()));
    // Half of the eight colours are at index 4 or above, and four in five of those draws are
    // replaced, so about one dark-skinned player in ten keeps such hair. The chance is drawn only
    // when both comparisons hold.
    if (skin >= 5 && hair >= 4 && rng.chance(0.8f)) hair = rng.below(3);
    k.hair = kHairs[hair];
    k.eye = kEyes[skin >= 4 ? rng.below(2) : rng.below(static_cast<int>(kEyes.size()))];
    // Weighted so that the common cuts are common and the showy ones stand out.
    constexpr std::array<int, static_cast<size_t>(Hair::Count)> weights = {
        14, 10, 8, 6, 8, 4, 10, 4, 3, 5, 9};  // Crop Quiff Spiky Afro Buzz Mohawk SidePart Bald Bun Long Curly
    // The weights add up to 81, so roll is 0 to 80 and the loop below must stop inside the array.
    // A roll of 25 loses 14 for Crop and 10 for Quiff; the 1 left is below Spiky's 8, so it is
    // Spiky.
    int roll = rng.below(std::accumulate(weights.begin(), weights.end(), 0));
    size_t style = 0;
    while (roll >= weights[style]) roll -= weights[style++];
    k.hair_style = static_cast<Hair>(style);
    if (hair == 7 && rng.chance(0.5f)) k.hair_style = Hair::Bald;  // grey hair: the veterans
    // None can also come out of the second draw: 0.45 + 0.55 / 5 gives 56 % without a beard and 11
    // % for each of the other four.
    k.beard = static_cast<Beard>(rng.chance(0.45f) ? 0 : rng.below(static_cast<int>(Beard::Count)));
    k.mouth = static_cast<Mouth>(rng.below(static_cast<int>(Mouth::Count)));
    k.face_width = rng.range(0.93f, 1.05f);
    k.jaw = rng.range(0.88f, 1.04f);
    k.brow_tilt = rng.range(-2.0f, 5.0f);
    k.brow_weight = rng.range(3.4f, 5.2f);
    k.eye_gap = rng.range(23.0f, 27.0f);
    k.look = rng.range(-1.5f, 1.5f);
    k.freckles = skin <= 2 && rng.chance(0.35f);
    k.headband = k.hair_style != Hair::Bald && rng.chance(0.18f);
    k.number = number;
    // Positions outside 0 to 3 are pulled to the nearest one, just as shirt_numbers does, so that
    // the kit and the number agree on the position.
    k.play_pos = std::clamp(e.play_pos, 0, 3);
    return k;
}

// Shirt numbers that suit each position, handed out in roster order.
std::vector<int> shirt_numbers(const std::vector<RosterEntry>& roster) {
    // Indexed by play_pos. No number appears in two pools, so players served from them never share
    // one.
    const std::array<std::vector<int>, 4> pools = {
        std::vector<int>{9, 11, 7, 19, 17, 21, 29, 20, 27},   // attack
        std::vector<int>{10, 8, 6, 14, 16, 18, 22, 24, 26},   // midfield
        std::vector<int>{4, 5, 3, 2, 15, 13, 25, 28, 30},     // defence
        std::vector<int>{1, 12, 23, 31, 40, 33, 35, 41, 99},  // goal
    };
    std::array<size_t, 4> used{};
    std::vector<int> numbers;
    for (const auto& e : roster) {
        const int pos = std::clamp(e.play_pos, 0, 3);
        const auto& pool = pools[pos];
        const size_t i = used[pos]++;
        // When a pool's nine numbers are used up, the player gets 50 plus his place in the roster,
        // since numbers holds one entry for each player before him: the player at index 12 gets
        // 62.
        numbers.push_back(i < pool.size() ? pool[i] : 50 + static_cast<int>(numbers.size()));
    }
    return numbers;
}

// Everything above a hairline running from one temple over the forehead to the other.
Shape above_hairline(float temple_y, float forehead_y, float side_x, float dip) {
    // The outer corners lie 40 pixels beyond the canvas, so the region's straight sides never cut
    // into the hair; only the hairline itself does.
    std::vector<Vec2> pts{{-40, -40}, {kWidth + 40.0f, -40}, {kWidth + 40.0f, temple_y}};
    auto right = quad_curve({kCx + side_x, temple_y}, {kCx + side_x * 0.55f, forehead_y - 2},
                            {kCx + dip, forehead_y}, 10);
    auto left = quad_curve({kCx + dip, forehead_y}, {kCx - side_x * 0.55f, forehead_y - 2},
                           {kCx - side_x, temple_y}, 10);
    pts.insert(pts.end(), right.begin(), right.end());
    // The left half starts at the point where the right half ended, so that first point is
    // skipped.
    pts.insert(pts.end(), left.begin() + 1, left.end());
    pts.push_back({-40, temple_y});
    return polygon(std::move(pts));
}

// Paints one portrait and is then used up, as draw() moves the canvas out. It keeps references to
// the look and the kit, which must outlive it.
class PortraitPainter {
public:
    PortraitPainter(const Look& look, const PositionColours& kit) : k_(look), kit_(kit), c_(kWidth, kHeight) {
        const float fw = k_.face_width;
        cranium_ = circle({kCx, 132}, 60 * fw);
        // The blended jaw ellipse makes the chin: at face width 1 the cranium spans y = 72 to 192
        // and the ellipse 110 to 210. Width scales both, the jaw factor the ellipse alone.
        face_ = smooth_unite(cranium_, ellipse({kCx, 160}, 53 * fw * k_.jaw, 50), 34);
        // Hair is placed from this height so that it follows the head's size: 132 - 60 * 0.93 =
        // 76.2 for the narrowest face, 69 for the widest.
        head_top_ = 132 - 60 * fw;
        ear_x_ = 58 * fw;
        // The bust is designed small and shown larger, cut by the bottom edge like a photo.
        c_.set_zoom({kCx, kHeight}, 1.12f);
    }

    // Painted from back to front, so the order of calls matters. The neck brings the collar and
    // number that lie on the jersey, the head covers the inner ears and the top of the neck, hair
    // goes over the beard's upper ends, and the eyes and brows stay visible over any fringe. The
    // mouth comes after the beard, and the headband goes over the hair.
    Canvas draw() {
        back_hair();
        jersey();
        neck();
        ears();
        head();
        beard();
        front_hair();
        eyes();
        brows();
        nose();
        mouth();
        if (k_.headband) headband();
        return std::move(c_);
    }

private:
    Color skin_dark() const { return shade(k_.skin, -0.22f); }
    Color skin_line() const { return mix(shade(k_.skin, -0.55f), kInk, 0.25f); }
    Color hair_dark() const { return k_.hair_dark(); }
    Color hair_line() const { return mix(shade(k_.hair, -0.6f), kInk, 0.3f); }

    // A shape with a dark cartoon outline, a vertical gradient and a soft inner shadow.
    void solid(const Shape& s, Color base, Color line, float line_w, float top_y, float bottom_y) {
        c_.fill(grow(s, line_w), line);
        c_.fill(s, Paint::linear({0, top_y}, shade(base, 0.12f), {0, bottom_y}, shade(base, -0.08f)));
    }

    void back_hair() {
        if (k_.hair_style == Hair::Long) {
            const Shape back = round_rect({kCx, 172}, {70 * k_.face_width, 72}, 52, 52, 26, 26);
            solid(back, shade(k_.hair, -0.12f), hair_line(), 3, 100, 240);
        } else if (k_.hair_style == Hair::Afro) {
            std::vector<Shape> puffs{circle({kCx, 124}, 72 * k_.face_width)};
            for (int i = 0; i < 12; ++i) {
                // Twelve puffs from 0.85 pi to 2.15 pi, that is from a little below the left side,
                // over the top, to a little below the right. Dividing by 11 puts a puff on both
                // ends.
                const float a = kPi * (0.85f + 1.3f * static_cast<float>(i) / 11.0f);
                puffs.push_back(circle(Vec2{kCx, 126} + Vec2{std::cos(a), std::sin(a)} * 70 * k_.face_width, 19));
            }
            const Shape afro = unite(std::move(puffs));
            solid(afro, k_.hair, hair_line(), 3, 40, 170);
            c_.inner_shade(afro, hair_dark().with_alpha(0.5f), 10, {0, -6});
        } else if (k_.hair_style == Hair::Bun) {
            // The knot's lower part disappears behind the head, which is painted later.
            solid(circle({kCx, head_top_ - 8}, 20), k_.hair, hair_line(), 3, head_top_ - 28, head_top_ + 10);
        }
    }

    void jersey() {
        // Reaches down to y = 392, far past the canvas, so the bust is cut off without a visible
        // lower edge. neck() builds the same shape again to clip the collar; change both together.
        const Shape body = round_rect({kCx, 316}, {122, 76}, 70, 70, 0, 0);
        c_.fill(grow(body, 3), mix(kit_.dark, kInk, 0.35f));
        c_.fill(body, Paint::linear({0, 240}, kit_.light, {0, 320}, kit_.main));
        // Raglan seams from the collar towards the arms give the shoulders their shape.
        for (float side : {-1.0f, 1.0f}) {
            c_.fill(stroke(quad_curve({kCx + side * 38, 246}, {kCx + side * 72, 262}, {kCx + side * 86, 322}), 2),
                    kit_.dark.with_alpha(0.5f));
            c_.fill(stroke(quad_curve({kCx + side * 45, 244}, {kCx + side * 79, 260}, {kCx + side * 95, 322}), 2.2f),
                    Color{1, 1, 1, 0.6f});
        }
        c_.inner_shade(body, kit_.dark.with_alpha(0.55f), 22, {0, 10});
        // Soft light across the chest.
        c_.shadow(ellipse({kCx - 20, 268}, 44, 14), Color{1, 1, 1, 0.16f}, 12);
    }

    void neck() {
        const Shape neck = round_rect({kCx, 218}, {25 * k_.jaw + 2, 32}, 12);
        c_.fill(grow(neck, 2.5f), skin_line());
        c_.fill(neck, skin_dark());
        // Shadow of the chin on the neck.
        c_.fill(intersect(neck, ellipse({kCx, 196}, 46 * k_.jaw, 26)), shade(skin_dark(), -0.18f));
        // The V of the collar shows the neck; the trim runs along its edges.
        const Shape body_top = round_rect({kCx, 316}, {122, 76}, 70, 70, 0, 0);
        const Shape vee = polygon({{kCx - 26, 238}, {kCx + 26, 238}, {kCx, 268}});
        // The V grown by 7 and held to the jersey's shape, so no trim sticks out above the shirt.
        // The V is painted over it afterwards, half a pixel larger to close any gap, and leaves
        // just the band.
        const Shape trim = intersect(grow(vee, 7), body_top);
        c_.fill(grow(trim, 2.5f), mix(kit_.dark, kInk, 0.35f));
        c_.fill(trim, Paint::linear({0, 238}, kWhite, {0, 276}, rgb(0xDCE3EC)));
        c_.fill(grow(vee, 0.5f), Paint::linear({0, 238}, skin_dark(), {0, 268}, shade(skin_dark(), -0.15f)));
        // The shirt number.
        const Shape number = Font::bold().text(std::to_string(k_.number), {kCx, 296}, 23, 6);
        c_.shadow(number, Color{0, 0, 0, 0.25f}, 2, {0, 2});
        c_.fill(grow(number, 3), mix(kit_.dark, kInk, 0.35f));
        c_.fill(number, kWhite);
    }

    // Stands in for a half-plane: 800 pixels wide and 400 high with its top edge at y, more than
    // the canvas can show. rect_above has its bottom edge at y instead.
    static Shape rect_below(float y) { return round_rect({kCx, y + 200}, {400, 200}, 0); }
    static Shape rect_above(float y) { return round_rect({kCx, y - 200}, {400, 200}, 0); }

    void ears() {
        for (float side : {-1.0f, 1.0f}) {
            // The head comes next and hides the inner part of the ear, so only the outer part
            // shows at the side.
            const Vec2 c{kCx + side * ear_x_, 156};
            const Shape ear = ellipse(c, 12, 17);
            c_.fill(grow(ear, 3), skin_line());
            c_.fill(ear, k_.skin);
            c_.fill(ellipse(c + Vec2{side * 1.5f, 1}, 6, 10), skin_dark());
        }
    }

    void head() {
        c_.fill(grow(face_, 3), skin_line());
        c_.fill(face_, Paint::radial({kCx - 14, 140}, 90, shade(k_.skin, 0.1f), shade(k_.skin, -0.06f)));
        c_.inner_shade(face_, skin_dark().with_alpha(0.6f), 12, {0, -8});
        // Cheeks.
        for (float side : {-1.0f, 1.0f})
            c_.shadow(ellipse({kCx + side * 36 * k_.face_width, 183}, 10, 6), rgb(0xFF6F6F, 0.28f), 5);
        if (k_.freckles) {
            // A generator of its own, seeded by the shirt number, so the spots are the same on
            // every run and need nothing from the draws in choose_look. Odd and even spots go to
            // opposite cheeks, seven on each.
            tools::Rng dots(static_cast<uint64_t>(k_.number) * 7919u);
            for (int i = 0; i < 14; ++i) {
                const float side = i % 2 ? 1.0f : -1.0f;
                const Vec2 p{kCx + side * dots.range(22, 44), dots.range(168, 186)};
                c_.fill(circle(p, dots.range(1.0f, 1.6f)), shade(k_.skin, -0.3f).with_alpha(0.7f));
            }
        }
    }

    // The jaw band that a beard covers: from the temples down around the cheeks and the mouth.
    Shape jaw_band() const {
        const float fw = k_.face_width;
        // The outline climbs outside the left cheek, follows the beard's upper edge from temple to
        // temple through (kCx, 184), and goes down on the right. Its wide outer part does not
        // matter, as the grown face clips it.
        std::vector<Vec2> edge{{kCx - 80, 250}, {kCx - 80, 140}, {kCx - 54 * fw, 140}};
        for (Vec2 p : quad_curve({kCx - 54 * fw, 140}, {kCx - 40 * fw, 192}, {kCx, 184}, 12)) edge.push_back(p);
        for (Vec2 p : quad_curve({kCx, 184}, {kCx + 40 * fw, 192}, {kCx + 54 * fw, 140}, 12)) edge.push_back(p);
        edge.insert(edge.end(), {{kCx + 80, 140}, {kCx + 80, 250}});
        // The growth of 3 lets the beard cover the skin's outline. The ellipse taken out leaves
        // the lips free; it is matched to mouth(), which paints around y = 196, and the goatee
        // cuts out the same one.
        return subtract(intersect(grow(face_, 3), polygon(std::move(edge))), ellipse({kCx, 197}, 17, 7.5f));
    }

    void beard() {
        switch (k_.beard) {
            case Beard::Stubble: c_.fill(jaw_band(), k_.hair.with_alpha(0.28f)); break;  // = beard_colour() on the skin
            case Beard::Full: {
                // The extra ellipse reaches y = 220, ten below the chin, which gives the full
                // beard its length.
                const Shape band = unite(jaw_band(), ellipse({kCx, 208}, 26 * k_.jaw, 12));
                c_.fill(grow(band, 2), hair_line());
                c_.fill(band, k_.hair);
                c_.inner_shade(band, hair_dark().with_alpha(0.6f), 8, {0, -4});
                break;
            }
            case Beard::Goatee: {
                const Shape g = subtract(intersect(grow(face_, 2.5f), ellipse({kCx, 211}, 17, 11)),
                                         ellipse({kCx, 197}, 17, 7.5f));
                c_.fill(grow(g, 1.2f), hair_line());
                c_.fill(g, k_.hair);
                c_.inner_shade(g, hair_dark().with_alpha(0.5f), 4, {0, -2});
                break;
            }
            // A moustache is left to mouth(), since it has to lie over the lips; a full beard gets
            // its moustache there too.
            default: break;
        }
    }

    // The short cap of hair every style starts from.
    Shape cap(float volume, float forehead_y) const {
        // The volume is how far the hair stands off the skull, and a larger forehead_y brings the
        // hairline lower. For cap(7, 104) at face width 1 the hair goes from y = 132 - 67 = 65
        // down to 104 at the forehead and to 150 at the temples.
        return intersect(grow(cranium_, volume), above_hairline(150, forehead_y, ear_x_ + 2, 6));
    }

    void hair_fill(const Shape& s) {
        c_.fill(grow(s, 3), hair_line());
        // The gradient hangs on the top of the head, not on the shape, so tall and flat cuts have
        // the same tone at the same height.
        c_.fill(s, Paint::linear({0, head_top_ - 20}, shade(k_.hair, 0.15f), {0, head_top_ + 60}, k_.hair));
        c_.inner_shade(s, hair_dark().with_alpha(0.7f), 9, {0, -5});
    }

    // A few light strands that catch the light on top.
    void hair_shine(Vec2 from, Vec2 to, float bend) {
        // The control point is raised by bend, and a quadratic curve passes halfway to it, so a
        // bend of 6 lifts the middle by 3 pixels.
        const Vec2 mid = lerp(from, to, 0.5f) + Vec2{0, -bend};
        c_.fill(stroke(quad_curve(from, mid, to), 3.5f, 1.2f), Color{1, 1, 1, 0.28f});
    }

    void front_hair() {
        const float top = head_top_;
        switch (k_.hair_style) {
            case Hair::Crop:
            case Hair::Long: {
                hair_fill(cap(7, 104));
                // Long hair is a crop in front with a parting; its length was already painted by
                // back_hair().
                if (k_.hair_style == Hair::Long)
                    c_.fill(stroke(quad_curve({kCx + 4, top - 4}, {kCx + 2, top + 18}, {kCx + 6, 104}), 1.8f),
                            hair_dark());
                hair_shine({kCx - 34, top + 16}, {kCx - 8, top + 6}, 6);
                break;
            }
            case Hair::Quiff: {
                const Shape quiff = smooth_unite(cap(6, 106), rotated(ellipse({kCx - 8, top + 4}, 46, 22), {kCx, top}, -0.12f), 18);
                hair_fill(quiff);
                hair_shine({kCx - 40, top + 4}, {kCx + 10, top - 10}, 8);
                break;
            }
            case Hair::Spiky: {
                std::vector<Shape> spikes{cap(6, 104)};
                for (int i = 0; i < 7; ++i) {
                    // Seven spikes from -0.18 pi to -0.82 pi, from the upper right over the top to
                    // the upper left. The one for i = 3 points straight up: its tip is 84 + 6 = 90
                    // above the skull's centre and 6 to the right, as side leans all tips the same
                    // way round. The roots start inside the cap, so they do not show.
                    const float a = -kPi * (0.18f + 0.64f * static_cast<float>(i) / 6.0f);
                    const Vec2 dir{std::cos(a), std::sin(a)};
                    const Vec2 side{-dir.y, dir.x};
                    const Vec2 base = Vec2{kCx, 132} + dir * 58 * k_.face_width;
                    const Vec2 tip = Vec2{kCx, 132} + dir * (84 + (i % 2) * 6) + side * 6;
                    spikes.push_back(grow(polygon({base + side * 15, tip, base - side * 15}), 1.5f));
                }
                hair_fill(unite(std::move(spikes)));
                break;
            }
            case Hair::Afro: {
                std::vector<Shape> fringe;
                for (int i = 0; i < 6; ++i)
                    fringe.push_back(circle({kCx - 45 + 18 * static_cast<float>(i), 96 + (i % 2) * 4.0f}, 15));
                // Only the fringe is painted here; the round mass is behind the face, from
                // back_hair(). Clipping to the skull plus 12 keeps the puffs from breaking its
                // outline at the sides.
                hair_fill(intersect(unite(std::move(fringe)), grow(cranium_, 12)));
                break;
            }
            case Hair::Curly: {
                std::vector<Shape> curls{cap(4, 106)};
                for (int i = 0; i < 11; ++i) {
                    const float a = kPi * (1.02f + 0.96f * static_cast<float>(i) / 10.0f);
                    curls.push_back(circle(Vec2{kCx, 134} + Vec2{std::cos(a), std::sin(a)} * 60 * k_.face_width, 13));
                }
                // The curls ring the upper half of the skull, and the hairline cuts off what would
                // hang over the face.
                hair_fill(intersect(unite(std::move(curls)), above_hairline(146, 106, ear_x_ + 6, 0)));
                for (int i = 0; i < 5; ++i) {
                    const float a = kPi * (1.2f + 0.6f * static_cast<float>(i) / 4.0f);
                    const Vec2 p = Vec2{kCx, 134} + Vec2{std::cos(a), std::sin(a)} * 50;
                    c_.fill(arc(p, 6, kPi * 0.9f, kPi * 1.8f, 1.4f), hair_dark().with_alpha(0.8f));
                }
                break;
            }
            case Hair::Buzz: {
                const Shape s = cap(2, 102);
                // No outline and not opaque, so the skin shows through as it does under cropped
                // hair.
                c_.fill(s, k_.hair.with_alpha(0.62f));
                c_.inner_shade(s, hair_dark().with_alpha(0.4f), 6, {0, -3});
                break;
            }
            case Hair::Mohawk: {
                c_.fill(cap(1.5f, 104), k_.hair.with_alpha(0.35f));
                const Shape fin = unite(ellipse({kCx, top + 10}, 14, 34),
                                        grow(polygon({{kCx - 8, top - 4}, {kCx + 4, top - 30}, {kCx + 10, top}}), 2));
                // The fin's ellipse reaches 44 below the top of the head; the hairline ends it at
                // the forehead. The faint cap painted before it stands for the shaved sides.
                hair_fill(intersect(fin, above_hairline(150, 100, 60, 0)));
                break;
            }
            case Hair::SidePart: {
                const Shape base = cap(7, 102);
                const Shape sweep = rotated(ellipse({kCx + 14, top + 18}, 50, 20), {kCx, top + 20}, 0.22f);
                // The sweep is clipped to the skull plus 10 before it is blended in, otherwise its
                // tilted end would stick out beyond the head.
                hair_fill(smooth_unite(base, intersect(sweep, grow(cranium_, 10)), 12));
                c_.fill(stroke(quad_curve({kCx - 22, top + 2}, {kCx - 24, top + 18}, {kCx - 30, top + 30}), 1.8f),
                        hair_dark());
                hair_shine({kCx - 8, top + 10}, {kCx + 36, top + 18}, 6);
                break;
            }
            case Hair::Bun: {
                hair_fill(cap(4, 104));
                c_.fill(stroke(quad_curve({kCx - 20, top - 2}, {kCx, top - 8}, {kCx + 20, top - 2}), 2.5f), hair_dark());
                break;
            }
            case Hair::Bald: {
                // The shadow call serves as a soft light here: a white, blurred spot on the bare
                // scalp.
                c_.shadow(ellipse({kCx - 18, top + 22}, 18, 9), Color{1, 1, 1, 0.35f}, 6);
                break;
            }
            case Hair::Count: break;
        }
    }

    void eyes() {
        const Color lid = mix(shade(k_.hair, -0.5f), kInk, 0.5f);
        for (float side : {-1.0f, 1.0f}) {
            const Vec2 c{kCx + side * k_.eye_gap * k_.face_width, 152};
            const Shape white = ellipse(c, 10.5f, 12);
            c_.fill(grow(white, 1.6f), lid);
            c_.fill(white, rgb(0xFFFFFF));
            // The same shift, not a mirrored one, for both eyes, so they look in one direction;
            // the highlights below also sit on the same side in both.
            const Vec2 iris_c = c + Vec2{k_.look, 1.5f};
            c_.fill(intersect(circle(iris_c, 7.2f), white), Paint::linear(iris_c + Vec2{0, -7}, shade(k_.eye, -0.25f),
                                                                          iris_c + Vec2{0, 7}, shade(k_.eye, 0.25f)));
            c_.fill(circle(iris_c, 3.6f), rgb(0x15100D));
            c_.fill(circle(iris_c + Vec2{-2.6f, -3.0f}, 2.3f), kWhite);
            c_.fill(circle(iris_c + Vec2{2.8f, 2.6f}, 1.0f), Color{1, 1, 1, 0.8f});
            // Upper lid, heavier than the rest of the outline, with a little lash at the outside.
            c_.fill(intersect(outline(white, 2.2f), rect_above(c.y - 4)), lid);
            c_.fill(capsule(c + Vec2{side * 9.0f, -6.5f}, c + Vec2{side * 13.0f, -9.0f}, 1.8f, 1.0f), lid);
        }
    }

    void brows() {
        const Color brow = k_.brow();
        for (float side : {-1.0f, 1.0f}) {
            const float gap = k_.eye_gap * k_.face_width;
            // With a tilt of 5 the inner end drops to 136 and the outer rises to 128.5, a stern
            // slope toward the nose; with -2 they are at 129 and 132, which looks surprised.
            const Vec2 inner{kCx + side * (gap - 13), 131 + k_.brow_tilt};
            const Vec2 outer{kCx + side * (gap + 13), 131 - k_.brow_tilt * 0.5f};
            const Vec2 ctrl = lerp(inner, outer, 0.45f) + Vec2{0, -6};
            c_.fill(stroke(quad_curve(inner, ctrl, outer), k_.brow_weight, k_.brow_weight * 0.55f), brow);
        }
    }

    void nose() {
        const Color line = shade(k_.skin, -0.32f);
        c_.shadow(ellipse({kCx + 3, 172}, 7, 9), shade(k_.skin, -0.12f).with_alpha(0.6f), 4);
        c_.fill(stroke(quad_curve({kCx - 7, 177}, {kCx, 184}, {kCx + 7, 177}, 10), 2.2f), line);
        c_.fill(circle({kCx - 3, 170}, 2.6f), Color{1, 1, 1, 0.35f});
    }

    void mouth() {
        const Color lip = rgb(0x7A2E2A);
        const float y = 196;
        switch (k_.mouth) {
            case Mouth::Smile:
                c_.fill(stroke(quad_curve({kCx - 15, y - 3}, {kCx, y + 9}, {kCx + 15, y - 3}), 2.6f), lip);
                break;
            case Mouth::Smirk:
                c_.fill(stroke(quad_curve({kCx - 13, y + 1}, {kCx + 2, y + 6}, {kCx + 15, y - 4}), 2.6f, 2.0f), lip);
                break;
            case Mouth::Grin:
            case Mouth::Open: {
                const float w = k_.mouth == Mouth::Grin ? 17 : 11;
                const float h = k_.mouth == Mouth::Grin ? 12 : 11;
                // The ellipse is cut flat at y - 3 = 193 for the upper lip. Inside a grin the
                // teeth fill 193 to 198.5, and the tongue's circle starts at 212 - 12.75 = 199.25,
                // so a dark strip stays between them.
                const Shape m = intersect(ellipse({kCx, y - 2}, w, h), rect_below(y - 3));
                c_.fill(grow(m, 2), lip);
                c_.fill(m, rgb(0x5A1E1E));
                c_.fill(intersect(m, circle({kCx, y + 16}, w * 0.75f)), rgb(0xE86A6A));
                c_.fill(intersect(m, rect_above(y + 2.5f)), rgb(0xFFFDF7));
                break;
            }
            case Mouth::Count: break;
        }
        // Painted after the lips so that it hangs over them; each half starts 2 pixels from the
        // middle and thins out toward the corner of the mouth.
        if (k_.beard == Beard::Moustache || k_.beard == Beard::Full) {
            for (float side : {-1.0f, 1.0f}) {
                const Shape m = stroke(quad_curve({kCx + side * 2, y - 10}, {kCx + side * 12, y - 12}, {kCx + side * 20, y - 3}),
                                       4.8f, 2.2f);
                c_.fill(grow(m, 1.5f), hair_line());
                c_.fill(m, k_.hair);
            }
        }
    }

    void headband() {
        const Shape band = intersect(grow(cranium_, 4), round_rect({kCx, 112}, {90, 7}, 0));
        c_.fill(grow(band, 2), mix(kit_.dark, kInk, 0.35f));
        c_.fill(band, Paint::linear({0, 105}, kWhite, {0, 119}, rgb(0xDDE4EE)));
    }

    const Look& k_;
    const PositionColours& kit_;
    Canvas c_;
    // The cranium alone shapes the hair and headband; the face, with the jaw blended in, shapes
    // the skin and beard.
    Shape cranium_, face_;
    float head_top_ = 0, ear_x_ = 0;
};

}  // namespace

// Writes each player's description, "Cards/Looks.json": everything his portrait is drawn
// from that his 3D model wears too (skin, hair and its cut, beard, eyes, brows, headband,
// kit and shirt number), one entry per roster entry, so the two cannot drift apart.
void add_portraits(std::vector<Job>& jobs, const std::vector<RosterEntry>& roster) {
    const std::vector<int> numbers = shirt_numbers(roster);
    // Shared, because the last job reads the array after this function has returned. It is
    // complete before any job runs and is not written afterwards.
    auto looks = std::make_shared<nlohmann::json>(nlohmann::json::array());
    auto colour = [](const Color& c) { return nlohmann::json::array({c.r, c.g, c.b}); };
    for (size_t i = 0; i < roster.size(); ++i) {
        // The index goes into the seed here and into the picture's file name below, so card, looks
        // entry and roster place belong together.
        const Look look = choose_look(static_cast<int>(i), roster[i], numbers[i]);
        nlohmann::json entry = {{"name", roster[i].name},
                                {"skin", colour(look.skin)},
                                {"hair", colour(look.hair)},
                                {"style", hair_name(look.hair_style)},
                                {"beard", beard_name(look.beard)},
                                {"eyes", colour(look.eye)},
                                {"brows", colour(look.brow())},
                                {"headband", look.headband},
                                {"shirt", colour(look.kit().main)},
                                {"trim", colour(kWhite)},
                                {"shorts", colour(look.shorts())},
                                {"socks", colour(look.kit().main)},
                                {"number", look.number}};
        // The key is left out for a clean-shaven player, so a reader has to expect it to be
        // missing.
        if (look.beard != Beard::None) entry["beardColour"] = colour(look.beard_colour());
        looks->push_back(std::move(entry));
        // look is captured by value because the loop's own ends with this pass; the painter's
        // references then point into the job's copy, which lives as long as the job.
        jobs.push_back([look, i](Output& out) {
            out.save(PortraitPainter(look, look.kit()).draw(), "Cards/Card" + std::to_string(i));
        });
    }
    // save_text does not add to the list of written pictures, so this file takes no part in main's
    // check against Resources.txt.
    jobs.push_back([looks](Output& out) { out.save_text("Cards/Looks.json", looks->dump(2) + "\n"); });
}

}  // namespace art
