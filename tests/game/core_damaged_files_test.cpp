// Damaged saved files: each kind of damage to each kind of file costs at most that file's
// content, and usually nothing (it comes back from the last save); the other files are not
// touched; a value out of bounds is refused or clamped; and a lost preference store or
// progress record never sends a squad down the first-run path.
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "game_fixture.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/io/save_store.h"
#include "team/positions.h"
#include "team/positions_mom.h"
#include "training/player.h"

namespace fs = std::filesystem;

namespace {

// Maps file name to text for the cards, the progress record and the preference store. Comparing
// two such maps checks which files exist and their exact text at once. The backup and the log are
// left out, so they may differ between runs.
std::map<std::string, std::string> read_folder(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // A card's name must also end in .json, so a copy kept aside such as Card2.json.bad is
        // passed over. The status is that of the link itself: a record still standing as a symlink
        // or a folder is missing from the map and the comparison fails.
        if ((name.starts_with("Card") && name.ends_with(".json")) || name == "GameData.json" || name == "prefs.json")
            if (fs::is_regular_file(fs::symlink_status(e.path()))) files[name] = tl::read_text_file(e.path());
    }
    return files;
}

// Overwrites in place; the temporary stream closes at the end of the statement, so the text is in
// the file on return. It writes through a symlink, so a case that swaps the file for something
// else removes it first.
void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

class DamagedFiles : public GameTest {
protected:
    // Both folders stand side by side in the fixture's `dir`. A file put one level above `data` is
    // therefore outside the game's folder and outlives the clearing of `data`.
    fs::path saved = dir / "saved";
    fs::path data = dir / "data";
    // The texts of `saved`, read once in SetUp. The tests use them both as the expected result and
    // as the source of the damaged versions, so no case may change them.
    std::map<std::string, std::string> original;

    // A squad past the guided first run, with a trained card, three wins and coins, saved
    // and kept as the folder every case starts from.
    void SetUp() override {
        start();
        // These changes are made in memory and reach the files with the quit() below, so they have
        // to stand before it.
        LevelManager::instance->gameData->tutorialComplete = true;
        LevelManager::instance->gameData->enemyPowerIndex = 3;
        (*LevelManager::instance->allCards)[2]->currentLevel = 6;
        (*LevelManager::instance->allCards)[2]->overall = 6;
        GameManager::TotalCoin(420);
        // The count runs one ahead of the wins: 4 here goes with enemyPowerIndex 3. The test that
        // loses GameData.json relies on the pair to get the 3 back.
        GameManager::MatchWonCount(4);
        quit();
        // The folder has to exist before anything can be moved into it. It lies in the very folder
        // being listed, so the loop skips it; a folder cannot be moved into itself.
        fs::create_directories(saved);
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path() != saved) fs::rename(e.path(), saved / e.path().filename());
        original = read_folder(saved);
    }

    // The game's start on a fresh copy of the saved folder, damaged by `damage`.
    void start_damaged(const std::function<void(const fs::path&)>& damage) {
        // The running game goes first, so that it no longer works on a folder that is being
        // removed and copied anew.
        rt.reset();
        fs::remove_all(data);
        fs::copy(saved, data, fs::copy_options::recursive);
        start_damaged_again(damage);
    }
    // The same on the folder as the last run left it.
    void start_damaged_again(const std::function<void(const fs::path&)>& damage = nullptr) {
        // The last runtime is gone before the damage is done, so nothing it writes on its way out
        // can cover the damage. After start_damaged this finds nothing left to end.
        rt.reset();
        // Without a damage function this is a plain restart, which shows what the run before left
        // in the files.
        if (damage) damage(data);
        tl::RuntimeOptions options;
        options.headless = true;
        // The game runs on `data`, one level below the fixture's own folder, so `saved` and
        // outside.json stay out of its reach. The scene is loaded after the registration, and two
        // frames pass before a test looks at the result.
        options.data_dir = data;
        rt = std::make_unique<tl::Runtime>(options);
        register_game(*rt);
        rt->engine().load_scene_now(0);
        frames(2);
    }
    // Reads through the current level manager, so a reference taken here belongs to this run; call
    // again after a restart.
    const CardData& card(int i) { return *(*LevelManager::instance->allCards)[static_cast<size_t>(i)]; }
    const GameData& progress() { return *LevelManager::instance->gameData; }

    // The squad as saved: the trained card, the wins and the coins.
    void expect_squad_kept() {
        // The values are ones a first run would not give: a fresh card has level 1, not 6. A squad
        // that was rebuilt instead of loaded therefore fails here, even with eleven owned cards.
        EXPECT_TRUE(progress().tutorialComplete);
        EXPECT_EQ(progress().enemyPowerIndex, 3);
        EXPECT_EQ(card(2).currentLevel, 6);
        EXPECT_EQ(GameManager::TotalCoin(), 420);
        EXPECT_EQ(GameManager::FirstStart(), 1);
        EXPECT_EQ(Player::instance->ownedCards.size(), 11u);
    }
};

