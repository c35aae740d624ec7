#include "tutorial/tutorial_spotlight.h"

#include "tutorial/tutorial_panel.h"

void TutorialSpotlight::on_enable() {
    if (!TutorialPanel::instance) return;
    backdrop = TutorialPanel::instance->object().get_component<tl::Image>();
    // The whole backdrop stands down while its pieces shade the screen. It catches no
    // press meanwhile, which changes nothing: the shown step lies over it, screen-wide,
    // and takes every press itself.
    if (backdrop) backdrop->set_enabled(false);
    Follow();
}

void TutorialSpotlight::on_disable() {
    // The step is hidden: the backdrop is whole again, and blocks the game until the next
    // step shows.
    if (backdrop) backdrop->set_enabled(true);
    backdrop = nullptr;
}

void TutorialSpotlight::Follow() {
    if (!backdrop) return;
    for (int i = 0; i < object().child_count(); ++i)
        if (auto* piece = object().child(i)->get_component<tl::Image>()) piece->set_color(backdrop->color());
}
