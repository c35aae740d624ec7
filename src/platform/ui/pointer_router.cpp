/*
 * Turns the pointer state of one frame into event calls on components. A frame with a press, a
 * release or movement makes one raycast; the hit object then goes to update_hover, and after that
 * either to press or, while a press lasts, to move and release. The hovered, pressed and dragging
 * components are kept between frames as handles. Each event goes out through deliver, which tests
 * the receiver again, since an earlier event may have switched it off.
 */
#include "platform/ui/pointer_router.h"

#include <algorithm>

#include "platform/core/input.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace tl {

namespace {

// A sideways cast: PointerHandler is no base of Component, so only the object's real type can tell
// whether it has both. Gives null for components that take no pointer events.
PointerHandler* as_handler(Component* c) { return c ? dynamic_cast<PointerHandler*>(c) : nullptr; }

// The event is taken by value: type and target are set on a copy, so the caller can send one base
// event to several receivers, and what a handler writes into it reaches nobody else.
void deliver(Component* c, PointerEvent e, PointerEventType type) {
    PointerHandler* h = as_handler(c);
    if (!h || !c->active_and_enabled()) return;
    e.type = type;
    e.target = &c->object();
    switch (type) {
        case PointerEventType::Enter: h->on_pointer_enter(e); break;
        case PointerEventType::Exit: h->on_pointer_exit(e); break;
        case PointerEventType::Down: h->on_pointer_down(e); break;
        case PointerEventType::Up: h->on_pointer_up(e); break;
        case PointerEventType::Click: h->on_pointer_click(e); break;
        case PointerEventType::PotentialDrag: h->on_potential_drag(e); break;
        case PointerEventType::BeginDrag: h->on_begin_drag(e); break;
        case PointerEventType::Drag: h->on_drag(e); break;
        case PointerEventType::EndDrag: h->on_end_drag(e); break;
    }
}

// Whether any of the rectangle shows on the screen: panels parked beside it take nothing.
bool overlaps_screen(const Graphic& g, Vec2 screen) {
    // Compares the upright box around the four corners, so a turned rectangle counts as showing as
    // soon as its box does. Touching is not enough: on a screen 1080 wide, a panel whose left edge
    // is at 1080 is out.
    Vec3 c[4];
    g.rect_transform().world_corners(c);
    Vec2 lo(c[0]), hi(c[0]);
    for (const Vec3& v : c) {
        lo = glm::min(lo, Vec2(v));
        hi = glm::max(hi, Vec2(v));
    }
    return hi.x > 0 && hi.y > 0 && lo.x < screen.x && lo.y < screen.y;
}

}  // namespace

Graphic* PointerRouter::raycast(Vec2 p) {
    Ui* ui = engine_.find_system<Ui>();
    if (!ui) return nullptr;
    // A point beyond the screen (a window's bars) touches nothing, as on a phone.
    const Input* input = engine_.find_system<Input>();
    if (input && !input->on_screen(input->to_top_left(p))) return nullptr;
    const Vec2 screen = input ? input->screen_size() : Vec2(0);
    Graphic* top = nullptr;
    // Each match replaces the one before, so the last graphic visited wins; this relies on walk
    // going in drawing order.
    ui->walk([&](Object& o, const Vec4& clip, const Color&) {
        if (p.x < clip.x || p.y < clip.y || p.x > clip.z || p.y > clip.w) return;
        for (const auto& c : o.components()) {
            auto* g = component_cast<Graphic>(c.get());
            if (g && g->pointer_target() && g->active_and_enabled() && o.rect() && g->contains_screen_point(p) &&
                (!input || overlaps_screen(*g, screen)))
                top = g;
        }
    });
    return top;
}

// Within one object the first fitting component wins. A disabled handler is passed over, so the
// event can still reach a parent. A null `from` gives null.
Component* PointerRouter::find_handler(Object* from, PointerEventType type) {
    for (Object* o = from; o; o = o->parent())
        for (const auto& c : o->components())
            if (PointerHandler* h = as_handler(c.get()); h && c->active_and_enabled() && has_event(h->pointer_events(), type))
                return c.get();
    return nullptr;
}

Object* PointerRouter::pressed_object() const {
    Component* c = pressed_.get();
    return c ? &c->object() : nullptr;
}

