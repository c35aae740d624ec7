// The training screen: leaving early, switching players, and the experience bar and
// label at a level-up.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/game_manager.h"
#include "platform/anim/clip.h"
#include "platform/render/camera.h"
#include "rewards/coin_rewards.h"
#include "training/game_field.h"
#include "training_fixture.h"

// DONE pressed while the effort input's delayed start is still pending: on the squad
// screen nothing trains, whatever the player then holds.
TEST_F(TrainingTest, LeavingWithinHalfASecondLeavesNoTrainingBehind) {
    // Each wait gets a whole new game. The waits are spread over the first half second after the
    // squad screen disappears, so the exit falls at different moments of the pending start.
    for (const float after : {0.05f, 0.25f, 0.45f}) {
        SCOPED_TRACE(after);
        // The old game is dropped before its files are deleted; the next start then finds an empty
        // directory and not the previous pass's save.
        rt.reset();
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e);
        start_past_welcome();
        tap(centre("Canvas/UIMain/Field/Positions/Slot[9]/Card"));
        seconds(1);
        tap(centre("Canvas/UIMain/TrainingCard/Train"));
        // Polls frame by frame instead of waiting a fixed time, so that `after` counts from the
        // first frame on which the squad screen is inactive.
        for (int f = 0; f < 120 && find("Canvas/UIMain")->active_self(); ++f) frames(1);
        ASSERT_FALSE(find("Canvas/UIMain")->active_self()) << "the covered frame";
        seconds(after);
        tap(centre("Canvas/TrainingScreen/Exit"));
        for (int f = 0; f < 120 && !find("Canvas/UIMain")->active_self(); ++f) frames(1);
        ASSERT_TRUE(find("Canvas/UIMain")->active_self()) << "back on the squad screen";

        std::vector<int> exp;
        for (const auto& c : *LevelManager::instance->allCards) exp.push_back(c->currentExp);
        // Both start on the far side of the expected 1.0, so the first frame replaces them.
        // Keeping the extremes catches a change of speed that lasts a single frame and is gone by
        // the end.
        float fastest = 0, slowest = 10;
        down({540, 1200});
        for (int f = 0; f < 360; ++f) {
            frames(1);
            fastest = std::max(fastest, rt->engine().time().time_scale);
            slowest = std::min(slowest, rt->engine().time().time_scale);
        }
        up();
        EXPECT_FLOAT_EQ(fastest, 1.0f);
        EXPECT_FLOAT_EQ(slowest, 1.0f);
        EXPECT_FALSE(Player::instance->currentlyTraining);
        for (size_t i = 0; i < exp.size(); ++i) EXPECT_EQ(LevelManager::instance->allCards->at(i)->currentExp, exp[i]) << i;
    }
}

// Every drill's camera shows its player about as big: the keeper's, which films wide to
// keep his dives in view, comes nearer to make up for it, so he does not stand small over
// an empty pitch.
TEST_F(TrainingTest, EveryDrillFramesItsPlayerAsTheStrikersDoes) {
    // Starts a new game with this slot's drill, lets it run 1.5 s and returns the player's height
    // as a share of the screen's height.
    auto height_on_screen = [&](int slot) {
        rt.reset();
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e);
        enter_training(slot);
        hold_drill(slot);
        seconds(1.5f);
        const tl::Object& camera_object = *find("TrainingCamera");
        const auto& camera = *camera_object.get_component<tl::Camera>();
        const tl::Mat4 view_proj = camera.projection_matrix(1080.0f / 1920.0f) * camera.view_matrix();
        auto screen_y = [&](tl::Vec3 p) {
            const tl::Vec4 clip = view_proj * tl::Vec4(p, 1);
            // Dividing by w gives -1 to 1 from bottom to top, a span of 2, hence the half: points
            // at -0.2 and 0.2 lie 0.2 of the screen apart.
            return clip.y / clip.w * 0.5f;  // a share of the screen's height
        };
        tl::Object* head = tl::find_descendant(*model(slot).child(0), "Hips/Spine/Chest/Neck/Head");
        if (!head) ADD_FAILURE() << "no head";
        // Measured from the model's origin to a little above the head joint. A missing head yields
        // 0 after the recorded failure, because a lambda that returns a value cannot use ASSERT.
        return head ? screen_y(head->position() + tl::Vec3(0, 0.12f, 0)) - screen_y(model(slot).position()) : 0.0f;
    };
    const float striker = height_on_screen(kAttacker);
    // The others are only compared with the striker, so this floor keeps all four from passing
    // while equally small.
    EXPECT_GT(striker, 0.18f);
    for (const int slot : {kKeeper, kDefender, kMidfielder}) {
        SCOPED_TRACE(slot);
        // Within 15 percent of the striker: if he fills 0.20 of the height, 0.17 to 0.23 passes.
        EXPECT_NEAR(height_on_screen(slot), striker, 0.15f * striker);
    }
}

