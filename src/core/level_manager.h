#pragma once
// The central controller of each scene: loads the level data asset, restores the records
// from their files, builds the management screen at its first activation, works out the
// opponent's power, and saves every record when the application pauses, loses focus or
// quits.
#include <memory>
#include <string>
#include <vector>

#include "core/card_data.h"
#include "core/game_data.h"
#include "core/game_types.h"
#include "core/level_asset_create.h"
#include "platform/core/component.h"

class LevelManager : public tl::ComponentT<LevelManager> {
public:
    static thread_local tl::Ref<LevelManager> instance;
    static thread_local GameState gamestate;

    bool isInXdScene = false;  // true for the match scene's level manager
    std::shared_ptr<LevelAssetCreate> levelAsset;
    std::shared_ptr<GameData> gameData;
    std::vector<std::shared_ptr<tl::Sprite>> posSprite;
    CardList allCards = std::make_shared<std::vector<std::shared_ptr<CardData>>>();
    std::vector<tl::Ref<tl::Object>> allModels;
    std::vector<std::shared_ptr<tl::Sprite>> cardSprites;
    std::vector<std::shared_ptr<tl::Material>> ballMats;
    std::vector<int> enemyDifficulties;
    tl::Ref<tl::Object> card;
    tl::Ref<tl::Object> playerBar;
    tl::Ref<tl::Object> ballObj;
    tl::Ref<tl::Object> waterBallObj;
    tl::Ref<tl::Object> goldBallObj;
    tl::Ref<tl::Object> levelUpText;
    tl::Ref<tl::Object> tutorialObj;
    tl::Ref<tl::Object> bonusText;

    void on_create() override;
    void on_start() override;
    void late_update() override;
    void on_app_pause(bool paused) override;
    void on_app_focus(bool focused) override;
    void on_app_quit() override;

    void SaveData();
    void LoadData();
    void SetValues();
    void SetGameToFirstData();
    void InstantiateCardsOnField(int index);
    void InstantiateCardsInHand(int index);
    void UpdatePowerData();
    void CreateLevel();
    void Victory(float delay);
    void Fail();
    int FindTotalScore();
    // The roster index of the first player owned beyond the first run's eleven (signed
    // during the guide, when it has not ended), or -1.
    int FirstSigning() const;
    // Reloads the active scene, saving first: the new scene reads the saved records, so a
    // reload without a save would take back what was played since.
    static void SaveAndReloadScene();

    // "Card" + i + ".json" and "GameData.json" in the data folder.
    static std::string CardFileName(int index);
    static std::string GameDataFileName();

    // Play is saved as it goes: a change to the records or the preference store (the
    // coins) is saved this long after it, with every other change of that time.
    static constexpr float kSaveDelay = 0.5f;

private:
    // The first-run values of roster entry `index` (its name and position stay).
    static void SetFirstRunCard(CardData& c, int index);
    uint64_t RecordsFingerprint() const;
    void PlaceTutorial();
    void CloneModel(int index);

    bool recordsSaved = false;      // the records came from the files or were saved since
    uint64_t savedFingerprint = 0;  // the records as the last save wrote them
    float unsavedFor = -1;          // seconds since the first change not saved yet; -1: none
};
