#pragma once
// One roster entry: a football player the user may own.
#include <memory>
#include <string>
#include <vector>

#include "core/game_types.h"
#include "core/json_serialisable_data_asset.h"

class CardData : public JsonSerialisableDataAsset<CardData> {
public:
    std::string cardName;
    PositionEnum playPos = PositionEnum::Atk;
    bool isOwnedByPlayer = false;
    bool addCashWhenBack = false;
    int lastPosIndex = -1;  // the pitch slot; -1 = in the hand
    int currentLevel = 1;
    int overall = 0;
    int currentExp = 0;
    int maxExp = 10;
    int maxLevel = 99;
    int indexInSelectUI = -1;
    int indexInManager = 0;

    // The record's own members, in their file order.
    static constexpr auto json_fields() {
        return std::make_tuple(
            tl::field("cardName", &CardData::cardName), tl::field("playPos", &CardData::playPos),
            tl::field("isOwnedByPlayer", &CardData::isOwnedByPlayer),
            tl::field("addCashWhenBack", &CardData::addCashWhenBack),
            tl::field("lastPosIndex", &CardData::lastPosIndex),
            tl::field("currentLevel", &CardData::currentLevel), tl::field("overall", &CardData::overall),
            tl::field("currentExp", &CardData::currentExp), tl::field("maxExp", &CardData::maxExp),
            tl::field("maxLevel", &CardData::maxLevel),
            tl::field("indexInSelectUI", &CardData::indexInSelectUI),
            tl::field("indexInManager", &CardData::indexInManager));
    }
};

// The roster: every record in roster order, shared by the level data asset and the level
// manager (the very same list object).
using CardList = std::shared_ptr<std::vector<std::shared_ptr<CardData>>>;
