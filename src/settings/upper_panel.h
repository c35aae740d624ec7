#pragma once
// The top strip of the screen: the level label and a retry button.
#include "platform/core/component.h"

class UpperPanel : public tl::ComponentT<UpperPanel> {
public:
    static tl::Ref<UpperPanel> instance;
    void on_create() override;
    void on_start() override;
    void RetryButtonHandleEvent();
};
