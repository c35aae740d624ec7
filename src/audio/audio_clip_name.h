/*
 * Ties each sound identifier to the text its resource path is built from, using the enumerator's
 * number as the index into the name table. A new sound therefore needs the next number, a name at
 * the same position in the table and a larger count.
 */
#pragma once
#include <array>
#include <string_view>

// Every sound effect of the game; each is loaded from "Sounds/" + its name.
enum class AudioClipName : int {
    BreakOut = 0,
    BridgeGold = 1,
    Failed = 2,
    GoldFlight = 3,
    PrizeChest = 4,
    Upgrade = 5,
    ReachFinishCircle = 6,
    TubeCollect = 7,
    VictoryPanelMovingCoin = 8,
    VictoryPanelOpen = 9,
    BallBounce = 10,
    BallFly = 11,
    MiniSus = 12,
    GoalSound = 13,
    FaulSound = 14,
    MatchStart = 15,
    CardSwipe = 16,
    TrainingCard = 17,
    CardPop = 18,
    ButtonSound = 19,
    TransitionSound = 20,
};

inline constexpr int kAudioClipCount = 21;

inline constexpr std::array<std::string_view, kAudioClipCount> kAudioClipNames = {
    "BreakOut",     "BridgeGold",  "Failed",    "GoldFlight",  "PrizeChest",
    "Upgrade",      "ReachFinishCircle", "TubeCollect", "VictoryPanelMovingCoin", "VictoryPanelOpen",
    "BallBounce",   "BallFly",     "MiniSus",   "GoalSound",   "FaulSound",
    "MatchStart",   "CardSwipe",   "TrainingCard", "CardPop",  "ButtonSound",
    "TransitionSound",
};

// There is no range check, so the argument must be a declared enumerator; BallFly, for example, is
// 11 and gives the twelfth name.
inline std::string_view ToString(AudioClipName name) { return kAudioClipNames[static_cast<int>(name)]; }
