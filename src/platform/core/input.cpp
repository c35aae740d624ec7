/*
 * Turns pointer and key reports into state that holds for one frame. The feeding functions filter
 * and convert positions, then append to one queue; frame_begin takes events from it until a second
 * press or release turns up, and the getters read what that left. Presses begun off the screen are
 * stopped before the queue, so frame_begin knows nothing of them.
 */
#include "platform/core/input.h"

#include <cctype>
#include <utility>

namespace tl {

Key key_from_name(std::string_view name) {
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0])))
        return static_cast<Key>(static_cast<int>(Key::A) + (std::toupper(static_cast<unsigned char>(name[0])) - 'A'));
    if (name == "Escape") return Key::Escape;
    if (name == "F11") return Key::F11;
    if (name == "F12") return Key::F12;
    return Key::None;
}

std::string key_name(Key key) {
    if (key >= Key::A && key <= Key::Z) return std::string(1, static_cast<char>('A' + (static_cast<int>(key) - static_cast<int>(Key::A))));
    switch (key) {
        case Key::Escape: return "Escape";
        case Key::F11: return "F11";
        case Key::F12: return "F12";
        default: return "";
    }
}

bool Input::key_down(Key key) const {
    for (int i = 0; i < key_count_; ++i)
        if (keys_[i] == key) return true;
    return false;
}

// Works in top-left pixels, before to_screen: on an 800x600 screen (900, -5) becomes (799, 0).
Vec2 Input::clamp_to_screen(Vec2 p) const {
    // The last pixel row and column: a drag out of the screen stops at its edge.
    return glm::clamp(p, Vec2(0), screen_size_ - Vec2(1));
}

void Input::feed_pointer_down(Vec2 p) {
    dropping_press_ = !on_screen(p);
    feeding_press_ = !dropping_press_;
    if (feeding_press_) queue_.push_back({Kind::Down, to_screen(p), Key::None});
}

void Input::feed_pointer_move(Vec2 p) {
    if (dropping_press_) return;
    queue_.push_back({Kind::Move, to_screen(feeding_press_ ? clamp_to_screen(p) : p), Key::None});
}

void Input::feed_pointer_up(Vec2 p) {
    // The exchange clears the flag as it reads it, so the release ending a dropped press is
    // swallowed and later moves count again.
    if (!std::exchange(dropping_press_, false)) queue_.push_back({Kind::Up, to_screen(clamp_to_screen(p)), Key::None});
    feeding_press_ = false;
}

void Input::feed_pointer_up() {
    if (!std::exchange(dropping_press_, false)) queue_.push_back({Kind::Up, position_, Key::None});
    feeding_press_ = false;
}
void Input::feed_key(Key key) { queue_.push_back({Kind::Key, {}, key}); }

void Input::rest(Rest& rest) const {
    if (!queue_.empty() || down_ || up_ || key_count_ > 0) rest.busy = true;
}

void Input::frame_begin() {
    down_ = up_ = false;
    key_count_ = 0;
    // Apply queued events up to and including the first press or release.
    while (!queue_.empty()) {
        const Event e = queue_.front();
        // A second edge waits for the next frame. Down, Move, Up, Down gives Down and Move now,
        // then Up in the next frame, where the last Down stops the loop again.
        if ((e.kind == Kind::Down || e.kind == Kind::Up) && (down_ || up_)) break;
        queue_.pop_front();
        switch (e.kind) {
            case Kind::Down:
                // A press while already held is used up without setting down_, so an Up behind it
                // can still apply in this frame.
                if (held_) break;
                position_ = e.position;
                down_ = held_ = true;
                break;
            case Kind::Up:
                if (!held_) break;
                position_ = e.position;
                held_ = false;
                up_ = true;
                break;
            case Kind::Move: position_ = e.position; break;
            case Kind::Key:
                // A ninth key in one frame leaves the queue unrecorded.
                if (key_count_ < 8) keys_[key_count_++] = e.key;
                break;
        }
    }
}

}  // namespace tl
