#pragma once
// A ribbon left behind a moving object: the places it passed in the last `time` seconds
// of game time, drawn facing the camera, narrowing and fading towards the tail. While not
// emitting it lays no new points and the old ones run out.
#include <deque>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tl {

class TrailRenderer : public ComponentT<TrailRenderer> {
public:
    bool visual() const override { return true; }
    struct Point {
        Vec3 position;
        double time;  // game time it was laid
    };

    float time() const { return time_; }
    void set_time(float seconds) { time_ = seconds; changed_in_view(); }
    float start_width() const { return start_width_; }
    float end_width() const { return end_width_; }
    void set_width(float start, float end) {
        start_width_ = start;
        end_width_ = end;
        changed_in_view();
    }
    Color start_color() const { return start_color_; }
    Color end_color() const { return end_color_; }
    void set_colors(const Color& start, const Color& end) {
        start_color_ = start;
        end_color_ = end;
        changed_in_view();
    }
    // A new point is laid once the object has moved this far from the last one.
    void set_min_vertex_distance(float d) { min_distance_ = d; changed_in_view(); }
    bool emitting() const { return emitting_; }
    void set_emitting(bool on) { emitting_ = on; changed_in_view(); }

    void clear() { points_.clear(); changed_in_view(); }
    // Oldest first; the object's current place is drawn as the head.
    const std::deque<Point>& points() const { return points_; }

    // Lays and drops points for the frame that ends at game time `now`.
    void sample(double now);

    void on_create() override;
    void on_enable() override { clear(); }

private:
    float time_ = 0.3f;
    float start_width_ = 0.15f;
    float end_width_ = 0.0f;
    Color start_color_ = Color(1, 1, 1, 0.8f);
    Color end_color_ = Color(1, 1, 1, 0);
    float min_distance_ = 0.03f;
    bool emitting_ = true;
    std::deque<Point> points_;
};

}  // namespace tl
