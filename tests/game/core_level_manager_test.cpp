// The level manager: the first start on any roster, later starts with and without the
// tutorial complete, the opponent's power at and past the end of its table, when the
// records are saved, and what a missing or broken file costs at a later start.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/level_asset_create.h"
#include "core/level_manager.h"
#include "game_fixture.h"
#include "match/match_panel.h"
#include "platform/io/files.h"
#include "platform/io/resources.h"
#include "settings/ui_scaler.h"
#include "team/card.h"
#include "team/card_panel.h"
#include "team/positions.h"
#include "team/positions_mom.h"
#include "training/midfielder_behaviour.h"
#include "training/player.h"
#include "tutorial/tutorial_panel.h"

namespace {

// A smaller level data asset: the shipped one cut to its first entries, with its own
// opponent power table.
struct AssetCut {
    // How many entries are left. It is meant to be no more than the asset holds, since resize
    // would fill up a longer list with empty entries.
    size_t roster = 0;
    // Empty leaves the asset's own table in place.
    std::vector<int> powers;
};

class LevelManagerTest : public GameTest {
protected:
    // Unset, start_cut is the ordinary start. A test sets it before its first start_cut and may
    // keep it for later restarts.
    std::optional<AssetCut> cut;

    // Starts the game like GameTest::start, with the cut asset in place of the shipped one.
    void start_cut(int scene = 0) {
        // Nothing to cut, so the fixture's own start does the work. The steps below exist because
        // the asset has to be changed between registration and the loading of the scene.
        if (!cut) return start(1, scene);
        rt.reset();
        tl::RuntimeOptions options;
        options.headless = true;
        options.data_dir = dir.path();
        rt = std::make_unique<tl::Runtime>(options);
        register_game(*rt);
        auto& resources = rt->get<tl::Resources>();
        auto asset = LevelAssetCreate::Load(resources, "Scriptables/LevelAsset");
        // The three lists are cut to one length because they run side by side, one entry per
        // player. Leaving one longer or shorter would pair a card with no model or no sprite.
        asset->allCards->resize(cut->roster);
        asset->allModels.resize(cut->roster);
        asset->cardSprites.resize(cut->roster);
        if (!cut->powers.empty()) asset->enemyDifficulties = cut->powers;
        // Put back under the path it was loaded from, before the scene loads, so that the level
        // manager starts on the shortened roster.
        resources.add<LevelAssetCreate>("Scriptables/LevelAsset", asset);
        rt->engine().load_scene_now(scene);
        frames(2);
    }

    std::vector<std::shared_ptr<CardData>>& roster() { return *LevelManager::instance->allCards; }
    GameData& progress() { return *LevelManager::instance->gameData; }

    // Changes members of a saved record in its file.
    void edit(const std::string& name, const nlohmann::json& changes) {
        // Meant for the time between two runs: a game still running would write its own records
        // over the change at quit. Members not named stay as they are, and the backup is not
        // touched.
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(tl::read_text_file(file(name)));
        for (const auto& [key, value] : changes.items()) j[key] = value;
        tl::write_file_atomic(file(name), j.dump(2));
    }