// One way to spoil a single file; `apply` gets the path of the file, not of the folder. The name
// is more than a label: the test compares it with "missing" and "mode 000" to decide what to
// expect.
struct Damage {
    const char* name;
    std::function<void(const fs::path& file)> apply;
};

// Sets the member, or adds it if absent, and keeps the order of the others, so the result differs
// from a saved text in that one value. The text must be a JSON object; anything unparsable throws.
std::string with_member(const std::string& text, const std::string& member, const nlohmann::json& value) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(text);
    j[member] = value;
    return j.dump(2);
}

}  // namespace

TEST_F(DamagedFiles, EachDamageCostsNothingTheFileComesBackFromTheLastSave) {
    // 100000 arrays one inside the other, properly closed. A parser that makes a nested call per
    // level could run out of stack on it.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The garbage is given its length because it holds a zero byte, at which a plain C string
    // would end. 1e999 is beyond the largest double. The huge file is valid JSON with a string of
    // 8 << 20 = 8388608 letters, so it is its size and content that are tried, not its syntax.
    const std::vector<Damage> damages = {
        {"missing", [](const fs::path& f) { fs::remove(f); }},
        {"empty", [](const fs::path& f) { put(f, ""); }},
        {"truncated", [](const fs::path& f) { put(f, tl::read_text_file(f).substr(0, 20)); }},
        {"garbage", [](const fs::path& f) { put(f, std::string("\x89PNG\r\n\x1a\n\0\xff\xfe", 12)); }},
        {"not an object", [](const fs::path& f) { put(f, "[1, 2, 3]"); }},
        {"a number too large", [](const fs::path& f) { put(f, R"({"totalCoin": 1e999, "overall": 1e999})"); }},
        {"deep nesting", [&](const fs::path& f) { put(f, "{\"a\": " + deep + "}"); }},
        {"huge", [](const fs::path& f) { put(f, "{\"a\": \"" + std::string(8 << 20, 'x') + "\"}"); }},
        {"a folder", [](const fs::path& f) {
             // The file has to go before a folder can take its name. The inner folder keeps it
             // from being empty, so a plain remove would not clear it away.
             fs::remove(f);
             fs::create_directories(f / "inside");
         }},
        {"a link out of the folder", [](const fs::path& f) {
             // Two levels up from data/Card2.json is `dir`, where outside.json is written anew as
             // "{}" for each file tried. The link can be made only once the real file is gone.
             fs::remove(f);
             put(f.parent_path().parent_path() / "outside.json", "{}");
             fs::create_symlink(f.parent_path().parent_path() / "outside.json", f);
         }},
        // Root reads it anyway (and it loads as saved); anyone else gets it back from the copy.
        {"mode 000", [](const fs::path& f) { fs::permissions(f, fs::perms::none); }},
    };
    // Three files by eleven damages make 33 starts, each on a fresh copy, so one damage cannot
    // hide or cause another.
    for (const std::string file : {"Card2.json", "GameData.json", "prefs.json"}) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(file + ": " + d.name);
            start_damaged([&](const fs::path& folder) { d.apply(folder / file); });
            expect_squad_kept();
            const auto now = read_folder(data);
            EXPECT_EQ(now, original) << "every file as saved, the damaged one restored";
            // A file that was missing leaves nothing to keep aside, so a .bad copy must not appear
            // for it; the other damages must leave one.
            if (std::string(d.name) != "mode 000") {
                EXPECT_EQ(fs::exists(data / (file + ".bad")), std::string(d.name) != "missing");
            }
        }
    }
    // Checked once after the loops: start_damaged clears `data` but not its parent, so the last
    // link case's target is still there. A restore that wrote through the link would have put a
    // record's text in it.
    EXPECT_EQ(tl::read_text_file(dir / "outside.json"), "{}") << "nothing is written through a link";
}

