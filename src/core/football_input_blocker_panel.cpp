/*
 * Switches pointer catching on the image beside this component. It starts switched off, so input
 * passes until StartBlock runs, and both switches need on_create to have found the image.
 */
#include "core/football_input_blocker_panel.h"

thread_local tl::Ref<FootballInputBlockerPanel> FootballInputBlockerPanel::instance;

void FootballInputBlockerPanel::on_create() {
    instance = this;
    blockImg = object().get_component<tl::Image>();
}

void FootballInputBlockerPanel::on_start() {
    blockImg = object().get_component<tl::Image>();
    blockImg->set_pointer_target(false);
}

void FootballInputBlockerPanel::StartBlock() { blockImg->set_pointer_target(true); }
void FootballInputBlockerPanel::StopBlock() { blockImg->set_pointer_target(false); }
