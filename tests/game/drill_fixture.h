#pragma once
// The game started past its welcome, with helpers to take a player of the squad into
// training through the real screens and to reach his model's performer.
#include <string>

#include "core/level_manager.h"
#include "game_fixture.h"
#include "training/ball.h"
#include "training/midfielder_behaviour.h"
#include "training/player.h"

class DrillTest : public GameTest {
public:
    // Squad slots of the first-run team by position: 0 the keeper, 1 to 4 defenders,
    // 5 to 8 midfielders, 9 and 10 attackers; slot i holds roster entry i.
    static constexpr int kKeeper = 0, kDefender = 1, kMidfielder = 5, kAttacker = 9;

protected:

    // Taps the player's card, presses TRAIN and waits until his drill has started.
    void enter_training(int slot, uint64_t seed = 1) {
        start_past_welcome(seed);
        tap(centre("Canvas/UIMain/Field/Positions/Slot[" + std::to_string(slot) + "]/Card"));
        seconds(1);
        tap(centre("Canvas/UIMain/TrainingCard/Train"));
        seconds(2);
        ASSERT_TRUE(Player::instance->currentlyTraining);
    }

    // Stops the effort input and puts the model back in its card pose, so that a test can
    // drive the drill routines by hand.
    void hold_drill(int index) {
        Player::instance->StopInputTween(false, 0);
        performer(index).CancelTraining();
        frames(1);
    }

    // Experience earned since level 1 with no overshoot: a level-L card needed 10·L.
    static int total_exp(const CardData& c) { return 5 * c.currentLevel * (c.currentLevel - 1) + c.currentExp; }

    tl::Object& model(int index) { return *Player::instance->playerModels.at(static_cast<size_t>(index)); }
    MidfielderBehaviour& performer(int index) { return *model(index).child(0)->get_component<MidfielderBehaviour>(); }
    CardData& record(int index) { return *LevelManager::instance->allCards->at(static_cast<size_t>(index)); }
};
