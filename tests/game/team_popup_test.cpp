// The training card popup: opening out of a tapped card, closing back into it, and the
// player's 3D model switched on and off with it.
#include "core/input_blocker_panel.h"
#include "team/side_panels_parent.h"
#include "training/football_panel.h"
#include "team_fixture.h"

namespace {

// The five graphics of the popup that fade together (the portrait is not one of them).
std::vector<float> faded_alphas(const TrainingCard& p) {
    return {p.cardNameText->color().a, p.overallText->color().a, p.cardPos->color().a, p.cardRender->color().a,
            p.cardBg->color().a};
}
// Compared with exact equality, so a fade has to end on precisely 1 or 0, not merely near it.
const std::vector<float> kOpaque(5, 1.0f);
const std::vector<float> kClear(5, 0.0f);

bool card_blocker_on() { return InputBlockerPanel::instance->blockImage().pointer_target(); }

}  // namespace

class PopupTest : public TeamTest {
protected:
    void SetUp() override { start_past_welcome(); }

    // Taps the card on a slot and waits until its popup has opened.
    Card& open_popup_of(int slot_index) {
        // The slot must hold a card, since card_on gives null for an empty one.
        Card& card = *card_on(slot_index);
        tap(centre_of(card));
        // Enough for the popup to count as open, but it is still growing; a test that needs its
        // final size or working buttons has to wait longer.
        seconds(0.25f);
        EXPECT_TRUE(popup().isOpen);
        return card;
    }
    tl::Object& model_of(const Card& c) {
        // Models are stored in roster order, so the card's roster index finds its model; at()
        // throws if there is none.
        return *Player::instance->playerModels.at(static_cast<size_t>(c.cardData->indexInManager));
    }
};

TEST_F(PopupTest, OpensOutOfTheCardAndTheGoBackButtonClosesItAndTheModel) {
    Card& card = open_popup_of(7);
    TrainingCard& p = popup();
    EXPECT_TRUE(model_of(card).active_self()) << "the player's model stands in the popup";
    EXPECT_EQ(faded_alphas(p), kOpaque);
    EXPECT_EQ(p.cardNameText->text(), card.cardData->cardName);
    EXPECT_TRUE(card_blocker_on());
    // About 0.45 s after the tap the popup is still growing and both ways to close it are off;
    // 0.35 s later, at about 0.8 s, they must be on.
    seconds(0.2f);
    EXPECT_FALSE(p.closeButton->interactable()) << "not while it grows";
    EXPECT_FALSE(InputBlockerPanel::instance->goBackBut->interactable());
    seconds(0.35f);
    EXPECT_EQ(p.object().local_scale(), tl::Vec3(5));
    EXPECT_EQ(p.object().position(), SidePanelsParent::instance->object().parent()->position());
    EXPECT_TRUE(p.closeButton->interactable());
    EXPECT_TRUE(InputBlockerPanel::instance->goBackBut->interactable());

    // Taken after the opening, so that only sounds from the close are counted.
    const size_t mark = sound_mark();
    tap({540, 200});  // beside the popup: the blocker's go-back button
    EXPECT_FALSE(p.isOpen);
    EXPECT_FALSE(p.closeButton->interactable());
    EXPECT_EQ(played_since(mark, "CardPop"), 1);
    seconds(0.55f);
    EXPECT_FALSE(model_of(card).active_self());
    EXPECT_EQ(p.object().local_scale(), tl::Vec3(0));
    EXPECT_EQ(faded_alphas(p), kClear);
    EXPECT_EQ(card.mainImg->color().a, 1.0f) << "the card shows again";
    EXPECT_FALSE(card_blocker_on());
    EXPECT_TRUE(hand().scrollRect->horizontal);
}

TEST_F(PopupTest, InstantCloseLeavesItHiddenBeforeItReturnsAndThePortraitKeepsItsAlpha) {
    // Half alpha differs from both ends of the fade, so a fade that wrongly included the portrait
    // would show as 1 or 0.
    popup().cardPic->set_alpha(0.5f);
    Card& card = open_popup_of(7);
    TrainingCard& p = popup();
    EXPECT_EQ(p.cardPic->color().a, 0.5f);
    // No frame runs between this call and the checks, so the scale, the alphas, the blocker and
    // the model must all change inside the call.
    p.CloseCard(true);
    EXPECT_FALSE(p.isOpen);
    EXPECT_EQ(p.object().local_scale(), tl::Vec3(0));
    EXPECT_EQ(faded_alphas(p), kClear);
    EXPECT_EQ(p.cardPic->color().a, 0.5f);
    EXPECT_FALSE(card_blocker_on());
    EXPECT_EQ(card.mainImg->color().a, 1.0f);
    EXPECT_FALSE(model_of(card).active_self());
}

TEST_F(PopupTest, TrainButtonKeepsTheModelOnAndTheNextCloseSwitchesItOff) {
    Card& card = open_popup_of(9);
    // Lets the popup finish growing, because the tap below aims at where the button stands at that
    // moment.
    seconds(0.6f);
    tap(centre("Canvas/UIMain/TrainingCard/Train"));
    EXPECT_TRUE(popup().isGoingTraining());
    seconds(2.0f);  // the transition's middle closes the popup at once
    EXPECT_FALSE(popup().isOpen);
    EXPECT_EQ(popup().object().local_scale(), tl::Vec3(0));
    // The flag lasts for one close only; left set, it would keep the model on at the next ordinary
    // close too.
    EXPECT_FALSE(popup().isGoingTraining());
    EXPECT_TRUE(model_of(card).active_self()) << "the model stays on for the training view";
    EXPECT_EQ(FootballPanel::instance->savedIndex, card.cardData->indexInManager);

    FootballPanel::instance->ExitTraining();
    seconds(2.0f);
    // Fatal, because the rest of the test taps a card on this screen.
    ASSERT_TRUE(find("Canvas/UIMain")->active_self()) << "back on the management screen";
    EXPECT_FALSE(model_of(card).active_self());
    open_popup_of(9);
    EXPECT_TRUE(model_of(card).active_self());
    seconds(0.6f);
    InputBlockerPanel::instance->CloseTrainCardUI();
    seconds(0.55f);
    EXPECT_FALSE(model_of(card).active_self()) << "an ordinary close switches the model off again";
}
