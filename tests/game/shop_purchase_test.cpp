// Buying: the prompt that only lets the user pay what he has, the purchase's bookkeeping,
// the purchase screen, the sounds of each step, and the pointer blocked while pop-ups scale.
#include <fstream>
#include <sstream>

#include "core/game_manager.h"
#include "core/transition_input_blocker.h"
#include "shop_fixture.h"
#include "team/card.h"
#include "team/card_panel.h"
#include "team/player_bar.h"
#include "team/player_select_ui.h"
#include "training/player.h"

namespace {

// Returns the whole file as text. A file that cannot be opened gives an empty string, not an
// error, so callers need a path that exists for a comparison to mean anything.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool blocking() { return TransitionInputBlocker::instance->blockImage().pointer_target(); }

}  // namespace

// The prompt is opened by a direct call instead of a tap, which keeps the running tutorial's
// overlay out of the way. The wallet is set before each opening, so the button state read
// afterwards belongs to that case's coins.
TEST_F(ShopTest, TheAcceptButtonWorksOnlyWhenTheCoinsCoverThePrice) {
    start();  // the tutorial runs: the striker is free
    ASSERT_EQ(offer(0).cardValue, 0);
    const int price = offer(1).cardValue;
    struct Case {
        int slot, coins;
        bool canBuy;
    };
    // The cases sit on the edge of the rule coins >= price. With a price of 400, 399 coins refuse,
    // 400 and 900 accept, and the free offer accepts an empty wallet because 0 covers 0.
    const Case cases[] = {{0, 0, true}, {1, price - 1, false}, {1, price, true}, {1, price + 500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " coins " << c.coins);
        GameManager::TotalCoin(c.coins);
        shop().OpenBuyPrompt(offer(c.slot));
        EXPECT_EQ(shop().button->interactable(), c.canBuy);
        EXPECT_EQ(shop().lastInteractedCard.get(), &offer(c.slot));
        shop().CloseBuyPrompt();
        // Lets the closing prompt finish scaling before the next case opens it again.
        seconds(0.6f);
    }
}

TEST_F(ShopTest, ThePromptAsksByNameAndPriceWithTheCoinInline) {
    EXPECT_EQ(NewShopPanel::PromptText("Nico Ardane", 612),
              "Do you want to buy <color=green><b>Nico Ardane</b></color> for "
              "<color=#0097DE><b>612</b></color><sprite=0> ?");
    start();
    shop().OpenBuyPrompt(offer(2));
    // The markup is spelled out once, above; here the live prompt only has to agree with the
    // formatter when given the offer's own name and price.
    EXPECT_EQ(shop().buyPromptText->text(), NewShopPanel::PromptText(offer(2).cardName, offer(2).cardValue));
}

