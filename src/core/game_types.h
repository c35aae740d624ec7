#pragma once
// Small types every part of the game shares.

// A playing position. Also the index of the position badge, of the pitch overlays, of the
// stadium places of the training field, and the first sort key of the hand.
enum class PositionEnum : int { Atk = 0, Mid = 1, Def = 2, GK = 3 };

// The game state shared by all parts of the game (LevelManager::gamestate).
enum class GameState : int {
    BeforeStart = 0,
    Normal = 1,
    FinishState1 = 2,
    FinishState2 = 3,
    Victory = 4,
    Failed = 5,
    Drawing = 6,
    Tattooing = 7,
};
