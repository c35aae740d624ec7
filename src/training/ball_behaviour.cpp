/*
 * Hops a ball between two anchors without end: each landing flips the index and calls the same
 * method again.
 */
#include "training/ball_behaviour.h"

#include "platform/tween/tween.h"

void BallBehaviour::SendBallToLimb() {
    const tl::Object& anchor = *uzuvList.at(index == 1 ? 1 : 0);
    tl::Ref<BallBehaviour> self = this;
    tl::jump_to(object(), anchor.position(), 0.5f, 1, 0.5f).on_complete([self] {
        if (!self) return;
        self->index = self->index == 1 ? 0 : 1;
        self->SendBallToLimb();
    });
}
