#pragma once
// The level data asset ("Scriptables/LevelAsset"): the roster, its models and pictures,
// the position badges, the opponent power table, the ball looks and the templates. It
// is loaded once and stays in memory across scene loads, and with it the records.
#include <memory>
#include <string>
#include <vector>

#include "core/card_data.h"
#include "core/game_data.h"
#include "platform/core/handle.h"

namespace tl {
class Object;
class Resources;
struct Sprite;
struct Material;
}  // namespace tl

class LevelAssetCreate {
public:
    std::vector<tl::Ref<tl::Object>> levelPrefabs;
    std::vector<std::shared_ptr<tl::Sprite>> posSprite;
    CardList allCards = std::make_shared<std::vector<std::shared_ptr<CardData>>>();
    std::vector<tl::Ref<tl::Object>> allModels;
    std::vector<std::shared_ptr<tl::Sprite>> cardSprites;
    std::vector<int> enemyDifficulties;
    std::vector<std::shared_ptr<tl::Material>> ballMats;
    tl::Ref<tl::Object> card;
    tl::Ref<tl::Object> playerBar;
    tl::Ref<tl::Object> ballObj;
    tl::Ref<tl::Object> waterBallObj;
    tl::Ref<tl::Object> goldBallObj;
    tl::Ref<tl::Object> levelUpText;
    tl::Ref<tl::Object> bonusText;
    tl::Ref<tl::Object> tutorialObj;
    std::shared_ptr<GameData> gameData = std::make_shared<GameData>();

    // Reads the asset's JSON (pictures, materials and templates by their resource paths).
    // Throws with the file name when the asset is missing or malformed.
    static std::shared_ptr<LevelAssetCreate> Load(tl::Resources& resources, const std::string& path);
};
