// The match camera trails the runner: a share of the remaining way every frame, unless
// the game holds the camera still.
#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "platform/app/runtime.h"
#include "training/camera_follow.h"

namespace {

struct FollowCase {
    float smoothSpeed;
    GameState state;
    float share;  // of the way covered in one frame
};

}  // namespace

TEST(MatchCamera, CoversItsShareOfTheWayEachFrameAndHoldsStillInTheFinish) {
    const FollowCase cases[] = {
        {0.125f, GameState::Normal, 0.125f},
        {1, GameState::Victory, 1},
        {3, GameState::Normal, 1},  // never past the target
        {0.125f, GameState::FinishState2, 0},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.smoothSpeed);
        tl::Runtime rt({});
        rt.engine().register_scene(0, "S", [](tl::Engine&, tl::Scene&) {});
        rt.engine().load_scene_now(0);
        tl::Object& runner = rt.engine().create_object("Runner");
        runner.set_position({0, 0, 10});
        tl::Object& camera = rt.engine().create_object("Camera");
        auto& follow = camera.add_component<CameraFollow>();
        follow.target = runner;
        follow.offset = {0, 4, -6};
        follow.smoothSpeed = c.smoothSpeed;
        LevelManager::gamestate = c.state;
        rt.step_frame();
        const tl::Vec3 goal(0, 4, 4);
        EXPECT_NEAR(camera.position().z, goal.z * c.share, 1e-4f);
        EXPECT_NEAR(camera.position().y, goal.y * c.share, 1e-4f);
        // The share is per frame, whatever the frame's length.
        rt.step_frame(1.0f / 20);
        EXPECT_NEAR(camera.position().z, goal.z * (1 - (1 - c.share) * (1 - c.share)), 1e-4f);
    }
    LevelManager::gamestate = GameState::Normal;
}
