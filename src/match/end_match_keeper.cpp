/*
 * Slides the goalkeeper sideways for a dive and later puts him back where on_start found him. The
 * animator is taken from child 0, which must exist by on_create.
 */
#include "match/end_match_keeper.h"

#include "platform/tween/tween.h"

thread_local tl::Ref<EndMatchKeeper> EndMatchKeeper::instance;

void EndMatchKeeper::on_create() {
    instance = this;
    animator = object().child(0)->get_component<tl::Animator>();
}

void EndMatchKeeper::on_start() { myFirstPos = object().position(); }

void EndMatchKeeper::TriggerGoal() {
    animator->set_integer("Set", 1);
    tl::Object& keeper = object();
    tl::Ref<tl::Object> self = keeper;
    // Tweens x alone; y and z are read again at each step, so they keep their current values.
    tl::to([self] { return self->position().x; },
           [self](float x) {
               tl::Vec3 p = self->position();
               p.x = x;
               self->set_position(p);
           },
           kDiveX, 1.2f)
        .delay(0.1f)
        .bind(keeper);
}

void EndMatchKeeper::ResetAllGameGoalKeeper() {
    object().set_position(myFirstPos);
    animator->set_integer("Set", 5);
}