TEST_F(ShopTest, BuyingWithExactlyThePriceSignsThePlayerIntoTheHandAndTheList) {
    start_past_welcome();
    const int slot = 1;
    const int price = offer(slot).cardValue;
    // One roster index serves the card record, its file, its sprite and its model, so the checks
    // below all look up the same player through it.
    const int roster_index = offer(slot).savedIndex;
    const auto& roster = *LevelManager::instance->allCards;
    // Holds the record itself, not a copy of its values: the hand card and the selection bar are
    // later compared with it by pointer, so an equal but separate record would fail.
    const std::shared_ptr<CardData> bought = roster[static_cast<size_t>(roster_index)];
    const std::string file_before = read(file(LevelManager::CardFileName(roster_index)));
    GameManager::TotalCoin(price);

    open_shop();
    ASSERT_TRUE(shop().isOpen);
    EXPECT_EQ(shop().walletText->text(), std::to_string(price));
    open_prompt(slot);
    ASSERT_TRUE(shown(*shop().promptRect));
    EXPECT_FALSE(shop().shortOfCoinsText->object().active_self());  // exactly enough
    tap_on(accept_button());

    // No time is advanced after the tap, so the payment, ownership, hand and lists must be settled
    // by the tap itself and not by the end of the purchase screen.
    EXPECT_EQ(GameManager::TotalCoin(), 0);
    EXPECT_TRUE(bought->isOwnedByPlayer);
    EXPECT_EQ(bought->overall, offer(slot).overall);
    const auto& hand = CardPanel::instance->cardsInContent;
    ASSERT_EQ(hand.size(), 1u);
    EXPECT_EQ(hand[0]->cardData, bought);
    EXPECT_TRUE(hand[0]->isOnCardPanel);
    EXPECT_EQ(hand[0]->overall, offer(slot).overall);
    EXPECT_TRUE(hand[0]->object().is_child_of(CardPanel::instance->scrollRect->content->object()));
    const auto& owned = Player::instance->ownedCards;
    // Eleven players were owned before, so one signing makes twelve, and it has to be the last
    // entry.
    EXPECT_EQ(owned.size(), 12u);
    EXPECT_EQ(owned.back().get(), hand[0].get());
    const auto& bars = PlayerSelectUI::instance->barsInPanel;
    // Exactly one bar may point at the record: zero means the list was not updated, two means the
    // player was added twice.
    EXPECT_EQ(std::count_if(bars.begin(), bars.end(), [&](const auto& b) { return b->savedData == bought; }), 1);
    // Sold: still shown, half transparent, no longer for sale.
    EXPECT_FALSE(offer(slot).buyButton->interactable());
    EXPECT_FLOAT_EQ(offer(slot).cardPic->color().a, 0.5f);
    EXPECT_FLOAT_EQ(offer(slot).cardNameText->color().a, 0.5f);
    // A purchase is kept in memory until the next save.
    EXPECT_EQ(read(file(LevelManager::CardFileName(roster_index))), file_before);

    // The purchase screen: the new signing, his model celebrating, for three seconds.
    seconds(0.6f);
    EXPECT_TRUE(shown(*shop().purchaseOpenRect));
    EXPECT_TRUE(hidden(*shop().promptRect));
    EXPECT_TRUE(shop().purchaseOpenBgBlackImg->enabled());
    EXPECT_EQ(shop().cardNameText->text(), bought->cardName);
    EXPECT_EQ(shop().overallText->text(), std::to_string(bought->overall));
    EXPECT_EQ(shop().playerImg->sprite(), LevelManager::instance->cardSprites[static_cast<size_t>(roster_index)]);
    const tl::Object& model = *Player::instance->playerModels[static_cast<size_t>(roster_index)];
    EXPECT_TRUE(model.active_self());
    const tl::Animator& screen = *shop().cardBoughtAnimator;
    // At this moment the animator may still be turning the card or have moved on to the shine, so
    // either state passes.
    EXPECT_TRUE(screen.is_in_state("CardRotateAnim") || screen.is_in_state("CardShine"));
    // Now 3.4 s after the accept tap: the screen is still at full size.
    seconds(2.8f);
    EXPECT_TRUE(shown(*shop().purchaseOpenRect));
    // Closing, the dim stays behind the shrinking card until it is gone.
    seconds(0.35f);
    // At 3.75 s the card is neither fully shown nor fully hidden, which places this check inside
    // the closing scale; by 4.2 s it must be gone.
    EXPECT_FALSE(shown(*shop().purchaseOpenRect) || hidden(*shop().purchaseOpenRect));
    EXPECT_TRUE(shop().purchaseOpenBgBlackImg->enabled());
    seconds(0.45f);
    EXPECT_TRUE(hidden(*shop().purchaseOpenRect));
    EXPECT_FALSE(shop().purchaseOpenBgBlackImg->enabled());
    EXPECT_FALSE(model.active_self());
    // Bought from the shop's own button, the shop stays open for more.
    EXPECT_TRUE(shop().isOpen);
    EXPECT_TRUE(shown(*shop().shopRect));
    EXPECT_FALSE(blocking());
}

