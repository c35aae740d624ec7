#pragma once
// Scene objects: a name, an active flag, a place in a transform hierarchy and a list of
// components. Objects are owned by the engine's object table and belong to one scene;
// everything else refers to them through Ref<Object>.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tl {

class Engine;
class RectTransform;
struct Scene;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    ~Object();

    SlotId id() const { return id_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }

    // Activation.
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    // Hierarchy.
    Object* parent() const { return parent_; }
    // With world_position_stays the object keeps its world position, rotation and scale.
    void set_parent(Object* parent, bool world_position_stays = true);
    int child_count() const { return static_cast<int>(children_.size()); }
    Object* child(int index) const;
    const std::vector<Object*>& children() const { return children_; }
    int sibling_index() const;
    void set_sibling_index(int index);
    void set_as_last_sibling();
    void set_as_first_sibling();
    Object* find_child(std::string_view name) const;
    bool is_child_of(const Object& ancestor) const;
    // Names from the scene root joined by '/', with [N] where siblings share a name.
    std::string path() const;

    // Transform. Positions are in the parent's space (local) or the world's.
    Vec3 local_position() const;
    void set_local_position(const Vec3& p);
    Vec3 position() const;
    void set_position(const Vec3& p);
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(const Quat& q);
    Quat rotation() const;
    void set_rotation(const Quat& q);
    Vec3 local_euler() const { return euler_from_quat(local_rotation_); }
    void set_local_euler(const Vec3& degrees) { set_local_rotation(quat_from_euler(degrees)); }
    Vec3 euler() const { return euler_from_quat(rotation()); }
    void set_euler(const Vec3& degrees) { set_rotation(quat_from_euler(degrees)); }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(const Vec3& s);
    Vec3 lossy_scale() const;
    Mat4 local_matrix() const;
    Mat4 world_matrix() const;
    Vec3 transform_point(const Vec3& local) const;
    Vec3 inverse_transform_point(const Vec3& world) const;
    Vec3 forward() const;
    Vec3 up() const;
    Vec3 right() const;

    // Components.
    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* get_component() const {
        for (auto& c : components_)
            if (auto* t = component_cast<T>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_ && live_) return nullptr;
        if (auto* t = get_component<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const {
        if (!include_inactive && !active_self_) return;
        for (auto& c : components_)
            if (auto* t = component_cast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (auto* ch : children_) ch->get_components_in_children(out, include_inactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The rectangle of a UI object, or null for a plain object.
    RectTransform* rect() const { return rect_; }

    Scene* scene() const { return scene_; }
    Engine& engine() const { return *engine_; }
    // Live objects run their components' lifecycle; templates only wait to be cloned.
    bool live() const { return live_; }
    // Destroy has been asked for; the object goes away at the end of the frame.
    bool destroying() const { return destroying_; }

private:
    friend class Engine;
    friend class Component;
    friend class RectTransform;
    friend class Redraw;
    Object(Engine& engine, std::string name);
    void attach(std::unique_ptr<Component> c);
    void refresh_activity(bool send_events);
    void detach_from_parent();
    std::vector<Object*>& sibling_list();
    // Tells the engine's Redraw: this object moved / the scene's tree changed.
    void place_changed();
    void structure_changed();

    Engine* engine_;
    SlotId id_;
    std::string name_;
    std::string tag_;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool live_ = false;
    bool destroying_ = false;
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<Object*> children_;
    Vec3 local_position_{0, 0, 0};
    Quat local_rotation_{1, 0, 0, 0};
    Vec3 local_scale_{1, 1, 1};
    RectTransform* rect_ = nullptr;
    mutable uint8_t redraw_marks_ = 0;  // what Redraw has been told of this object since the last picture
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tl