TEST_F(DamagedFiles, AWrongTypeForAnyMemberRefusesTheRecordAndItsSavedCopyComesBack) {
    for (const std::string file : {"Card2.json", "GameData.json"}) {
        // The members are taken from the saved file itself, so one added to a record later is
        // tried without a change here. The parsed object has a name because items() refers to it
        // for as long as the loop runs.
        const auto members = nlohmann::ordered_json::parse(original.at(file));
        for (const auto& [member, value] : members.items()) {
            SCOPED_TRACE(file + ": " + member);
            // A string where a number or flag belongs; a number where the name belongs.
            const nlohmann::json wrong = value.is_string() ? nlohmann::json(5) : nlohmann::json("x");
            start_damaged([&](const fs::path& folder) { put(folder / file, with_member(original.at(file), member, wrong)); });
            expect_squad_kept();
            // The file on disk is back in its saved text as well; right values in memory would not
            // be enough.
            EXPECT_EQ(read_folder(data), original);
            EXPECT_TRUE(fs::exists(data / (file + ".bad")));
        }
    }
}

TEST_F(DamagedFiles, ValuesOutOfRangeAreRefusedOrClampedAndNeverCrashAStart) {
    struct Case {
        const char* file;
        const char* member;
        long long value;
        // Refused means the whole file is set aside and the saved one returns. Clamped means the
        // file keeps its odd number on disk while the value in memory is bounded.
        bool refused;  // else clamped: the file stays and the value is bounded
    };
    // Eleven slots are numbered 0 to 10, so 11 is the first position past the end. -1 is a valid
    // position, the hand, which is why -5 stands for the negative ones.
    const Case cases[] = {
        {"Card2.json", "playPos", 7, true},
        {"Card2.json", "playPos", -1, true},
        {"Card2.json", "lastPosIndex", 99, true},
        {"Card2.json", "lastPosIndex", 11, true},
        {"Card2.json", "lastPosIndex", -5, true},
        {"Card2.json", "indexInManager", 99, true},
        {"Card2.json", "overall", INT_MAX, false},
        {"Card2.json", "maxExp", 0, false},
        {"Card2.json", "currentExp", INT_MAX, false},
        {"GameData.json", "lastScene", 50, true},
        {"GameData.json", "lastScene", 9, true},
        {"GameData.json", "enemyPowerIndex", INT_MAX, false},
        {"GameData.json", "enemyPowerIndex", -1, false},
        {"GameData.json", "lastEnemyPower", INT_MAX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.member + " " + std::to_string(c.value));
        const std::string damaged = with_member(original.at(c.file), c.member, c.value);
        start_damaged([&](const fs::path& folder) { put(folder / c.file, damaged); });
        // With overall at INT_MAX, Card2.json is expected to keep 2147483647 while card(2).overall
        // is at most 9999. With playPos 7 the expected folder is simply the saved one.
        auto expected = original;
        if (!c.refused) expected[c.file] = damaged;
        EXPECT_EQ(read_folder(data), expected);
        EXPECT_EQ(fs::exists(data / (std::string(c.file) + ".bad")), c.refused);
        EXPECT_TRUE(progress().tutorialComplete);
        // These bounds are checked after every case, not just the one that strains them, so a
        // clamp that upsets a neighbouring value shows too. currentExp, for one, is held against
        // maxExp, which a case sets to 0.
        EXPECT_LE(card(2).overall, 9999);
        EXPECT_GE(card(2).maxExp, 1);
        EXPECT_LE(card(2).currentExp, card(2).maxExp);
        EXPECT_LE(progress().enemyPowerIndex, GameManager::kMaxWins);
        EXPECT_GE(progress().enemyPowerIndex, 0);
        EXPECT_GT(progress().currentEnemyPower, 0) << "the opponent's power works out";
    }
}

