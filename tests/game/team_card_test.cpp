// Pressing, dragging and dropping the player cards of the management screen, driven by
// pointer input through the real frame loop.
#include <cmath>

#include "core/input_blocker_panel.h"
#include "team/side_panels_parent.h"
#include "team_fixture.h"

namespace {

float alpha_of(const Card& c) { return c.mainImg->color().a; }

}  // namespace

// ----- a press on a pitch card: a quick tap opens the popup, a hold drags ----------------

TEST_F(TeamTest, PitchCardTappedOpensThePopupAFifthOfASecondAfterThePress) {
    start_past_welcome();
    Card& card = *card_on(6);
    const size_t mark = sound_mark();
    tap(centre_of(card));  // down and up on consecutive frames: well inside the hold delay
    seconds(0.15f);
    EXPECT_FALSE(popup().isOpen) << "the popup waits for the hold delay and a little more";
    seconds(0.1f);
    ASSERT_TRUE(popup().isOpen);
    EXPECT_EQ(popup().lastData, card.cardData);
    EXPECT_FALSE(card.isMoving);
    EXPECT_EQ(card_on(6), &card) << "a tapped card stays on its slot";
    EXPECT_EQ(alpha_of(card), 0.0f) << "the card hides behind its popup";
    EXPECT_EQ(played_since(mark, "TrainingCard"), 1);
    EXPECT_EQ(played_since(mark, "CardPop"), 0);
    EXPECT_EQ(Player::instance->selectedCard.get(), nullptr);
}

// A mouse click or a finger tap lasts 80 to 150 ms: as long as the pointer stays put, a
// press of any length short of a long press is a tap. A move of a few pixels after the
// hold delay, or a long press, lifts the card.
namespace {

struct PitchPress {
    const char* name;
    int rest;      // frames the pointer stays still after the press frame
    int moving;    // frames after that in which it glides
    float dx;      // pixels it has glided sideways at the release
    bool drags;
};

void PrintTo(const PitchPress& c, std::ostream* os) { *os << c.name; }

class PitchPressTest : public TeamTest, public ::testing::WithParamInterface<PitchPress> {};

}  // namespace

