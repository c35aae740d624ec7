// Fuzzes the record loader: any text, as a card or as the progress record, must load with
// an error or pass the checks with every value in bounds; nothing may crash or overflow.
#include <cstdint>
#include <string>

#include "core/card_data.h"
#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/saved_records.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxRecordBytes) return 0;  // the loader refuses these unread
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        CardData card;
        card.LoadJsonFromText(text);
        CheckCard(card, 0, 26, "Card0.json");
        if (card.currentLevel < 1 || card.currentLevel > card.maxLevel || card.currentExp > card.maxExp ||
            card.maxExp < 1 || card.lastPosIndex < -1 || card.lastPosIndex >= kSlotCount)
            __builtin_trap();
        // Round trip: what the game writes it reads back the same.
        CardData again;
        again.LoadJsonFromText(card.DumpJson());
        if (again.DumpJson() != card.DumpJson()) __builtin_trap();
    } catch (const std::exception&) {
    }
    try {
        GameData progress;
        progress.LoadJsonFromText(text);
        CheckProgress(progress, "GameData.json");
        if (progress.enemyPowerIndex < 0 || progress.enemyPowerIndex > GameManager::kMaxWins ||
            progress.lastScene < 0 || progress.lastScene > 1)
            __builtin_trap();
    } catch (const std::exception&) {
    }
    return 0;
}
