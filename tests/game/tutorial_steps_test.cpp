// The first-run tutorial as a player meets it: how near a press must land, the drag onto
// the striker's slot, where a restart resumes, a stored step that no step has, and the
// shade that leaves the ringed button bright.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/game_data.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "game_fixture.h"
#include "platform/io/files.h"
#include "platform/ui/image.h"
#include "support/picture.h"
#include "team/card.h"
#include "team/card_panel.h"
#include "training/player.h"
#include "training/training_card.h"
#include "tutorial/tutorial_panel.h"
#include "tutorial/tutorial_spotlight.h"
#include "tutorial/tutorial_target.h"

namespace {

constexpr const char* kShopButton = "Canvas/UIMain/SidePanelsParent/ShopButton";
constexpr const char* kBenchButton = "Canvas/UIMain/SidePanelsParent/BenchButton";
constexpr const char* kStrikerOffer = "Canvas/UIMain/NewShopPanel/Market/Offers/Striker";
constexpr const char* kSlot = "Canvas/UIMain/Field/Positions/Slot";

class TutorialTest : public GameTest {
protected:
    // A later start at a stored tutorial step of a new squad, past the opening animation.
    void start_at(int step) {
        rt.reset();
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path());
        start();
        quit();
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(tl::read_text_file(file("GameData.json")));
        j["lastTutorialState"] = step;
        tl::write_file_atomic(file("GameData.json"), j.dump(2));
        start();
        seconds(1.5f);
    }
    TutorialPanel& tutorial() { return *TutorialPanel::instance; }
    int step() { return tutorial().tutorialState; }
    bool step_shown(int index) { return tutorial().object().child(index)->active_self(); }
    // The highlighted area's centre in top-left screen pixels.
    tl::Vec2 area() { return centre(tutorial().currentArea->object()); }
    void tap_on(const std::string& path) { tap(centre(path)); }
    tl::Vec2 slot(int index) { return centre(kSlot + std::string("[") + std::to_string(index) + "]"); }
    // A drag that rests at its end for half a second before letting go, so that the card
    // has caught up with the finger when it is dropped; `still`: seconds the finger rests
    // on the card before it moves.
    void drag_and_rest(tl::Vec2 from, tl::Vec2 to, float still = 0) {
        down(from);
        for (int i = 0; i < static_cast<int>(still * 60); ++i) move(from);
        for (int i = 1; i <= 60; ++i) move(from + (to - from) * (static_cast<float>(i) / 60));
        frames(30);
        up();
    }
    const CardData& roster(int i) { return *LevelManager::instance->allCards->at(static_cast<size_t>(i)); }
    // From step 3 (where the tutorial resumes after the match) through the shop and the
    // bench to the drag; returns the roster index of the signed striker.
    int reach_drag_step() {
        EXPECT_EQ(step(), 3);
        tap_on(kShopButton);
        seconds(0.7f);
        tap_on(kStrikerOffer);
        seconds(4.4f);
        tap_on(kBenchButton);
        seconds(0.7f);
        EXPECT_EQ(step(), 6);
        auto& hand = CardPanel::instance->cardsInContent;
        EXPECT_EQ(hand.size(), 1u);
        return hand.empty() ? -1 : hand[0]->cardData->indexInManager;
    }
};

TEST_F(TutorialTest, APressCountsOnlyWhenItLandsInsideTheStepsReach) {
    struct Case {
        int step;
        float radius;
        float wait;  // until the next step shows
    };
    const Case cases[] = {{3, 125, 0.6f}, {10, 175, 0.6f}, {4, 275, 4.3f}};
    for (const Case& c : cases) {
        for (float off : {c.radius - 1, c.radius}) {
            SCOPED_TRACE(testing::Message() << "step " << c.step << ", " << off << " px from the centre");
            start_at(c.step);
            ASSERT_EQ(step(), c.step);
            tap(area() + tl::Vec2(off, 0));
            seconds(c.wait);
            const bool inside = off < c.radius;
            EXPECT_EQ(step(), inside ? c.step + 1 : c.step);
            EXPECT_EQ(step_shown(c.step), !inside);
        }
    }
}

