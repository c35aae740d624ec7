#pragma once
// Marks the object under which flying coins of the management screen are made.
#include "platform/core/component.h"

class BonusTextParent : public tl::ComponentT<BonusTextParent> {
public:
    static thread_local tl::Ref<BonusTextParent> instance;
    void on_create() override { instance = this; }
};
