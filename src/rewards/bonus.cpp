#include "rewards/bonus.h"

#include <string>

#include "core/game_manager.h"

thread_local tl::Ref<Bonus> Bonus::instance;

void Bonus::on_start() {
    myAnimator = object().get_component<tl::Animator>();
    text = object().parent()->child(3)->get_component<tl::Text>();
    // The meter opens in its first zone: its reward must read and pay from the start.
    SetCoin();
}

void Bonus::on_animation_event(const std::string& name) {
    if (name == "IndexUp") IndexUp();
    else if (name == "IndexDown") IndexDown();
}

void Bonus::IndexUp() {
    state += 1;
    SetCoin();
}

void Bonus::IndexDown() {
    state -= 1;
    SetCoin();
}

void Bonus::SetCoin() {
    multiplyCoin = (GameManager::Level() * 10 + 50) * state;
    if (text) text->set_text(std::to_string(multiplyCoin));
}

void Bonus::AnimPause() {
    if (myAnimator) myAnimator->set_speed(0);
}
