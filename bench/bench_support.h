#pragma once
// Shared by the benchmarks: the number of heap allocations made so far in the process
// (bench_main.cpp counts them), to show which work allocates while it runs, and the taps
// that walk the real game to the screen a benchmark measures.
#include <cstdint>
#include <string>

#include "platform/app/runtime.h"
#include "platform/core/rect_transform.h"

namespace tl::bench {
uint64_t allocation_count();

// Down and up on the next two frames, at a point in top-left screen pixels.
inline void tap(Runtime& rt, Vec2 at) {
    rt.input().feed_pointer_down(at);
    rt.step_frame();
    rt.input().feed_pointer_up();
    rt.step_frame();
}
// A tap at the on-screen centre of the object at this path.
inline void tap_on(Runtime& rt, const std::string& path) {
    const Rect r = rt.engine().find_path(path)->rect()->world_rect();
    tap(rt, {r.x + r.w * 0.5f, rt.screen_size().y - (r.y + r.h * 0.5f)});
}
}  // namespace tl::bench