TEST_F(DamagedFiles, ATutorialStepTheTutorialDoesNotHaveNeverCrashesAStart) {
    for (const int step : {99, -1, INT_MAX}) {
        SCOPED_TRACE(step);
        start_damaged([&](const fs::path& folder) {
            // A squad still in the guide: no more than its one match played.
            std::string unfinished = with_member(original.at("GameData.json"), "tutorialComplete", false);
            // Three wins would prove the guide finished and overrule the flag, so both the win
            // index and the count are cut back: 1 and 2, one match played.
            unfinished = with_member(unfinished, "enemyPowerIndex", 1);
            put(folder / "GameData.json", with_member(unfinished, "lastTutorialState", step));
            put(folder / "prefs.json", with_member(original.at("prefs.json"), "matchWonCount", 2));
        });
        // Time for the tutorial panel to run with the bad step. The count below must still be 1,
        // so a line repeated on each frame would fail.
        frames(30);
        EXPECT_EQ(rt->engine().active_scene_index(), 0);
        // The tutorial panel's own guard tells of it, once; the loader leaves the step to it.
        const auto& lines = rt->engine().log().lines();
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& l) { return l.find("lastTutorialState") != std::string::npos; }),
                  1);
    }
}

TEST_F(DamagedFiles, CountersInThePreferenceStoreAreBoundedWhenRead) {
    start_damaged([](const fs::path& folder) {
        put(folder / "prefs.json", R"({"firstStart": 1, "matchWonCount": 2147483647, "totalCoin": 2147483647, "level": -9})");
    });
    // The limit is kMaxWins + 1 because this count runs one ahead of the wins.
    EXPECT_EQ(GameManager::MatchWonCount(), GameManager::kMaxWins + 1);
    EXPECT_EQ(GameManager::TotalCoin(), GameManager::kMaxCoins);
    EXPECT_EQ(GameManager::Level(), 1);
    // Unbounded, 2147483647 times 1000 would not fit in 32 bits.
    EXPECT_GT(GameManager::MatchWonCount() * 1000, 0) << "a price from the multiplier cannot overflow";
}

TEST_F(DamagedFiles, ASecondCardOnASlotGoesToTheHand) {
    start_damaged([&](const fs::path& folder) {
        // Card 11 is bought and claims slot 2, which card 2 holds.
        std::string eleven = with_member(original.at("Card11.json"), "isOwnedByPlayer", true);
        put(folder / "Card11.json", with_member(eleven, "lastPosIndex", 2));
    });
    // Both records are valid, so neither file is refused; the clash is settled in the positions.
    // The bought card loses the slot but not its owner: 11 + 1 = 12 owned cards, and a single one
    // on the slot.
    EXPECT_EQ(card(2).lastPosIndex, 2);
    EXPECT_EQ(card(11).lastPosIndex, -1);
    EXPECT_EQ(PositionsMom::instance->allPositions[2]->object().child_count(), 1);
    EXPECT_EQ(Player::instance->ownedCards.size(), 12u);
}

