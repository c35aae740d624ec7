#pragma once
// The shooting zone: a ball that rolls into it can be shot at goal by the next touch.
#include "platform/core/component.h"

class ChangeBallEvent : public tl::ComponentT<ChangeBallEvent> {
public:
    void on_trigger_enter(tl::Object& other) override;
};
