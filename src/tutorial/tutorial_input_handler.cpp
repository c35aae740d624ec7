#include "platform/core/service.h"
#include "tutorial/tutorial_input_handler.h"

#include "core/level_manager.h"
#include "core/transition_ui.h"
#include "match/match_panel.h"
#include "platform/core/input.h"
#include "shop/new_shop_panel.h"
#include "shop/shop_card.h"
#include "team/card.h"
#include "team/card_panel.h"
#include "team/player_bar.h"
#include "team/player_select_ui.h"
#include "team/positions.h"
#include "team/positions_mom.h"
#include "team/side_panels_parent.h"
#include "team/team_score_panel.h"
#include "training/football_panel.h"
#include "training/player.h"
#include "training/training_card.h"
#include "tutorial/tutorial_panel.h"

namespace {
// The one pitch slot the drag step takes the signing onto: the right-hand striker's for a
// striker, the right-hand midfielder's otherwise.
int DragTarget(const Card& card) { return card.pos == PositionEnum::Atk ? 10 : 8; }
}  // namespace

// Depth is dropped on both sides, so only screen distance counts. The bound is strict: with radius
// 125, a press 75 across and 100 up is exactly 125 away and misses.
bool TutorialInputHandler::Within(tl::Vec2 press, tl::Vec3 area, float radius) {
    return glm::distance(tl::Vec3(press, 0), tl::Vec3(area.x, area.y, 0)) < radius;
}

void TutorialInputHandler::on_start() {
    LevelManager::gamestate = GameState::BeforeStart;
    if (!SidePanelsParent::instance) return;
    SidePanelsParent& side = *SidePanelsParent::instance;
    TutorialPanel& panel = *TutorialPanel::instance;
    // TutorialPanel's on_start switches all three side buttons off, so this has to run after it to
    // give back the one button the step needs.
    if (checkForShop) {
        side.shopBut->set_interactable(true);
    } else if (openBench) {
        side.benchBut->set_interactable(true);
    } else if (readyForMatch) {
        side.matchBut->set_interactable(true);
    } else if (selectFromAll) {
        auto& bars = PlayerSelectUI::instance->barsInPanel;
        // The step is about the fourth bar, index 3; with fewer bars the ring and finger stay
        // where the scene put them.
        if (bars.size() > 3) {
            const tl::Vec3 bar = bars[3]->object().position();
            panel.currentArea->object().set_position(bar);
            panel.currentFinger->object().set_position(bar - tl::Vec3(0, 0.05f * side.canvasHeight, 0));
        }
    } else if (buyFromShop || buyFromShop2) {
        // The first offer is on the left: the finger points at it from its right, and at
        // the second one from its left.
        const tl::Vec3 offer = NewShopPanel::instance->cardsInShop.at(buyFromShop ? 0 : 1)->object().position();
        // On a canvas 1080 wide the finger sits 108 to the right of the first offer, or 108 to the
        // left of the second.
        const float sideShift = (buyFromShop ? 0.1f : -0.1f) * side.canvasWidth;
        panel.currentArea->object().set_position(offer);
        panel.currentFinger->object().set_position(offer + tl::Vec3(sideShift, 0.1f * side.canvasHeight, 0));
    }
}

// Callers hide the current step first; its backdrop turns clear but still catches presses during
// the wait. The callback captures no handler and looks the panel up again, because the overlay may
// be gone by then.
void TutorialInputHandler::AdvanceAfter(float seconds, bool thenDragDemo) {
    tl::delay(seconds, [thenDragDemo] {
        if (!TutorialPanel::instance) return;
        TutorialPanel& panel = *TutorialPanel::instance;
        panel.ChangeTutorialState();
        if (!thenDragDemo) return;
        // Show the drag: the finger glides to the step's target and back, without end.
        tl::Object& step = *panel.object().child(panel.tutorialState);
        // Children 0 to 2 are the area, finger and text, so a drag goal exists only from a fourth
        // child on.
        if (step.child_count() <= 3) return;
        auto* handler = step.get_component<TutorialInputHandler>();
        if (handler) handler->fingerToGo = step.child(3);
        tl::move_to(panel.currentFinger->object(), step.child(3)->position(), 2.0f)
            .ease(tl::Ease::InOutSine)
            .loops(-1, tl::Loop::Yoyo);
    });
}

