/*
 * Splits the checks on a record into two outcomes: some values throw when out of range, and the
 * rest are pulled to the nearest bound and noted. Both record checks run their refusals before the
 * first clamp, so a record that throws has not been altered. The clamps append to one string,
 * which goes back to the caller, empty when nothing had to change. The file name test stands apart
 * and works on the name alone.
 */
#include "core/saved_records.h"

#include <algorithm>
#include <string_view>

#include "core/game_manager.h"
#include "platform/io/prefs.h"

namespace {

// Bounds of the saved values: far beyond what play reaches, low enough that no sum or
// product the game forms with them can overflow.
constexpr int kMaxLevel = 999;
constexpr int kMaxRating = 9999;
constexpr int kMaxExp = 1000000;
constexpr int kMaxPower = 10000000;

// Clamps `value` into [lo, hi]; notes the field when it had to.
void clamp_field(int& value, int lo, int hi, const char* name, std::string& notes) {
    if (value >= lo && value <= hi) return;
    // The note is written before the clamp so that it shows the value as found: an overall of
    // 12000 is noted as "overall 12000" and becomes 9999.
    notes += std::string(notes.empty() ? "" : ", ") + name + " " + std::to_string(value);
    value = std::clamp(value, lo, hi);
}

[[noreturn]] void refuse(const std::string& file, const char* name, int value) {
    throw tl::JsonError(file, std::string("member \"") + name + "\" is out of range: " + std::to_string(value));
}

}  // namespace

bool IsSavedFileName(const std::string& name) {
    if (name == "GameData.json" || name == tl::Prefs::kFileName) return true;
    // Card0.json ... Card9999.json, the index without leading zeros.
    constexpr std::string_view kHead = "Card", kTail = ".json";
    // Head and tail cannot overlap, so a name passing both tests has at least 9 characters and the
    // length computed below cannot wrap. "Card.json" gets through here and is turned away by the
    // empty digits.
    if (!name.starts_with(kHead) || !name.ends_with(kTail)) return false;
    const std::string_view digits = std::string_view(name).substr(kHead.size(), name.size() - kHead.size() - kTail.size());
    if (digits.empty() || digits.size() > 4 || (digits.size() > 1 && digits[0] == '0')) return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string CheckCard(CardData& c, int index, int rosterSize, const std::string& file) {
    const int pos = static_cast<int>(c.playPos);
    if (pos < 0 || pos > 3) refuse(file, "playPos", pos);
    if (c.lastPosIndex < -1 || c.lastPosIndex >= kSlotCount) refuse(file, "lastPosIndex", c.lastPosIndex);
    if (c.indexInManager != index) refuse(file, "indexInManager", c.indexInManager);
    std::string notes;
    // maxLevel goes first because it is the upper bound of the next clamp, and std::clamp needs lo
    // <= hi. A maxLevel of 0 with a currentLevel of 5 ends as 1 and 1. maxExp and currentExp
    // depend on their order in the same way.
    clamp_field(c.maxLevel, 1, kMaxLevel, "maxLevel", notes);
    clamp_field(c.currentLevel, 1, c.maxLevel, "currentLevel", notes);
    clamp_field(c.overall, 0, kMaxRating, "overall", notes);
    clamp_field(c.maxExp, 1, kMaxExp, "maxExp", notes);
    clamp_field(c.currentExp, 0, c.maxExp, "currentExp", notes);
    // With an empty roster the upper bound is -1 too, so -1 is the one value left.
    clamp_field(c.indexInSelectUI, -1, rosterSize - 1, "indexInSelectUI", notes);
    return notes;
}

std::string CheckProgress(GameData& g, const std::string& file) {
    if (g.lastScene < 0 || g.lastScene > 1) refuse(file, "lastScene", g.lastScene);
    std::string notes;
    clamp_field(g.enemyPowerIndex, 0, GameManager::kMaxWins, "enemyPowerIndex", notes);
    clamp_field(g.currentEnemyPower, 0, kMaxPower, "currentEnemyPower", notes);
    clamp_field(g.lastEnemyPower, 0, kMaxPower, "lastEnemyPower", notes);
    clamp_field(g.currentPlayerPower, 0, kSlotCount * kMaxRating, "currentPlayerPower", notes);
    return notes;
}

