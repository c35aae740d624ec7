#pragma once
// The primary pointer and the keyboard as the game reads them: what happened this frame.
// Positions are screen pixels of the logical screen with the origin at the lower left
// (y grows upward), the space the UI's world positions use. Scripts and windows give
// top-left coordinates; the feeding functions convert.
#include <deque>
#include <string>
#include <string_view>

#include "platform/core/service.h"

namespace tl {

enum class Key {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Escape, F11, F12,
};
// "A".."Z", "Escape", "F11", "F12" (case-insensitive for letters); Key::None otherwise.
Key key_from_name(std::string_view name);
std::string key_name(Key key);

class Input : public Service {
public:
    explicit Input(Vec2 screen_size) : screen_size_(screen_size) {}

    // What the game reads.
    bool pointer_down() const { return down_; }  // went down this frame
    bool pointer_held() const { return held_; }
    bool pointer_up() const { return up_; }      // went up this frame
    Vec2 pointer_position() const { return position_; }
    bool key_down(Key key) const;

    // What backends and scripts feed, in top-left screen pixels. Each down and each up
    // is seen by the game in a frame of its own; moves in between are kept in order.
    // A phone cannot be touched beyond its screen: a press outside it (the bars of a wider
    // window, a script's negative coordinates) is dropped with the moves and release that
    // follow it, and a press made on the screen stays on it while it is dragged out.
    void feed_pointer_down(Vec2 top_left);
    void feed_pointer_move(Vec2 top_left);
    void feed_pointer_up(Vec2 top_left);
    void feed_pointer_up();
    void feed_key(Key key);

    Vec2 screen_size() const { return screen_size_; }
    Vec2 to_screen(Vec2 top_left) const { return {top_left.x, screen_size_.y - top_left.y}; }
    Vec2 to_top_left(Vec2 screen) const { return {screen.x, screen_size_.y - screen.y}; }
    bool on_screen(Vec2 top_left) const {
        return top_left.x >= 0 && top_left.y >= 0 && top_left.x < screen_size_.x && top_left.y < screen_size_.y;
    }

    void frame_begin() override;
    // Input waiting to be seen, or an edge seen this frame, needs the next frame.
    void rest(Rest& rest) const override;

private:
    Vec2 clamp_to_screen(Vec2 top_left) const;
    enum class Kind { Down, Move, Up, Key };
    struct Event {
        Kind kind;
        Vec2 position;
        Key key;
    };
    Vec2 screen_size_;
    std::deque<Event> queue_;
    bool down_ = false, held_ = false, up_ = false;
    Vec2 position_{0, 0};
    // The gesture being fed: pressed on the screen, or pressed off it and dropped.
    bool feeding_press_ = false, dropping_press_ = false;
    Key keys_[8]{};
    int key_count_ = 0;
};

}  // namespace tl
