#pragma once
// How hard the opponent of a match is, from the comparison of the two teams' powers.
#include <cstdint>

enum class Difficult : int32_t { VeryEasy = 0, Easy = 1, Normal = 2, Hard = 3, Impossible = 4 };
