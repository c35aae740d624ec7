// What the game asks of the window between frames: the squad screen at rest lets it
// sleep, training keeps it drawing.
#include "drill_fixture.h"

namespace {

class RestGameTest : public DrillTest {};

TEST_F(RestGameTest, SquadScreenAtRestNeedsNoFrames) {
    start_past_welcome();
    seconds(3);
    const tl::Rest r = rt->rest();
    EXPECT_FALSE(r.busy);
    EXPECT_FALSE(r.looping);
    EXPECT_EQ(r.due, tl::Rest::kForever) << "no timer is left running";

    // A card held still: it has caught up with the pointer, and only its slot blinks.
    down(centre("Canvas/UIMain/Field/Positions/Slot[0]/Card"));
    for (int i = 0; i < 120; ++i) move(centre("Canvas/UIMain/Field/Positions/Slot[0]"));
    const tl::Rest held = rt->rest();
    EXPECT_FALSE(held.busy);
    EXPECT_TRUE(held.looping);
}

TEST_F(RestGameTest, TrainingKeepsDrawing) {
    enter_training(kMidfielder);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        ASSERT_TRUE(rt->rest().busy) << "frame " << i;
    }
}

}  // namespace