void PointerRouter::pre_update() {
    Input* input = engine_.find_system<Input>();
    if (!input) return;
    const Vec2 p = input->pointer_position();
    // The first frame counts as moved, though its delta is zero. After that a resting pointer
    // costs no raycast, so hover is not worked out again until it moves, presses or releases.
    const bool moved = !has_last_ || p != last_position_;
    const bool down = input->pointer_down(), up = input->pointer_up();
    if (!down && !up && !moved) return;

    Graphic* g = raycast(p);
    Object* hit = g ? &g->object() : nullptr;
    PointerEvent base;
    base.position = p;
    base.press_position = press_position_;
    base.delta = has_last_ ? p - last_position_ : Vec2(0);
    base.hit = hit;
    last_position_ = p;
    has_last_ = true;

    // Hover comes first, so a touch that lands on a button gives it Enter before Down.
    update_hover(hit, base);
    if (down) {
        press(hit, base);
    } else if (pressing_) {
        // Move runs before release, so a drag that passes the threshold in the very frame of the
        // release still gets BeginDrag and Drag before its EndDrag.
        if (moved) move(hit, base);
        if (up) release(hit, base);
    }
}

void PointerRouter::update_hover(Object* hit, PointerEvent& base) {
    std::vector<Ref<Component>> now;
    for (Object* o = hit; o; o = o->parent())
        for (const auto& c : o->components())
            if (PointerHandler* h = as_handler(c.get());
                h && c->active_and_enabled() && has_event(h->pointer_events(), PointerEventType::Enter))
                now.emplace_back(c.get());
    auto contains = [](const std::vector<Ref<Component>>& list, const Ref<Component>& c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    // Both loops run over local lists, with hovered_ already replaced. Going from one child to its
    // sibling, the shared parent is in both lists and hears nothing; the old child gets Exit, then
    // the new one Enter.
    const auto before = hovered_;
    hovered_ = now;
    for (const auto& c : before)
        if (c && !contains(now, c)) deliver(c.get(), base, PointerEventType::Exit);
    // Outermost first, as the pointer crosses into the parents before their children.
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!contains(before, *it)) deliver(it->get(), base, PointerEventType::Enter);
}

void PointerRouter::press(Object* hit, PointerEvent& base) {
    pressing_ = true;
    dragging_ = false;
    press_position_ = base.position;
    base.press_position = base.position;
    Component* handler = find_handler(hit, PointerEventType::Down);
    if (!handler) handler = find_handler(hit, PointerEventType::Click);
    pressed_ = handler;
    click_allowed_ = handler != nullptr;
    drag_ = find_handler(hit, PointerEventType::BeginDrag);
    // Sent ahead of Down; a ScrollRect stops its glide on it, even when the press itself belongs
    // to a button inside.
    if (drag_) deliver(drag_.get(), base, PointerEventType::PotentialDrag);
    // A handler found only through Click is held as pressed but gets no Down.
    if (handler && has_event(as_handler(handler)->pointer_events(), PointerEventType::Down))
        deliver(handler, base, PointerEventType::Down);
}

void PointerRouter::move(Object*, PointerEvent& base) {
    if (!dragging_) {
        // Measured from the press, not from the last frame: with a threshold of 12, three steps of
        // 5 in one direction give 5, 10 and 15, and the drag starts on the third.
        if (!drag_ || glm::distance(base.position, press_position_) < drag_threshold) return;
        dragging_ = true;
        base.dragging = true;
        // The drag takes over: a press on something else is let go without a click.
        if (pressed_ && pressed_.get() != drag_.get()) {
            Component* p = pressed_.get();
            // Cleared before Up goes out, so pressed_object() is already null inside the handler.
            pressed_ = nullptr;
            click_allowed_ = false;
            if (has_event(as_handler(p)->pointer_events(), PointerEventType::Up)) deliver(p, base, PointerEventType::Up);
        }
        deliver(drag_.get(), base, PointerEventType::BeginDrag);
    }
    base.dragging = true;
    if (drag_) deliver(drag_.get(), base, PointerEventType::Drag);
}

void PointerRouter::release(Object* hit, PointerEvent& base) {
    pressing_ = false;
    base.dragging = dragging_;
    Component* p = pressed_.get();
    pressed_ = nullptr;
    if (p && has_event(as_handler(p)->pointer_events(), PointerEventType::Up)) deliver(p, base, PointerEventType::Up);
    // Searching up from the object now hit lets a press on a button's label and a release on its
    // picture still click the button.
    if (p && click_allowed_ && find_handler(hit, PointerEventType::Click) == p) deliver(p, base, PointerEventType::Click);
    if (dragging_ && drag_) deliver(drag_.get(), base, PointerEventType::EndDrag);
    // Reset only after the events, so handlers of Up, Click and EndDrag still see dragging() as it
    // was.
    dragging_ = false;
    drag_ = nullptr;
    click_allowed_ = false;
}

}  // namespace tl
