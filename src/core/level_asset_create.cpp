/*
 * Builds the level asset from one JSON file: it finds and parses the file, turns the listed paths
 * into templates, sprites and materials through the resource store, and fills the records from
 * embedded objects. List order is kept, which matters because a card and its model are found by
 * the same index.
 */
#include "core/level_asset_create.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/io/files.h"
#include "platform/io/resources.h"
#include "platform/render/material.h"
#include "platform/ui/sprite.h"

namespace {

std::vector<std::string> paths(const nlohmann::json& j, const char* key) {
    std::vector<std::string> out;
    // A missing key gives an empty list, but an entry that is not a string throws.
    if (j.contains(key))
        for (const auto& p : j.at(key)) out.push_back(p.get<std::string>());
    return out;
}

}  // namespace

std::shared_ptr<LevelAssetCreate> LevelAssetCreate::Load(tl::Resources& resources, const std::string& path) {
    const auto file = resources.find_file(path, {".json"});
    if (!file) throw std::runtime_error("level data asset " + path + ".json not found in " + resources.asset_dir().string());
    const std::string text = tl::read_text_file(*file);
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // The parser's message does not say which file it was reading, so the path is put in
        // front.
        throw std::runtime_error(file->string() + ": " + e.what());
    }

    auto asset = std::make_shared<LevelAssetCreate>();
    auto templ = [&](const std::string& p) { return resources.get_template(p); };
    for (const auto& p : paths(j, "levelPrefabs")) asset->levelPrefabs.push_back(templ(p));
    for (const auto& p : paths(j, "posSprite")) asset->posSprite.push_back(resources.get<tl::Sprite>(p));
    // The roster and enemyDifficulties are required, as at() throws without them; the path lists
    // and gameData may be absent.
    for (const auto& card : j.at("allCards")) {
        auto record = std::make_shared<CardData>();
        // Turned back into text so that it takes the same loading path as a saved record.
        record->LoadJsonFromText(card.dump());
        asset->allCards->push_back(record);
    }
    for (const auto& p : paths(j, "allModels")) asset->allModels.push_back(templ(p));
    for (const auto& p : paths(j, "cardSprites")) asset->cardSprites.push_back(resources.get<tl::Sprite>(p));
    asset->enemyDifficulties = j.at("enemyDifficulties").get<std::vector<int>>();
    for (const auto& p : paths(j, "ballMats")) asset->ballMats.push_back(resources.get<tl::Material>(p));
    asset->card = templ(j.value("card", ""));
    asset->playerBar = templ(j.value("playerBar", ""));
    asset->ballObj = templ(j.value("ballObj", ""));
    asset->waterBallObj = templ(j.value("waterBallObj", ""));
    asset->goldBallObj = templ(j.value("goldBallObj", ""));
    asset->levelUpText = templ(j.value("levelUpText", ""));
    asset->bonusText = templ(j.value("bonusText", ""));
    asset->tutorialObj = templ(j.value("tutorialObj", ""));
    // Without this key the record keeps its member defaults.
    if (j.contains("gameData")) asset->gameData->LoadJsonFromText(j.at("gameData").dump());
    return asset;
}
