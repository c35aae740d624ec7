// The team power display and the owned-cards average.
#include <cmath>

#include "team/side_panels_parent.h"
#include "team_fixture.h"

namespace {

struct Squad {
    const char* name;
    int placed;  // roster entries 0..placed-1 stay on their slots, the rest of the eleven go to the hand
    const char* shown;
    // Power as a share of 1100: 550 gives 0.5 and 500 gives about 0.4545.
    float fill;
    bool canPlay;
};

void PrintTo(const Squad& c, std::ostream* os) { *os << c.name; }

class PowerTest : public TeamTest, public ::testing::WithParamInterface<Squad> {};

// The number's parent is the object that pulses, and the fill image is reached from its
// grandparent, so these tests depend on that nesting.
tl::Object& power_text() { return TeamScorePanel::instance->teamPowerText->object(); }

}  // namespace

TEST_P(PowerTest, PowerCountsThePlacedPlayersAndOnlyElevenMayPlay) {
    const Squad& c = GetParam();
    start_with([&c](Roster& r) {
        for (int i = 0; i < 11; ++i) {
            r[static_cast<size_t>(i)]->overall = 50;
            // A restart puts an owned player whose slot index is -1 in the hand; with placed at
            // 10, only entry 10 goes there.
            if (i >= c.placed) r[static_cast<size_t>(i)]->lastPosIndex = -1;
        }
    });
    TeamScorePanel& panel = *TeamScorePanel::instance;
    EXPECT_EQ(panel.placedPlayerCount, c.placed);
    EXPECT_EQ(panel.teamPowerText->text(), c.shown) << "the number shows the total at once";
    EXPECT_EQ(LevelManager::instance->gameData->currentPlayerPower, 50 * c.placed);
    EXPECT_EQ(SidePanelsParent::instance->matchBut->interactable(), c.canPlay);
    // The text is right at once, but the fill and the pulse take time to settle.
    seconds(0.6f);
    const tl::Image& fill = *power_text().parent()->parent()->child(0)->child(0)->get_component<tl::Image>();
    EXPECT_NEAR(fill.fill_amount(), c.fill, 1e-4f);
    EXPECT_EQ(power_text().parent()->local_scale(), tl::Vec3(1)) << "the pulse is over";
}

// Ten placed is the case just short of the limit, where the match button must still be off.
INSTANTIATE_TEST_SUITE_P(Squads, PowerTest,
                         ::testing::Values(Squad{"FullTeam", 11, "550", 0.5f, true},
                                           Squad{"TenPlaced", 10, "500", 500.0f / 1100, false},
                                           Squad{"EmptyPitch", 0, "0", 0.0f, false}),
                         [](const ::testing::TestParamInfo<Squad>& info) { return std::string(info.param.name); });

TEST_F(TeamTest, PowerNumberPulsesOnceWhenTheTeamChanges) {
    start_past_welcome();
    tl::Object& pulse = *power_text().parent();
    // Waits out any pulse from the start, so the one measured below comes from the change.
    seconds(0.6f);
    record(4).lastPosIndex = -1;
    TeamScorePanel::instance->RecalculateAll();
    // Close to the peak of the pulse; at 0.55 s in all, the scale must be back to exactly 1.
    seconds(0.25f);
    EXPECT_NEAR(pulse.local_scale().x, 1.2f, 0.02f);
    seconds(0.3f);
    EXPECT_EQ(pulse.local_scale(), tl::Vec3(1));
    EXPECT_EQ(TeamScorePanel::instance->teamPowerText->text(), "10");
}

TEST_F(TeamTest, OwnedCardsAverageDividesByElevenWhateverTheSquadSize) {
    // Fifteen owned players tell the divisors apart: 150 / 15 would give 10, while 150 / 11 gives
    // 13.
    start_with([](Roster& r) {
        for (int i = 0; i < 15; ++i) {
            r[static_cast<size_t>(i)]->isOwnedByPlayer = true;
            r[static_cast<size_t>(i)]->overall = 10;
        }
    });
    ASSERT_EQ(Player::instance->ownedCards.size(), 15u);
    EXPECT_EQ(Player::instance->CalculateOwnedCardsPowerAverage(), 13) << "150 / 11, truncated";
    Player::instance->ownedCards.clear();
    // With nobody owned the average must be 0.
    EXPECT_EQ(Player::instance->CalculateOwnedCardsPowerAverage(), 0);
}
