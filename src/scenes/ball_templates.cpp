#include "scenes/ball_templates.h"

#include "platform/core/engine.h"
#include "platform/io/resources.h"
#include "platform/render/mesh.h"
#include "scenes/player_model.h"
#include "training/ball.h"

void register_ball_templates(tl::Engine& engine, tl::Resources& resources) {
    // The balls wait on a shelf in the template store: a ball built under a parent casts
    // its shadow on the ground of whatever tree it is cloned into, here the model's.
    tl::Object& shelf = engine.create_template("Balls");
    const auto mesh = tl::share(tl::shapes::football(0.11f));
    const char* paths[] = {"Templates/Ball", "Templates/WaterBall", "Templates/GoldBall"};
    for (int type = 0; type < 3; ++type) {
        tl::Object& ball = build_ball(engine, mesh, &shelf, type);
        ball.add_component<Ball>().expAmount = type + 1;
        resources.add_template(paths[type], ball);
    }
}
