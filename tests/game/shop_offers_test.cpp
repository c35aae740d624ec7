// What the shop offers: one unsigned player per position, priced by position and wins,
// rated a little above the squad's average; a position with nobody left is sold out.
#include <set>

#include "core/game_manager.h"
#include "shop_fixture.h"
#include "team/card.h"
#include "training/player.h"

namespace {

// Checks what a shop refill puts into its four slots: which player, at what price, with what
// rating, and how a slot looks once its position runs dry. The tests change shared state first
// (roster ownership flags, the tutorial flag, the win count, the owned cards' ratings), then call
// RefreshShop and read the result twice, from the slot's widgets and from the roster record behind
// it. The last test makes no refill of its own and reads what start() left in the shop. Refills
// draw at random, so the tests repeat them and check ranges or collected sets.
struct Band {
    int low, high;  // the base price, high excluded
};
// By position while the tutorial runs (strikers free) and after it.
constexpr Band kTutorialBands[4] = {{0, 1}, {300, 350}, {300, 350}, {1200, 1300}};
// Indexed by slot number, which is also the position's enum value. The two tables differ only in
// entry 0.
constexpr Band kBands[4] = {{800, 900}, {300, 350}, {300, 350}, {1200, 1300}};

// Giving all owned cards the same rating makes the average exactly that number, with no rounding
// to consider.
void set_squad_rating(int overall) {
    for (auto& card : Player::instance->ownedCards) card->overall = overall;
}

}  // namespace

TEST_F(ShopTest, EverySlotOffersAnUnsignedPlayerOfItsPositionAndEveryOneOfThemComesUp) {
    start();
    ASSERT_EQ(shop().cardsInShop.size(), 4u);
    std::set<int> seen[4];
    // Sixty refills make a missed player very unlikely: if the draws are even, one of five
    // strikers stays unseen with a chance of 0.8^60, about 1.5 in a million.
    for (int fill = 0; fill < 60; ++fill) {
        shop().RefreshShop();
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE(testing::Message() << "fill " << fill << " slot " << slot);
            const CardData& card = offered(slot);
            EXPECT_EQ(static_cast<int>(card.playPos), slot);
            EXPECT_FALSE(card.isOwnedByPlayer);
            EXPECT_EQ(offer(slot).cardName, card.cardName);
            EXPECT_EQ(offer(slot).cardNameText->text(), card.cardName);
            EXPECT_TRUE(offer(slot).buyButton->interactable());
            EXPECT_FALSE(offer(slot).cardUnavailableImg->active_self());
            EXPECT_EQ(offer(slot).cardPic->sprite(), LevelManager::instance->cardSprites[static_cast<size_t>(card.indexInManager)]);
            EXPECT_EQ(offer(slot).cardPos->sprite(), LevelManager::instance->posSprite[static_cast<size_t>(slot)]);
            seen[slot].insert(card.indexInManager);
        }
    }
    // The first run owns roster entries 0..10: what is left of each position.
    EXPECT_EQ(seen[0], (std::set<int>{11, 12, 13, 14, 15}));
    // Comparing whole sets fails both for a player who never came up and for one who should not
    // have.
    EXPECT_EQ(seen[1], (std::set<int>{16, 17, 18, 19}));
    EXPECT_EQ(seen[2], (std::set<int>{20, 21, 22, 23}));
    EXPECT_EQ(seen[3], (std::set<int>{24, 25}));
}

TEST_F(ShopTest, ASoldOutPositionIsMarkedAndALastFreePlayerIsAlwaysOffered) {
    start();
    auto& roster = *LevelManager::instance->allCards;
    for (auto& card : roster)
        if (card->playPos == PositionEnum::Atk) card->isOwnedByPlayer = true;
    roster[24]->isOwnedByPlayer = true;  // of the keepers only entry 25 is left
    for (int fill = 0; fill < 10; ++fill) {
        shop().RefreshShop();
        const ShopCard& strikers = offer(0);
        EXPECT_TRUE(strikers.cardUnavailableImg->active_self());
        EXPECT_EQ(strikers.cardNameText->text(), "Unavailable!");
        EXPECT_EQ(strikers.cardValue, 0);
        EXPECT_EQ(strikers.cardValueText->text(), "0");
        EXPECT_EQ(strikers.overallText->text(), "?");
        // A price of 0 alone would look like the tutorial's free striker; the disabled button
        // tells the two apart.
        EXPECT_FALSE(strikers.buyButton->interactable());
        EXPECT_EQ(strikers.cardPos->sprite(), LevelManager::instance->posSprite[0]);
        // The picture of the first entry of the sorted range.
        EXPECT_EQ(strikers.cardPic->sprite(), LevelManager::instance->cardSprites[0]);
        // With one candidate left, all ten refills must land on the same entry.
        EXPECT_EQ(offer(3).savedIndex, 25);
        EXPECT_FALSE(offer(1).cardUnavailableImg->active_self());
    }
}

