#pragma once
// The engine: owns every object, runs the components' lifecycle, keeps time and
// randomness, loads scenes by build index.
//
// One frame, in this order (Runtime::step_frame calls the phases; the whole loop, with
// the backend's part before and after, is in ARCHITECTURE.md):
//   1. begin_frame       time advances (scaled by the time scale), frame count + 1
//   2. app events        pause / resume / focus / quit from the window or a script
//   3. run_starts        on_start of every component that is active and not started yet
//   4. physics           fixed steps of the physics world, trigger reports
//   5. pointer routing   UI pointer events (down, drag, up, click, enter)
//   6. run_updates       update of every started, active component, in creation order
//   7. value animations  every running animation steps; callbacks in start order
//   8. clips             animation controllers advance; marked frames call their operation
//   9. run_late_updates  late_update, in creation order; then trails and particles step
//  10. end_frame         destroyed objects go (on_disable, on_destroy), then a scene load
// Drawing comes after end_frame, outside the engine's frame: the window presents the
// frame that has run (when its picture can differ from the one shown), and a script's
// screenshot draws it before the next frame begins.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/redraw.h"

namespace tl {

struct Time {
    float delta_time = 0;           // scaled seconds of this frame
    float unscaled_delta_time = 0;  // real seconds of this frame
    float time_scale = 1;           // scales all game time
    double time = 0;                // scaled seconds since start
    double unscaled_time = 0;
    int64_t frame_count = 0;
    static constexpr float kFixedStep = 1.0f / 60.0f;
};

struct Scene {
    int build_index = -1;
    std::string name;
    std::vector<Object*> roots;
    bool live = true;
};

using SceneBuilder = std::function<void(Engine&, Scene&)>;

// A service of one engine (value animations, input, the UI, physics, ...). It may hear
// about objects going away (value animations bound to them, physics bodies, ...).
class System {
public:
    virtual ~System() = default;
    virtual void object_destroying(Object& /*object*/) {}
    // The engine this service was added to.
    Engine& engine() const {
        assert(engine_ && "the service is not added to an engine yet");
        return *engine_;
    }

private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine this thread runs: the one most recently made on it. The free calls that
    // name no object (tl::engine(), tl::service<T>(), a timer) reach it; handles never
    // do, they carry their own.
    static Engine* current();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }

    // Scenes.
    void register_scene(int build_index, std::string name, SceneBuilder builder);
    // Load at the end of the current frame.
    void load_scene(int build_index);
    // Load right away (start-up; never from inside a frame). An index with no scene throws.
    void load_scene_now(int build_index);
    int active_scene_index() const { return active_scene_ ? active_scene_->build_index : -1; }

    // Objects. A new object goes under parent, or becomes a root of the active scene.
    Object& create_object(std::string name, Object* parent = nullptr);
    // A root object of the template store: never updated, only cloned.
    Object& create_template(std::string name);
    // Deep copy of an object tree (handles inside it are pointed at the copy).
    // The clone keeps the original's local transform.
    Object& instantiate(const Object& original, Object* parent = nullptr);
    // The clone at a world position and rotation.
    Object& instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);
    void destroy(Object& object);
    void destroy(Component& component);
    // Keep a root object alive across scene loads.
    void dont_destroy_on_load(Object& object);

    // Finds a live object by a path of names from a scene root ("Canvas/Panel/Button",
    // "List/Row[2]" for the third child named Row); the active scene first, then the
    // objects that survive scene loads.
    Object* find_path(std::string_view path) const;
    // Every live root: the active scene's, then the surviving objects'.
    std::vector<Object*> live_roots() const;

    // Frame phases.
    void begin_frame(float unscaled_dt);
    void run_starts();
    void run_updates();
    void run_late_updates();
    void end_frame();
    void send_app_pause(bool paused);
    void send_app_focus(bool focused);
    void send_app_quit();

    // Services, each in the slot of its own class.
    void add_system(System* system);
    void remove_system(System* system);
    template <class S>
    S* find_system() const {
        const std::type_index type(typeid(S));
        for (const Slot& slot : slots_)
            if (slot.type == type) return static_cast<S*>(slot.system);
        return nullptr;
    }

    // Lookups behind Ref<T>.
    Object* object_at(SlotId id) const;
    Component* component_at(SlotId id) const;
    detail::EngineLink* link() const { return link_; }

    // What changed on screen since the last picture (see redraw.h).
    Redraw& redraw() { return redraw_; }

private:
    friend class Object;
    struct ObjectSlot {
        std::unique_ptr<Object> object;
        uint32_t generation = 0;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        uint32_t generation = 0;
    };

    Object& new_object(std::string name, Scene& scene, Object* parent);
    void register_component(Object& owner, Component& c);
    void lifecycle_after_attach(Component& c);
    void create_tree(Object& root);
    Object& clone_tree(const Object& original, Object* parent, Scene& scene);
    void destroy_now(Object& object);
    void unload_scene(Scene& scene);
    void build_scene(int build_index);
    void for_each_app_listener(const std::function<void(Component&)>& fn);
    void compact();
    uint32_t next_generation();

    Time time_;
    Random random_;
    Log log_;
    std::vector<ObjectSlot> objects_;
    std::vector<uint32_t> free_objects_;
    std::vector<ComponentSlot> components_;
    std::vector<uint32_t> free_components_;
    std::vector<Component*> update_order_;  // creation order; null holes are compacted
    std::vector<SlotId> pending_start_;
    std::vector<SlotId> pending_destroy_;
    std::vector<System*> systems_;  // in the order they were added
    struct Slot {
        std::type_index type;
        System* system;
    };
    std::vector<Slot> slots_;
    std::vector<std::unique_ptr<Object>> graveyard_;  // freed at the end of the frame

    struct SceneDef {
        int build_index;
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneDef> scene_defs_;
    std::unique_ptr<Scene> active_scene_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    int pending_scene_ = -1;
    int batch_depth_ = 0;  // > 0 while a scene or a clone is being built
    bool starts_dirty_ = false;
    uint32_t generation_ = 1;  // of the next object or component slot taken
    Redraw redraw_;
    detail::EngineLink* link_;
    Engine* previous_ = nullptr;
};

inline Engine& engine() {
    Engine* e = Engine::current();
    assert(e && "no engine is running");
    return *e;
}

}  // namespace tl
