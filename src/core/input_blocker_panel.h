#pragma once
// Full-screen blocker for card presses, card drags and the training card popup. Its
// go-back button closes the popup.
#include "platform/core/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

class InputBlockerPanel : public tl::ComponentT<InputBlockerPanel> {
public:
    static thread_local tl::Ref<InputBlockerPanel> instance;
    tl::Ref<tl::Button> goBackBut;

    void on_create() override;
    void on_start() override;
    void StartBlock();
    void StopBlock();
    // Bound to the go-back button.
    void CloseTrainCardUI();
    tl::Image& blockImage() { return *blockImg; }

private:
    tl::Ref<tl::Image> blockImg;
};