namespace {

struct Switch {
    const char* name;
    int from;  // roster index; the list stands in position order: 9 10 5 6 7 8 1 2 3 4 0
    bool right;
    int to;
    float startDelay;  // seconds until the new player's drill starts
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
// struct's raw bytes.
void PrintTo(const Switch& c, std::ostream* os) { *os << c.name; }

class SwitchTest : public TrainingTest, public ::testing::WithParamInterface<Switch> {};

}  // namespace

TEST_P(SwitchTest, ArrowsStepThroughTheListAndWrapAround) {
    const Switch& c = GetParam();
    enter_training(c.from);
    GameField& field = *GameField::instance;
    // Read before the tap, since the switch may move the stadium. With an unchanged position this
    // is where it must still stand at the end.
    const tl::Vec3 stadiumBefore = field.stadObj->position();
    const PositionEnum to = record(c.to).playPos;
    const tl::Vec3 stadiumTarget = field.fieldToGoPositions.at(static_cast<size_t>(to))->position();
    const bool samePosition = to == record(c.from).playPos;

    tap(centre(c.right ? "Canvas/TrainingScreen/Next" : "Canvas/TrainingScreen/Previous"));
    EXPECT_EQ(screen().savedIndex, c.to);
    EXPECT_EQ(screen().overallText->text(), std::to_string(record(c.to).overall));
    EXPECT_TRUE(model(c.to).active_self());
    EXPECT_FALSE(Player::instance->currentlyTraining);
    // Brackets the start to 0.05 s either side: with a delay of 0.5 the drill is still off at 0.45
    // s and on by 0.55 s.
    seconds(c.startDelay - 0.05f);
    EXPECT_FALSE(Player::instance->currentlyTraining) << "not yet";
    if (!samePosition) {
        EXPECT_GT(glm::distance(field.stadObj->position(), stadiumTarget), 0.01f) << "the stadium is still moving";
    }
    seconds(0.1f);
    EXPECT_TRUE(Player::instance->currentlyTraining);
    EXPECT_FALSE(model(c.from).active_self());
    EXPECT_LT(glm::distance(field.stadObj->position(), samePosition ? stadiumBefore : stadiumTarget), 1e-3f);
}

// A team-mate in the same position starts after 0.5 s; a change of position, for which the stadium
// moves, takes 1.0 s. The names become part of the test names, so they may hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchTest,
    ::testing::Values(Switch{"RightToATeamMateOfHisPosition", 9, true, 10, 0.5f},
                      Switch{"LeftFromTheFirstWrapsToTheLast", 9, false, 0, 1.0f},
                      Switch{"RightFromTheLastWrapsToTheFirst", 0, true, 9, 1.0f},
                      Switch{"LeftToAnotherPosition", 5, false, 10, 1.0f}),
    [](const ::testing::TestParamInfo<Switch>& info) { return std::string(info.param.name); });

// ----- level-ups: the bar, the label ---------------------------------------------------

class LevelUpTest : public TrainingTest {
protected:
    // The attacker trains, with his drill held so that only the test's balls pay.
    void SetUp() override {
        enter_training(kAttacker);
        hold_drill(kAttacker);
        seconds(3);  // whatever the drill paid has settled
    }
    // Credits the ball directly instead of waiting for it to arrive, so callers can read the
    // card's new level on the next line. The ball is then removed.
    void pay(int type) {
        Ball& b = ball_of_type(type, kAttacker);
        b.AddExpToCard(record(kAttacker), performer(kAttacker));
        tl::engine().destroy(b.object());
    }
    float fill() { return screen().expFillImg->fill_amount(); }
    // The parent of the level-up labels; its child count is the number of labels still alive.
    tl::Object& labels() { return *screen().middleBar; }
};

