#include "core/transition_input_blocker.h"

thread_local tl::Ref<TransitionInputBlocker> TransitionInputBlocker::instance;

void TransitionInputBlocker::on_create() {
    instance = this;
    // Taken here as well as at first activation, so a transition fired in the very first
    // frame finds the image.
    blockImg = object().get_component<tl::Image>();
}

void TransitionInputBlocker::on_start() {
    blockImg = object().get_component<tl::Image>();
    blockImg->set_pointer_target(false);
}

void TransitionInputBlocker::StartBlock() { blockImg->set_pointer_target(true); }
void TransitionInputBlocker::StopBlock() { blockImg->set_pointer_target(false); }
