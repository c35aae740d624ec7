#include "platform/core/service.h"
#include "settings/upper_panel.h"

#include <string>

#include "core/game_manager.h"
#include "platform/ui/text.h"

tl::Ref<UpperPanel> UpperPanel::instance;

void UpperPanel::on_create() { instance = this; }

void UpperPanel::on_start() {
    object().child(2)->get_component<tl::Text>()->set_text("Lv. " + std::to_string(GameManager::Level()));
}

void UpperPanel::RetryButtonHandleEvent() { tl::engine().load_scene(tl::engine().active_scene_index()); }
