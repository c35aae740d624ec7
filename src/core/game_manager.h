#pragma once
// The game's small lasting values (level, first start, match result and win count, coins,
// level choice, the vibration and sound switches), kept in the preference store. Every
// read goes to the store; nothing is cached.
#include "platform/core/component.h"

class GameManager : public tl::ComponentT<GameManager> {
public:
    static tl::Ref<GameManager> instance;

    static int Level();
    static void Level(int value);
    static int FirstStart();
    static void FirstStart(int value);
    static int MatchWon();
    static void MatchWon(int value);
    static int MatchWonCount();
    static void MatchWonCount(int value);
    static int TotalCoin();
    static void TotalCoin(int value);
    static int RandomLevel();
    static void RandomLevel(int value);
    static int PreviousLevel();
    static void PreviousLevel(int value);
    static int Vibration();
    static void Vibration(int value);
    static int Sound();
    static void Sound(int value);

    void on_create() override;
};
