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

    // A card held still: it has caught up with the pointer, and only its slot blinks, in
    // shades that each say when they are due.
    down(centre("Canvas/UIMain/Field/Positions/Slot[0]/Card"));
    for (int i = 0; i < 600; ++i) move(centre("Canvas/UIMain/Field/Positions/Slot[0]"));
    const tl::Rest held = rt->rest();
    EXPECT_FALSE(held.busy);
    EXPECT_FALSE(held.looping) << "the card stands under the still pointer";
    EXPECT_LE(held.due, 0.5) << "the next shade of the blink";
}

TEST_F(RestGameTest, TrainingKeepsDrawing) {
    enter_training(kMidfielder);
    for (int i = 0; i < 30; ++i) {
        frames(1);
        ASSERT_TRUE(rt->rest().busy) << "frame " << i;
    }
}

}  // namespace