TEST_F(DamagedFiles, ALostPreferenceStoreOrProgressRecordWithoutABackupKeepsTheSquad) {
    for (const char* lost : {"prefs.json", "GameData.json"}) {
        for (const bool unreadable : {false, true}) {
            SCOPED_TRACE(std::string(lost) + (unreadable ? " unreadable" : " missing"));
            start_damaged([&](const fs::path& folder) {
                // With the backup gone the lost file cannot be restored, so the game has to work
                // from the files that remain.
                fs::remove(folder / tl::SaveStore::kBackup);
                if (unreadable) {
                    put(folder / lost, "{\"firstStart\": ");
                } else {
                    fs::remove(folder / lost);
                }
            });
            // The trained card and the squad stay; no first-run data replaced them.
            EXPECT_EQ(card(2).currentLevel, 6);
            EXPECT_TRUE(progress().tutorialComplete);
            EXPECT_EQ(Player::instance->ownedCards.size(), 11u);
            // Any count but 0 will do, since the store that held the exact number may be the file
            // lost.
            EXPECT_NE(GameManager::FirstStart(), 0);
            if (std::string(lost) == "GameData.json") {
                EXPECT_EQ(progress().enemyPowerIndex, 3) << "from the win count";
            }
            const auto& lines = rt->engine().log().lines();
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.starts_with(lost); }))
                << "one line about the file";
        }
    }
}

namespace {

// The backup with one file's copy replaced.
void damage_in_backup(const fs::path& folder, const std::string& name, const std::string& text) {
    // The backup is unpacked and packed again, so it still decodes as a whole and just the one
    // copy in it is bad. value() throws if the backup cannot be decoded, which ends the test.
    tl::SaveFiles files = tl::SaveStore::decode(tl::read_text_file(folder / tl::SaveStore::kBackup)).value();
    files[name] = text;
    put(folder / tl::SaveStore::kBackup, tl::SaveStore::encode(files));
}

// Counts lines that begin with `head`; a mention further on in a line does not count. The cast is
// there to reach the log through a const runtime, which is read and not changed.
long lines_starting(const tl::Runtime& rt, const std::string& head) {
    const auto& lines = const_cast<tl::Runtime&>(rt).engine().log().lines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(head); });
}

}  // namespace

TEST_F(DamagedFiles, ARecordWhoseBackupCopyIsDamagedTooIsRebuiltAsTheFirstRunMadeIt) {
    // Card 2 (a trained defender on slot 2) and card 12 (never bought), each unreadable in
    // the folder and in the backup.
    start_damaged([](const fs::path& folder) {
        for (const std::string name : {"Card2.json", "Card12.json"}) {
            // Both copies are spoiled in different ways: the file is cut off in mid-value, the
            // backup's copy is valid JSON but no object.
            put(folder / name, "{\"overall\": ");
            damage_in_backup(folder, name, "[]");
        }
    });
    EXPECT_EQ(card(2).indexInManager, 2);
    EXPECT_TRUE(card(2).isOwnedByPlayer);
    EXPECT_EQ(card(2).lastPosIndex, 2) << "back on his own slot";
    // Level 1 instead of the saved 6 tells that the card was rebuilt, not found somewhere after
    // all.
    EXPECT_EQ(card(2).currentLevel, 1);
    EXPECT_EQ(card(12).indexInManager, 12);
    EXPECT_FALSE(card(12).isOwnedByPlayer);
    EXPECT_EQ(Player::instance->ownedCards.size(), 11u);
    EXPECT_EQ(progress().enemyPowerIndex, 3) << "nothing else is lost";
    EXPECT_EQ(lines_starting(*rt, "Card2.json could not be read"), 1);
    EXPECT_EQ(lines_starting(*rt, "Card12.json could not be read"), 1);

    // The rebuilt records are saved and load at the next start as they are.
    quit();
    // A restart with no new damage. Zero log lines about the two cards show that the rebuilt
    // records load as ordinary ones.
    start_damaged_again();
    EXPECT_EQ(card(2).indexInManager, 2);
    EXPECT_EQ(card(2).lastPosIndex, 2);
    EXPECT_EQ(lines_starting(*rt, "Card2.json"), 0);
    EXPECT_EQ(lines_starting(*rt, "Card12.json"), 0);
    EXPECT_EQ(Player::instance->ownedCards.size(), 11u);
}

