/*
 * Offers up to one unowned player in each of four slots and carries a purchase from the prompt to
 * the show of the new signing. A refresh sorts the roster by position and draws at random from
 * each slot's range. OpenBuyPrompt stores the card in lastInteractedCard, which BuyAccepted and
 * the purchase screen read, so it must be set before them. The shop, the prompt and the purchase
 * screen are each a dim image and a body scaled between 0 and 1, with a tween of their own that is
 * killed before the next one starts.
 */
#include "shop/new_shop_panel.h"

#include <algorithm>
#include <string>

#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/transition_input_blocker.h"
#include "platform/core/engine.h"
#include "rewards/cash_panel.h"
#include "shop/shop_card.h"
#include "training/midfielder_behaviour.h"
#include "training/player.h"

thread_local tl::Ref<NewShopPanel> NewShopPanel::instance;

namespace {

// The sorted roster's ranges, one per shop slot; slot i offers position i.
struct SlotRange {
    int start, end;
};
// The end is exclusive, so the slots cover 7, 8, 8 and 3 cards. The ranges match the positions
// only while the roster holds these counts; one more card in the first position would shift all
// later ones.
constexpr SlotRange kSlotRanges[4] = {{0, 7}, {7, 15}, {15, 23}, {23, 26}};

void unblock() {
    if (TransitionInputBlocker::instance) TransitionInputBlocker::instance->StopBlock();
}

}  // namespace

void NewShopPanel::on_create() {
    instance = this;
    cardsInShop.clear();
    std::vector<ShopCard*> found;
    // RefreshShop fills the cards by index, so the order of this search decides which card shows
    // which position. Fewer than four cards would make at() throw there.
    object().get_components_in_children(found, true);
    for (ShopCard* card : found) cardsInShop.push_back(card);

    bgBlackImg = object().get_component<tl::Image>();
    // The parts are found by child index from here on, so reordering the children of the panel,
    // the prompt or the purchase screen breaks these lookups.
    shopRect = object().child(0)->rect();

    tl::Object& promptBg = *object().child(1);
    promptBgBlackImg = promptBg.get_component<tl::Image>();
    tl::Object& prompt = *promptBg.child(0);
    promptRect = prompt.rect();
    buyPromptText = prompt.child(0)->get_component<tl::Text>();

    tl::Object& purchaseBg = *object().child(2);
    purchaseOpenBgBlackImg = purchaseBg.get_component<tl::Image>();
    cardBoughtAnimator = purchaseBg.get_component<tl::Animator>();
    tl::Object& purchase = *purchaseBg.child(0);
    purchaseOpenRect = purchase.rect();
    cardNameText = purchase.child(1)->get_component<tl::Text>();
    overallText = purchase.child(5)->get_component<tl::Text>();
    posImg = purchase.child(6)->get_component<tl::Image>();
    playerImg = purchase.child(0)->child(0)->get_component<tl::Image>();

    // All three screens start shut, with the dim off and the body at scale zero, which the opening
    // tweens grow from.
    for (tl::Image* backdrop : {bgBlackImg.get(), promptBgBlackImg.get(), purchaseOpenBgBlackImg.get()})
        backdrop->set_enabled(false);
    for (tl::RectTransform* body : {shopRect.get(), promptRect.get(), purchaseOpenRect.get()})
        body->object().set_local_scale(tl::Vec3(0));
}

void NewShopPanel::on_start() {
    // The level manager places the owned cards in the same first frame, after this
    // start; the offers' ratings follow the squad, so the first fill waits for it.
    firstFillPending = true;
}

void NewShopPanel::update() {
    if (!firstFillPending) return;
    firstFillPending = false;
    RefreshShop();
}

