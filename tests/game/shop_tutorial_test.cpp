// The shop's steps of the first run: open the shop, take the free striker, buy a second
// player without a look at the coins; when the tutorial ends the offers get real prices.
#include "core/game_manager.h"
#include "scenes/ui_kit.h"
#include "shop_fixture.h"
#include "team/card_panel.h"
#include "tutorial/tutorial_input_handler.h"
#include "tutorial/tutorial_panel.h"

class ShopTutorialTest : public ShopTest {
protected:
    // Puts a step into the tutorial overlay at `index`, its highlighted area at `area`
    // (world pixels), and returns its handler for the step's flag.
    TutorialInputHandler& add_step(int index, const char* name, tl::Vec3 area) {
        tl::Object& overlay = TutorialPanel::instance->object();
        tl::Object& step = kit::fill(overlay, name);
        step.set_active(false);
        tl::Object& ring = kit::place(step, "Area", {0, 0}, {0, 0}, {250, 250});
        kit::image(ring, "UI/Ring");
        ring.set_position(area);
        tl::Object& finger = kit::place(step, "Finger", {0, 0}, {0, 0}, {150, 150});
        kit::image(finger, "UI/Finger");
        tl::Object& text = kit::fill(step, "Text");
        kit::label(text, name, 40);
        auto& catcher = step.add_component<tl::Image>();
        catcher.set_color(tl::Color::clear());
        step.set_sibling_index(index);
        return step.add_component<TutorialInputHandler>();
    }
    // A press at a world point (lower-left origin) shifted by `offset`.
    void press_near(tl::Vec3 world, tl::Vec2 offset) {
        tap({world.x + offset.x, rt->screen_size().y - (world.y + offset.y)});
    }
    TutorialPanel& tutorial() { return *TutorialPanel::instance; }
    tl::Vec3 area() { return tutorial().currentArea->object().position(); }
};

TEST_F(ShopTutorialTest, TheTutorialOpensTheShopAndBuysTheFreeStrikerAndASecondPlayerOnCredit) {
    start();
    tl::Button& shop_button = *SidePanelsParent::instance->shopBut;
    const tl::Vec3 at_button = shop_button.object().position();
    add_step(1, "OpenShop", at_button).checkForShop = true;
    add_step(2, "BuyStriker", {0, 0, 0}).buyFromShop = true;
    add_step(3, "OpenShopAgain", at_button).checkForShop = true;
    add_step(4, "BuyMidfielder", {0, 0, 0}).buyFromShop2 = true;
    add_step(5, "Done", {0, 0, 0}).finalState = true;
    ASSERT_EQ(tutorial().object().child(0)->name(), "Welcome");
    const SidePanelsParent& side = *SidePanelsParent::instance;
    GameManager::TotalCoin(0);
    ASSERT_FALSE(shop_button.interactable());

    tap({540, 1200});  // past the welcome
    frames(2);
    ASSERT_EQ(tutorial().tutorialState, 1);
    EXPECT_TRUE(shop_button.interactable());
    press_near(area(), {0, -130});  // outside the step's reach
    seconds(0.6f);
    EXPECT_FALSE(shop().isOpen);
    EXPECT_EQ(tutorial().tutorialState, 1);
    press_near(area(), {0, 0});
    EXPECT_TRUE(shop().isOpen);
    EXPECT_FALSE(shop_button.interactable());
    seconds(0.55f);
    ASSERT_EQ(tutorial().tutorialState, 2);
    frames(1);

    // The first offer: highlighted, the finger above and to its right.
    const tl::Vec3 striker_offer = offer(0).object().position();
    EXPECT_EQ(area(), striker_offer);
    const tl::Vec3 finger = tutorial().currentFinger->object().position();
    EXPECT_FLOAT_EQ(finger.x, striker_offer.x + 0.1f * side.canvasWidth);
    EXPECT_FLOAT_EQ(finger.y, striker_offer.y + 0.1f * side.canvasHeight);
    ASSERT_EQ(offer(0).cardValue, 0);
    const auto striker = LevelManager::instance->allCards->at(static_cast<size_t>(offer(0).savedIndex));
    press_near(area(), {0, -280});
    seconds(0.2f);
    EXPECT_FALSE(striker->isOwnedByPlayer);
    press_near(area(), {0, -270});
    EXPECT_TRUE(striker->isOwnedByPlayer);
    EXPECT_EQ(GameManager::TotalCoin(), 0);
    EXPECT_EQ(CardPanel::instance->cardsInContent.size(), 1u);
    seconds(4.0f);
    EXPECT_EQ(tutorial().tutorialState, 2) << "the purchase screen is still on its way out";
    EXPECT_FALSE(shop().isOpen) << "the tutorial's purchase closes the shop";
    seconds(0.15f);
    ASSERT_EQ(tutorial().tutorialState, 3);

    frames(1);
    press_near(area(), {0, 0});
    seconds(0.55f);
    ASSERT_EQ(tutorial().tutorialState, 4);
    frames(1);
    const tl::Vec3 second_offer = offer(1).object().position();
    EXPECT_EQ(area(), second_offer);
    EXPECT_FLOAT_EQ(tutorial().currentFinger->object().position().x, second_offer.x - 0.1f * side.canvasWidth);
    const int price = offer(1).cardValue;
    ASSERT_GT(price, 0);
    press_near(area(), {0, 0});
    EXPECT_EQ(GameManager::TotalCoin(), -price) << "no coin check on the tutorial's behalf";
    EXPECT_EQ(CardPanel::instance->cardsInContent.size(), 2u);
    seconds(4.15f);
    ASSERT_EQ(tutorial().tutorialState, 5);

    // The last step completes the tutorial and refills the shop with real prices.
    tap({540, 1200});
    EXPECT_TRUE(LevelManager::instance->gameData->tutorialComplete);
    EXPECT_TRUE(shop_button.interactable());
    EXPECT_GE(offer(0).cardValue, 300);
    EXPECT_TRUE(offer(0).buyButton->interactable());
    EXPECT_NE(offer(0).savedIndex, striker->indexInManager);
}
