/*
 * Shows and hides the settings popup and keeps its two switches in step with the values held by
 * GameManager. At start it finds its widgets by their place in the object tree and paints them
 * from the current values. After that, each tap stores the flipped value first and then repaints.
 */
#include "platform/core/service.h"
#include "settings/settings_panel.h"

#include "core/game_manager.h"
#include "platform/io/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"

void SettingsPanel::on_start() {
    // These lookups go by child index, so reordering the popup's children in the layout means
    // changing the indices here.
    p_settings = object().child(0);
    b_vib = p_settings->child(0)->child(1)->child(2);
    b_sound = p_settings->child(0)->child(2)->child(2);
    versionText = object().child(0)->child(0)->child(3)->get_component<tl::Text>();
    versionText->set_text(std::string("v") + TOUCHLINE_VERSION);
    ShowSwitch(*b_vib, GameManager::Vibration() == 1);
    ShowSwitch(*b_sound, GameManager::Sound() == 1);
    ShowSoundIcon(GameManager::Sound() == 1);
}

void SettingsPanel::ShowSoundIcon(bool on) {
    // The icon is found by name beside the sound switch, so b_sound must be set first; a row
    // without one is left alone.
    tl::Object* row = b_sound->parent();
    tl::Object* icon = row ? row->find_child("Icon") : nullptr;
    if (!icon) return;
    if (auto* image = icon->get_component<tl::Image>())
        image->set_sprite(tl::service<tl::Resources>().get<tl::Sprite>(on ? "Icons/Sound" : "Icons/SoundOff"));
}

void SettingsPanel::ShowSwitch(tl::Object& button, bool on) {
    auto sprite = tl::service<tl::Resources>().get<tl::Sprite>(on ? "Other/On_Sprite" : "Other/Off_Sprite");
    button.get_component<tl::Image>()->set_sprite(sprite);
}

void SettingsPanel::SettingsButtonHandleEvent() { p_settings->set_active(true); }
void SettingsPanel::ExitButtonHandleEvent() { p_settings->set_active(false); }

void SettingsPanel::VibrationButtonHandleEvent() {
    // Any value other than 1 counts as off, so the tap turns it on.
    const bool on = GameManager::Vibration() != 1;
    GameManager::Vibration(on ? 1 : 0);
    ShowSwitch(*b_vib, on);
}

void SettingsPanel::SoundButtonHandleEvent() {
    const bool on = GameManager::Sound() != 1;
    GameManager::Sound(on ? 1 : 0);
    ShowSwitch(*b_sound, on);
    ShowSoundIcon(on);
}