    // Lines of this run's log that mention `text`.
    long log_lines_with(const std::string& text) {
        // The log belongs to the current runtime, so the count starts anew with each start. The
        // text may stand anywhere in the line.
        const auto& lines = rt->engine().log().lines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    // Gives null for an empty slot, for one holding two or more objects, and for a child without a
    // Card. A test that asserts the result is not null thus also proves that the slot holds
    // exactly one object.
    static const Card* card_of(const tl::Object& holder) {
        return holder.child_count() == 1 ? holder.child(0)->get_component<Card>() : nullptr;
    }
    // at() throws on an index past the last slot; a negative one becomes a huge size_t and throws
    // too.
    tl::Object& slot(int i) { return PositionsMom::instance->allPositions.at(static_cast<size_t>(i))->object(); }

    void expect_one_model_per_entry() {
        const auto& models = Player::instance->playerModels;
        // A failed ASSERT in here leaves this helper but not the test that called it. It has to
        // come first all the same, as the loop indexes `models` by position.
        ASSERT_EQ(models.size(), roster().size());
        for (size_t i = 0; i < models.size(); ++i) {
            ASSERT_TRUE(models[i]) << i;
            EXPECT_FALSE(models[i]->active_self()) << i;
            // The index ties each model to its roster entry, so the right number of models in the
            // wrong order fails as well.
            EXPECT_EQ(models[i]->child(0)->get_component<MidfielderBehaviour>()->savedIndex, static_cast<int>(i));
        }
    }
};

}  // namespace

TEST_F(LevelManagerTest, AFirstStartOnAFifteenEntryRosterOwnsTheFirstElevenAndSavesFifteenCards) {
    // Fifteen is enough for the first eleven and leaves four unowned entries, 11 to 14. The
    // opponent table is not replaced.
    cut = AssetCut{15, {}};
    start_cut();
    ASSERT_EQ(roster().size(), 15u);
    for (size_t i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        const CardData& c = *roster()[i];
        EXPECT_EQ(c.isOwnedByPlayer, i < 11);
        EXPECT_EQ(c.lastPosIndex, i < 11 ? static_cast<int>(i) : -1);
        if (i < 11) {  // the others carry what the shop offers them at
            EXPECT_EQ(c.overall, 1);
            EXPECT_EQ(c.currentLevel, 1);
        }
        EXPECT_EQ(c.indexInManager, static_cast<int>(i));
        EXPECT_TRUE(std::filesystem::exists(file(LevelManager::CardFileName(static_cast<int>(i)))));
    }
    // Card14.json is the last one for fifteen entries. A Card15.json would mean that a fixed
    // roster size was used when saving.
    EXPECT_FALSE(std::filesystem::exists(file("Card15.json")));
    EXPECT_TRUE(std::filesystem::exists(file("GameData.json")));
    EXPECT_EQ(GameManager::FirstStart(), 1);
    EXPECT_EQ(Player::instance->ownedCards.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        const Card* c = card_of(slot(i));
        ASSERT_NE(c, nullptr) << i;
        // Compares addresses, not contents: the card on the slot must share the roster's record,
        // or a change made through one would be missed by the other.
        EXPECT_EQ(c->cardData.get(), roster()[static_cast<size_t>(i)].get());
    }
    expect_one_model_per_entry();
    ASSERT_TRUE(TutorialPanel::instance) << "the first start places the tutorial overlay";
}

TEST_F(LevelManagerTest, ALaterStartWithTheTutorialCompleteRestoresTheSquadFromItsFiles) {
    start();
    // The files can be edited once the game has quit; before that, its own save would replace the
    // edits.
    quit();
    edit("Card3.json", {{"lastPosIndex", -1}});                                     // benched
    edit("Card4.json", {{"overall", 7}, {"currentLevel", 3}});                     // still on slot 4
    edit("Card12.json", {{"isOwnedByPlayer", true}, {"overall", 5}});              // bought, in the hand
    edit("GameData.json", {{"tutorialComplete", true}, {"enemyPowerIndex", 2}});

    start();
    EXPECT_FALSE(TutorialPanel::instance) << "no tutorial once it is complete";
    EXPECT_EQ(roster()[4]->overall, 7);
    EXPECT_EQ(roster()[12]->overall, 5);
    EXPECT_EQ(progress().enemyPowerIndex, 2);

    // Owned cards: the ten left on the pitch and two in the hand; unowned entries get none.
    const auto& owned = Player::instance->ownedCards;
    // Eleven from the first start and the one bought make twelve. Card 3 still counts: a position
    // of -1 takes it off the pitch, not out of the squad.
    ASSERT_EQ(owned.size(), 12u);
    for (size_t i = 0; i < owned.size(); ++i) EXPECT_TRUE(roster()[static_cast<size_t>(owned[i]->cardData->indexInManager)]->isOwnedByPlayer);
    EXPECT_EQ(slot(3).child_count(), 0);
    const Card* on4 = card_of(slot(4));
    ASSERT_NE(on4, nullptr);
    EXPECT_EQ(on4->cardData.get(), roster()[4].get());
    EXPECT_FALSE(on4->isOnCardPanel);

    const auto& hand = CardPanel::instance->cardsInContent;
    // Card 3 was benched by the edit; card 12 was never placed, so its position is still the -1 of
    // the first start.
    ASSERT_EQ(hand.size(), 2u);
    std::vector<int> inHand;
    for (const auto& c : hand) {
        EXPECT_TRUE(c->isOnCardPanel);
        EXPECT_EQ(c->object().parent(), &CardPanel::instance->scrollRect->content->object());
        inHand.push_back(c->cardData->indexInManager);
    }
    // Sorted because the order in the hand is not what is tested, just who is in it.
    std::sort(inHand.begin(), inHand.end());
    EXPECT_EQ(inHand, (std::vector<int>{3, 12}));

    expect_one_model_per_entry();
}

TEST_F(LevelManagerTest, ALaterStartDuringTheTutorialStartsTheSquadOverAndPlacesTheTutorial) {
    start();
    quit();
    // Both edits would be kept by a start that restores the squad, so finding card 3 on its slot
    // with a rating of 1 shows that the squad was started over.
    edit("Card3.json", {{"lastPosIndex", -1}, {"overall", 9}});
    // The guide's own match: no more (a squad with more has finished the guide).
    edit("GameData.json", {{"enemyPowerIndex", 1}, {"lastEnemyPower", 24}, {"lastTutorialState", 1}});

    start();
    for (size_t i = 0; i < roster().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(roster()[i]->isOwnedByPlayer, i < 11);
        EXPECT_EQ(roster()[i]->lastPosIndex, i < 11 ? static_cast<int>(i) : -1);
        // Players not yet signed carry the rating the shop offers them at.
        if (i < 11) {
            EXPECT_EQ(roster()[i]->overall, 1);
        }
    }
    // The two match values go back to 0 from 1 and 24, while the step below keeps its 1. The reset
    // must therefore leave that one member of the record alone.
    EXPECT_EQ(progress().enemyPowerIndex, 0);
    EXPECT_EQ(progress().lastEnemyPower, 0);
    EXPECT_EQ(progress().lastTutorialState, 1) << "the tutorial's resume point is kept";
    EXPECT_EQ(Player::instance->ownedCards.size(), 11u);
    EXPECT_TRUE(CardPanel::instance->cardsInContent.empty());
    const Card* on3 = card_of(slot(3));
    ASSERT_NE(on3, nullptr);
    EXPECT_EQ(on3->cardData.get(), roster()[3].get());
    expect_one_model_per_entry();

    ASSERT_TRUE(TutorialPanel::instance);
    tl::Object& overlay = TutorialPanel::instance->object();
    tl::Object& root = UIScaler::instance->object();
    EXPECT_EQ(overlay.parent(), &root);
    // With six children, for example, the overlay sits at index 4 and the last child at 5.
    EXPECT_EQ(overlay.sibling_index(), root.child_count() - 2) << "just below the interface's last child";
}

TEST_F(LevelManagerTest, DuringTheTutorialAStartInTheWrongSceneGoesToTheTutorialsScene) {
    start();
    quit();
    // The tutorial is still unfinished in this record, and the start below asks for no scene of
    // its own, so the saved number decides where the game ends up.
    edit("GameData.json", {{"lastScene", 1}});
    start();
    EXPECT_EQ(rt->engine().active_scene_index(), 1);
    // Asserted before use: the change of scene replaces the level manager, and the checks below
    // read the new one.
    ASSERT_TRUE(LevelManager::instance);
    EXPECT_TRUE(LevelManager::instance->isInXdScene);
    EXPECT_FALSE(Player::instance) << "the match scene's level manager builds no squad";
    EXPECT_EQ(progress().lastScene, 1) << "the records were loaded";
}

TEST_F(LevelManagerTest, TheOpponentsPowerComesFromTheTableUntilItIsUsedUp) {
    // All 26 entries stay; just the power table is replaced, by five values, so that its end is
    // known to the test.
    cut = AssetCut{26, {50, 60, 70, 80, 90}};
    start_cut();
    quit();
    struct Case {
        int wins;
        int lastBeaten;
        int power;
    };
    // With 4 wins the power is entry 4, which is 90. With 5 wins there is no entry, so it is 90 +
    // 10 = 100. With 7 it is 120 + 10 = 130: past the table the number of wins no longer matters,
    // only the last opponent beaten.
    const Case cases[] = {
        {0, 0, 50},
        {4, 80, 90},    // the table's last entry
        {5, 90, 100},   // past the table: the last beaten opponent + 10
        {7, 120, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wins);
        // The folder is carried from case to case, so each one sets all three members and leaves
        // nothing over from the case before.
        edit("GameData.json", {{"tutorialComplete", true}, {"enemyPowerIndex", c.wins}, {"lastEnemyPower", c.lastBeaten}});
        start_cut();
        EXPECT_EQ(progress().currentEnemyPower, c.power);
        // Past the table the match panel must hold the same number as the record; within it the
        // two are not compared.
        if (c.wins >= 5) {
            EXPECT_EQ(MatchPanel::instance->randomEnemyPower, c.power);
        }
        // The game has to be over before the next case edits its file.
        quit();
    }
}

TEST_F(LevelManagerTest, TheRecordsAreSavedWhenTheGamePausesLosesFocusOrQuitsButNotWhenItComesBack) {
    start();
    // With the files removed, finding them after the event proves that it wrote them; a file left
    // from an earlier save would prove nothing.
    auto clear = [&] {
        for (size_t i = 0; i < roster().size(); ++i)
            std::filesystem::remove(file(LevelManager::CardFileName(static_cast<int>(i))));
        std::filesystem::remove(file("GameData.json"));
    };
    auto all_saved = [&] {
        for (size_t i = 0; i < roster().size(); ++i)
            if (!std::filesystem::exists(file(LevelManager::CardFileName(static_cast<int>(i))))) return false;
        return std::filesystem::exists(file("GameData.json"));
    };
    // Stricter than the opposite of all_saved: a single card file is enough to fail, so a save
    // that stopped halfway is not taken for none.
    auto nothing_saved = [&] {
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            if (name.starts_with("Card") || name == "GameData.json") return false;
        }
        return true;
    };

