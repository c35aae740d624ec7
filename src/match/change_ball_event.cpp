#include "match/change_ball_event.h"

#include "match/match_ball.h"
#include "platform/core/object.h"

void ChangeBallEvent::on_trigger_enter(tl::Object& other) {
    // The runner's body crosses the zone too; only the ball takes note.
    if (auto* ball = other.get_component<MAtchBall>()) ball->shootable = true;
}