TEST_F(ShopTest, PricesFollowThePositionTheTutorialAndTheWins) {
    struct Case {
        bool tutorialComplete;
        int matchWonCount;
        const Band* bands;
    };
    const Case cases[] = {{false, 1, kTutorialBands}, {true, 1, kBands}, {true, 2, kBands}, {false, 3, kTutorialBands}};
    start();
    for (const Case& c : cases) {
        LevelManager::instance->gameData->tutorialComplete = c.tutorialComplete;
        // Set before the refill, because the price is worked out there. The count also serves as a
        // divisor below, so the cases start at 1.
        GameManager::MatchWonCount(c.matchWonCount);
        for (int fill = 0; fill < 20; ++fill) {
            shop().RefreshShop();
            for (int slot = 0; slot < 4; ++slot) {
                SCOPED_TRACE(testing::Message() << "complete " << c.tutorialComplete << " wins " << c.matchWonCount
                                                << " slot " << slot);
                const int price = offer(slot).cardValue;
                // The base price is multiplied by the wins: a base of 320 at three wins costs 960,
                // which divides evenly and gives 320 back.
                EXPECT_EQ(price % c.matchWonCount, 0);
                EXPECT_GE(price / c.matchWonCount, c.bands[slot].low);
                EXPECT_LT(price / c.matchWonCount, c.bands[slot].high);
                EXPECT_EQ(offer(slot).cardValueText->text(), std::to_string(price));
            }
        }
    }
}

TEST_F(ShopTest, TheOfferedRatingFollowsTheSquadAverageAndIsWrittenIntoTheRoster) {
    struct Case {
        int squadRating;  // every owned card's; -1: no owned card at all
        int average;
        int low, high;    // the rolled overall, both included
        const char* label;
    };
    // The label runs from average + 1 to average + 5 without a cap, while the roll stops at
    // average + 4 and at 99. For an average of 96 the label reads 97 - 101, but the rating is 97
    // to 99.
    const Case cases[] = {
        {50, 50, 51, 54, "51 - 55"},
        {96, 96, 97, 99, "97 - 101"},
        {99, 99, 99, 99, "100 - 104"},
        {-1, 0, 1, 4, "1 - 5"},  // last: it lets the squad go
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.squadRating < 0) {
            Player::instance->ownedCards.clear();
        } else {
            set_squad_rating(c.squadRating);
        }
        // Confirms the input first, so that a wrong average is not mistaken for a wrong offer.
        ASSERT_EQ(Player::instance->CalculateOwnedCardsPowerAverage(), c.average);
        for (int fill = 0; fill < 20; ++fill) {
            shop().RefreshShop();
            for (int slot = 0; slot < 4; ++slot) {
                const ShopCard& o = offer(slot);
                const CardData& card = offered(slot);
                EXPECT_GE(o.overall, c.low);
                EXPECT_LE(o.overall, c.high);
                EXPECT_EQ(card.overall, o.overall);
                EXPECT_EQ(card.currentLevel, o.overall);
                // An offer rated 53 needs 530 experience.
                EXPECT_EQ(card.maxExp, o.overall * 10);
                EXPECT_EQ(o.overallText->text(), c.label);
            }
        }
    }
}

TEST_F(ShopTest, TheFirstOffersOfAStartAreRatedAgainstTheSquadOnThePitch) {
    start_past_welcome();
    for (auto& card : *LevelManager::instance->allCards)
        if (card->isOwnedByPlayer) card->overall = 30;
    LevelManager::instance->SaveData();
    quit();
    // The shop is filled during this start. Had that happened before the saved squad was counted,
    // the average would be 0 and the label 1 - 5.
    start();
    ASSERT_EQ(Player::instance->CalculateOwnedCardsPowerAverage(), 30);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(offer(slot).overallText->text(), "31 - 35") << slot;
        EXPECT_GE(offer(slot).overall, 31) << slot;
        EXPECT_LE(offer(slot).overall, 34) << slot;
    }
}
