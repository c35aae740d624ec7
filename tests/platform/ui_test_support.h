#pragma once
// A runtime with one scene built by the test, and the pointer driven in screen pixels
// with the origin at the top left, as scripts give them.
#include <functional>

#include "platform/app/runtime.h"
#include "platform/ui/canvas.h"

namespace tl::test {

class UiScene {
public:
    explicit UiScene(std::function<void(Engine&, Object& canvas)> build, int width = 1080, int height = 1920) {
        RuntimeOptions o;
        o.width = width;
        o.height = height;
        rt = std::make_unique<Runtime>(o);
        rt->engine().register_scene(0, "Test", [build, width, height](Engine& e, Scene&) {
            Object& canvas = create_canvas(e, "Canvas", {static_cast<float>(width), static_cast<float>(height)});
            build(e, canvas);
        });
        rt->engine().load_scene_now(0);
        rt->step_frame();
    }
    Input& input() { return rt->input(); }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) rt->step_frame();
    }
    void down(float x, float y) {
        input().feed_pointer_down({x, y});
        frames();
    }
    void move(float x, float y) {
        input().feed_pointer_move({x, y});
        frames();
    }
    void up() {
        input().feed_pointer_up();
        frames();
    }
    void tap(float x, float y) {
        down(x, y);
        up();
    }
    // Down, then `steps` moves of a frame each to the end point, then up.
    void drag(Vec2 from, Vec2 to, int steps = 10, bool release = true) {
        down(from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            const Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            move(p.x, p.y);
        }
        if (release) up();
    }
    Object& find(const char* path) {
        Object* o = rt->engine().find_path(path);
        assert(o);
        return *o;
    }
    std::unique_ptr<Runtime> rt;
};

}  // namespace tl::test
