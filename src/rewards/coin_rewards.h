#pragma once
// What the game pays, in one place. Every amount is multiplied by the win count (one more
// than the matches won), as the shop's prices are, so that a signing costs about as many
// matches' pay at the hundredth win as at the first.
#include <cstdint>

namespace coin_rewards {

// A won match: a roll from kMatchWinLowest to kMatchWinHighest, both included.
inline constexpr int kMatchWinLowest = 100;
inline constexpr int kMatchWinHighest = 200;

// A training level-up from level L: a roll from kLevelUpLowest to kLevelUpHighest (both
// included), times L. Training pays a little with every rating it raises (it raises
// many: holding the screen earns a level a minute and more); matches pay for the
// signings.
inline constexpr int kLevelUpLowest = 1;
inline constexpr int kLevelUpHighest = 1;

}  // namespace coin_rewards
