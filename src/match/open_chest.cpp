/*
 * Plays the chest sound and sets the animator's toOpen flag, which nothing here clears, whenever O
 * is pressed.
 */
#include "match/open_chest.h"

#include "audio/audio_manager.h"
#include "platform/core/input.h"
#include "platform/core/service.h"

thread_local tl::Ref<OpenChest> OpenChest::instance;

void OpenChest::update() {
    if (tl::service<tl::Input>().key_down(tl::Key::O)) ChestAnimTrigger();
}

void OpenChest::ChestAnimTrigger() {
    AudioManager::Play(AudioClipName::PrizeChest);
    myAnimator->set_bool("toOpen", true);
}
