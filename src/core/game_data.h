/*
 * Holds the progress values that go to and from JSON through the shared record base. The field
 * list decides what is saved, so a member left out of it keeps whatever it held in memory after a
 * load.
 */
#pragma once
// The progress record: matches won and the tutorial's place.
#include "core/json_serialisable_data_asset.h"

class GameData : public JsonSerialisableDataAsset<GameData> {
public:
    int enemyPowerIndex = 0;  // matches won; the index into the opponent power table
    int currentEnemyPower = 0;
    // Base for opponents past the end of the power table: the next power is this plus 10.
    int lastEnemyPower = 0;
    int currentPlayerPower = 0;
    int lastTutorialState = 0;
    int lastScene = 0;
    bool tutorialComplete = false;

    static constexpr auto json_fields() {
        return std::make_tuple(tl::field("enemyPowerIndex", &GameData::enemyPowerIndex),
                               tl::field("currentEnemyPower", &GameData::currentEnemyPower),
                               tl::field("lastEnemyPower", &GameData::lastEnemyPower),
                               tl::field("currentPlayerPower", &GameData::currentPlayerPower),
                               tl::field("lastTutorialState", &GameData::lastTutorialState),
                               tl::field("lastScene", &GameData::lastScene),
                               tl::field("tutorialComplete", &GameData::tutorialComplete));
    }
};
