// A trip to the match and back, and into training and back: what the transition books
// while the screen is covered, the reward paid once on the way back, and the level
// numbers the analytics client writes.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/transition_ui.h"
#include "game_fixture.h"
#include "match/score_board.h"
#include "platform/audio/audio.h"
#include "platform/io/analytics_client.h"
#include "platform/io/files.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "rewards/bonus_text_parent.h"
#include "settings/analytics_manager.h"
#include "team/card.h"
#include "training/football_panel.h"
#include "training/player.h"
#include "training/training_card.h"

namespace {

// At 0.55 s the booking and the save have run but the old scene is still loaded, so a test can
// look at the saved file before the scene changes.
constexpr float kToCovered = 0.55f;  // from firing a transition to its covered frame
constexpr float kToNextScene = 1.0f; // ... to the next scene's first frames

// The helpers look up the game's singletons on each call instead of keeping them, so they still
// work after a quit, a restart or a scene load has replaced those objects.
class MatchTrip : public GameTest {
protected:
    // Call this afresh after a restart or a scene load; a reference kept from before may belong to
    // a LevelManager that is gone.
    GameData& progress() { return *LevelManager::instance->gameData; }
    int scene() { return rt->engine().active_scene_index(); }

    // A squad past the tutorial, with the given number of wins, restarted from its files.
    void start_with_wins(int wins, int lastBeaten) {
        // The first run exists only to be edited and saved: quit() writes the changed fields, and
        // the second start() loads them and works out the next opponent from them, as a returning
        // player's game would.
        start();
        progress().tutorialComplete = true;
        progress().enemyPowerIndex = wins;
        progress().lastEnemyPower = lastBeaten;
        quit();
        start();
    }

    // The ASSERT ends only this helper, not the test that called it, so a failed trip also shows
    // up in the checks that follow.
    void go_to_match() {
        TransitionUI::instance->ChangeScene(true);
        seconds(kToNextScene);
        ASSERT_EQ(scene(), 1);
    }

    // The last point of a match played out on the real score board: the deciding goal, then
    // the board's pause, its booking of the result and the transition it fires.
    void decide_match(bool win) {
        // One goal short of the end makes the next goal the deciding one. The other side's score
        // is left as it stands.
        ScoreBoard& board = *ScoreBoard::instance;
        (win ? board.myScoreInt : board.enemyScoreInt) = board.goalsToEndMatch - 1;
        if (win) {
            board.GoalAt();  // the user's goal starts the pause itself
        } else {
            board.GoalYe();  // as the tackle does: the goal, then the pause on its object
            board.CountReset(board.object());
        }
        // This covers only the board's pause. The transition has just been fired when the helper
        // returns, so callers add their own wait, to the covered frame or to the next scene.
        seconds(ScoreBoard::kPause);
    }

    nlohmann::json saved_progress() { return nlohmann::json::parse(tl::read_text_file(file("GameData.json"))); }

    // The slash keeps a clip whose longer name merely ends in the same text from being counted.
    // The count also includes earlier plays, so tests take a baseline first and compare against
    // it.
    long clips_played(const std::string& name) {
        const auto& played = rt->get<tl::Audio>().played();
        return std::count_if(played.begin(), played.end(), [&](const tl::PlayedClip& p) {
            return p.clip.ends_with("/" + name);
        });
    }
    int flying_coins() { return BonusTextParent::instance->object().child_count(); }
};

}  // namespace

TEST_F(MatchTrip, GoingToTheMatchDuringTheTutorialRecordsTheResumePointAndSaves) {
    start();
    // With the old file gone, whatever is read below must have been written by the transition
    // itself.
    std::filesystem::remove(file("GameData.json"));
    TransitionUI::instance->ChangeScene(true);
    seconds(kToCovered);
    EXPECT_EQ(scene(), 0) << "the scene loads 0.2 s after the covered frame";
    const auto saved = saved_progress();
    EXPECT_EQ(saved["lastScene"], 1);
    EXPECT_EQ(saved["lastTutorialState"], 3);
    seconds(kToNextScene - kToCovered);
    EXPECT_EQ(scene(), 1);
}