    struct Event {
        const char* name;
        // Pause and focus share this signature, so one loop can drive both. Mind the opposite
        // senses: pause saves on true, focus saves on false.
        void (tl::Runtime::*queue)(bool);
        bool value;
        bool saves;
    };
    const Event events[] = {
        {"pause", &tl::Runtime::queue_pause, true, true},
        {"resume", &tl::Runtime::queue_pause, false, false},
        {"blur", &tl::Runtime::queue_focus, false, true},
        {"focus", &tl::Runtime::queue_focus, true, false},
    };
    for (const Event& e : events) {
        SCOPED_TRACE(e.name);
        clear();
        // A value set in memory just before the event. Reading 30 back from the file shows that
        // the save took the state of this moment.
        roster()[5]->overall = 30;
        (rt.get()->*e.queue)(e.value);
        // The event is queued, not handled at once; it takes a frame to have its effect.
        frames(1);
        if (e.saves) {
            EXPECT_TRUE(all_saved());
            EXPECT_EQ(nlohmann::json::parse(tl::read_text_file(file("Card5.json")))["overall"], 30);
        } else {
            EXPECT_TRUE(nothing_saved());
        }
    }
    // Quit takes no flag, so it stands outside the table.
    clear();
    rt->queue_quit();
    frames(1);
    EXPECT_TRUE(all_saved()) << "quit";
}

