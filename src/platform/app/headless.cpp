/*
 * Gives each frame the same fixed length and queues one quit when the idle limit is reached.
 */
#include "platform/app/headless.h"

#include "platform/app/runtime.h"

namespace tl {

float HeadlessBackend::begin_frame(Runtime& runtime) {
    if (idle_frames_ > 0 && ++frames_ == idle_frames_) runtime.queue_quit();
    return Time::kFixedStep;
}

}  // namespace tl
