#pragma once
// The game's small lasting values (level, first start, match result and win count, coins,
// level choice, the vibration and sound switches), kept in the preference store. Every
// read goes to the store; nothing is cached. Writes join the next save.
#include "platform/core/component.h"

class GameManager : public tl::ComponentT<GameManager> {
public:
    static thread_local tl::Ref<GameManager> instance;

    // Reads are kept within these bounds, whatever a file says, so that prices and rewards
    // (products of these counters) cannot overflow.
    static constexpr int kMaxWins = 10000;
    static constexpr int kMaxCoins = 1000000000;  // either way: the tutorial buys on credit
    static constexpr int kMaxLevel = 100000;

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
