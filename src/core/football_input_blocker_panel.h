/*
 * Shares one panel per thread through instance, the latest created; blockImage dereferences its
 * image unchecked, so it may be called only after on_create.
 */
#pragma once
// Full-screen blocker for switching players in the training view.
#include "platform/core/component.h"
#include "platform/ui/image.h"

class FootballInputBlockerPanel : public tl::ComponentT<FootballInputBlockerPanel> {
public:
    static thread_local tl::Ref<FootballInputBlockerPanel> instance;

    void on_create() override;
    void on_start() override;
    void StartBlock();
    void StopBlock();
    tl::Image& blockImage() { return *blockImg; }

private:
    tl::Ref<tl::Image> blockImg;
};