TEST_F(LevelManagerTest, AMissingOrBrokenFileAtALaterStartCostsOnlyThatFile) {
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup ? "with the last save's backup" : "without a backup");
        // Each pass begins with a first start in an empty folder, so that no .bad file of the pass
        // before can satisfy a check.
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
        start();
        quit();
        edit("GameData.json", {{"tutorialComplete", true}, {"enemyPowerIndex", 2}});
        edit("Card4.json", {{"overall", 7}});
        // Both texts are taken before the damage. The two cards were not edited after the quit, so
        // this is also what the last save put in the backup.
        const std::string card5 = tl::read_text_file(file("Card5.json"));
        const std::string card6 = tl::read_text_file(file("Card6.json"));
        std::filesystem::remove(file("Card5.json"));
        // Well-formed JSON with a word where the rating belongs, so the file fails on the type and
        // not on the syntax.
        tl::write_file_atomic(file("Card6.json"), R"({"cardName": "Milo Brantz", "overall": "high"})");
        if (!backup) std::filesystem::remove(file("save.backup"));
        // Read after the edits and right before the start, so the later comparison shows any
        // rewriting of the healthy files.
        const std::string card4 = tl::read_text_file(file("Card4.json"));
        const std::string progressText = tl::read_text_file(file("GameData.json"));

        start();
        EXPECT_EQ(log_lines_with("Card5.json"), 1);
        EXPECT_EQ(log_lines_with("Card6.json"), 1);
        // Card 5 had no file left to keep aside; card 6 had one, and it is kept whether or not
        // there is a backup.
        EXPECT_FALSE(std::filesystem::exists(file("Card5.json.bad")));
        EXPECT_TRUE(std::filesystem::exists(file("Card6.json.bad")));
        if (backup) {
            // Both are back as the last save left them.
            EXPECT_EQ(tl::read_text_file(file("Card5.json")), card5);
            EXPECT_EQ(tl::read_text_file(file("Card6.json")), card6);
        } else {
            // Without a backup the start leaves both files absent. They come with the next save,
            // which the pause below brings about.
            EXPECT_FALSE(std::filesystem::exists(file("Card5.json")));
            EXPECT_FALSE(std::filesystem::exists(file("Card6.json")));
        }
        // The rest loaded as saved, and their files are untouched.
        EXPECT_EQ(roster()[4]->overall, 7);
        EXPECT_EQ(progress().enemyPowerIndex, 2);
        EXPECT_EQ(tl::read_text_file(file("Card4.json")), card4);
        EXPECT_EQ(tl::read_text_file(file("GameData.json")), progressText);
        // The two records go on with what the game held (or the backup): the asset's names.
        EXPECT_EQ(roster()[5]->cardName, "Rafe Okonde");
        EXPECT_EQ(roster()[6]->cardName, "Milo Brantz");

        rt->queue_pause(true);
        frames(1);
        // The file must equal what the record in memory would write now, so it was made from the
        // running game and not copied from somewhere.
        EXPECT_EQ(tl::read_text_file(file("Card5.json")), roster()[5]->DumpJson());
        EXPECT_EQ(tl::read_text_file(file("Card6.json")), roster()[6]->DumpJson());
        EXPECT_TRUE(std::filesystem::exists(file("Card6.json.bad"))) << "the broken file stays aside";
        quit();
    }
}

