#pragma once
// The loss panel of the level progression, with a retry.
#include "platform/core/component.h"
#include "platform/ui/button.h"

class LosePanel : public tl::ComponentT<LosePanel> {
public:
    static thread_local tl::Ref<LosePanel> instance;

    void on_create() override;
    void LoseCase();
    void CompleteButtonsHandle();

private:
    tl::Ref<tl::Button> button;
};