TEST_F(LevelUpTest, BarFillsToFullThenGoesToWhereTheLastBallLeftIt) {
    struct Case {
        const char* name;
        int firstType;
        int secondType;  // a ball 0.1 s later, or -1
        float settled;   // the bar 0.6 s after the level-up
    };
    // From 9/10 a plain ball pays 1 and lands exactly on 10: level 2 with 0/20, and a second one
    // makes 1/20. A gold ball pays 3, leaving 2/20 on the card while the bar stays full. That case
    // must stay last, because the check after the loop goes on from its 2/20.
    const Case cases[] = {
        {"ends exactly full: back to empty", 0, -1, 0.0f},
        {"another ball meanwhile: its fraction", 0, 0, 1.0f / 20},
        {"overshoots, alone: held full", 2, -1, 1.0f},
    };
    CardData& card = record(kAttacker);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card.currentLevel = 1;
        card.currentExp = 9;
        // The level-up of the case before raised this to 20, so it has to be set back along with
        // the level and the experience.
        card.maxExp = 10;
        // The fields were written behind the screen's back; showing the card again brings the bar
        // to 9/10.
        screen().SetFieldCard(roster_entry(kAttacker), true, 100, false);  // shown again, no drill
        seconds(0.3f);
        ASSERT_NEAR(fill(), 0.9f, 1e-4f);
        pay(c.firstType);
        ASSERT_EQ(card.currentLevel, 2);
        seconds(0.1f);
        if (c.secondType >= 0) pay(c.secondType);
        seconds(0.15f);
        EXPECT_FLOAT_EQ(fill(), 1.0f) << "full at the end of the level-up fill";
        seconds(0.35f);
        EXPECT_NEAR(fill(), c.settled, 1e-4f);
        seconds(3);  // the label runs out
    }
    // After a hold at full, the next ball starts from the card's true fraction: 2/20 to 3/20.
    pay(0);
    seconds(0.3f);
    EXPECT_NEAR(fill(), 3.0f / 20, 1e-4f);
}

TEST_F(LevelUpTest, LabelSaysLevelUpWithTheNewLevelAndTheCoinsAndTheCardShowsTheNewRating) {
    CardData& card = record(kAttacker);
    // One point short, so that even a plain ball levels him up whatever his level is.
    card.currentExp = card.maxExp - 1;
    const int coins = GameManager::TotalCoin();
    const int level = card.currentLevel;
    pay(0);
    ASSERT_EQ(labels().child_count(), 1);
    tl::Object& label = *labels().child(0);
    const int paid = GameManager::TotalCoin() - coins;
    // The floor grows with the level he leaves, not the one he reaches: from level 3, at least
    // three times the lowest reward. The label is then held to the coins really added to the
    // balance.
    EXPECT_GE(paid, coin_rewards::kLevelUpLowest * level);
    EXPECT_EQ(label.child(0)->child(0)->get_component<tl::Text>()->text(), std::to_string(paid) + "<sprite=0>");
    EXPECT_EQ(label.child(1)->get_component<tl::Text>()->text(), "LEVEL UP!");
    EXPECT_EQ(label.child(2)->get_component<tl::Text>()->text(), "Lv. " + std::to_string(level + 1));
    const std::string rating = std::to_string(card.overall);
    EXPECT_EQ(screen().overallText->text(), rating);
    EXPECT_EQ(find("Canvas/TrainingScreen/Header/Info/FieldCard/Overall")->get_component<tl::Text>()->text(), rating)
        << "the small card follows the header";
    // Below the header, whatever its size as it grows.
    seconds(1.75f);
    const tl::Rect header = find("Canvas/TrainingScreen/Header")->rect()->world_rect();
    const tl::Rect grown = label.rect()->world_rect();
    // y runs upwards here, so y + h is the label's top edge and header.y the header's bottom one.
    EXPECT_LE(grown.y + grown.h, header.y) << "the label hangs below the header";
    EXPECT_GE(grown.x, 0);
    EXPECT_LE(grown.x + grown.w, 1080);
}

TEST_F(LevelUpTest, ASecondLevelUpHurriesTheFirstLabelOn) {
    struct Case {
        const char* name;
        float gap;          // seconds between the two level-ups
        bool firstShrinks;  // else it is gone at once
    };
    for (const Case c : {Case{"while the first grows", 0.5f, true}, Case{"while the first shrinks", 2.0f, false}}) {
        SCOPED_TRACE(c.name);
        CardData& card = record(kAttacker);
        card.currentExp = card.maxExp - 1;
        pay(0);
        ASSERT_EQ(labels().child_count(), 1);
        // A Ref turns false once its object is destroyed, which the checks below rely on; a plain
        // reference would dangle.
        tl::Ref<tl::Object> first = *labels().child(0);
        seconds(c.gap);
        // Worked out afresh, because the first level-up changed maxExp.
        card.currentExp = card.maxExp - 1;
        pay(0);
        frames(1);
        if (c.firstShrinks) {
            ASSERT_TRUE(first);
            EXPECT_EQ(labels().child_count(), 2);
            // Full size is 2. One frame after the second level-up the first label must be just
            // under it, between 1.9 and 2, though it was still growing when interrupted.
            EXPECT_LT(first->local_scale().x, 2.0f);
            EXPECT_GT(first->local_scale().x, 1.9f) << "its growth was completed, and it shrinks from there";
        } else {
            EXPECT_FALSE(first) << "destroyed at once";
            EXPECT_EQ(labels().child_count(), 1);
        }
        // Long enough for the remaining labels to run out; the next case expects to find its own
        // label alone.
        seconds(3);
        EXPECT_EQ(labels().child_count(), 0);
    }
}
