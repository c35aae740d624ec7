#pragma once
// Full-screen blocker for scene transitions and sliding panels: while its image is a
// pointer target it swallows every pointer event of the screen. It keeps no count.
#include "platform/core/component.h"
#include "platform/ui/image.h"

class TransitionInputBlocker : public tl::ComponentT<TransitionInputBlocker> {
public:
    static thread_local tl::Ref<TransitionInputBlocker> instance;

    void on_create() override;
    void on_start() override;
    void StartBlock();
    void StopBlock();
    // Transitions switch the flag directly.
    tl::Image& blockImage() { return *blockImg; }

private:
    tl::Ref<tl::Image> blockImg;
};
