#pragma once
// The top strip of the screen: the level label, a retry button, and the notice that the
// last save failed.
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

class UpperPanel : public tl::ComponentT<UpperPanel> {
public:
    static thread_local tl::Ref<UpperPanel> instance;
    tl::Ref<tl::Object> saveNotice;  // the notice of a failed save; its text on child 0
    void on_create() override;
    void on_start() override;
    // Shows "Progress could not be saved: ..." while the last save has failed.
    void update() override;
    // Saves, then starts the screen again from the saved records.
    void RetryButtonHandleEvent();

private:
    std::string shownFailure;
};
