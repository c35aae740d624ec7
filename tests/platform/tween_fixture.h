#pragma once
// A runtime with an empty scene, for value-animation tests: objects to animate and frames
// of 1/60 s to step.
#include <gtest/gtest.h>

#include "platform/app/runtime.h"
#include "platform/core/object.h"
#include "platform/tween/tween.h"

namespace tl::testing {

class TweenTest : public ::testing::Test {
protected:
    TweenTest() : rt_(RuntimeOptions{}) {
        rt_.engine().register_scene(0, "Test", [](Engine&, Scene&) {});
        rt_.engine().load_scene_now(0);
    }
    Runtime& rt() { return rt_; }
    Tweens& tweens() { return rt_.get<Tweens>(); }
    Object& make(const char* name, Object* parent = nullptr) { return rt_.engine().create_object(name, parent); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) rt_.step_frame();
    }

private:
    Runtime rt_;
};

inline ::testing::AssertionResult vec_near(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The angle in degrees between two orientations.
inline float angle_between(const Quat& a, const Quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
}

}  // namespace tl::testing
