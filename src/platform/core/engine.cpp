/*
 * Keeps scene objects in slots and drives their components through creation, start, update and
 * destruction. An id pairs a slot index with a generation, so a stale id finds nothing once its
 * slot is freed or reused. Building a scene or cloning a tree raises batch_depth_, which holds
 * back lifecycle calls until the tree is complete; create_tree then sends them. destroy queues an
 * object for end_frame, which takes it down, switches scene if asked and frees the memory in
 * compact. Until compact runs, the raw pointers in update_order_ stay valid, and the update loops
 * rely on that.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>

#include "platform/core/rect_transform.h"

namespace tl {

namespace {
// The engine made last on this thread. Each engine remembers the one before it and puts it back
// when destroyed.
thread_local Engine* g_current = nullptr;

// Handles noted while a tree is cloned: the handle's address and whether it names an object.
struct CloneNotes {
    std::unordered_map<SlotId*, bool> refs;
};
thread_local CloneNotes* g_clone_notes = nullptr;
}  // namespace

namespace detail {
thread_local bool cloning = false;
void free_link(EngineLink* link) { delete link; }

Object* lookup_object(const Engine& engine, SlotId id) { return engine.object_at(id); }
Component* lookup_component(const Engine& engine, SlotId id) { return engine.component_at(id); }
SlotId object_id(const Object* o) { return o->id(); }
SlotId component_id(const Component* c) { return c->id(); }
EngineLink* link_of(const Object* o) { return o->engine().link(); }
EngineLink* link_of(const Component* c) { return c->object().engine().link(); }

void note_ref_created(SlotId* slot, bool is_object) {
    if (g_clone_notes) g_clone_notes->refs[slot] = is_object;
}
// Temporary handles may come and go while components are copied. Their addresses must leave the
// notes, or clone_tree would later write through a dead pointer.
void note_ref_destroyed(SlotId* slot) {
    if (g_clone_notes) g_clone_notes->refs.erase(slot);
}
}  // namespace detail

// The persistent scene is live and the template scene is not, so components on templates get no
// lifecycle calls.
Engine::Engine()
    : persistent_(std::make_unique<Scene>(Scene{-1, "Persistent", {}, true})),
      templates_(std::make_unique<Scene>(Scene{-1, "Templates", {}, false})),
      link_(new detail::EngineLink{this}),
      previous_(g_current) {
    g_current = this;
}

Engine::~Engine() {
    // Handles read empty from here on; objects go without any lifecycle.
    link_->engine = nullptr;
    for (auto& slot : objects_) slot.object.reset();
    detail::release(link_);
    if (g_current == this) g_current = previous_;
}

// Skips 0 when the counter wraps, because freed slots are marked with generation 0.
uint32_t Engine::next_generation() {
    const uint32_t g = generation_++;
    if (generation_ == 0) generation_ = 1;
    return g;
}

Engine* Engine::current() { return g_current; }

// Null for an id whose object is gone, even if the slot is in use again: after slot 5 goes from
// generation 12 to 13, the id {5, 12} no longer matches.
Object* Engine::object_at(SlotId id) const {
    if (!id || id.index >= objects_.size()) return nullptr;
    const ObjectSlot& s = objects_[id.index];
    return s.generation == id.generation ? s.object.get() : nullptr;
}

Component* Engine::component_at(SlotId id) const {
    if (!id || id.index >= components_.size()) return nullptr;
    const ComponentSlot& s = components_[id.index];
    return s.generation == id.generation ? s.component : nullptr;
}

// ----- scenes ---------------------------------------------------------------------------

void Engine::register_scene(int build_index, std::string name, SceneBuilder builder) {
    scene_defs_.push_back({build_index, std::move(name), std::move(builder)});
}

// Only notes the request; end_frame carries it out. A second call in the same frame replaces the
// first.
void Engine::load_scene(int build_index) { pending_scene_ = build_index; }

void Engine::load_scene_now(int build_index) {
    pending_scene_ = -1;
    if (active_scene_) unload_scene(*active_scene_);
    build_scene(build_index);
}

void Engine::build_scene(int build_index) {
    const SceneDef* def = nullptr;
    for (auto& d : scene_defs_)
        if (d.build_index == build_index) def = &d;
    if (!def) throw std::runtime_error("no scene has build index " + std::to_string(build_index));
    active_scene_ = std::make_unique<Scene>(Scene{build_index, def->name, {}, true});
    // While the depth is above zero, register_component leaves out the lifecycle calls, so no
    // on_create runs before the builder has made the whole scene.
    ++batch_depth_;
    def->builder(*this, *active_scene_);
    --batch_depth_;
    // Walked as a copy, since an on_create may add roots to the scene.
    const std::vector<Object*> roots = active_scene_->roots;
    for (Object* r : roots) create_tree(*r);
}

void Engine::unload_scene(Scene& scene) {
    const std::vector<Object*> roots = scene.roots;
    for (Object* r : roots) destroy_now(*r);
    scene.roots.clear();
}

// Moves the whole tree that holds the object, not just the object, because a child shares its
// root's scene. No lifecycle call is sent for the move.
void Engine::dont_destroy_on_load(Object& object) {
    Object* root = &object;
    while (root->parent()) root = root->parent();
    if (root->scene_ == persistent_.get()) return;
    root->structure_changed();
    root->detach_from_parent();
    root->parent_ = nullptr;
    persistent_->roots.push_back(root);
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->scene_ = persistent_.get();
        for (Object* ch : o->children_) stack.push_back(ch);
    }
}

// ----- objects --------------------------------------------------------------------------

Object& Engine::new_object(std::string name, Scene& scene, Object* parent) {
    auto obj = std::unique_ptr<Object>(new Object(*this, std::move(name)));
    Object& o = *obj;
    uint32_t index;
    if (!free_objects_.empty()) {
        index = free_objects_.back();
        free_objects_.pop_back();
    } else {
        index = static_cast<uint32_t>(objects_.size());
        objects_.emplace_back();
    }
    objects_[index].object = std::move(obj);
    objects_[index].generation = next_generation();
    o.id_ = {index, objects_[index].generation};
    // A parent's scene wins over the one passed in, so a tree never starts out split between
    // scenes.
    o.scene_ = parent ? parent->scene_ : &scene;
    o.live_ = o.scene_->live;
    o.structure_changed();
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&o);
        // Takes the parent's state only; clone_tree works it out again once it has copied each
        // object's own active flag.
        o.active_in_hierarchy_ = parent->active_in_hierarchy_;
    } else {
        o.scene_->roots.push_back(&o);
    }
    return o;
}

Object& Engine::create_object(std::string name, Object* parent) {
    assert((parent || active_scene_) && "no scene to create the object in");
    return new_object(std::move(name), parent ? *parent->scene_ : *active_scene_, parent);
}

Object& Engine::create_template(std::string name) { return new_object(std::move(name), *templates_, nullptr); }

void Engine::register_component(Object& owner, Component& c) {
    uint32_t index;
    if (!free_components_.empty()) {
        index = free_components_.back();
        free_components_.pop_back();
    } else {
        index = static_cast<uint32_t>(components_.size());
        components_.emplace_back();
    }
    components_[index].component = &c;
    components_[index].generation = next_generation();
    c.id_ = {index, components_[index].generation};
    // A component added to a live object outside a batch starts its life at once. In a batch,
    // create_tree does this later.
    if (owner.live_ && batch_depth_ == 0) lifecycle_after_attach(c);
}

// Runs once per component: created_ is set before on_create, so a nested call returns at once.
// Components join update_order_ here, so updates run in the order of creation.
void Engine::lifecycle_after_attach(Component& c) {
    if (c.created_) return;
    c.created_ = true;
    update_order_.push_back(&c);
    pending_start_.push_back(c.id_);
    starts_dirty_ = true;
    c.on_create();
    // Everything is tested again because on_create may have destroyed or disabled the component,
    // or switched it so that on_enable has already been sent.
    if (!c.destroyed_ && c.enabled_ && c.object_->active_in_hierarchy_ && !c.enable_sent_) {
        c.enable_sent_ = true;
        c.on_enable();
    }
}

void Engine::create_tree(Object& root) {
    // An on_create that ran earlier may have destroyed this object for good. One merely queued for
    // destruction still has its slot and goes through creation.
    if (root.destroying_ && !object_at(root.id_)) return;
    // Index loop: a creation step may add components to its own object.
    for (size_t i = 0; i < root.components_.size(); ++i) lifecycle_after_attach(*root.components_[i]);
    // Callbacks may change the child list, so a copy is walked, and a child that has moved to
    // another parent meanwhile is skipped.
    const std::vector<Object*> kids = root.children_;
    for (Object* ch : kids)
        if (ch->parent_ == &root) create_tree(*ch);
}

// Copies a tree in steps: the objects, then their components, then the handles inside those
// components, and last the active state. No lifecycle call is sent here; instantiate does that
// afterwards.
Object& Engine::clone_tree(const Object& original, Object* parent, Scene& scene) {
    CloneNotes notes;
    std::unordered_map<uint64_t, SlotId> object_map, component_map;
    auto key = [](SlotId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; };

    // Objects first, so that handles to them can be remapped while components are copied.
    std::vector<std::pair<const Object*, Object*>> pairs;
    // Copies an object before its children and records old id to new id. The pairs list keeps this
    // order for the component pass.
    std::function<Object&(const Object&, Object*)> copy_objects = [&](const Object& src, Object* dst_parent) -> Object& {
        Object& dst = new_object(src.name_, scene, dst_parent);
        dst.tag_ = src.tag_;
        dst.active_self_ = src.active_self_;
        dst.local_position_ = src.local_position_;
        dst.local_rotation_ = src.local_rotation_;
        dst.local_scale_ = src.local_scale_;
        object_map[key(src.id_)] = dst.id_;
        pairs.emplace_back(&src, &dst);
        for (const Object* ch : src.children_) copy_objects(*ch, &dst);
        return dst;
    };
    Object& root = copy_objects(original, parent);

    ++batch_depth_;
    // From here to the reset below, handles report their creation and destruction to the notes,
    // which is how the copied ones are found without knowing the component classes.
    g_clone_notes = &notes;
    detail::cloning = true;
    for (auto& [src, dst] : pairs) {
        for (auto& c : src->components_) {
            if (c->destroyed_) continue;
            std::unique_ptr<Component> copy = c->clone();
            Component& ref = *copy;
            dst->attach(std::move(copy));
            component_map[key(c->id_)] = ref.id_;
        }
    }
    detail::cloning = false;
    g_clone_notes = nullptr;
    --batch_depth_;

    // A handle to something inside the original tree now names its copy, while one that points
    // outside finds no entry and is left alone. If A holds a handle to its child B, the copy of A
    // ends up with the copy of B.
    for (auto& [slot, is_object] : notes.refs) {
        auto& map = is_object ? object_map : component_map;
        if (auto it = map.find(key(*slot)); it != map.end()) *slot = it->second;
    }
    // Rectangles keep their anchored positions; the plain z of each copied object too.
    for (auto& [src, dst] : pairs) dst->local_position_ = src->local_position_;

    // Goes from the parent down, since each object's state depends on its parent's being settled
    // already.
    std::function<void(Object&)> settle = [&](Object& o) {
        o.active_in_hierarchy_ = o.active_self_ && (o.parent_ ? o.parent_->active_in_hierarchy_ : true);
        for (Object* ch : o.children_) settle(*ch);
    };
    settle(root);
    return root;
}

Object& Engine::instantiate(const Object& original, Object* parent) {
    Scene& scene = parent ? *parent->scene_ : *active_scene_;
    Object& clone = clone_tree(original, parent, scene);
    if (clone.live_ && batch_depth_ == 0) create_tree(clone);
    return clone;
}

Object& Engine::instantiate(const Object& original, const Vec3& position, const Quat& rotation, Object* parent) {
    Scene& scene = parent ? *parent->scene_ : *active_scene_;
    Object& clone = clone_tree(original, parent, scene);
    clone.set_position(position);
    // Placed before create_tree, so on_create and on_enable already see the final position and
    // rotation.
    clone.set_rotation(rotation);
    if (clone.live_ && batch_depth_ == 0) create_tree(clone);
    return clone;
}

// Marks the whole subtree at once, so find_path and run_starts pass over it for the rest of the
// frame. Only the top id is queued, because destroy_now takes the descendants with it.
void Engine::destroy(Object& object) {
    if (object.destroying_) return;
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (Object* ch : o->children_) stack.push_back(ch);
    }
    pending_destroy_.push_back(object.id_);
}

// Unlike an object, a component gets its last calls right away. Its slot is freed so that ids stop
// finding it, but the pointer in update_order_ stays until compact.
void Engine::destroy(Component& component) {
    if (component.destroyed_) return;
    if (component.object_ && component.visual()) component.object_->structure_changed();
    if (component.enable_sent_) {
        component.enable_sent_ = false;
        component.on_disable();
    }
    if (component.created_) component.on_destroy();
    component.destroyed_ = true;
    ComponentSlot& cs = components_[component.id_.index];
    if (cs.generation == component.id_.generation) {
        cs.component = nullptr;
        cs.generation = 0;
        free_components_.push_back(component.id_.index);
    }
}

void Engine::destroy_now(Object& object) {
    // Children first in the list of what goes, the root first in what it is told.
    std::vector<Object*> order;
    std::vector<Object*> stack{&object};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        // Pushed in reverse so that the first child is popped first: A with children B and C gives
        // the order A, B, C.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    object.structure_changed();
    object.detach_from_parent();
    object.parent_ = nullptr;
    // The last calls go to the whole tree before any slot is freed, so a component told early can
    // still reach the others through their ids.
    for (Object* o : order) {
        o->destroying_ = true;
        for (System* s : systems_) s->object_destroying(*o);
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_) continue;
            if (c.enable_sent_) {
                c.enable_sent_ = false;
                c.on_disable();
            }
            if (c.created_) c.on_destroy();
            c.destroyed_ = true;
        }
    }
    for (Object* o : order) {
        for (auto& c : o->components_) {
            ComponentSlot& cs = components_[c->id_.index];
            // A component destroyed on its own earlier has already given up its slot. The
            // generation test keeps that slot from being freed twice or taken from its new user.
            if (cs.generation == c->id_.generation) {
                cs.component = nullptr;
                cs.generation = 0;
                free_components_.push_back(c->id_.index);
            }
        }
        ObjectSlot& os = objects_[o->id_.index];
        // The object leaves its slot but stays in memory until compact, since a caller further up
        // may still hold a pointer to it or its components.
        graveyard_.push_back(std::move(os.object));
        os.generation = 0;
        free_objects_.push_back(o->id_.index);
    }
}

// Follows names separated by "/", where "[n]" picks among siblings of the same name, counting from
// 0: "Panel/Card[2]" is the third Card under Panel. Objects being destroyed are not counted.
Object* Engine::find_path(std::string_view path) const {
    auto next_segment = [](std::string_view& rest, std::string_view& name, int& nth) {
        const size_t slash = rest.find('/');
        std::string_view seg = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        nth = 0;
        if (!seg.empty() && seg.back() == ']') {
            const size_t open = seg.rfind('[');
            if (open != std::string_view::npos) {
                // For "Card[2]" the size is 7 and open is 4, so 7 - 4 - 2 = 1 character is read,
                // the "2". Text that is not a number reads as 0.
                nth = std::atoi(std::string(seg.substr(open + 1, seg.size() - open - 2)).c_str());
                seg = seg.substr(0, open);
            }
        }
        name = seg;
    };
    auto pick = [](const std::vector<Object*>& list, std::string_view name, int nth) -> Object* {
        int seen = 0;
        for (Object* o : list) {
            if (o->name() != name || o->destroying()) continue;
            if (seen++ == nth) return o;
        }
        return nullptr;
    };
    std::string_view rest = path, name;
    int nth = 0;
    next_segment(rest, name, nth);
    Object* o = active_scene_ ? pick(active_scene_->roots, name, nth) : nullptr;
    // Only the first name falls back to the persistent scene. Once a root is found in the active
    // scene, a later name that fails ends the search with null.
    if (!o) o = pick(persistent_->roots, name, nth);
    while (o && !rest.empty()) {
        next_segment(rest, name, nth);
        o = pick(o->children(), name, nth);
    }
    return o;
}

std::vector<Object*> Engine::live_roots() const {
    std::vector<Object*> out;
    if (active_scene_) out = active_scene_->roots;
    out.insert(out.end(), persistent_->roots.begin(), persistent_->roots.end());
    return out;
}

// ----- frame ----------------------------------------------------------------------------

void Engine::begin_frame(float unscaled_dt) {
    time_.unscaled_delta_time = unscaled_dt;
    // Only the scaled clock follows time_scale: at 0.5, a step of 0.02 s adds 0.01 to time and
    // 0.02 to unscaled_time.
    time_.delta_time = unscaled_dt * time_.time_scale;
    time_.unscaled_time += unscaled_dt;
    time_.time += time_.delta_time;
    ++time_.frame_count;
}

void Engine::run_starts() {
    // Starts may create components, which set the flag again, so those can start in this same
    // call. Keeping a component waiting does not set it, so inactive ones cannot keep the loop
    // going.
    while (starts_dirty_) {
        starts_dirty_ = false;
        std::vector<SlotId> list;
        // Taken out of the member first, so on_start can queue new components without disturbing
        // the list being walked.
        list.swap(pending_start_);
        std::vector<SlotId> keep;
        for (SlotId id : list) {
            Component* c = component_at(id);
            if (!c || c->started_ || c->destroyed_) continue;
            if (c->active_and_enabled() && !c->object_->destroying_) {
                c->started_ = true;
                c->on_start();
            } else {
                keep.push_back(id);
            }
        }
        // Those still waiting go before those created by the starts just run.
        keep.insert(keep.end(), pending_start_.begin(), pending_start_.end());
        pending_start_.swap(keep);
    }
}

void Engine::run_updates() {
    // The count is fixed before the loop, so components added by an update are not reached in this
    // pass. Indexing is needed because adding them may move the vector's storage.
    const size_t n = update_order_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = update_order_[i];
        if (c->started_ && c->active_and_enabled()) c->update();
    }
}

void Engine::run_late_updates() {
    const size_t n = update_order_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = update_order_[i];
        if (c->started_ && c->active_and_enabled()) c->late_update();
    }
}

void Engine::end_frame() {
    auto flush_destroys = [this] {
        // Repeats until the queue is empty, since an on_destroy may queue more objects. An id
        // queued twice, or already gone with its parent, finds no object and is passed over.
        while (!pending_destroy_.empty()) {
            std::vector<SlotId> list;
            list.swap(pending_destroy_);
            for (SlotId id : list)
                if (Object* o = object_at(id)) destroy_now(*o);
        }
    };
    flush_destroys();
    if (pending_scene_ >= 0) {
        const int index = pending_scene_;
        // Cleared before the build, so a load_scene called while the new scene is being created is
        // kept for the next end_frame.
        pending_scene_ = -1;
        if (active_scene_) unload_scene(*active_scene_);
        flush_destroys();
        // Frees the old scene's objects before the new ones are built, so the two are not both
        // held in memory.
        compact();
        build_scene(index);
    }
    flush_destroys();
    compact();
}

void Engine::compact() {
    // Must come before the graveyard is emptied: the test reads destroyed_ from components that
    // the objects there still own.
    update_order_.erase(std::remove_if(update_order_.begin(), update_order_.end(),
                                       [](Component* c) { return c->destroyed_; }),
                        update_order_.end());
    graveyard_.clear();
}

void Engine::for_each_app_listener(const std::function<void(Component&)>& fn) {
    // A listener may add components and so change update_order_, which is why a copy is walked.
    // The test below skips those destroyed earlier in the same round. on_start need not have run,
    // unlike for updates.
    const std::vector<Component*> snapshot = update_order_;
    for (Component* c : snapshot)
        if (!c->destroyed_ && c->object_->active_in_hierarchy() && c->enabled_) fn(*c);
}

void Engine::send_app_pause(bool paused) {
    for_each_app_listener([paused](Component& c) { c.on_app_pause(paused); });
}
void Engine::send_app_focus(bool focused) {
    for_each_app_listener([focused](Component& c) { c.on_app_focus(focused); });
}
void Engine::send_app_quit() {
    for_each_app_listener([](Component& c) { c.on_app_quit(); });
}

// Keeps a plain pointer and never deletes it, so the service must outlive its stay here.
// destroy_now tells services about an object in the order they were added.
void Engine::add_system(System* system) {
    assert(!system->engine_ && "a service belongs to one engine");
    system->engine_ = this;
    systems_.push_back(system);
    slots_.push_back({std::type_index(typeid(*system)), system});
}

void Engine::remove_system(System* system) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
    std::erase_if(slots_, [system](const Slot& s) { return s.system == system; });
    system->engine_ = nullptr;
}

}  // namespace tl