void NewShopPanel::RefreshShop() {
    // A refresh asked for before the first update takes the place of the first fill, so the offers
    // are not drawn a second time.
    firstFillPending = false;
    // The list is copied, so sorting leaves allCards in its own order; the cards themselves stay
    // shared.
    std::vector<std::shared_ptr<CardData>> sorted = *LevelManager::instance->allCards;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a->playPos) < static_cast<int>(b->playPos);
    });
    for (int slot = 0; slot < 4; ++slot)
        CheckIfPlayerAvailable(kSlotRanges[slot].start, kSlotRanges[slot].end, sorted, slot);
}

void NewShopPanel::CheckIfPlayerAvailable(int startIdx, int endIdx,
                                          const std::vector<std::shared_ptr<CardData>>& sortedList, int shopToSet) {
    std::vector<CardData*> free;
    // A roster shorter than the shop's ranges simply offers nobody past its end.
    const int end = std::min(endIdx, static_cast<int>(sortedList.size()));
    for (int i = startIdx; i < end; ++i) {
        CardData& card = *sortedList.at(static_cast<size_t>(i));
        if (!card.isOwnedByPlayer) free.push_back(&card);
    }
    ShopCard& slot = *cardsInShop.at(static_cast<size_t>(shopToSet));
    if (free.empty()) {
        slot.SetCardUnbuyable(shopToSet, startIdx);
        return;
    }
    const int pick = tl::engine().random().range(0, static_cast<int>(free.size()));
    slot.SetCard(*free[static_cast<size_t>(pick)]);
}

// Completion ends the input block, so a caller starts the block before it calls this.
tl::Tween NewShopPanel::ScaleBody(tl::RectTransform& body, float to) {
    return tl::scale_to(body.object(), tl::Vec3(to), 0.5f).ease(tl::Ease::InOutCirc).on_complete(unblock);
}

void NewShopPanel::ShowWallet() {
    if (walletText) walletText->set_text(CashPanel::CoinText(GameManager::TotalCoin()));
}

void NewShopPanel::OpenCloseUI() {
    TransitionInputBlocker::instance->StartBlock();
    isOpen = !isOpen;
    bgBlackImg->set_enabled(isOpen);
    // A tween left from the last toggle would pull the same scale the other way.
    openTween.kill();
    if (isOpen) ShowWallet();
    openTween = ScaleBody(*shopRect, isOpen ? 1.0f : 0.0f);
    AudioManager::Play(AudioClipName::ButtonSound);
}

std::string NewShopPanel::PromptText(const std::string& cardName, int cardValue) {
    return "Do you want to buy <color=green><b>" + cardName + "</b></color> for <color=#0097DE><b>" +
           std::to_string(cardValue) + "</b></color><sprite=0> ?";
}

void NewShopPanel::OpenBuyPrompt(ShopCard& shopCard) {
    TransitionInputBlocker::instance->StartBlock();
    lastInteractedCard = shopCard;
    // Coins equal to the price are enough: with 100 coins a card of 100 leaves the button on,
    // while one of 101 turns it off and shows the short-of-coins line.
    const bool canPay = GameManager::TotalCoin() >= shopCard.cardValue;
    button->set_interactable(canPay);
    if (shortOfCoinsText) {
        shortOfCoinsText->object().set_active(!canPay);
        shortOfCoinsText->set_text("You have " + std::to_string(GameManager::TotalCoin()) + "<sprite=0>: not enough coins");
    }
    AudioManager::Play(AudioClipName::ButtonSound);
    buyPromptText->set_text(PromptText(shopCard.cardName, shopCard.cardValue));
    promptOpenTween.kill();
    promptBgBlackImg->set_enabled(true);
    promptOpenTween = ScaleBody(*promptRect, 1);
}

void NewShopPanel::CloseBuyPrompt() {
    TransitionInputBlocker::instance->StartBlock();
    promptOpenTween.kill();
    AudioManager::Play(AudioClipName::ButtonSound);
    promptBgBlackImg->set_enabled(false);
    promptOpenTween = ScaleBody(*promptRect, 0);
}