TEST_F(DamagedFiles, ARebuiltRecordTakesItsFirstRunSlotOnlyWhenItIsFree) {
    // Card 11 (bought) now stands on slot 2; card 2's file and copy are lost.
    start_damaged([&](const fs::path& folder) {
        std::string eleven = with_member(original.at("Card11.json"), "isOwnedByPlayer", true);
        eleven = with_member(eleven, "lastPosIndex", 2);
        put(folder / "Card11.json", eleven);
        // The backup gets the same card 11 as the folder, so the two agree that it holds slot 2
        // and a restore could not free the slot.
        damage_in_backup(folder, "Card11.json", eleven);
        fs::remove(folder / "Card2.json");
        damage_in_backup(folder, "Card2.json", "not json");
    });
    EXPECT_EQ(card(11).lastPosIndex, 2);
    EXPECT_TRUE(card(2).isOwnedByPlayer);
    EXPECT_EQ(card(2).lastPosIndex, -1) << "to the hand";
    EXPECT_EQ(Player::instance->ownedCards.size(), 12u);
}

TEST_F(DamagedFiles, AFileKeptAsideNeverReplacesOneKeptAsideBefore) {
    // Copied once, then only start_damaged_again is used: start_damaged would clear the folder and
    // the files kept aside with it.
    fs::copy(saved, data, fs::copy_options::recursive);
    for (const char* text : {"first damage", "second damage", "third damage"}) {
        start_damaged_again([&](const fs::path& folder) { put(folder / "Card2.json", text); });
        expect_squad_kept();
        EXPECT_EQ(tl::read_text_file(data / "Card2.json"), original.at("Card2.json"));
        quit();
    }
    // The first keeps the plain name and the later ones are numbered from 2, so the oldest damage
    // stays under Card2.json.bad.
    EXPECT_EQ(tl::read_text_file(data / "Card2.json.bad"), "first damage");
    EXPECT_EQ(tl::read_text_file(data / "Card2.json.2.bad"), "second damage");
    EXPECT_EQ(tl::read_text_file(data / "Card2.json.3.bad"), "third damage");
}

TEST_F(DamagedFiles, OneFlagNeverSendsASquadThatHasPlayedBackToTheFirstRun) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
        bool kept;
    };
    // Each case sets one flag against what the other files tell. In the third the wins are 0 and
    // the count 1, so the two signings alone speak for the squad.
    const Case cases[] = {
        {"prefs.json says first start",
         [&](const fs::path& f) {
             auto prefs = nlohmann::json::parse(original.at("prefs.json"));
             prefs["firstStart"] = 0;
             put(f / "prefs.json", prefs.dump(2));
         },
         true},
        {"GameData.json says the guide is unfinished, beside three wins",
         [&](const fs::path& f) { put(f / "GameData.json", with_member(original.at("GameData.json"), "tutorialComplete", false)); },
         true},
        {"the same beside two signings and no wins",
         [&](const fs::path& f) {
             std::string progress = with_member(original.at("GameData.json"), "tutorialComplete", false);
             put(f / "GameData.json", with_member(progress, "enemyPowerIndex", 0));
             put(f / "prefs.json", with_member(original.at("prefs.json"), "matchWonCount", 1));
             for (const std::string name : {"Card11.json", "Card12.json"})
                 put(f / name, with_member(original.at(name), "isOwnedByPlayer", true));
         },
         true},
        // What the guide itself does before its signing: one match. A restart takes the
        // squad back to the first eleven, as it always has.
        {"the guide unfinished after its one match",
         [&](const fs::path& f) {
             std::string progress = with_member(original.at("GameData.json"), "tutorialComplete", false);
             put(f / "GameData.json", with_member(progress, "enemyPowerIndex", 1));
             put(f / "prefs.json", with_member(original.at("prefs.json"), "matchWonCount", 2));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_damaged(c.damage);
        if (c.kept) {
            EXPECT_TRUE(progress().tutorialComplete);
            EXPECT_EQ(card(2).currentLevel, 6);
            EXPECT_NE(GameManager::FirstStart(), 0);
            // The first letter of the case's name picks the file the log line must begin with, so
            // a kept case about prefs.json has to have a name starting with p.
            EXPECT_EQ(lines_starting(*rt, c.name[0] == 'p' ? "prefs.json" : "GameData.json"), 1) << "one line says why";
        } else {
            EXPECT_FALSE(progress().tutorialComplete);
            EXPECT_EQ(card(2).currentLevel, 1);
        }
    }
}