TEST_F(LevelManagerTest, AReloadWhileTrainingRunsFastStartsTheSquadScreenAtNormalSpeed) {
    start_past_welcome();
    // Training holds the game at up to 2.6 times; a reward collected or a retry reloads the
    // screen in the middle of it.
    rt->engine().time().time_scale = 2.6f;
    rt->engine().load_scene(0);
    // load_scene only asks for the change, unlike load_scene_now, so the game needs some frames to
    // carry it out.
    frames(3);
    EXPECT_FLOAT_EQ(rt->engine().time().time_scale, 1.0f);
}

TEST_F(LevelManagerTest, APowerCutAtAnyMomentOfTrainingLosesAtMostTheLastSecond) {
    // What the files would hold if the game stopped now: every record's text and the coins.
    auto in_memory = [&] {
        // The pieces are joined in the same order as in on_disk below: cards by index, progress,
        // coins. The two strings can be compared only while both keep that order.
        std::string s;
        for (const auto& c : roster()) s += c->DumpJson();
        return s + progress().DumpJson() + std::to_string(GameManager::TotalCoin());
    };
    // Noted while the game runs, because on_disk is called after the runtime is gone and can no
    // longer ask the level manager.
    size_t roster_size = 0;
    auto on_disk = [&] {
        std::string s;
        for (size_t i = 0; i < roster_size; ++i)
            s += tl::read_text_file(file(LevelManager::CardFileName(static_cast<int>(i))));
        // A store without the coin member counts as 0 coins; a missing or broken store makes the
        // parse throw, which fails the test.
        const auto prefs = nlohmann::json::parse(tl::read_text_file(file("prefs.json")));
        return s + tl::read_text_file(file("GameData.json")) + std::to_string(prefs.value("totalCoin", 0));
    };
    // A fixed seed, so the generator gives the same numbers each time and a failing run can be
    // repeated.
    std::mt19937 random(19);
    int changes = 0;
    for (int run = 0; run < 6; ++run) {
        // At least 60 frames, one second, pass before the cut, so the files have had time to be
        // written during training.
        const int cut_at = std::uniform_int_distribution<int>(60, 1500)(random);
        SCOPED_TRACE(testing::Message() << "power cut after " << cut_at << " frames of training");
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
        start_past_welcome();
        tap(centre("Canvas/UIMain/Field/Positions/Slot[5]/Card"));
        seconds(1);
        tap(centre("Canvas/UIMain/TrainingCard/Train"));
        seconds(2);
        // Stops here if the taps missed, since the rest would then compare states in which nothing
        // happens.
        ASSERT_TRUE(Player::instance->currentlyTraining);
        roster_size = roster().size();
        // Holds of 1.5 s and rests of 1 s: balls, experience, level-ups and their coins.
        std::vector<std::string> seen;
        for (int f = 0; f < cut_at; ++f) {
            // The pointer goes down at frame 0 of each 150 and up at frame 90: 90 frames held and
            // 60 at rest, which are the 1.5 s and 1 s at 60 frames a second.
            if (f % 150 == 0) rt->input().feed_pointer_down({540, 1100});
            if (f % 150 == 90) rt->input().feed_pointer_up();
            frames(1);
            // One entry per frame, taken after it has run, so seen[f] is the state at the end of
            // frame f.
            seen.push_back(in_memory());
            if (f > 0 && seen[static_cast<size_t>(f)] != seen[static_cast<size_t>(f - 1)]) ++changes;
        }
        rt.reset();  // no quit, no save of its own
        const std::string saved = on_disk();
        bool recent = false;
        // The window is one second of 60 frames and one more. A cut after 1000 frames looks at
        // entries 939 to 999; a cut after 60 would begin at -1, so the start is held at 0. An
        // exact match with one entry also rules out files written at different moments.
        for (int f = std::max(0, cut_at - 61); f < cut_at; ++f) recent = recent || seen[static_cast<size_t>(f)] == saved;
        EXPECT_TRUE(recent) << "the files hold a state older than a second";
    }
    // Counted over all six runs. If training changed nothing, any old save would match and the
    // checks above would pass without testing anything.
    EXPECT_GT(changes, 20) << "training changed the records and the coins as it went";
}