TEST_P(PitchPressTest, StillPressesShortOfALongPressAreTapsAndMovesDrag) {
    const PitchPress& c = GetParam();
    start_past_welcome();
    Card& card = *card_on(6);
    const tl::Vec2 at = centre_of(card);
    const size_t mark = sound_mark();
    down(at);
    for (int i = 0; i < c.rest; ++i) move(at);
    for (int i = 1; i <= c.moving; ++i) move(at + tl::Vec2(c.dx * static_cast<float>(i) / c.moving, 0));
    EXPECT_EQ(card.isMoving, c.drags);
    if (c.drags) {
        EXPECT_EQ(card_on(6), nullptr) << "the dragged card is lifted off its slot";
        EXPECT_EQ(card.cardData->lastPosIndex, -1) << "a dragged card counts as off the pitch";
    } else {
        EXPECT_EQ(card_on(6), &card) << "a tapped card never leaves its slot";
        EXPECT_EQ(card.cardData->lastPosIndex, 6);
    }
    up();
    seconds(0.3f);
    EXPECT_EQ(popup().isOpen, !c.drags);
    if (!c.drags) {
        EXPECT_EQ(popup().lastData, card.cardData);
    }
    EXPECT_EQ(played_since(mark, "TrainingCard"), c.drags ? 0 : 1);
    EXPECT_EQ(played_since(mark, "CardPop"), c.drags ? 1 : 0) << "only a lift pops";
    EXPECT_EQ(played_since(mark, "CardSwipe"), c.drags ? 1 : 0);
    seconds(0.5f);
    EXPECT_EQ(card_on(6), &card) << "released where it was, it lands back on its own slot";
    EXPECT_EQ(card.cardData->lastPosIndex, 6);
    EXPECT_FALSE(card.isOnCardPanel);
    EXPECT_EQ(Player::instance->selectedCard.get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PitchPressTest,
    ::testing::Values(
        // Still presses of 1, 5, 9 and 15 frames after the press frame, and one of 0.4 s.
        PitchPress{"Still1", 1, 0, 0, false}, PitchPress{"Still5", 5, 0, 0, false},
        PitchPress{"Still9", 9, 0, 0, false}, PitchPress{"Still15", 15, 0, 0, false},
        PitchPress{"Still24", 24, 0, 0, false},
        // A hand that trembles by a few pixels still taps.
        PitchPress{"Trembling9", 0, 9, 5, false}, PitchPress{"Trembling15", 0, 15, 8, false},
        // Moved by 60 px over the same lengths: a flick let go within the hold delay is
        // still a tap; from the end of the delay on, the move lifts the card.
        PitchPress{"Moved1", 0, 1, 60, false}, PitchPress{"Moved5", 0, 5, 60, true},
        PitchPress{"Moved9", 0, 9, 60, true}, PitchPress{"Moved15", 0, 15, 60, true},
        // A rest before the move, as a finger does, and a long press.
        PitchPress{"RestThenMoved", 20, 10, 60, true}, PitchPress{"LongPress", 36, 0, 0, true}),
    [](const ::testing::TestParamInfo<PitchPress>& info) { return std::string(info.param.name); });

TEST_F(TeamTest, WithoutTutorialPermissionAPressOpensNoPopupButStillDrags) {
    start_past_welcome();
    Card& card = *card_on(6);
    card.tutorialCanOpen = false;
    tap(centre_of(card));
    seconds(0.5f);
    EXPECT_FALSE(popup().isOpen);
    EXPECT_EQ(alpha_of(card), 1.0f);
    EXPECT_FALSE(InputBlockerPanel::instance->blockImage().pointer_target())
        << "with no popup to come, the tap must not leave the screen blocked";

    const tl::Vec2 at = centre_of(card);
    down(at);
    hold_at(at, 0.2f);
    glide(at, at + tl::Vec2(40, 0), 0.1f);
    EXPECT_TRUE(card.isMoving);
    up();
    seconds(0.6f);
    EXPECT_FALSE(popup().isOpen);
    EXPECT_EQ(card_on(6), &card);
}

// ----- a press on a hand card: which way the pointer first moves, and when -------------

namespace {

struct HandPress {
    const char* name;
    float still;       // seconds the pointer rests before it moves
    float degrees;     // direction of the move, counter-clockwise from rightward (y up)
    float distance;    // pixels
    float secs;        // over this long
    bool drags;
    bool opensPopup;
};

void PrintTo(const HandPress& c, std::ostream* os) { *os << c.name; }

class HandPressTest : public TeamTest, public ::testing::WithParamInterface<HandPress> {};

}  // namespace

TEST_P(HandPressTest, TheFirstMoveDecidesUnlessALongPressOpensThePopupFirst) {
    const HandPress& c = GetParam();
    start_with_full_hand();
    open_hand();
    Card& card = *hand().cardsInContent.at(2);
    const float scroll_before = hand().scrollRect->horizontal_normalized_position();
    const tl::Vec2 from = centre_of(card);
    const float rad = glm::radians(c.degrees);
    // Screen coordinates grow downward; the direction is given with y up.
    const tl::Vec2 to = from + tl::Vec2(std::cos(rad), -std::sin(rad)) * c.distance;
    down(from);
    if (c.still > 0) hold_at(from, c.still);
    if (c.distance > 0) glide(from, to, c.secs);
    hold_at(to, 0.3f);

    EXPECT_EQ(card.isMoving, c.drags);
    EXPECT_EQ(card.object().local_scale().x > 1.1f, c.drags) << "a card lifts as its drag starts, and only then";
    EXPECT_EQ(in_hand(card), !c.drags);
    EXPECT_EQ(popup().isOpen, c.opensPopup);
    const bool sideways = !c.drags && c.distance > 0 && std::abs(std::sin(rad)) < 0.5f;
    if (sideways) {
        EXPECT_GT(hand().scrollRect->horizontal_normalized_position(), scroll_before + 0.05f)
            << "a sideways move scrolls the hand";
    }

    up();
    seconds(0.7f);
    EXPECT_EQ(popup().isOpen, c.opensPopup) << "the release changes nothing about the popup";
    EXPECT_TRUE(in_hand(card)) << "dropped near the hand, the card is back in it";
    EXPECT_EQ(card.cardData->lastPosIndex, -1);
    EXPECT_FLOAT_EQ(card.object().local_scale().x, 1.0f) << "settled again";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HandPressTest,
    ::testing::Values(
        // Leftward moves keep the hand scrolling inside its content.
        HandPress{"Sideways", 0, 180, 400, 0.3f, false, false},
        HandPress{"TenDegreesAboveSideways", 0, 170, 400, 0.3f, false, false},
        HandPress{"ThirtyDegreesUp", 0, 150, 400, 0.3f, true, false},
        HandPress{"StraightUp", 0, 90, 400, 0.3f, true, false},
        HandPress{"StraightDown", 0, -90, 120, 0.1f, true, false},
        // A finger rests a moment before it moves: a rest shorter than a long press drags.
        HandPress{"StillThenUp", 0.12f, 90, 400, 0.2f, true, false},
        HandPress{"RestThenUp", 0.2f, 90, 400, 0.3f, true, false},
        HandPress{"LongerRestThenDown", 0.35f, -90, 120, 0.1f, true, false},
        HandPress{"RestThenSideways", 0.3f, 180, 400, 0.3f, false, false},
        HandPress{"LongPressThenUp", 0.55f, 90, 400, 0.3f, false, true},
        HandPress{"HeldStill", 0.25f, 0, 0, 0, false, true}),
    [](const ::testing::TestParamInfo<HandPress>& info) { return std::string(info.param.name); });

// ----- drops ---------------------------------------------------------------------------

TEST_F(TeamTest, ReleasedNearTheHandACardGoesIntoItWithTheSwipeSound) {
    start_with_full_hand();
    open_hand();
    // From the pitch: the team loses a player when the card arrives, not before.
    Card& pitch_card = *card_on(6);
    size_t mark = sound_mark();
    drag_card(centre_of(pitch_card), centre("Canvas/UIMain/CardPanel/Frame/Scroll"));
    EXPECT_EQ(played_since(mark, "CardSwipe"), 1);
    EXPECT_TRUE(pitch_card.isComingBackToHand);
    seconds(0.6f);
    EXPECT_TRUE(in_hand(pitch_card));
    EXPECT_TRUE(pitch_card.isOnCardPanel);
    EXPECT_FALSE(pitch_card.isComingBackToHand);
    EXPECT_EQ(pitch_card.cardData->lastPosIndex, -1);
    EXPECT_EQ(alpha_of(pitch_card), 1.0f);
    EXPECT_EQ(TeamScorePanel::instance->placedPlayerCount, 10);
    EXPECT_FALSE(SidePanelsParent::instance->matchBut->interactable()) << "ten players cannot play a match";

    // From the hand: lifted a little and let go, it drops back in.
    Card& hand_card = *hand().cardsInContent.at(0);
    mark = sound_mark();
    const tl::Vec2 at = centre_of(hand_card);
    down(at);
    glide(at, at - tl::Vec2(0, 150), 0.2f);
    hold_at(at - tl::Vec2(0, 150), 0.5f);
    ASSERT_TRUE(hand_card.isMoving);
    up();
    EXPECT_EQ(played_since(mark, "CardSwipe"), 1);
    seconds(0.6f);
    EXPECT_TRUE(in_hand(hand_card));
    EXPECT_EQ(TeamScorePanel::instance->placedPlayerCount, 10);
}

TEST_F(TeamTest, HandCardOnAnOccupiedSlotTakesItAndTheOccupantFliesHomeSilently) {
    start_with([](Roster& r) {
        r[9]->overall = 5;
        r[11]->isOwnedByPlayer = true;  // an attacker in the hand
        r[11]->overall = 20;
    });
    open_hand();
    ASSERT_EQ(TeamScorePanel::instance->teamPower, 15);
    Card& incoming = *hand_card(11);
    Card& occupant = *card_on(9);
    const size_t mark = sound_mark();
    drag_card(centre_of(incoming), centre(slot_path(9)));
    EXPECT_EQ(played_since(mark, "CardSwipe"), 1) << "only the dropped card swipes";
    EXPECT_TRUE(occupant.isComingBackToHand);
    seconds(0.25f);
    EXPECT_EQ(TeamScorePanel::instance->teamPower, 15) << "nothing is recounted during the flights";
    seconds(0.35f);
    EXPECT_EQ(card_on(9), &incoming);
    EXPECT_EQ(incoming.cardData->lastPosIndex, 9);
    EXPECT_FALSE(incoming.isOnCardPanel);
    EXPECT_TRUE(in_hand(occupant));
    EXPECT_EQ(occupant.cardData->lastPosIndex, -1);
    EXPECT_EQ(hand().cardsInContent.size(), 1u);
    EXPECT_EQ(hand().cardsInContent[0].get(), &occupant);
    EXPECT_EQ(TeamScorePanel::instance->teamPower, 30);
    EXPECT_EQ(TeamScorePanel::instance->placedPlayerCount, 11);
}

TEST_F(TeamTest, PitchCardOnAnotherSlotOfItsPositionSwapsWithTheCardThere) {
    start_past_welcome();
    Card& mover = *card_on(2);
    Card& other = *card_on(3);
    drag_card(centre_of(mover), centre(slot_path(3)));
    seconds(0.6f);
    EXPECT_EQ(card_on(3), &mover);
    EXPECT_EQ(card_on(2), &other);
    EXPECT_EQ(record(2).lastPosIndex, 3);
    EXPECT_EQ(record(3).lastPosIndex, 2);
    EXPECT_EQ(TeamScorePanel::instance->placedPlayerCount, 11);
    EXPECT_TRUE(mover.mainImg->pointer_target());
    EXPECT_TRUE(other.mainImg->pointer_target());
}

TEST_F(TeamTest, CardDroppedOnASlotOfAnotherPositionGoesBackToItsOwn) {
    start_past_welcome();
    Card& defender = *card_on(2);
    Card& midfielder = *card_on(6);
    drag_card(centre_of(defender), centre(slot_path(6)));
    seconds(0.6f);
    EXPECT_EQ(card_on(2), &defender);
    EXPECT_EQ(card_on(6), &midfielder);
    EXPECT_EQ(record(2).lastPosIndex, 2);
    EXPECT_EQ(record(6).lastPosIndex, 6);
}

TEST_F(TeamTest, NearestSlotSearchKeepsToTheCardsPositionAndPrefersTheLowerIndex) {
    start_past_welcome();
    Card& defender = *card_on(2);
    Card& keeper = *card_on(0);
    // Exact coordinates, so that the two defender slots are equally far from the query.
    slot(2).object().set_position({400, 1000, 0});
    slot(3).object().set_position({600, 1000, 0});
    slot(0).object().set_position({500, 1010, 0});  // a goalkeeper slot, nearer still
    const tl::Vec3 between{500, 1000, 0};
    EXPECT_EQ(defender.GetClosestTargetPos(between, 350), &slot(2));
    EXPECT_EQ(keeper.GetClosestTargetPos(between, 350), &slot(0));
    EXPECT_EQ(defender.GetClosestTargetPos({601, 1000, 0}, 350), &slot(3)) << "occupied or not";
    EXPECT_EQ(defender.GetClosestTargetPos(between, 100), nullptr) << "strictly nearer than the limit";
    EXPECT_EQ(defender.GetClosestTargetPos(between, 100.5f), &slot(2));
}

TEST_F(TeamTest, DraggedCardLeansIntoTheDragButNeverBeyondTwentyDegrees) {
    start_past_welcome();
    Card& card = *card_on(6);
    const tl::Vec2 at = centre_of(card);
    down(at);
    hold_at(at, 0.15f);
    float most = 0;
    auto sweep = [&](tl::Vec2 a, tl::Vec2 b) {
        for (int i = 1; i <= 20; ++i) {
            move(a + (b - a) * (static_cast<float>(i) / 20));
            const float z = card.object().local_euler().z;
            const float tilt = z > 180 ? z - 360 : z;
            EXPECT_LE(std::abs(tilt), 20.0f + 1e-3f);
            most = std::max(most, std::abs(tilt));
        }
    };
    sweep(at, {1000, at.y});
    sweep({1000, at.y}, {80, at.y});
    sweep({80, at.y}, {1000, at.y});
    EXPECT_GT(most, 19.0f) << "a fast drag leans the card as far as it goes";
    hold_at({1000, at.y}, 2.0f);
    const float z = card.object().local_euler().z;
    EXPECT_LT(std::abs(z > 180 ? z - 360 : z), 1.0f) << "caught up with the pointer, it stands upright again";
    up();
}

// The strip along the bottom edge opens the hand for a card carried down to it, and lies
// clear of the keeper: a press anywhere on his card only opens his training card.
TEST_F(TeamTest, BottomEdgeOpensTheHandForACarriedCardButNotForAPressOnTheKeeper) {
    start_past_welcome();
    const tl::Rect keeper = card_on(0)->object().rect()->world_rect();
    tap({keeper.x + keeper.w * 0.5f, rt->screen_size().y - keeper.y - 6});  // his card's lowest pixels
    seconds(0.8f);
    EXPECT_TRUE(popup().isOpen);
    EXPECT_FALSE(hand().isOpen);
    tap({540, 200});  // the go-back beside the card
    seconds(0.7f);
    ASSERT_FALSE(popup().isOpen);

    Card& card = *card_on(6);
    const tl::Vec2 at = centre_of(card);
    const tl::Vec2 edge = {540, rt->screen_size().y - 10};
    down(at);
    hold_at(at, 0.15f);
    glide(at, edge, 0.3f);
    EXPECT_TRUE(hand().isOpen) << "the strip along the bottom edge opens the hand under a held card";
    hold_at(edge, 0.6f);
    up();
    seconds(0.6f);
    EXPECT_TRUE(in_hand(card));
}

// ----- closing the game in the middle of a drag ------------------------------------------

// The game saves as it closes, and as play goes on; a card that is lifted or still flying
// at that moment is saved on the slot it left, so the next start shows the squad as it
// was before the drag.
TEST_F(TeamTest, ClosingTheGameMidDragKeepsTheSquadAsItWasBeforeTheDrag) {
    const tl::Vec2 open_pitch{540, 450};  // among the attackers: no slot for a defender
    struct Case {
        const char* moment;
        bool release;
        bool onTeamMate;
        bool powerCut;  // no quit: only the saves made during play count
    };
    const Case cases[] = {
        {"lifted, the finger still down", false, false, false},
        {"released over open pitch, flying home", true, false, false},
        {"dropped on a team-mate, both flying", true, true, false},
        {"lifted for a second, then the power goes", false, false, true},
    };
    start_past_welcome();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        const tl::Vec2 from = centre_of(*card_on(2));
        const tl::Vec2 to = c.onTeamMate ? centre(slot_path(3)) : open_pitch;
        down(from);
        hold_at(from, 0.2f);
        glide(from, to, 0.3f);
        hold_at(to, 0.5f);
        ASSERT_EQ(record(2).lastPosIndex, -1) << "the card is lifted";
        if (c.release) {
            up();
            frames(2);
        }
        if (c.powerCut) {
            hold_at(to, 1.0f);
            rt.reset();
        } else {
            quit();
        }
        start();
        EXPECT_EQ(record(2).lastPosIndex, 2);
        EXPECT_EQ(record(3).lastPosIndex, 3);
        for (int i = 0; i < 11; ++i) EXPECT_NE(card_on(i), nullptr) << "slot " << i;
        EXPECT_EQ(TeamScorePanel::instance->placedPlayerCount, 11);
        EXPECT_TRUE(hand().cardsInContent.empty());
    }

    // Losing focus saves too; the drag goes on and lands where it is dropped.
    Card& mover = *card_on(2);
    Card& other = *card_on(3);
    const tl::Vec2 from = centre_of(mover);
    down(from);
    hold_at(from, 0.2f);
    glide(from, open_pitch, 0.3f);
    rt->queue_focus(false);
    frames(1);
    rt->queue_focus(true);
    glide(open_pitch, centre(slot_path(3)), 0.3f);
    hold_at(centre(slot_path(3)), 0.5f);
    up();
    seconds(0.6f);
    EXPECT_EQ(card_on(3), &mover);
    EXPECT_EQ(card_on(2), &other);
    EXPECT_EQ(record(2).lastPosIndex, 3);
    EXPECT_EQ(record(3).lastPosIndex, 2);
    EXPECT_EQ(TeamScorePanel::instance->placedPlayerCount, 11);
}
