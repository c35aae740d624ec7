// The small lasting values in the preference store: what they read before anything is
// stored, the first-run defaults the game writes, and that stored values are kept.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "game_fixture.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"

namespace {

class Preferences : public GameTest {
protected:
    // The runtime and the game's scenes, with no scene loaded yet.
    void boot() {
        rt.reset();
        tl::RuntimeOptions options;
        options.headless = true;
        options.data_dir = dir.path();
        rt = std::make_unique<tl::Runtime>(options);
        register_game(*rt);
    }
    tl::Prefs& prefs() { return rt->get<tl::Prefs>(); }
    nlohmann::json prefs_file() { return nlohmann::json::parse(tl::read_text_file(file("prefs.json"))); }
};

}  // namespace

TEST_F(Preferences, AFreshStoreReadsItsDefaultsAndTheFirstSceneWritesTheFirstRunKeys) {
    boot();
    EXPECT_TRUE(prefs().values().empty());
    struct Read {
        const char* name;
        int (*read)();
        int missing;
    };
    const Read reads[] = {
        {"Level", GameManager::Level, 1},           {"FirstStart", GameManager::FirstStart, 0},
        {"MatchWon", GameManager::MatchWon, 0},     {"MatchWonCount", GameManager::MatchWonCount, 1},
        {"TotalCoin", GameManager::TotalCoin, 0},   {"RandomLevel", GameManager::RandomLevel, 0},
        {"PreviousLevel", GameManager::PreviousLevel, 1}, {"Vibration", GameManager::Vibration, 1},
        {"Sound", GameManager::Sound, 1},
    };
    for (const Read& r : reads) EXPECT_EQ(r.read(), r.missing) << r.name;

    rt->engine().load_scene_now(0);
    frames(2);
    EXPECT_EQ(GameManager::PreviousLevel(), 0) << "the creation step stores 0, not the read default";
    EXPECT_EQ(GameManager::MatchWonCount(), 1);
    EXPECT_EQ(GameManager::TotalCoin(), 0);
    // The first-run save holds the defaults; the first start is counted in memory and joins
    // the next save, so a game that ends before it repeats the first start.
    nlohmann::json saved{{"level", 1},     {"vibration", 1},     {"soundLevel", 1}, {"brickIndex", 0},
                         {"matchWon", 0},  {"randomLevel", 0},   {"previousLevel", 0}, {"firstStart", 0}};
    EXPECT_EQ(prefs_file(), saved);
    EXPECT_EQ(GameManager::FirstStart(), 1);
    quit();
    // The multiplier and the balance are still unstored.
    EXPECT_EQ(prefs_file(), (nlohmann::json{{"level", 1},
                                            {"vibration", 1},
                                            {"soundLevel", 1},
                                            {"brickIndex", 0},
                                            {"matchWon", 0},
                                            {"randomLevel", 0},
                                            {"previousLevel", 0},
                                            {"firstStart", 1}}));
}

TEST_F(Preferences, StoredValuesOutliveRestartsAndASecondGameManager) {
    {
        std::ofstream out(file("prefs.json"));
        out << R"({"level": 5, "previousLevel": 2, "matchWonCount": 3, "firstStart": 0})";
    }
    start();
    EXPECT_EQ(GameManager::Level(), 5);
    EXPECT_EQ(GameManager::PreviousLevel(), 2);
    EXPECT_EQ(GameManager::MatchWonCount(), 3);
    GameManager::Sound(0);
    GameManager::TotalCoin(250);

    // A reload builds the scene's GameManager again; the first one stays, and nothing changes.
    tl::Ref<GameManager> first = GameManager::instance;
    rt->engine().load_scene(0);
    frames(3);
    EXPECT_EQ(GameManager::instance.get(), first.get());
    EXPECT_EQ(GameManager::Sound(), 0);

    quit();
    start();
    EXPECT_EQ(GameManager::Sound(), 0);
    EXPECT_EQ(GameManager::TotalCoin(), 250);
    EXPECT_EQ(GameManager::Level(), 5);
    EXPECT_EQ(GameManager::PreviousLevel(), 2);
}
