/*
 * Writes the level label once at start, then polls the save store on each update and shows or
 * hides the notice as the failure text changes.
 */
#include "platform/core/service.h"
#include "settings/upper_panel.h"

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/io/save_store.h"
#include "platform/ui/text.h"

thread_local tl::Ref<UpperPanel> UpperPanel::instance;

void UpperPanel::on_create() { instance = this; }

void UpperPanel::on_start() {
    object().child(2)->get_component<tl::Text>()->set_text("Lv. " + std::to_string(GameManager::Level()));
}

void UpperPanel::update() {
    tl::Object* notice = saveNotice.get();
    tl::SaveStore* saves = tl::engine().find_system<tl::SaveStore>();
    if (!notice || !saves) return;
    const std::string& failure = saves->failure();
    // Visibility is compared as well as text, so a notice that starts out active with no failure
    // is still hidden.
    if (failure == shownFailure && notice->active_self() == !failure.empty()) return;
    shownFailure = failure;
    notice->set_active(!failure.empty());
    // The player sees the system's reason ("No space left on device"); the log has the file.
    const size_t cut = failure.rfind(": ");
    // "slot: No space left" shows as "No space left"; a text without a colon and space shows
    // whole.
    if (!failure.empty())
        notice->child(0)->get_component<tl::Text>()->set_text(
            "Progress could not be saved: " + (cut == std::string::npos ? failure : failure.substr(cut + 2)));
}

void UpperPanel::RetryButtonHandleEvent() {
    LevelManager::SaveAndReloadScene();
}
