#pragma once
// The checks a saved record passes before the game uses it: indexes and positions in range
// (else the record is refused, as an unreadable file is), counters clamped to bounds far
// beyond play and low enough that no sum or product of them can overflow.
#include <cstddef>
#include <string>

#include "core/card_data.h"
#include "core/game_data.h"

// A record file is a few hundred bytes; a larger one is not ours.
inline constexpr size_t kMaxRecordBytes = 64 * 1024;
inline constexpr int kSlotCount = 11;  // the pitch slots

// The files of a save: "Card" + roster index + ".json", "GameData.json" and the preference
// store's file. A save journal that names any other file was not written by the game.
bool IsSavedFileName(const std::string& name);

// Throw tl::JsonError naming `file` for a value the game cannot use; return the clamped
// fields ("overall 2147483647, ..."), or empty.
std::string CheckCard(CardData& c, int index, int rosterSize, const std::string& file);
// `lastTutorialState` is the tutorial panel's to check: it knows its steps and where a
// resumed tutorial should start.
std::string CheckProgress(GameData& g, const std::string& file);
