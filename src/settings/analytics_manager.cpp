/*
 * Keeps one reporting object alive across scene changes and forwards level events to the engine's
 * analytics client. The client is looked up anew on each call; with none present, or one not
 * available, an event is dropped without an error.
 */
#include "platform/core/service.h"
#include "settings/analytics_manager.h"

#include "platform/io/analytics_client.h"

thread_local tl::Ref<AnalyticsManager> AnalyticsManager::Instance;

namespace {
tl::AnalyticsClient* client() { return tl::engine().find_system<tl::AnalyticsClient>(); }
}  // namespace

void AnalyticsManager::on_create() {
    // A second copy destroys its own object and returns before the assignment, so Instance stays
    // on the first.
    if (Instance && Instance.get() != this) {
        tl::engine().destroy(object());
        return;
    }
    Instance = this;
    tl::engine().dont_destroy_on_load(object());
}

void AnalyticsManager::SendEvent(const std::string& name, const nlohmann::json& data) {
    if (auto* c = client(); c && c->available()) c->report(name, data);
}

void AnalyticsManager::SendLevelStart(int level) { SendEvent("level_start", {{"level", level}}); }

void AnalyticsManager::SendLevelEnd(int level, bool win) {
    SendEvent("level_finish", {{"level", level}, {"result", win ? "win" : "lose"}});
}

// Paused and resumed alike: the buffered events go out at once.
void AnalyticsManager::on_app_pause(bool) {
    if (auto* c = client()) c->flush();
}

void AnalyticsManager::on_app_quit() {
    if (auto* c = client()) c->flush();
}
