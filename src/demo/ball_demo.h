#pragma once
// A stand-in first scene: a ball that swings across the screen and counts the taps it
// gets (kept in the preferences, so the count lasts between runs), and a clock that logs
// a tick every second.
#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"
#include "platform/core/engine.h"

class DemoBall : public tl::ComponentT<DemoBall> {
public:
    void on_start() override;
    void update() override;
};

class DemoClock : public tl::ComponentT<DemoClock> {
public:
    void on_start() override;
    void dump_fields(nlohmann::json& out) const override;

private:
    int ticks_ = 0;
};

void build_ball_demo(tl::Engine& engine, tl::Scene& scene);
