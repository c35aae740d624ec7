#pragma once
// What the desktop window and the browser page share: where the logical screen sits on
// the surface that shows it, and when the next frame is due once a frame has run.
#include <algorithm>

#include "platform/core/math.h"
#include "platform/core/service.h"

namespace tl {

// The logical screen scaled to fit the window, centred, with bars on the spare sides.
struct Letterbox {
    float scale = 1;
    Vec2 offset{0, 0};  // window pixels from the window's top-left to the screen's

    static Letterbox fit(Vec2 screen, Vec2 window) {
        Letterbox box;
        box.scale = std::min(window.x / screen.x, window.y / screen.y);
        box.offset = (window - screen * box.scale) * 0.5f;
        return box;
    }
    // Window pixels (top-left origin) to logical screen pixels (top-left origin).
    Vec2 to_screen(Vec2 window) const { return (window - offset) / scale; }
};

// The frames of a screen the player watches: it sleeps (until an event, or until timed
// work is due) once the picture stands still and nothing runs that changes it.
struct FramePace {
    // Endless animations count as still after this many frames without a change to the
    // picture.
    static constexpr int kStillFrames = 30;
    // An upper bound to any sleep, in case something moves that no service reports.
    static constexpr double kLongestSleep = 0.5;
    // How long the screen would sleep after a frame: `changed` tells whether the frame
    // showed a new picture, `still_frames` counts the unchanged frames before it. A new
    // picture is followed by another frame, unless `on_time` (the frame ran when a sleep
    // for due work ran out, no event came) and no loop runs: then the change was that due
    // work (a stepped fade's next shade), and the screen sleeps until the next is due.
    static double rest_after_frame(const Rest& rest, bool changed, int still_frames, bool on_time = false) {
        if (rest.busy) return 0;
        if (changed && !(on_time && !rest.looping)) return 0;
        if (rest.looping && still_frames + 1 < kStillFrames) return 0;
        // Less than a frame away: step at the usual pace instead.
        if (rest.due < Time::kFixedStep) return 0;
        return std::min(rest.due, kLongestSleep);
    }
};

}  // namespace tl