TEST_F(MatchTrip, TheCoveredFrameBooksALossAWinOrTheNextPoint) {
    struct Case {
        const char* name;
        int my, enemy;
        bool leaves;
        int wins, lastBeaten;
    };
    // Two wins so far (the table starts 6, 10, 14, 18), the last beaten opponent 10.
    const Case cases[] = {
        {"loss", 1, 3, true, 2, 10},
        {"win", 3, 2, true, 3, 14},
        {"undecided point", 1, 1, false, 2, 10},
    };
    // Each round sets the wins and the last beaten opponent again, so what the round before saved
    // does not leak into this one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start_with_wins(2, 10);
        go_to_match();
        // From here the file's existence tells whether the transition saved: it must for a decided
        // match and must not for an undecided point.
        std::filesystem::remove(file("GameData.json"));
        // The scores are set directly, without a goal, so the board starts no pause or transition
        // of its own and the one fired below is the only one to book the result.
        ScoreBoard::instance->myScoreInt = c.my;
        ScoreBoard::instance->enemyScoreInt = c.enemy;
        // Despite its name, this leaves the match when the score is decided: at 3 to 2 the win is
        // booked and scene 0 loads, while at 1 to 1 scene 1 stays for the next point.
        TransitionUI::instance->DoTransitionWithoutChangeScene();
        seconds(kToCovered);
        EXPECT_EQ(progress().enemyPowerIndex, c.wins);
        EXPECT_EQ(progress().lastEnemyPower, c.lastBeaten);
        EXPECT_EQ(std::filesystem::exists(file("GameData.json")), c.leaves);
        if (c.leaves) {
            EXPECT_EQ(saved_progress()["enemyPowerIndex"], c.wins);
        }
        seconds(2.0f);
        EXPECT_EQ(scene(), c.leaves ? 0 : 1);
        if (c.leaves) {
            // Wins index the table: after a loss the index stays 2, which is 14 again; after a win
            // it is 3, which is 18.
            EXPECT_EQ(progress().currentEnemyPower, c.wins == 3 ? 18 : 14) << "the next opponent";
        }
        quit();
    }
}

TEST_F(MatchTrip, ALossDuringTheTutorialReturnsToTheManagementSceneWithoutAWin) {
    start();
    // A value that is neither zero nor in the table's first entries, so a loss that overwrote it
    // would show.
    progress().lastEnemyPower = 5;
    go_to_match();
    decide_match(false);
    seconds(kToCovered);
    const auto saved = saved_progress();
    EXPECT_EQ(saved["lastScene"], 0);
    EXPECT_EQ(saved["lastTutorialState"], 3);
    EXPECT_EQ(saved["enemyPowerIndex"], 0);
    EXPECT_EQ(saved["lastEnemyPower"], 5);
    EXPECT_EQ(GameManager::MatchWon(), 0);
}

TEST_F(MatchTrip, PastTheTableEachWinMakesTheNextOpponentTenStronger) {
    start();
    const auto& table = LevelManager::instance->enemyDifficulties;
    // The size and the last entry are copied out because the table belongs to a manager that does
    // not outlast the quit() below.
    const int entries = static_cast<int>(table.size());
    const int last = table.back();
    quit();
    start_with_wins(entries, last);  // the table is used up
    EXPECT_EQ(progress().currentEnemyPower, last + 10);
    go_to_match();
    decide_match(true);
    seconds(kToNextScene + 0.5f);
    ASSERT_EQ(scene(), 0);
    // The win books the opponent just played, last + 10, as beaten, and the next one is built from
    // that: last + 20. The index keeps counting beyond the table's end.
    EXPECT_EQ(progress().enemyPowerIndex, entries + 1);
    EXPECT_EQ(progress().lastEnemyPower, last + 10);
    EXPECT_EQ(progress().currentEnemyPower, last + 20);
}

