#pragma once
// Headless runs: no window, no sound device, and exactly 1/60 s of unscaled time a frame,
// as fast as the machine goes. Input comes from a script, if any.
#include "platform/app/backend.h"

namespace tl {

class HeadlessBackend : public Backend {
public:
    // With nothing to feed it, a headless run would go on for ever; after idle_frames
    // frames it quits by itself. 0: only a script or the game ends the run.
    explicit HeadlessBackend(long long idle_frames = 0) : idle_frames_(idle_frames) {}

    float begin_frame(Runtime& runtime) override;

    // Ten seconds of frames: the game starts, settles and saves on the way out.
    static constexpr long long kIdleFrames = 600;

private:
    long long idle_frames_;
    long long frames_ = 0;
};

}  // namespace tl
