// A body with its rotation frozen is moved by contacts but never turned by them.
#include <gtest/gtest.h>

#include "platform/app/runtime.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

using namespace tl;

TEST(PhysicsFreezeRotation, ABallSlidingOverTheGroundRollsUnlessItsRotationIsFrozen) {
    Runtime rt({});
    rt.engine().register_scene(0, "S", [](Engine&, Scene&) {});
    rt.engine().load_scene_now(0);
    Object& ground = rt.engine().create_object("Ground");
    // The box is 1 thick, so its top lies at y = 0, and balls of radius 0.11 placed at 0.11 start
    // out just touching it.
    ground.set_position({0, -0.5f, 0});
    ground.add_component<BoxCollider>(Vec3(100, 1, 100));
    auto launch = [&](const char* name, float x, bool frozen) -> Object& {
        Object& ball = rt.engine().create_object(name);
        ball.set_position({x, 0.11f, 0});
        ball.add_component<SphereCollider>(0.11f);
        auto& body = ball.add_component<Rigidbody>();
        body.set_freeze_rotation(frozen);
        body.set_velocity({0, 0, 8});
        return ball;
    };
    Object& rolling = launch("Rolling", -2, false);
    Object& sliding = launch("Sliding", 2, true);
    rt.step_seconds(1);

    EXPECT_GT(rolling.position().z, 2);
    EXPECT_GT(sliding.position().z, 2);
    // For unit quaternions this is the cosine of half the angle turned. Below 0.99 means more than
    // about 16 degrees. The absolute value is needed because q and -q are the same rotation.
    EXPECT_LT(std::abs(glm::dot(rolling.rotation(), Quat(1, 0, 0, 0))), 0.99f);
    EXPECT_NEAR(std::abs(glm::dot(sliding.rotation(), Quat(1, 0, 0, 0))), 1, 1e-5f);
    // Compared exactly: a frozen body must gain no spin at all, not just very little.
    EXPECT_EQ(sliding.get_component<Rigidbody>()->angular_velocity(), Vec3(0));
}
