/*
 * Writes a run's input as script text by keeping two clocks: the game time that has passed and the
 * time a replay would have reached. emit closes the distance between them before each command.
 */
#include "platform/app/record.h"

#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/io/files.h"

namespace tl {

namespace {
std::string point(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f %.0f", std::round(p.x), std::round(p.y));
    return buf;
}
}  // namespace

void InputRecorder::emit(const std::string& command) {
    // Catch up with the game's time first; each command then takes one frame of its own.
    const long long gap = std::llround((window_time_ - script_time_) / Time::kFixedStep);
    // A second command in one frame finds the script a step ahead, so the gap is -1 and no wait is
    // written; later waits shrink by that much.
    if (gap > 0) {
        text_ += "frames " + std::to_string(gap) + "\n";
        script_time_ += static_cast<double>(gap) * Time::kFixedStep;
    }
    text_ += command + "\n";
    script_time_ += Time::kFixedStep;
}

void InputRecorder::end_frame(const Input& input, float dt) {
    const Vec2 p = input.to_top_left(input.pointer_position());
    const bool moved = std::round(p.x) != std::round(last_.x) || std::round(p.y) != std::round(last_.y);
    if (input.pointer_down()) {
        emit("down " + point(p));
        held_ = true;
    } else if (held_ && moved) {
        emit("move " + point(p));
    }
    // A release counts only after a recorded press, and a tap within one frame writes both.
    if (input.pointer_up() && held_) {
        emit("up");
        held_ = false;
    }
    last_ = p;
    // Window keys (fullscreen, screenshot) are the window's, not the game's.
    for (int k = static_cast<int>(Key::A); k <= static_cast<int>(Key::Escape); ++k)
        if (input.key_down(static_cast<Key>(k))) emit("key " + key_name(static_cast<Key>(k)));
    for (const std::string& e : events_) emit(e);
    events_.clear();
    // Advanced last, so this frame's commands are timed at its start.
    window_time_ += dt;
}

void InputRecorder::save() const { write_file_atomic(file_, text_); }

}  // namespace tl