TEST_F(MatchTrip, AWonMatchIsPaidOnceWhenTheManagementSceneOpens) {
    // The reward is random, so the range is checked under several seeds.
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        start(seed);
        // The balance is kept across restarts, so it is cleared here or the previous seed's reward
        // would be counted in.
        GameManager::TotalCoin(0);
        // The win is set by hand, with no match played, so opening the scene is the only thing
        // that can pay.
        GameManager::MatchWon(1);
        GameManager::MatchWonCount(4);
        const long coinSounds = clips_played("VictoryPanelMovingCoin");
        rt->engine().load_scene(0);
        seconds(1.0f);
        const int paid = GameManager::TotalCoin();
        // With the multiplier at 4, the smallest reward is 100 * 4 = 400 and the largest 200 * 4 =
        // 800.
        EXPECT_GE(paid, 400);
        EXPECT_LE(paid, 800);
        EXPECT_EQ(paid % 4, 0) << "100 to 200, times the multiplier";
        EXPECT_GE(flying_coins(), 10);
        EXPECT_LE(flying_coins(), 20);
        EXPECT_EQ(clips_played("VictoryPanelMovingCoin"), coinSounds + 1);
        EXPECT_EQ(GameManager::MatchWon(), 0);
        EXPECT_EQ(GameManager::MatchWonCount(), 4) << "the multiplier stays";

        // The next opening finds no new win.
        rt->engine().load_scene(0);
        seconds(1.0f);
        EXPECT_EQ(GameManager::TotalCoin(), paid);
        EXPECT_EQ(flying_coins(), 0);
        EXPECT_EQ(clips_played("VictoryPanelMovingCoin"), coinSounds + 1);
        quit();
    }
}

TEST_F(MatchTrip, BackFromTrainingEveryCardThatLevelledUpSendsCoinsOnce) {
    start_past_welcome();
    const tl::Object* ui = find("Canvas/UIMain");
    ASSERT_NE(ui, nullptr);
    auto& roster = *LevelManager::instance->allCards;

    tap(centre("Canvas/UIMain/Field/Positions/Slot[5]/Card"));
    seconds(0.8f);
    ASSERT_TRUE(Player::instance->trainingCard->isOpen);
    Player::instance->trainingCard->TrainButton();
    seconds(1.0f);
    ASSERT_FALSE(ui->active_self()) << "the training view replaced the main interface";
    ASSERT_EQ(FootballPanel::instance->savedIndex, 5);

    // Two level-ups in training (their coins are already in the balance).
    roster[5]->addCashWhenBack = true;
    // Card 7 was not the one trained, which shows that the return looks through the roster and not
    // just at the saved index.
    roster[7]->addCashWhenBack = true;
    GameManager::TotalCoin(120);
    const long coinSounds = clips_played("VictoryPanelMovingCoin");
    FootballPanel::instance->ExitTraining();
    seconds(1.0f);
    EXPECT_TRUE(ui->active_self());
    EXPECT_FALSE(roster[5]->addCashWhenBack);
    EXPECT_FALSE(roster[7]->addCashWhenBack);
    EXPECT_GE(flying_coins(), 2);
    EXPECT_LE(flying_coins(), 4);
    // One sound for each card that levelled up, however many coins it sends.
    EXPECT_EQ(clips_played("VictoryPanelMovingCoin"), coinSounds + 2);
    EXPECT_EQ(GameManager::TotalCoin(), 120) << "the coins are only shown";
    EXPECT_FALSE(Player::instance->playerModels[5]->active_self());
}