TEST_F(ShopTest, AnOfferTheUserCannotPayOpensAPromptOnlyTheDeclineCloses) {
    start_past_welcome();
    // One coin short is the closest refusal, so a comparison that is off by one shows up here.
    GameManager::TotalCoin(offer(3).cardValue - 1);
    const int before = GameManager::TotalCoin();
    open_shop();
    open_prompt(3);
    ASSERT_FALSE(shop().button->interactable());
    // The prompt says why.
    ASSERT_TRUE(shop().shortOfCoinsText->object().active_self());
    EXPECT_NE(shop().shortOfCoinsText->text().find("not enough coins"), std::string::npos);
    tap_on(accept_button());
    // Waits as long as a real purchase needs to swap the prompt for the purchase screen, so an
    // accepted tap could not go unnoticed.
    seconds(0.6f);
    EXPECT_EQ(GameManager::TotalCoin(), before);
    EXPECT_FALSE(LevelManager::instance->allCards->at(static_cast<size_t>(offer(3).savedIndex))->isOwnedByPlayer);
    EXPECT_TRUE(shown(*shop().promptRect));
    EXPECT_TRUE(hidden(*shop().purchaseOpenRect));
    tap_on(*shop().promptRect->object().find_child("Decline"));
    seconds(0.6f);
    EXPECT_TRUE(hidden(*shop().promptRect));
    EXPECT_FALSE(shop().promptBgBlackImg->enabled());
    EXPECT_TRUE(shop().isOpen);
}

TEST_F(ShopTest, EachStepPlaysTheButtonSoundOnceAndOpeningDoesNotRefill) {
    start_past_welcome();
    GameManager::TotalCoin(5000);
    // Snapshot of the offers before the first opening; reopening must show the same players at the
    // same prices.
    const int slots[4] = {offer(0).savedIndex, offer(1).savedIndex, offer(2).savedIndex, offer(3).savedIndex};
    const int prices[4] = {offer(0).cardValue, offer(1).cardValue, offer(2).cardValue, offer(3).cardValue};
    // Returns the sounds played since its previous call and moves its own mark forward. The count
    // starts when the lambda is created, and a bare call just discards what has been heard so far.
    auto heard = [this, last = button_sounds()]() mutable {
        const int now = button_sounds();
        const int n = now - last;
        last = now;
        return n;
    };
    open_shop();
    EXPECT_EQ(heard(), 1) << "open the shop";
    tap_on(*shop().shopRect->object().find_child("Header")->find_child("Close"));
    seconds(0.6f);
    EXPECT_EQ(heard(), 1) << "close the shop";
    EXPECT_FALSE(shop().isOpen);
    open_shop();
    heard();
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(offer(slot).savedIndex, slots[slot]) << "the same offers after reopening";
        EXPECT_EQ(offer(slot).cardValue, prices[slot]);
    }
    open_prompt(0);
    EXPECT_EQ(heard(), 1) << "open the prompt";
    tap_on(*shop().promptRect->object().find_child("Decline"));
    seconds(0.6f);
    EXPECT_EQ(heard(), 1) << "decline";
    open_prompt(0);
    heard();
    tap_on(accept_button());
    EXPECT_EQ(heard(), 1) << "accept: the prompt closes";
    // Covers the purchase screen's whole life, from opening through its three seconds to the end
    // of its closing.
    seconds(4.2f);
    EXPECT_EQ(heard(), 1) << "the purchase screen closes";
    // The tutorial's purchase closes the shop after the purchase screen: a third sound.
    shop().lastInteractedCard = offer(1);
    shop().BuyAccepted(true);
    EXPECT_EQ(heard(), 1);
    seconds(4.2f);
    EXPECT_EQ(heard(), 2) << "the purchase screen and the shop close";
    EXPECT_FALSE(shop().isOpen);
    EXPECT_TRUE(hidden(*shop().shopRect));
}