TEST_F(TutorialTest, TheDragStepTakesTheSigningOnlyOntoTheRingedSlotAndPushesNobodyOut) {
    start_at(3);
    const int striker = reach_drag_step();
    ASSERT_GE(striker, 0);

    // While he is carried the pitch lights up the ringed slot alone: the other striker's
    // slot fades with the rest, and no band lies across the two.
    const auto alpha = [&](int i) {
        return find(kSlot + std::string("[") + std::to_string(i) + "]")->get_component<tl::Image>()->color().a;
    };
    down(area());
    for (int i = 1; i <= 60; ++i) move(area() + (slot(6) - area()) * (static_cast<float>(i) / 60));
    frames(30);  // the other slots have faded
    float low[2] = {1, 1}, high[2] = {0, 0};
    for (int i = 0; i < 60; ++i) {
        move(slot(6));
        for (int k = 0; k < 2; ++k) {
            low[k] = std::min(low[k], alpha(9 + k));
            high[k] = std::max(high[k], alpha(9 + k));
        }
    }
    EXPECT_GT(high[1] - low[1], 0.2f) << "the ringed slot blinks";
    EXPECT_NEAR(high[0], 0.2f, 0.01f) << "the other striker's slot has faded";
    EXPECT_NEAR(low[0], 0.2f, 0.01f) << "the other striker's slot has faded";
    EXPECT_FALSE(find("Canvas/UIMain/Field/Overlays/AtkZone")->active_self());
    up();
    seconds(0.6f);

    // Let go anywhere else (midfield, the other striker, between the two), he goes back to
    // the bench, and the eleven stay where they stand.
    const tl::Vec2 elsewhere[] = {slot(8), slot(9), (slot(9) + slot(10)) * 0.5f, slot(6)};
    for (const tl::Vec2 at : elsewhere) {
        SCOPED_TRACE(testing::Message() << "dropped at " << at.x << ", " << at.y);
        drag_and_rest(area(), at);
        seconds(0.6f);
        EXPECT_EQ(step(), 6);
        EXPECT_EQ(roster(striker).lastPosIndex, -1);
        for (int i = 0; i < 11; ++i) EXPECT_EQ(roster(i).lastPosIndex, i) << "player " << i;
        auto& hand = CardPanel::instance->cardsInContent;
        ASSERT_EQ(hand.size(), 1u);
        EXPECT_EQ(hand[0]->cardData->indexInManager, striker) << "the ring stays on the signing";
    }

    drag_and_rest(area(), slot(10));
    seconds(0.6f);
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(roster(striker).lastPosIndex, 10);
    EXPECT_EQ(roster(10).lastPosIndex, -1) << "the striker of the ringed slot makes room on the bench";

    // The steps after it are about him: his card opens, and he trains.
    tap(area());
    seconds(0.8f);
    ASSERT_EQ(step(), 8);
    EXPECT_EQ(Player::instance->trainingCard->lastData.get(), &roster(striker));
}

TEST_F(TutorialTest, TheDragStepTakesADragThatStartsAfterARest) {
    for (const float rest : {0.2f, 0.35f, 0.8f}) {
        SCOPED_TRACE(testing::Message() << "a rest of " << rest << " s");
        start_at(3);
        const int striker = reach_drag_step();
        ASSERT_GE(striker, 0);
        drag_and_rest(area(), slot(10), rest);
        seconds(0.6f);
        EXPECT_EQ(step(), 7);
        EXPECT_EQ(roster(striker).lastPosIndex, 10);
        quit();
    }
}

TEST_F(TutorialTest, TheBenchStepLeavesAnOpenBenchOpen) {
    start_at(3);
    tap_on(kShopButton);
    seconds(0.7f);
    tap_on(kStrikerOffer);
    seconds(4.4f);
    ASSERT_EQ(step(), 5);
    // The bench is already open when the step asks for it.
    CardPanel::instance->OpenCloseUI();
    seconds(0.6f);
    ASSERT_TRUE(CardPanel::instance->isOpen);
    tap_on(kBenchButton);
    seconds(0.7f);
    EXPECT_EQ(step(), 6);
    EXPECT_TRUE(CardPanel::instance->isOpen) << "the new striker stays in reach for the drag";
}

