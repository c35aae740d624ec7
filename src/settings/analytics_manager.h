#pragma once
// Reports the start and the end of each match level to the analytics client.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/component.h"

class AnalyticsManager : public tl::ComponentT<AnalyticsManager> {
public:
    static thread_local tl::Ref<AnalyticsManager> Instance;

    void SendEvent(const std::string& name, const nlohmann::json& data);
    void SendLevelStart(int level);
    void SendLevelEnd(int level, bool win);

    void on_create() override;
    void on_app_pause(bool paused) override;
    void on_app_quit() override;
};
