#include "tutorial/tutorial_spotlight.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/gpu/texture.h"
#include "platform/ui/text.h"
#include "tutorial/tutorial_panel.h"

namespace {

constexpr float kHolePad = 12;   // the hole reaches this far past what it lights
constexpr float kSoftEdge = 26;  // the width over which the shade fades in
constexpr float kRingGap = 10;   // between what is ringed and the ring
constexpr float kRingWidth = 11;
constexpr float kGlow = 10;      // how fast the ring's glow fades outside it
constexpr float kMinRadius = 22;
constexpr int kTexel = 2;        // screen pixels per texel of the shade's picture
const tl::Color kGold = tl::Color::rgb(0xFFC933);

// Signed distance from p to a rounded box: negative inside.
float distance_to(tl::Vec2 p, const SpotShape& s) {
    const tl::Vec2 half = s.box.size() * 0.5f;
    const float r = std::min(s.radius, std::min(half.x, half.y));
    const tl::Vec2 q = glm::abs(p - s.box.center()) - half + tl::Vec2(r);
    return glm::length(glm::max(q, tl::Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

SpotShape grown(SpotShape s, float by) {
    s.box = {s.box.x - by, s.box.y - by, s.box.w + 2 * by, s.box.h + 2 * by};
    s.radius += by;
    return s;
}

tl::Rect united(const tl::Rect& a, const tl::Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

void add_labels(const tl::Object& o, tl::Rect& box) {
    for (int i = 0; i < o.child_count(); ++i) {
        const tl::Object& child = *o.child(i);
        if (!child.active_self()) continue;
        const auto* text = child.get_component<tl::Text>();
        if (text && text->enabled() && !text->text().empty() && child.rect()) box = united(box, child.rect()->world_rect());
        add_labels(child, box);
    }
}

const tl::Object* live(const std::string& path) {
    const tl::Object* o = path.empty() ? nullptr : tl::engine().find_path(path);
    return o && o->active_in_hierarchy() && o->rect() ? o : nullptr;
}

}  // namespace

SpotShape TutorialSpotlight::ShapeOf(const tl::Object& object) {
    SpotShape s{object.rect()->world_rect(), kMinRadius};
    if (const auto* picture = object.get_component<tl::Image>(); picture && picture->corner_radius > 0)
        s.radius = std::max(kMinRadius, picture->corner_radius * object.lossy_scale().x);
    add_labels(object, s.box);
    s.radius = std::min(s.radius, std::min(s.box.w, s.box.h) * 0.5f);
    return s;
}

TutorialSpotlight::Cover TutorialSpotlight::CoverAt(tl::Vec2 p, const std::vector<SpotShape>& holes,
                                                    const SpotShape& ring) {
    float nearest = 1e9f;
    for (const SpotShape& h : holes) nearest = std::min(nearest, distance_to(p, h));
    const float shade = std::clamp(nearest / kSoftEdge + 0.5f, 0.0f, 1.0f);
    const float d = distance_to(p, grown(ring, kRingGap));
    // The ring's band (a pixel and a half of smoothing at each edge), then its glow outside.
    const float band = std::clamp((kRingWidth * 0.5f - std::abs(d - kRingWidth * 0.5f)) / 1.5f + 0.5f, 0.0f, 1.0f);
    const float glow = d > kRingWidth ? 0.5f * std::exp(-(d - kRingWidth) / kGlow) : 0.0f;
    return {shade * shade * (3 - 2 * shade), std::max(band, glow)};
}

void TutorialSpotlight::on_enable() {
    if (!TutorialPanel::instance) return;
    backdrop = TutorialPanel::instance->object().get_component<tl::Image>();
    for (int i = 0; i < object().child_count(); ++i)
        if (auto* raw = object().child(i)->get_component<tl::RawImage>()) shade = raw;
    // The whole backdrop stands down while the shade stands in for it. It catches no
    // press meanwhile, which changes nothing: the shown step lies over it, screen-wide,
    // and takes every press itself.
    if (backdrop) backdrop->set_enabled(false);
    Follow();
}

void TutorialSpotlight::on_disable() {
    // The step is hidden: the backdrop is whole again, and blocks the game until the next
    // step shows.
    if (backdrop) backdrop->set_enabled(true);
    backdrop = nullptr;
}

void TutorialSpotlight::Follow() {
    if (!backdrop || !shade || !TutorialPanel::instance) return;
    tl::RectTransform* area = object().rect();
    const tl::RectTransform* screenRect = TutorialPanel::instance->object().rect();
    if (!area || !screenRect) return;
    const tl::Rect screen = screenRect->world_rect();

    SpotShape ring;
    if (const tl::Object* target = live(ringed)) {
        ring = ShapeOf(*target);
    } else {
        const tl::Vec2 middle = area->world_rect().center();
        const float d = diameter * object().lossy_scale().x;
        ring = {{middle.x - d * 0.5f, middle.y - d * 0.5f, d, d}, d * 0.5f};
    }
    std::vector<SpotShape> holes;
    for (const std::string& path : lit)
        if (const tl::Object* o = live(path)) holes.push_back(grown(ShapeOf(*o), kHolePad));
    if (holes.empty()) holes.push_back(grown(ring, kRingGap + kRingWidth + kHolePad));
    // To the pixel: a shape that moves by less (a blinking slot, a settling scroll) keeps
    // the picture as it is.
    auto settle = [](SpotShape& sh) {
        sh.box = {std::round(sh.box.x), std::round(sh.box.y), std::round(sh.box.w), std::round(sh.box.h)};
        sh.radius = std::round(sh.radius);
    };
    settle(ring);
    for (SpotShape& h : holes) settle(h);

    // The ring object spans the ring, centred where the step put it (presses are measured
    // from there), so what lies under it can be told from the layout.
    const tl::Vec3 scale = object().lossy_scale();
    if (scale.x <= 0 || scale.y <= 0) return;
    const tl::Vec2 centre = area->world_rect().center();
    const SpotShape outer = grown(ring, kRingGap + kRingWidth);
    const tl::Vec2 reach = glm::max(glm::abs(outer.box.min() - centre), glm::abs(outer.box.max() - centre));
    const tl::Vec2 size = 2.0f * reach / tl::Vec2(scale.x, scale.y);
    if (glm::length(area->size() - size) > 0.5f) area->set_size(size);

    // The shade covers the screen wherever the ring object stands (its edges are kept
    // from the ring object's own).
    tl::RectTransform* shadeRect = shade->object().rect();
    const tl::Rect own = area->world_rect();
    const tl::Vec2 from = (screen.min() - own.min()) / tl::Vec2(scale.x, scale.y);
    const tl::Vec2 to = (screen.max() - own.max()) / tl::Vec2(scale.x, scale.y);
    if (shadeRect->offset_min() != from || shadeRect->offset_max() != to) {
        shadeRect->set_offset_min(from);
        shadeRect->set_offset_max(to);
    }
    const tl::Color color = backdrop->color();
    if (picture && holes == drawnHoles && ring == drawnRing && color == drawnColor && screen.w == drawnArea.w &&
        screen.h == drawnArea.h && screen.x == drawnArea.x && screen.y == drawnArea.y)
        return;
    Paint(holes, ring, color, screen);
}

void TutorialSpotlight::Paint(const std::vector<SpotShape>& holes, const SpotShape& ring, const tl::Color& color,
                              const tl::Rect& screen) {
    const int w = std::max(1, static_cast<int>(std::ceil(screen.w / kTexel)));
    const int h = std::max(1, static_cast<int>(std::ceil(screen.h / kTexel)));
    const uint8_t plain[4] = {static_cast<uint8_t>(std::lround(color.r * 255)), static_cast<uint8_t>(std::lround(color.g * 255)),
                              static_cast<uint8_t>(std::lround(color.b * 255)),
                              static_cast<uint8_t>(std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255))};
    // A new size or shade colour paints every texel; otherwise only those near the holes
    // and the ring, now and as they were, differ from the plain shade that fills the rest.
    const bool whole = !picture || picture->width() != w || picture->height() != h || !(color == drawnColor);
    if (!picture || picture->width() != w || picture->height() != h) {
        picture = tl::Texture2D::from_pixels(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * static_cast<size_t>(h) * 4));
        shade->texture = picture;
    }
    // Rows top-down; the screen's y grows upwards. The texels round each shape, and the
    // span that holds them all.
    auto span_of = [&](const tl::Rect& r) {
        return Span{std::clamp(static_cast<int>((r.x - screen.x) / kTexel) - 1, 0, w),
                    std::clamp(static_cast<int>((r.x + r.w - screen.x) / kTexel) + 2, 0, w),
                    std::clamp(static_cast<int>((screen.y + screen.h - r.y - r.h) / kTexel) - 1, 0, h),
                    std::clamp(static_cast<int>((screen.y + screen.h - r.y) / kTexel) + 2, 0, h)};
    };
    std::vector<Span> around{span_of(grown(ring, kRingGap + kRingWidth + 6 * kGlow).box)};
    for (const SpotShape& s : holes) around.push_back(span_of(grown(s, kSoftEdge).box));
    Span now = around.front();
    for (const Span& a : around) {
        now.x0 = std::min(now.x0, a.x0), now.x1 = std::max(now.x1, a.x1);
        now.row0 = std::min(now.row0, a.row0), now.row1 = std::max(now.row1, a.row1);
    }
    Span touch = whole ? Span{0, w, 0, h} : now;
    if (!whole) {
        touch.x0 = std::min(touch.x0, drawnNear.x0), touch.x1 = std::max(touch.x1, drawnNear.x1);
        touch.row0 = std::min(touch.row0, drawnNear.row0), touch.row1 = std::max(touch.row1, drawnNear.row1);
    }
    std::vector<uint8_t>& px = whole ? picture->edit_pixels() : picture->edit_rows(touch.row0, touch.row1 - touch.row0);
    const float gold[3] = {kGold.r * 255, kGold.g * 255, kGold.b * 255};
    for (int row = touch.row0; row < touch.row1; ++row) {
        uint8_t* line = px.data() + static_cast<size_t>(row) * static_cast<size_t>(w) * 4;
        const bool near_row = row >= now.row0 && row < now.row1;
        for (int x = touch.x0; x < touch.x1; ++x) {
            uint8_t* p = line + static_cast<size_t>(x) * 4;
            const bool near_texel = near_row && std::any_of(around.begin(), around.end(), [&](const Span& a) {
                return row >= a.row0 && row < a.row1 && x >= a.x0 && x < a.x1;
            });
            if (!near_texel) {
                std::copy(plain, plain + 4, p);
                continue;
            }
            const tl::Vec2 at{screen.x + (static_cast<float>(x) + 0.5f) * kTexel,
                              screen.y + screen.h - (static_cast<float>(row) + 0.5f) * kTexel};
            const Cover c = CoverAt(at, holes, ring);
            // The gold ring over the shade; where both are clear the colour is the ring's,
            // so that the smoothing towards the ring shows no dark fringe.
            const float dark = color.a * c.shade * (1 - c.ring);
            const float alpha = c.ring + dark;
            const float k = alpha > 0 ? c.ring / alpha : 1;
            for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>(std::lround(gold[i] * k + plain[i] * (1 - k)));
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255));
        }
    }
    drawnHoles = holes;
    drawnRing = ring;
    drawnColor = color;
    drawnArea = screen;
    drawnNear = now;
}