TEST_F(TutorialTest, ARestartBeforeTheSigningResumesAtTheLastStoredStepWithTheFirstRunSquad) {
    // Quit at step 1: nothing has stored a step since the welcome.
    start();
    seconds(1.5f);
    tap({540, 1200});
    frames(2);
    ASSERT_EQ(step(), 1);
    quit();
    start();
    EXPECT_EQ(step(), 0);
    EXPECT_TRUE(step_shown(0));

    // Quit in the shop, before the signing: after the match, with the first run's squad.
    quit();
    start_at(3);
    tap_on(kShopButton);
    seconds(0.7f);
    ASSERT_EQ(step(), 4);
    quit();
    start();
    EXPECT_EQ(step(), 3);
    EXPECT_TRUE(step_shown(3));
    EXPECT_EQ(Player::instance->ownedCards.size(), 11u);
}

TEST_F(TutorialTest, ARestartAfterTheSigningKeepsHimAndGoesOnFromWhereHeStands) {
    // Closed while he waits on the bench: the guide asks for the bench again.
    start_at(3);
    const int striker = reach_drag_step();
    ASSERT_GE(striker, 0);
    const int coins = GameManager::TotalCoin();
    quit();
    start();
    seconds(1.5f);
    EXPECT_EQ(step(), 5);
    EXPECT_TRUE(step_shown(5));
    EXPECT_TRUE(roster(striker).isOwnedByPlayer);
    EXPECT_EQ(GameManager::TotalCoin(), coins);
    auto& hand = CardPanel::instance->cardsInContent;
    ASSERT_EQ(hand.size(), 1u);
    EXPECT_EQ(hand[0]->cardData->indexInManager, striker);
    tap(area());
    seconds(0.7f);
    ASSERT_EQ(step(), 6);
    drag_and_rest(area(), slot(10));
    seconds(0.6f);
    ASSERT_EQ(step(), 7);

    // Closed anywhere after the drop, even at the last step: the guide goes on at his card,
    // which is his.
    while (step() < 13) tutorial().ChangeTutorialState();
    quit();
    start();
    seconds(1.5f);
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(roster(striker).lastPosIndex, 10);
    EXPECT_EQ(roster(10).lastPosIndex, -1);
    EXPECT_EQ(Player::instance->ownedCards.size(), 12u);
    tap(area());
    seconds(0.8f);
    ASSERT_EQ(step(), 8);
    EXPECT_EQ(Player::instance->trainingCard->lastData.get(), &roster(striker));
}

TEST_F(TutorialTest, TheGuidesLastTapClosesTheBench) {
    start_at(3);
    reach_drag_step();
    ASSERT_TRUE(CardPanel::instance->isOpen);
    drag_and_rest(area(), slot(10));
    seconds(0.6f);
    ASSERT_EQ(step(), 7);
    while (step() < 13) tutorial().ChangeTutorialState();
    frames(1);
    tap({540, 1200});
    seconds(0.6f);
    EXPECT_FALSE(TutorialPanel::instance);
    EXPECT_FALSE(CardPanel::instance->isOpen);
    const tl::Rect bench = CardPanel::instance->object().rect()->world_rect();
    EXPECT_LE(bench.y + bench.h, 0) << "the bench has gone below the screen's edge";
}

TEST_F(TutorialTest, TheLastPressIsSavedAtOnceSoAHardKillKeepsTheTutorialDone) {
    start_at(13);
    ASSERT_EQ(step(), 13);
    tap({540, 1200});
    rt.reset();  // no quit, no save of its own: the process is gone
    const auto saved = nlohmann::json::parse(tl::read_text_file(file("GameData.json")));
    EXPECT_EQ(saved["tutorialComplete"], true);
    EXPECT_EQ(saved["lastTutorialState"], 0);
    EXPECT_EQ(saved["lastScene"], 0);
    start();
    EXPECT_FALSE(TutorialPanel::instance);
}

TEST_F(TutorialTest, TheShownStepsTextIsItsLabel) {
    start();
    ASSERT_TRUE(tutorial().currentText);
    EXPECT_NE(tutorial().currentText->text().find("Welcome"), std::string::npos);
    tap({540, 1200});
    frames(1);
    ASSERT_TRUE(tutorial().currentText);
    EXPECT_NE(tutorial().currentText->text().find("PLAY"), std::string::npos);
}