void NewShopPanel::BuyAccepted(bool closeAfterBuy) {
    // The coins were checked when the prompt opened; the tutorial buys without a look.
    lastInteractedCard->BuyCard();
    // Written after BuyCard, so the wallet shows the total as the purchase left it.
    ShowWallet();
    OpenBuyCompletePrompt(closeAfterBuy);
    CloseBuyPrompt();
}

void NewShopPanel::OpenBuyCompletePrompt(bool closeAfterBuy) {
    const ShopCard& card = *lastInteractedCard;
    cardNameText->set_text(card.cardName);
    overallText->set_text(std::to_string(card.overall));
    // savedIndex picks both the sprite here and the model below, so cardSprites and playerModels
    // must keep the same order.
    playerImg->set_sprite(LevelManager::instance->cardSprites.at(static_cast<size_t>(card.savedIndex)));

    tl::Object& model = *Player::instance->playerModels.at(static_cast<size_t>(card.savedIndex));
    model.set_active(true);
    model.child(0)->get_component<MidfielderBehaviour>()->PlayAnim("VictoryNew");

    cardBoughtAnimator->play("CardRotateAnim", 0, 0);

    // A screen cut short while it scaled takes its model off with it.
    if (purchaseOpenTween.active() && purchaseModel && purchaseModel.get() != &model) purchaseModel->set_active(false);
    purchaseOpenTween.kill();
    // A timer left from an earlier signing would shut this screen before its own time was up.
    purchaseShowTimer.kill();
    // Kept for EndPurchaseScreen, which runs later, from the timer or from a tap.
    purchaseModel = model;
    purchaseCloseAfterBuy = closeAfterBuy;
    purchaseOpenBgBlackImg->set_enabled(true);
    // The callbacks hold a Ref and test it, since the panel may be gone when the tween or the
    // timer ends.
    tl::Ref<NewShopPanel> self = this;
    purchaseOpenTween = tl::scale_to(purchaseOpenRect->object(), tl::Vec3(1), 0.5f)
                            .ease(tl::Ease::InOutCirc)
                            .on_complete([self] {
                                // The new signing stays on show for three seconds.
                                if (!self) return;
                                // The timer starts only once the card is full size, so an
                                // untouched screen begins to shut 0.5 + 3 = 3.5 seconds after it
                                // opened.
                                self->purchaseShowTimer = tl::delay(3.0f, [self] {
                                                              if (self) self->EndPurchaseScreen();
                                                          }).bind(self->object());
                            });
}

void NewShopPanel::PurchaseScreenTapped() {
    // The timer runs only while the card stands at full size, so a tap during the growing or the
    // shrinking does nothing and the screen is not ended twice.
    if (!purchaseShowTimer.active()) return;
    purchaseShowTimer.kill();
    EndPurchaseScreen();
}

void NewShopPanel::EndPurchaseScreen() {
    if (!purchaseModel) return;
    CloseBuyCompletePrompt(*purchaseModel);
    // OpenCloseUI is a toggle: this shuts the shop only if it is open at this moment.
    if (purchaseCloseAfterBuy) OpenCloseUI();
}

void NewShopPanel::CloseBuyCompletePrompt(tl::Object& model) {
    TransitionInputBlocker::instance->StartBlock();
    purchaseOpenTween.kill();
    AudioManager::Play(AudioClipName::ButtonSound);
    // The dim and the model go with the card, not before it: the shrinking card never
    // stands bare over the shop, nor beside an empty window.
    tl::Ref<tl::Image> backdrop = purchaseOpenBgBlackImg;
    tl::Ref<tl::Object> shownModel = model;
    // ScaleBody does not serve here, because its completion only lifts the input block, while this
    // one must first take off the dim and the model.
    purchaseOpenTween = tl::scale_to(purchaseOpenRect->object(), tl::Vec3(0), 0.5f)
                            .ease(tl::Ease::InOutCirc)
                            .on_complete([backdrop, shownModel] {
                                if (backdrop) backdrop->set_enabled(false);
                                if (shownModel) shownModel->set_active(false);
                                unblock();
                            });
}
