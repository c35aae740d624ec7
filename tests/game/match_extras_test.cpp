// The match scene's extras: the figures that jog with the play and the prize chest.
#include "match/mom_idles.h"
#include "match/match_stride.h"
#include "match/open_chest.h"
#include "match_fixture.h"

// The shared parent object is what moves, so the test reads its z, while each figure's animator
// shows the phase through its Set value: 5 while the press is awaited, 0 while the point runs.
TEST_F(MatchTest, TheFiguresJogAtOneUnitASecondOnlyWhileAPointRuns) {
    start_duel(60, 9);
    MomIdles& idles = *MomIdles::instance;
    seconds(1);
    EXPECT_EQ(idles.object().position(), tl::Vec3(0));
    EXPECT_EQ(set_of(*idles.object().child(0)), 5);

    press();
    seconds(2);
    // The two seconds give 2 units, and the frame that press() steps by itself adds one more
    // kFixedStep.
    EXPECT_NEAR(idles.object().position().z, 2 + tl::Time::kFixedStep, 0.02f);
    for (tl::Object* figure : idles.object().children()) EXPECT_EQ(set_of(*figure), 0) << figure->name();

    // Exhausted: the point is over and the figures stop where they are.
    ASSERT_TRUE(step_while([] { return state() == GameState::Normal; }));
    release();
    // Read after release() has stepped its own frame, so the exact comparison covers only time in
    // which the point is already over.
    const tl::Vec3 stopped = idles.object().position();
    seconds(1);
    EXPECT_EQ(idles.object().position(), stopped);
}

TEST_F(MatchTest, TheKeyOOpensThePrizeChestWithItsSoundEachTime) {
    start_duel(60, 9);
    OpenChest& chest = *OpenChest::instance;
    EXPECT_TRUE(chest.myAnimator->is_in_state("Closed"));
    rt->input().feed_key(tl::Key::O);
    frames(2);
    EXPECT_EQ(count_clip("PrizeChest"), 1);
    EXPECT_TRUE(chest.myAnimator->get_bool("toOpen"));
    seconds(0.5f);
    EXPECT_TRUE(chest.myAnimator->is_in_state("Open"));
    // A second press sounds again; the chest simply stays open.
    rt->input().feed_key(tl::Key::O);
    seconds(2);
    EXPECT_EQ(count_clip("PrizeChest"), 2);
    EXPECT_TRUE(chest.myAnimator->is_in_state("Open"));
    // The key is no press on the pitch: the point still waits.
    EXPECT_EQ(state(), GameState::BeforeStart);
}

TEST_F(MatchTest, TheRunCyclePlaysFasterTheFasterTheRunnerGoesAndOtherClipsAsMade) {
    start_duel(60, 9);
    tl::Animator& steps = *runner().object().child(0)->get_component<tl::Animator>();
    press();
    seconds(0.5f);
    const float early = steps.speed();
    seconds(3);
    EXPECT_TRUE(steps.is_in_state("Run"));
    EXPECT_GT(steps.speed(), early);
    // The clip's rate is the runner's speed measured in kCyclePace: a runner at 1.5 times that
    // pace gets a rate of 1.5.
    EXPECT_NEAR(steps.speed(), runner().speed / MatchStride::kCyclePace, 0.01f);
    ASSERT_TRUE(step_while([] { return state() == GameState::Normal; }));
    release();
    seconds(0.3f);
    EXPECT_TRUE(steps.is_in_state("Fall"));
    // The rate has to go back to 1 on leaving Run, or the fall would play at the run's last rate.
    EXPECT_EQ(steps.speed(), 1);
}

TEST_F(MatchTest, TheOpenedChestShowsItsOpenPictureAndItsCoinsComeToRestAtItsFoot) {
    start_duel(60, 9);
    const std::string chest = "Canvas/Hud/Chest";
    const auto shown = [&](const std::string& path) {
        const tl::Object* o = find(path);
        return o && o->active_in_hierarchy();
    };
    EXPECT_TRUE(shown(chest + "/Box/Closed"));
    EXPECT_FALSE(shown(chest + "/Box/Open"));
    // shown() is false for a missing object as well as for a hidden one, so the check above would
    // pass with no open picture at all; this one rules that out.
    ASSERT_NE(find(chest + "/Box/Open"), nullptr) << "the chest has an open picture";
    rt->input().feed_key(tl::Key::O);
    seconds(2);
    EXPECT_FALSE(shown(chest + "/Box/Closed"));
    EXPECT_TRUE(shown(chest + "/Box/Open"));

    const tl::Rect box = find(chest)->rect()->world_rect();
    const tl::Rect board = find("Canvas/Hud/ScoreBoard")->rect()->world_rect();
    std::vector<tl::Vec3> rest;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        tl::Object& coin = *find(chest + "/Coin[" + std::to_string(i) + "]");
        ASSERT_TRUE(coin.active_in_hierarchy());
        const tl::Rect r = coin.rect()->world_rect();
        // World rects have y growing upwards: r.y is the coin's lower edge and r.y + r.h its upper
        // one, which must stay under the board's lower edge.
        EXPECT_NEAR(r.y, box.y, 8) << "on the ground at the chest's foot";
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.w, rt->screen_size().x) << "on the screen";
        EXPECT_LT(r.y + r.h, board.y) << "below the score board";
        rest.push_back(coin.position());
    }
    seconds(1);
    // Compared without a tolerance, so a coin still creeping after the first two seconds fails.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(find(chest + "/Coin[" + std::to_string(i) + "]")->position(), rest[static_cast<size_t>(i)])
            << "coin " << i << " lies still";
}
