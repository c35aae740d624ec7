// The card and progress records as their files hold them: exactly their own members in
// their order, filled back in place, and the file names the game saves under.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/io_temp_dir.h"
#include "core/card_data.h"
#include "core/game_data.h"
#include "core/level_manager.h"
#include "game_fixture.h"
#include "platform/io/files.h"

namespace {

// Lists the top-level keys in the order the text has them. The parse must be ordered_json, because
// plain nlohmann::json sorts its keys by name and would hide a change in the record's order.
std::vector<std::string> keys_in_order(const std::string& json) {
    const auto object = nlohmann::ordered_json::parse(json);
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

}  // namespace

// Compares the whole text, so the two-space indent, the member order and the missing final newline
// are part of the file format. Two members are set and the rest show the defaults: no last
// position or select index (-1), level 1, and 10 as maxExp. The position is written as its number,
// GK as 3, so renumbering the enum would change what old files mean.
TEST(CoreRecords, AFreshCardIsWrittenAsItsTwelveMembersInOrder) {
    CardData card;
    card.cardName = "Bram Ostrowin";
    card.playPos = PositionEnum::GK;
    EXPECT_EQ(card.DumpJson(),
              "{\n"
              "  \"cardName\": \"Bram Ostrowin\",\n"
              "  \"playPos\": 3,\n"
              "  \"isOwnedByPlayer\": false,\n"
              "  \"addCashWhenBack\": false,\n"
              "  \"lastPosIndex\": -1,\n"
              "  \"currentLevel\": 1,\n"
              "  \"overall\": 0,\n"
              "  \"currentExp\": 0,\n"
              "  \"maxExp\": 10,\n"
              "  \"maxLevel\": 99,\n"
              "  \"indexInSelectUI\": -1,\n"
              "  \"indexInManager\": 0\n"
              "}");
}

// Order is checked on a fresh record, then two changed members are read back by name, where order
// no longer matters and plain json is enough.
TEST(CoreRecords, TheProgressRecordIsWrittenAsItsSevenMembersInOrder) {
    GameData data;
    EXPECT_EQ(keys_in_order(data.DumpJson()),
              (std::vector<std::string>{"enemyPowerIndex", "currentEnemyPower", "lastEnemyPower", "currentPlayerPower",
                                        "lastTutorialState", "lastScene", "tutorialComplete"}));
    data.enemyPowerIndex = 4;
    data.tutorialComplete = true;
    const auto j = nlohmann::json::parse(data.DumpJson());
    EXPECT_EQ(j["enemyPowerIndex"], 4);
    EXPECT_EQ(j["tutorialComplete"], true);
}

// A load merges into the record instead of resetting it, so a file with fewer members still loads
// and the rest keep what they held before.
TEST(CoreRecords, LoadingFillsOnlyTheMembersTheTextNamesAndIgnoresOthers) {
    CardData card;
    card.cardName = "Teo Valcarce";
    card.playPos = PositionEnum::Def;
    card.overall = 42;
    card.currentLevel = 7;
    // Two members change from their earlier values, level 7 to 9 and position Def to GK through
    // the number 3. shirtNumber belongs to no member and must be dropped without an error.
    card.LoadJsonFromText(R"({"currentLevel": 9, "isOwnedByPlayer": true, "shirtNumber": 4, "playPos": 3})");
    EXPECT_EQ(card.currentLevel, 9);
    EXPECT_TRUE(card.isOwnedByPlayer);
    EXPECT_EQ(card.playPos, PositionEnum::GK);
    EXPECT_EQ(card.overall, 42) << "a member the text leaves out keeps its value";
    EXPECT_EQ(card.cardName, "Teo Valcarce");
    EXPECT_EQ(keys_in_order(card.DumpJson()).size(), 12u) << "an unknown member is not carried into the record";

    GameData data;
    data.lastEnemyPower = 33;
    data.LoadJsonFromText(R"({"enemyPowerIndex": 3})");
    EXPECT_EQ(data.enemyPowerIndex, 3);
    EXPECT_EQ(data.lastEnemyPower, 33);
}

// The texts fail at different points: the empty and the cut one are not valid JSON, the others
// parse but have the wrong shape or type. There is no conversion between number and flag, so 1 is
// refused as a bool.
TEST(CoreRecords, TextThatDoesNotFitTheRecordFailsTheLoad) {
    const char* cases[] = {
        "",                                  // no JSON value
        "[1, 2]",                            // not an object
        R"({"overall": "high"})",            // a string for a number
        R"({"isOwnedByPlayer": 1})",         // a number for a flag
        R"({"cardName": "Ayo", "overall": )",  // cut short
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // A new card for each text keeps one failed load from affecting the next.
        CardData card;
        EXPECT_ANY_THROW(card.LoadJsonFromText(text));
    }
}

// The members set here differ from their defaults, so a load that did nothing would give a
// different dump and fail the comparison.
TEST(CoreRecords, AFileRoundTripsAndAMissingFileFails) {
    TempDir dir;
    CardData card;
    card.cardName = "Luca Marenzo";
    card.isOwnedByPlayer = true;
    card.lastPosIndex = 10;
    card.overall = 17;
    card.indexInManager = 10;
    const std::string path = (dir / LevelManager::CardFileName(10)).string();
    card.DumpJsonToFile(path);
    EXPECT_EQ(tl::read_text_file(path), card.DumpJson()) << "the file holds the dump and nothing else";

    CardData back;
    back.LoadJsonFromFile(path);
    EXPECT_EQ(back.DumpJson(), card.DumpJson());

    // A missing file must throw. Returning quietly would leave a default card that looks like a
    // loaded one.
    CardData untouched;
    EXPECT_ANY_THROW(untouched.LoadJsonFromFile((dir / "Card99.json").string()));
}

// One and two digit indexes get no padding. A changed name would leave existing saves unread,
// since the name is the link between a roster entry and its file.
TEST(CoreRecords, FileNamesUsePlainDecimalIndexes) {
    EXPECT_EQ(LevelManager::CardFileName(0), "Card0.json");
    EXPECT_EQ(LevelManager::CardFileName(10), "Card10.json");
    EXPECT_EQ(LevelManager::CardFileName(25), "Card25.json");
    EXPECT_EQ(LevelManager::GameDataFileName(), "GameData.json");
}

// The files the game saves when it is paused: the goalkeeper's card, entry 10's file name,
// and the progress record, each exactly as the record dumps itself.
TEST_F(GameTest, SavedFilesHoldExactlyEachRecordsOwnMembers) {
    start();
    // The pause is queued, so the save happens in the frame that follows and the files can be read
    // only after it.
    rt->queue_pause(true);
    frames(1);
    const auto& roster = *LevelManager::instance->allCards;
    ASSERT_EQ(roster[0]->playPos, PositionEnum::GK);

    const auto card0 = nlohmann::ordered_json::parse(tl::read_text_file(file("Card0.json")));
    EXPECT_EQ(card0["playPos"], 3);
    EXPECT_EQ(card0["cardName"], roster[0]->cardName);
    EXPECT_EQ(card0.size(), 12u);

    const std::string card10 = tl::read_text_file(file("Card10.json"));
    EXPECT_EQ(card10, roster[10]->DumpJson());
    // In this fresh squad entry 10 also has last position 10, which shows that the file belongs to
    // that entry and not to a neighbour.
    EXPECT_EQ(nlohmann::json::parse(card10)["lastPosIndex"], 10);
    EXPECT_FALSE(std::filesystem::exists(file("Card010.json")));

    const std::string progress = tl::read_text_file(file("GameData.json"));
    EXPECT_EQ(progress, LevelManager::instance->gameData->DumpJson());
    EXPECT_EQ(keys_in_order(progress).size(), 7u);
    // Searching backwards from position 0 can match only at the very start, so npos means the text
    // does not begin with those three bytes.
    EXPECT_EQ(progress.rfind("\xEF\xBB\xBF", 0), std::string::npos) << "no byte-order mark";
}