void TutorialInputHandler::on_pointer_down(tl::PointerEvent&) {
    TutorialPanel& panel = *TutorialPanel::instance;
    const tl::Vec2 press = tl::service<tl::Input>().pointer_position();
    const tl::Vec3 area = panel.currentArea->object().position();
    auto near = [&](float radius) { return Within(press, area, radius); };
    SidePanelsParent* side = SidePanelsParent::instance.get();

    if (changeStateInstant) {
        panel.ChangeTutorialState();
    } else if (checkForShop) {
        if (!near(125)) return;
        NewShopPanel::instance->OpenCloseUI();
        panel.CloseCurrentTutorialState();
        if (side) side->shopBut->set_interactable(false);
        AdvanceAfter(0.5f);
    } else if (buyFromShop || buyFromShop2) {
        if (!near(275)) return;
        // Bought on the user's behalf, without a look at the coins; the shop closes once
        // the purchase screen is done.
        NewShopPanel& shop = *NewShopPanel::instance;
        shop.lastInteractedCard = shop.cardsInShop.at(buyFromShop ? 0 : 1);
        shop.BuyAccepted(true);
        panel.CloseCurrentTutorialState();
        AdvanceAfter(4.1f);
    } else if (openBench) {
        if (!near(125)) return;
        // The step opens the bench; one already open (a press below the screen's edge can
        // reach its hidden close button) stays open for the drag that follows.
        if (!CardPanel::instance->isOpen) CardPanel::instance->OpenCloseUI();
        panel.CloseCurrentTutorialState();
        if (side) side->benchBut->set_interactable(false);
        AdvanceAfter(0.5f, true);
    } else if (dragCard) {
        if (!near(125) || !cardCanBeInteracted) return;
        auto& hand = CardPanel::instance->cardsInContent;
        if (hand.empty()) return;
        isDragging = true;
        cardCanBeInteracted = false;
        panel.cardToTrain = hand[0];
        panel.cardToTrain->tutorialCanOpen = false;
        // The pitch shows the one slot that takes him.
        PositionsMom::instance->onlySlot = DragTarget(*panel.cardToTrain);
        panel.cardToTrain->TestCardMovement();
    } else if (openTrainUI) {
        if (!near(125)) return;
        Positions& slot = *PositionsMom::instance->allPositions.at(10);
        if (slot.object().child_count() > 0) {
            Card& card = *slot.object().child(0)->get_component<Card>();
            card.tutorialCanOpen = true;
            card.OpenTrainUI();
        }
        panel.CloseCurrentTutorialState();
        AdvanceAfter(0.75f);
    } else if (goToTrain) {
        if (!near(125)) return;
        Player::instance->trainingCard->TrainButton();
        panel.CloseCurrentTutorialState();
        AdvanceAfter(1.75f);
    } else if (startTrain) {
        panel.CloseCurrentTutorialState();
        AdvanceAfter(3.0f);
    } else if (finalState) {
        CompleteTutorial();
    } else if (clickAllPlayers) {
        if (!near(175)) return;
        panel.CloseCurrentTutorialState();
        PlayerSelectUI::instance->OpenCloseUI();
        AdvanceAfter(0.5f);
    } else if (selectFromAll) {
        if (!near(125)) return;
        panel.CloseCurrentTutorialState();
        PlayerSelectUI::instance->lastInteractedBar = PlayerSelectUI::instance->barsInPanel.at(3);
        PlayerSelectUI::instance->TrainAccepted();
        AdvanceAfter(0.5f);
    } else if (sideButtons) {
        if (!near(125)) return;
        panel.CloseCurrentTutorialState();
        FootballPanel::instance->SwapPlayer(false);
        AdvanceAfter(0.5f);
    } else if (readyForMatch) {
        if (!near(125)) return;
        panel.CloseCurrentTutorialState();
        MatchPanel::instance->OpenCloseUI();
        AdvanceAfter(0.5f);
    } else if (matchClick) {
        if (!near(125)) return;
        panel.CloseCurrentTutorialState();
        tl::kill_tweens(panel.object());
        tl::kill_tweens(object());
        TransitionUI::instance->ChangeScene(true);
    } else if (endGame) {
        TransitionUI::instance->DoTransitionWithoutChangeScene();
    }
}

void TutorialInputHandler::update() {
    if (!dragCard || !isDragging || !SidePanelsParent::instance) return;
    if (!tl::service<tl::Input>().pointer_up()) return;
    TutorialPanel& panel = *TutorialPanel::instance;
    Player& player = *Player::instance;
    PositionsMom::instance->onlySlot = -1;
    if (!player.selectedCard) {
        isDragging = false;
        cardCanBeInteracted = true;
        return;
    }
    Card& card = *panel.cardToTrain;
    Positions* found = card.GetClosestTargetPos(card.object().position(), 350.0f);
    Positions* correct = PositionsMom::instance->allPositions.at(static_cast<size_t>(DragTarget(card))).get();
    if (found && found == correct) {
        if (panel.currentFinger) tl::kill_tweens(panel.currentFinger->object());
        panel.CloseCurrentTutorialState();
        AdvanceAfter(0.5f);
        card.MouseRelease();
    } else {
        // Anywhere else he goes back to the bench: no player of the eleven makes room for
        // a drop the step does not take, and the steps after it stay about the signing.
        card.DropBackToHand();
    }
    tl::Ref<TutorialInputHandler> self = this;
    tl::delay(0.5f, [self] {
        if (self) self->cardCanBeInteracted = true;
    });
    isDragging = false;
}

void TutorialInputHandler::CompleteTutorial() {
    GameData& data = *LevelManager::instance->gameData;
    data.lastScene = 0;
    data.lastTutorialState = 0;
    data.tutorialComplete = true;
    LevelManager::instance->SaveData();
    LevelManager::gamestate = GameState::Normal;
    TutorialPanel& panel = *TutorialPanel::instance;
    if (panel.cardToTrain) panel.cardToTrain->tutorialCanOpen = true;
    if (SidePanelsParent::instance) {
        SidePanelsParent::instance->shopBut->set_interactable(true);
        SidePanelsParent::instance->benchBut->set_interactable(true);
    }
    // The bench was opened for the signing; the squad comes back without it in the way.
    if (CardPanel::instance && CardPanel::instance->isOpen) CardPanel::instance->OpenCloseUI();
    // The match button follows the team power display: let it look at the pitch now.
    if (TeamScorePanel::instance) TeamScorePanel::instance->RecalculateAll();
    // Strikers were free while the tutorial ran; the new offers carry their real prices.
    if (NewShopPanel::instance) NewShopPanel::instance->RefreshShop();
    tl::Ref<tl::Object> overlay = panel.object();
    tl::delay(0.1f, [overlay] {
        if (overlay) tl::engine().destroy(*overlay);
    });
}