// The level numbers: a match is numbered by the wins before it, at its start and its end.
TEST_F(MatchTrip, AnalyticsNumbersEachMatchByTheWinsBeforeItAndIsWrittenWhenFlushed) {
    start_past_welcome();
    // Holding the first manager lets the test compare it with the instance after several scene
    // loads, each of which could have put another in its place.
    const tl::Ref<AnalyticsManager> manager = AnalyticsManager::Instance;
    // Goes through the real buttons, so the analytics events come from play itself and not from
    // calls in the test.
    auto play = [&](bool win) {
        tap(centre("Canvas/UIMain/SidePanelsParent/MatchButton"));
        seconds(0.7f);
        tap(centre("Canvas/UIMain/MatchPanel/Body/Play"));
        seconds(kToNextScene + 0.3f);
        ASSERT_EQ(scene(), 1);
        decide_match(win);
        seconds(kToNextScene + 0.5f);
        ASSERT_EQ(scene(), 0);
    };
    play(true);
    EXPECT_GE(GameManager::TotalCoin(), 200) << "the first win pays twice 100 to 200";
    EXPECT_LE(GameManager::TotalCoin(), 400);
    play(false);
    EXPECT_EQ(AnalyticsManager::Instance.get(), manager.get()) << "the first manager stays";

    const auto analytics = file("analytics.jsonl");
    EXPECT_FALSE(std::filesystem::exists(analytics)) << "nothing is written before a flush";
    rt->queue_pause(true);
    frames(1);
    auto lines = [&] {
        std::vector<nlohmann::json> out;
        const std::string text = tl::read_text_file(analytics);
        size_t at = 0;
        // Only text closed by a newline is parsed; an unfinished last line would be left out.
        for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
            out.push_back(nlohmann::json::parse(text.substr(at, end - at)));
        return out;
    };
    // The level is the wins plus one: 1 before any win, 2 after the first, and still 2 after the
    // loss. The last start comes from the return to the management scene, before another match is
    // played.
    const std::vector<nlohmann::json> expected = {
        {{"event", "level_start"}, {"params", {{"level", 1}}}},
        {{"event", "level_finish"}, {"params", {{"level", 1}, {"result", "win"}}}},
        {{"event", "level_start"}, {"params", {{"level", 2}}}},
        {{"event", "level_finish"}, {"params", {{"level", 2}, {"result", "lose"}}}},
        {{"event", "level_start"}, {"params", {{"level", 2}}}},
    };
    auto written = lines();
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < written.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(written[i]["event"], expected[i]["event"]);
        EXPECT_EQ(written[i]["params"], expected[i]["params"]);
        // Only the date is compared, as the time of day moves with the frames played.
        EXPECT_TRUE(written[i]["time"].get<std::string>().starts_with("2000-01-01T"));
    }

    // A reload reports the same level again; resuming flushes it.
    rt->engine().load_scene(0);
    frames(3);
    rt->queue_pause(false);
    frames(1);
    written = lines();
    ASSERT_EQ(written.size(), expected.size() + 1);
    EXPECT_EQ(written.back()["params"], (nlohmann::json{{"level", 2}}));
    // And quitting flushes what came after.
    AnalyticsManager::Instance->SendLevelEnd(2, true);
    quit();
    // Two more than the expected list: the start from the reload and the end sent just before
    // quitting.
    EXPECT_EQ(lines().size(), expected.size() + 2);
}

// The match panel and the match's score board dress each side alike, and the two sides
// apart.
TEST_F(MatchTrip, EachSideWearsOneColourOnThePanelAndInTheMatch) {
    start_past_welcome();
    // A missing object fails the test with its path and yields a default colour, so the remaining
    // checks still run.
    auto image_color = [this](const std::string& path) {
        tl::Object* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->get_component<tl::Image>()->color() : tl::Color();
    };
    tap(centre("Canvas/UIMain/SidePanelsParent/MatchButton"));
    seconds(0.7f);
    // The colours are held by value, so they can be compared with the score board after the
    // panel's scene is gone.
    const tl::Color ours = image_color("Canvas/UIMain/MatchPanel/Body/OurBadge");
    const tl::Color theirs = image_color("Canvas/UIMain/MatchPanel/Body/TheirBadge");
    EXPECT_EQ(find("Canvas/UIMain/MatchPanel/Body/OurPower")->get_component<tl::Text>()->color(), ours);
    EXPECT_EQ(find("Canvas/UIMain/MatchPanel/Body/EnemyPower")->get_component<tl::Text>()->color(), theirs);
    // Without this, one colour used for both sides would pass the other checks.
    EXPECT_NE(ours, theirs);

    tap(centre("Canvas/UIMain/MatchPanel/Body/Play"));
    seconds(kToNextScene + 0.3f);
    ASSERT_EQ(scene(), 1);
    EXPECT_EQ(image_color("Canvas/Hud/ScoreBoard/Home"), ours) << "the user's side";
    EXPECT_EQ(image_color("Canvas/Hud/ScoreBoard/Away"), theirs) << "the rival";
}
