#pragma once
// A showcase screen of the UI toolkit in the game's look: the coin balance, a team power
// card with a bar and a stamina ring, a scrolling squad list, a buy prompt in rich text
// with the coin inline, and big buttons (one locked). Tapping PLAY adds coins, pulses the
// balance and fills the power bar; the frame-time readout sits in the status-bar strip.
#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/ui/ui_system.h"

namespace tl {
class Image;
class Text;
}  // namespace tl

class UiDemo : public tl::ComponentT<UiDemo>, public tl::OverlayDrawer {
public:
    tl::Ref<tl::Text> coinText;
    tl::Ref<tl::Image> powerFill;
    tl::Ref<tl::Text> powerText;
    tl::Ref<tl::Object> toast;
    tl::Ref<tl::Text> promptText;
    int coins = 1250;
    int power = 550;

    void on_start() override;
    void update() override;
    void on_overlay(tl::Ui& ui) override;
    void dump_fields(nlohmann::json& out) const override;
    // Bound to the PLAY button.
    void Play();

private:
    float deltaTime = 0;
};

void build_ui_demo(tl::Engine& engine, tl::Scene& scene);
