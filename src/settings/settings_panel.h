#pragma once
// The settings popup: vibration and sound switches and the version label.
#include "platform/core/component.h"
#include "platform/ui/text.h"

class SettingsPanel : public tl::ComponentT<SettingsPanel> {
public:
    void on_start() override;
    void SettingsButtonHandleEvent();
    void ExitButtonHandleEvent();
    void VibrationButtonHandleEvent();
    void SoundButtonHandleEvent();

private:
    static void ShowSwitch(tl::Object& button, bool on);
    // The sound row's icon (beside its switch) shows a muted speaker while sound is off.
    void ShowSoundIcon(bool on);
    tl::Ref<tl::Object> p_settings;
    tl::Ref<tl::Object> b_vib;
    tl::Ref<tl::Object> b_sound;
    tl::Ref<tl::Text> versionText;
};