TEST_F(ShopTest, ThePointerIsBlockedWhilePopUpsScale) {
    start_past_welcome();
    GameManager::TotalCoin(5000);
    // Each action, then a tap on the first offer half way through the scaling it starts.
    auto tap_mid_way_then_settle = [this](auto&& action) {
        action();
        seconds(0.2f);
        // 0.2 s falls inside the scaling and the further 0.4 s takes it past the end, so the
        // blocker is seen both up and down again.
        EXPECT_TRUE(blocking());
        tap_on(offer(0).object());
        seconds(0.4f);
        EXPECT_FALSE(blocking());
    };
    tap_mid_way_then_settle([this] { tap_on(SidePanelsParent::instance->shopBut->object()); });
    EXPECT_TRUE(hidden(*shop().promptRect)) << "the tap during the shop's opening was swallowed";
    // The second offer is opened while the stray tap goes to the first, so a tap that got through
    // would show as a changed lastInteractedCard.
    tap_mid_way_then_settle([this] { tap_on(offer(1).object()); });
    EXPECT_EQ(shop().lastInteractedCard.get(), &offer(1)) << "the tap during the prompt's opening was swallowed";
    tap_mid_way_then_settle([this] { tap_on(*shop().promptRect->object().find_child("Decline")); });
    EXPECT_TRUE(hidden(*shop().promptRect));
    EXPECT_EQ(shop().lastInteractedCard.get(), &offer(1));
    // The purchase screen closes with the blocker up too.
    open_prompt(1);
    tap_on(accept_button());
    // 3.55 s after accepting, the three seconds are over and the screen is shrinking.
    seconds(3.5f + 0.05f);
    EXPECT_TRUE(blocking());
    seconds(0.6f);
    EXPECT_FALSE(blocking());
    EXPECT_TRUE(hidden(*shop().purchaseOpenRect));
}

// The purchase screen ends by a tap or by its own three seconds, and either way the card,
// the model's window and the dim leave together: never a bare box beside the card.
TEST_F(ShopTest, ThePurchaseScreenClosesWholeOnATapOrByItself) {
    struct Case {
        const char* name;
        float tapAfter;  // seconds after the screen is shown; < 0: no tap
        float closedBy;  // seconds after the screen is shown
        int slot;
    };
    // Each case buys from a different slot because a sold offer cannot be bought again.
    const Case cases[] = {{"tapped", 1.0f, 1.6f, 1}, {"left alone", -1, 3.6f, 2}};
    start_past_welcome();
    GameManager::TotalCoin(5000);
    // Opened once for both cases: the shop stays open after a purchase, so the second prompt can
    // follow directly.
    open_shop();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_prompt(c.slot);
        const tl::Object& model = *Player::instance->playerModels.at(static_cast<size_t>(offer(c.slot).savedIndex));
        tap_on(accept_button());
        seconds(0.6f);
        ASSERT_TRUE(shown(*shop().purchaseOpenRect));
        // Taken after the accept sound, so the difference at the end counts only the closing. Time
        // t also starts here, 0.6 s after the accept tap.
        const int sounds = button_sounds();

        float t = 0, closedAt = -1;
        // Runs well past either closing, so that a second close or a late reopening would still be
        // caught.
        while (t < 6.0f) {
            // True for a single step: the one whose frame reaches tapAfter. Once t has passed 1.0
            // the first comparison fails and no further tap is sent.
            if (c.tapAfter >= 0 && t < c.tapAfter && t + 1.0f / 60 >= c.tapAfter) {
                tap({540, 1600});  // on the dim, off the card
                // A tap takes two frames, one for the press and one for the release.
                t += 2.0f / 60;
            } else {
                frames(1);
                t += 1.0f / 60;
            }
            // Checked after every step, including the shrinking ones: until the card is fully
            // hidden, the model and the dim must both still be there.
            if (!hidden(*shop().purchaseOpenRect)) {
                ASSERT_TRUE(model.active_self()) << "the model's window is empty at " << t << " s";
                ASSERT_TRUE(shop().purchaseOpenBgBlackImg->enabled()) << "the card stands bare at " << t << " s";
            } else if (closedAt < 0) {
                // Keeps the first hidden moment only; later steps leave it alone.
                closedAt = t;
            }
        }
        ASSERT_GE(closedAt, 0);
        EXPECT_LE(closedAt, c.closedBy);
        if (c.tapAfter >= 0) {
            // Rules out a screen that closed by itself before the tap could have caused it.
            EXPECT_GE(closedAt, c.tapAfter);
        }
        EXPECT_FALSE(model.active_self());
        EXPECT_FALSE(shop().purchaseOpenBgBlackImg->enabled());
        EXPECT_FALSE(blocking());
        // It closed once, and the shop it was bought from stays open.
        EXPECT_EQ(button_sounds() - sounds, 1);
        EXPECT_TRUE(shop().isOpen);
        EXPECT_TRUE(shown(*shop().shopRect));
    }
}