TEST_F(TutorialTest, TheShadeLeavesTheRingedButtonAsBrightAsTheGameDrawsIt) {
    struct Case {
        const char* what;
        std::function<void()> reach;
        bool ring;
    };
    const Case cases[] = {
        {"the welcome, no ring", [&] { start(); seconds(1.5f); }, false},
        {"PLAY in the match panel",
         [&] {
             start();
             seconds(1.5f);
             tap({540, 1200});
             frames(2);
             tap_on("Canvas/UIMain/SidePanelsParent/MatchButton");
             seconds(1.0f);
         },
         true},
        {"the free striker in the shop",
         [&] {
             start_at(3);
             tap_on(kShopButton);
             seconds(1.0f);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.reach();
        const tl::Vec2 ring = area();
        // A point on the level label at the top, which no step lights; without a ring, one
        // on the pitch below the words.
        const tl::Vec2 beside = c.ring ? tl::Vec2(400, 75) : ring + tl::Vec2(0, 400);
        const tl::test::Picture with = tl::test::capture(*rt);
        tutorial().object().set_active(false);
        const tl::test::Picture without = tl::test::capture(*rt);
        ASSERT_FALSE(with.empty() || without.empty());
        const auto bright = [](const tl::test::Picture& pic, tl::Vec2 p) {
            return pic.brightness(static_cast<int>(p.x), static_cast<int>(p.y));
        };
        EXPECT_LT(bright(with, beside), bright(without, beside) * 0.8) << "the screen around the step is not shaded";
        if (c.ring) {
            EXPECT_GE(bright(with, ring), bright(without, ring) - 6) << "the ringed button is shaded";
        }
    }
}

// The hole takes the shape of what it lights: a round button's is round and a long list
// row's reaches its ends; its edge fades in rather than stepping; the ring runs clear of
// the ringed shape's own edge (where a label may lie).
TEST(TutorialSpotlightShape, TheHoleFollowsItsShapeWithASoftEdgeAndTheRingStaysOutside) {
    const SpotShape disc{{-75, -75, 150, 150}, 75};
    const SpotShape row{{-430, -75, 860, 150}, 26};
    const float s = std::sqrt(0.5f);
    struct Case {
        const char* what;
        SpotShape hole;
        tl::Vec2 at;
        float shade_min, shade_max;
    };
    const Case cases[] = {
        {"the disc's middle", disc, {0, 0}, 0, 0},
        {"past the disc's edge, straight out", disc, {160, 0}, 0.99f, 1},
        {"as far out on the diagonal", disc, {160 * s, 160 * s}, 0.99f, 1},
        {"the square's corner, outside the disc", disc, {90, 90}, 0.99f, 1},
        {"on the disc's edge: half shaded", disc, {75, 0}, 0.4f, 0.6f},
        {"just inside: a little shade", disc, {67, 0}, 0.05f, 0.45f},
        {"near the row's far end", row, {400, 0}, 0, 0.01f},
        {"beyond the row's end", row, {470, 0}, 0.99f, 1},
    };
    for (const Case& c : cases) {
        const auto cover = TutorialSpotlight::CoverAt(c.at, {c.hole}, c.hole);
        EXPECT_GE(cover.shade, c.shade_min) << c.what;
        EXPECT_LE(cover.shade, c.shade_max) << c.what;
    }
    // The ring: bright a little way out, nothing on the shape's own edge or inside it.
    EXPECT_LT(TutorialSpotlight::CoverAt({75, 0}, {disc}, disc).ring, 0.05f);
    EXPECT_LT(TutorialSpotlight::CoverAt({0, 0}, {disc}, disc).ring, 0.05f);
    EXPECT_GT(TutorialSpotlight::CoverAt({91, 0}, {disc}, disc).ring, 0.95f);
    EXPECT_GT(TutorialSpotlight::CoverAt({0, -91}, {row}, row).ring, 0.95f);
}

TEST(TutorialResume, AStoredStepNoStepHasStartsOverOrAfterTheMatch) {
    struct Case {
        int stored, lastScene, expected;
    };
    const Case cases[] = {{-1, 0, 0}, {14, 0, 0}, {99, 0, 0}, {99, 1, 3}, {5, 0, 5}, {13, 1, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", lastScene " << c.lastScene);
        GameData data;
        data.lastTutorialState = c.stored;
        data.lastScene = c.lastScene;
        EXPECT_EQ(TutorialPanel::ResumeStep(data, 14), c.expected);
    }
}

}  // namespace
