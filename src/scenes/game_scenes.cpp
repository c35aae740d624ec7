#include "scenes/game_scenes.h"

#include <nlohmann/json.hpp>

#include "core/level_asset_create.h"
#include "core/level_manager.h"
#include "platform/io/json_record.h"
#include "platform/io/resource_list.h"
#include "platform/io/resources.h"
#include "platform/render/model_view.h"
#include "platform/render/particles.h"
#include "scenes/training_field.h"
#include "training/ball.h"
#include "training/midfielder_behaviour.h"
#include "scenes/ball_templates.h"
#include "scenes/commentated_match_scene.h"
#include "scenes/management_scene.h"
#include "scenes/match_scene.h"
#include "scenes/player_model.h"
#include "scenes/templates.h"

namespace {

// The roster's positions, read from the level data asset, pick each model's kit.
std::vector<int> roster_positions(tl::Resources& resources) {
    std::vector<int> positions;
    const auto file = resources.find_file("Scriptables/LevelAsset", {".json"});
    // Without the asset the list stays empty, and no model is then registered or equipped.
    if (!file) return positions;
    const nlohmann::json asset = nlohmann::json::parse(tl::read_text_file(*file));
    // A card without playPos counts as position 0, while an asset without allCards throws.
    for (const auto& card : asset.at("allCards")) positions.push_back(card.value("playPos", 0));
    return positions;
}

// Each picture and sound of the game's list that the asset folder lacks is said in the log
// as the game starts (it plays on without them: a missing picture draws blank).
void report_missing_resources(tl::Engine& engine, tl::Resources& resources) {
    const auto list = tl::read_resource_list(resources.asset_dir() / tl::kResourceListFile);
    if (list.empty()) {
        engine.log().write((resources.asset_dir() / tl::kResourceListFile).string() +
                           ": no list of the game's pictures and sounds");
        return;
    }
    for (const std::string& path : list)
        if (!resources.find_file(path, {tl::is_sound_path(path) ? ".wav" : ".pixels"}))
            engine.log().write(path + ": missing from " + resources.asset_dir().string());
}

// Every model's performer gets the game's drill behaviour, its limb anchors and a sweat
// effect on its head; its own ball becomes a training ball.
void equip_player_models(tl::Engine& engine, tl::Resources& resources, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        tl::Ref<tl::Object> model = resources.get_template("Models/Player" + std::to_string(i));
        if (!model) continue;
        tl::Object& performer = *model->child(0);
        model->child(1)->add_component<Ball>();
        auto& behaviour = performer.add_component<MidfielderBehaviour>();
        const auto anchors = player_limb_anchors(*model);
        for (tl::Object* a : anchors) behaviour.uzuvList.push_back(a);
        tl::Object& sweat = engine.create_object("Sweat", anchors[2]);
        sweat.set_local_position({0, 0.12f, 0.05f});
        behaviour.sweatFx = sweat.add_component<tl::ParticleSystem>(tl::ParticleSystem::sweat_drops());
        tl::set_render_layer(*model, kModelLayer);
    }
}

// The game's part of a dump-state file: the game state and every record.
void dump_game_state(tl::Resources& resources, nlohmann::json& out) {
    out["gameState"] = static_cast<int>(LevelManager::gamestate);
    auto asset = resources.get<LevelAssetCreate>("Scriptables/LevelAsset");
    // The dump then holds gameState alone.
    if (!asset) return;
    nlohmann::json cards = nlohmann::json::array();
    // DumpJson() gives text; parsing it nests each record as an object instead of a quoted string.
    for (const auto& card : *asset->allCards) cards.push_back(nlohmann::json::parse(card->DumpJson()));
    out["cards"] = cards;
    out["gameData"] = nlohmann::json::parse(asset->gameData->DumpJson());
}

}  // namespace

void register_game(tl::Runtime& runtime) {
    tl::Engine& engine = runtime.engine();
    tl::Resources& resources = runtime.get<tl::Resources>();
    resources.set_loader<LevelAssetCreate>(LevelAssetCreate::Load);
    report_missing_resources(engine, resources);
    const std::vector<int> positions = roster_positions(resources);
    register_player_models(engine, resources, positions, 7);
    equip_player_models(engine, resources, positions.size());
    register_templates(engine, resources);
    register_ball_templates(engine, resources);
    engine.register_scene(0, "Management", build_management_scene);
    engine.register_scene(1, "Match", build_match_scene);
    engine.register_scene(2, "CommentatedMatch", build_commentated_match_scene);
    tl::Resources* res = &resources;
    runtime.dump_game_state = [res](nlohmann::json& out) { dump_game_state(*res, out); };
}
