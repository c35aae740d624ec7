// The management screen's logic with a roster of 200 cards, every one owned: eleven on
// the pitch and the rest in the hand, the hand open. One frame of the game at rest (the
// frame's update, value animations, layouts, pointer routing), no drawing: what a big
// squad costs the game when nothing happens, which layouts should not spend.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/card_data.h"
#include "core/level_manager.h"
#include "platform/app/runtime.h"
#include "platform/core/rect_transform.h"
#include "scenes/game_scenes.h"
#include "team/card_panel.h"
#include "training/player.h"
#include "tutorial/tutorial_panel.h"

namespace {

using namespace tl;
namespace fs = std::filesystem;

constexpr int kRoster = 200;

// The game's assets with a level asset of kRoster cards (names, pictures and models
// repeat the authored ones).
fs::path big_roster_assets(const fs::path& dir) {
    const fs::path source = TOUCHLINE_DEFAULT_ASSET_DIR;
    fs::remove_all(dir);
    fs::create_directories(dir / "Scriptables");
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "Scriptables") fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
    nlohmann::json level = nlohmann::json::parse(std::ifstream(source / "Scriptables/LevelAsset.json"));
    const nlohmann::json cards = level["allCards"], models = level["allModels"], sprites = level["cardSprites"];
    level["allCards"] = level["allModels"] = level["cardSprites"] = nlohmann::json::array();
    for (int i = 0; i < kRoster; ++i) {
        const size_t k = static_cast<size_t>(i) % cards.size();
        nlohmann::json card = cards[k];
        card["cardName"] = card["cardName"].get<std::string>() + " " + std::to_string(i / static_cast<int>(cards.size()) + 1);
        level["allCards"].push_back(card);
        level["allModels"].push_back(models[k]);
        level["cardSprites"].push_back(sprites[k]);
    }
    std::ofstream(dir / "Scriptables/LevelAsset.json") << level.dump(2);
    return dir;
}

std::unique_ptr<Runtime> start(const fs::path& assets, const fs::path& data) {
    RuntimeOptions o;
    o.asset_dir = assets;
    o.data_dir = data;
    auto rt = std::make_unique<Runtime>(o);
    register_game(*rt);
    rt->engine().load_scene_now(0);
    rt->step_seconds(0.5f);
    return rt;
}

void tap(Runtime& rt, Vec2 at) {
    rt.input().feed_pointer_down(at);
    rt.step_frame();
    rt.input().feed_pointer_up();
    rt.step_frame();
}

void BM_BigRosterLogic(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / "touchline-roster-bench";
    const fs::path assets = big_roster_assets(root / "assets");
    fs::create_directories(root / "data");
    {
        // A first start past the welcome; then every card is made owned and saved.
        auto rt = start(assets, root / "data");
        tap(*rt, {540, 1200});
        rt->step_seconds(0.3f);
        TutorialPanel& tutorial = *TutorialPanel::instance;
        while (tutorial.tutorialState + 1 < tutorial.object().child_count()) tutorial.ChangeTutorialState();
        rt->step_frame();
        tap(*rt, {540, 1200});
        rt->step_seconds(1);
        for (auto& c : *LevelManager::instance->allCards) c->isOwnedByPlayer = true;
        rt->queue_quit();
        rt->step_frame();
    }
    auto rt = start(assets, root / "data");
    const Object& bench = *rt->engine().find_path("Canvas/UIMain/SidePanelsParent/BenchButton");
    const Rect r = bench.rect()->world_rect();
    tap(*rt, {r.x + r.w * 0.5f, rt->screen_size().y - (r.y + r.h * 0.5f)});
    rt->step_seconds(2);
    for (auto _ : state) rt->step_frame();
    state.counters["hand"] = static_cast<double>(CardPanel::instance->cardsInContent.size());
    state.counters["owned"] = static_cast<double>(Player::instance->ownedCards.size());
    rt.reset();
    fs::remove_all(root);
}

}  // namespace

BENCHMARK(BM_BigRosterLogic)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true)->MinTime(1.0);
