/*
 * Keeps the scene tree: who is whose child and in what order, what is active, where things stand,
 * and which components an object owns. Only local placement is stored; world values are worked out
 * by walking up the parents on each call. Activity is the opposite: it is cached per object and
 * pushed down the tree, so whatever changes a parent or an active flag must refresh it. Changes
 * that can show on screen are reported to the engine's redraw state.
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/rect_transform.h"

namespace tl {

Object::Object(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
Object::~Object() = default;

void Object::place_changed() { engine_->redraw().place_changed(*this); }

void Object::structure_changed() {
    if (!live_) return;
    engine_->redraw().structure();
    engine_->redraw().view3d();
}

void Object::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    // Said before and after: the change shows whichever way it goes.
    structure_changed();
    refresh_activity(live_);
}

// Recomputes the cached activity from the parent's, which must already be up to date. When the
// result is unchanged the whole subtree is skipped, since the children depend on nothing else
// above them: a child switched off by itself stops the walk when its parent is switched on.
void Object::refresh_activity(bool send_events) {
    const bool parent_active = parent_ ? parent_->active_in_hierarchy_ : true;
    const bool now = active_self_ && parent_active;
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    if (send_events) {
        engine_->starts_dirty_ = true;
        // Goes by index and rereads the size, because a callback may attach a component and so
        // reallocate the list.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (!c.created_ || c.destroyed_) continue;
            // enable_sent_ pairs the two callbacks: a component that never got on_enable, say
            // because it is disabled, gets no on_disable here. The flag changes before the call,
            // so a nested refresh does not send the same event twice.
            if (now && c.enabled_ && !c.enable_sent_) {
                c.enable_sent_ = true;
                c.on_enable();
            } else if (!now && c.enable_sent_) {
                c.enable_sent_ = false;
                c.on_disable();
            }
        }
    }
    // Walks a copy, as callbacks may rearrange the children; the parent check passes over those
    // that have moved elsewhere.
    const std::vector<Object*> kids = children_;
    for (Object* ch : kids)
        if (ch->parent_ == this) ch->refresh_activity(send_events);
}

Object* Object::child(int index) const {
    assert(index >= 0 && index < child_count() && "child index out of range");
    // With asserts compiled out, a bad index gives null.
    if (index < 0 || index >= child_count()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// The list that holds this object: its parent's children, or the scene's roots when it has no
// parent. It follows parent_, so it names the old list until parent_ is changed.
std::vector<Object*>& Object::sibling_list() { return parent_ ? parent_->children_ : scene_->roots; }

int Object::sibling_index() const {
    const auto& list = const_cast<Object*>(this)->sibling_list();
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Object::set_sibling_index(int index) {
    auto& list = sibling_list();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    const int was = static_cast<int>(it - list.begin());
    list.erase(it);
    // Clamped after the removal, so index is the final place: in A, B, C, moving A to 2 gives B,
    // C, A. A larger index also means last, which set_as_last_sibling relies on.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    if (index != was) structure_changed();
}

void Object::set_as_last_sibling() { set_sibling_index(static_cast<int>(sibling_list().size())); }
void Object::set_as_first_sibling() { set_sibling_index(0); }

Object* Object::find_child(std::string_view name) const {
    for (Object* ch : children_)
        if (ch->name_ == name) return ch;
    return nullptr;
}

bool Object::is_child_of(const Object& ancestor) const {
    for (const Object* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

std::string Object::path() const {
    std::vector<const Object*> chain;
    for (const Object* o = this; o; o = o->parent_) chain.push_back(o);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Object* o = *it;
        if (!out.empty()) out += '/';
        out += o->name_;
        // The bracketed number counts from zero among siblings of the same name and appears only
        // when there are several: in Row, Icon, Row the last is "Row[1]" and Icon stays plain.
        const auto& list = const_cast<Object*>(o)->sibling_list();
        int same = 0, mine = 0;
        for (const Object* s : list) {
            if (s->name_ != o->name_) continue;
            if (s == o) mine = same;
            ++same;
        }
        if (same > 1) {
            out += '[';
            out += std::to_string(mine);
            out += ']';
        }
    }
    return out;
}

void Object::detach_from_parent() {
    auto& list = sibling_list();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

namespace {
// The write to scene_ comes in as a function, since this helper is not a member of Object.
void set_scene_recursive(Object& o, Scene* scene, void (*setter)(Object&, Scene*)) {
    setter(o, scene);
    for (Object* ch : o.children()) set_scene_recursive(*ch, scene, setter);
}
}  // namespace

void Object::set_parent(Object* parent, bool world_position_stays) {
    if (parent == parent_) return;
    assert(parent != this && !(parent && parent->is_child_of(*this)) && "parenting loop");
    // Read before detaching, while the old ancestors still decide the world placement.
    const Vec3 wpos = position();
    const Quat wrot = rotation();
    const Vec3 wscale = lossy_scale();
    structure_changed();
    detach_from_parent();
    parent_ = parent;
    if (rect_) rect_->size_changed();
    if (parent) {
        parent->children_.push_back(this);
        // The whole subtree changes scene, not just this object. Without a new parent the object
        // becomes a root of the scene it is already in.
        if (parent->scene_ != scene_)
            set_scene_recursive(*this, parent->scene_, [](Object& o, Scene* s) { o.scene_ = s; });
    } else {
        scene_->roots.push_back(this);
    }
    if (world_position_stays) {
        set_position(wpos);
        set_rotation(wrot);
        // Local scale is the world scale divided by the new parent's: 2 under a parent of 4
        // becomes 0.5. An axis where the parent is zero keeps the world value instead of dividing
        // by zero.
        const Vec3 ps = parent ? parent->lossy_scale() : Vec3(1);
        set_local_scale(Vec3(ps.x != 0 ? wscale.x / ps.x : wscale.x, ps.y != 0 ? wscale.y / ps.y : wscale.y,
                             ps.z != 0 ? wscale.z / ps.z : wscale.z));
    }
    refresh_activity(live_);
}

// With a rectangle, x and y come from it and only z is stored here: pivot reference (100, 50) and
// anchored position (10, -5) give (110, 45).
Vec3 Object::local_position() const {
    if (rect_) {
        const Vec2 p = rect_->pivot_reference() + rect_->anchored_position();
        return {p.x, p.y, local_position_.z};
    }
    return local_position_;
}

void Object::set_local_position(const Vec3& p) {
    if (rect_) {
        rect_->set_anchored_position(Vec2(p.x, p.y) - rect_->pivot_reference());
        if (local_position_.z != p.z) {
            local_position_.z = p.z;
            place_changed();
        }
        return;
    }
    if (local_position_ == p) return;
    local_position_ = p;
    place_changed();
}

void Object::set_local_rotation(const Quat& q) {
    if (local_rotation_ == q) return;
    local_rotation_ = q;
    place_changed();
}

void Object::set_local_scale(const Vec3& s) {
    if (local_scale_ == s) return;
    local_scale_ = s;
    place_changed();
}

// Scales first, then rotates, then moves: with scale 2, a quarter turn about z and position (5, 0,
// 0), the point (1, 0, 0) goes to (2, 0, 0), (0, 2, 0) and finally (5, 2, 0).
Mat4 Object::local_matrix() const {
    Mat4 m = glm::translate(Mat4(1), local_position());
    m *= glm::mat4_cast(local_rotation_);
    return glm::scale(m, local_scale_);
}

Mat4 Object::world_matrix() const {
    return parent_ ? parent_->world_matrix() * local_matrix() : local_matrix();
}

Vec3 Object::position() const {
    if (!parent_) return local_position();
    return Vec3(parent_->world_matrix() * Vec4(local_position(), 1));
}

void Object::set_position(const Vec3& p) {
    set_local_position(parent_ ? parent_->inverse_transform_point(p) : p);
}

Quat Object::rotation() const { return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_; }

// Solves parent * local = q for local; normalizing keeps rounding from building up in the stored
// rotation.
void Object::set_rotation(const Quat& q) {
    set_local_rotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q) : q);
}

// Multiplies axis by axis and ignores rotation, so it is exact only while no rotated object sits
// under an unevenly scaled one.
Vec3 Object::lossy_scale() const { return parent_ ? parent_->lossy_scale() * local_scale_ : local_scale_; }

Vec3 Object::transform_point(const Vec3& local) const { return Vec3(world_matrix() * Vec4(local, 1)); }

Vec3 Object::inverse_transform_point(const Vec3& world) const {
    // Level by level, so that an ancestor shrunk to nothing (a pop-up scaled to zero while
    // hidden) gives finite positions: a zero scale inverts to zero, not to infinity.
    const Vec3 in_parent = parent_ ? parent_->inverse_transform_point(world) : world;
    // Undoes local_matrix in reverse order: move, rotation, scale.
    const Vec3 unrotated = glm::inverse(local_rotation_) * (in_parent - local_position());
    auto safe = [](float s, float v) { return s != 0 ? v / s : 0.0f; };
    return {safe(local_scale_.x, unrotated.x), safe(local_scale_.y, unrotated.y), safe(local_scale_.z, unrotated.z)};
}

Vec3 Object::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Object::up() const { return rotation() * Vec3(0, 1, 0); }
Vec3 Object::right() const { return rotation() * Vec3(1, 0, 0); }

void Object::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.object_ = this;
    if (auto* r = dynamic_cast<RectTransform*>(&ref)) {
        assert(!rect_ && "an object has one rectangle");
        rect_ = r;
        // A new rectangle keeps the object where it stands: it takes over x and y. A copied
        // one already holds its anchored position.
        if (!detail::cloning) set_local_position(local_position_);
    }
    // Moving the pointer leaves the component where it is in memory, so ref stays valid. The
    // component is in the list before the engine is told of it.
    components_.push_back(std::move(c));
    if (ref.visual()) structure_changed();
    engine_->register_component(*this, ref);
}

}  // namespace tl
