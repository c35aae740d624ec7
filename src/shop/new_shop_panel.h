#pragma once
// The shop: four offers, one unowned player per position, filled from the roster each time
// the squad screen starts. It runs three pop-ups: the shop itself, the buy prompt of the
// tapped offer, and the purchase screen that celebrates the new signing.
#include <memory>
#include <string>
#include <vector>

#include "core/card_data.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/rect_transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

class ShopCard;

class NewShopPanel : public tl::ComponentT<NewShopPanel> {
public:
    static thread_local tl::Ref<NewShopPanel> instance;
    tl::Ref<tl::Button> button;  // the buy prompt's accept button
    std::vector<tl::Ref<ShopCard>> cardsInShop;
    tl::Ref<ShopCard> lastInteractedCard;
    tl::Ref<tl::Text> buyPromptText;
    tl::Ref<tl::RectTransform> promptRect;
    tl::Ref<tl::RectTransform> shopRect;
    tl::Ref<tl::RectTransform> purchaseOpenRect;
    tl::Ref<tl::Image> promptBgBlackImg;
    tl::Ref<tl::Image> bgBlackImg;
    tl::Ref<tl::Image> purchaseOpenBgBlackImg;
    tl::Tween promptOpenTween;
    tl::Tween openTween;
    tl::Tween purchaseOpenTween;
    tl::Ref<tl::Text> cardNameText;
    tl::Ref<tl::Text> overallText;
    tl::Ref<tl::Image> posImg;
    tl::Ref<tl::Image> playerImg;
    tl::Ref<tl::Animator> cardBoughtAnimator;
    bool isOpen = false;
    // The coin balance shown inside the shop (set by the screen's builder; optional).
    tl::Ref<tl::Text> walletText;
    // The buy prompt's word on why BUY is greyed out; shown only when the coins fall short.
    tl::Ref<tl::Text> shortOfCoinsText;

    void on_create() override;
    void on_start() override;
    void update() override;

    void RefreshShop();
    void CheckIfPlayerAvailable(int startIdx, int endIdx, const std::vector<std::shared_ptr<CardData>>& sortedList,
                                int shopToSet);
    void OpenCloseUI();
    void OpenBuyPrompt(ShopCard& shopCard);
    void BuyAccepted(bool closeAfterBuy);
    void CloseBuyPrompt();
    void OpenBuyCompletePrompt(bool closeAfterBuy);
    void CloseBuyCompletePrompt(tl::Object& model);
    // A tap on the purchase screen once it is fully shown ends it at once, as its
    // three seconds would; taps while it scales are swallowed by the blocker.
    void PurchaseScreenTapped();

    // The buy prompt's question for a player and a price.
    static std::string PromptText(const std::string& cardName, int cardValue);

private:
    // Scales a pop-up's body open (1) or shut (0); the blocker lifts when it is done.
    tl::Tween ScaleBody(tl::RectTransform& body, float to);
    void ShowWallet();
    void EndPurchaseScreen();
    bool firstFillPending = false;
    // The purchase screen on show: its three-second wait, its model, and whether the
    // shop goes with it.
    tl::Tween purchaseShowTimer;
    tl::Ref<tl::Object> purchaseModel;
    bool purchaseCloseAfterBuy = false;
};
