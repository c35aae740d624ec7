#pragma once
// A player card of the management screen: in the hand or on a pitch slot. Pressing,
// dragging with a tilt, dropping on the nearest slot of its position, swapping, flying
// back to the hand, fading, and opening the training popup on a short press.
#include <memory>
#include <string>

#include "core/card_data.h"
#include "core/game_types.h"
#include "platform/core/component.h"
#include "platform/core/rect_transform.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/pointer.h"
#include "platform/ui/text.h"

class Positions;

class Card : public tl::ComponentT<Card>, public tl::PointerHandler {
public:
    std::shared_ptr<CardData> cardData;
    int overall = 0;
    PositionEnum pos = PositionEnum::Atk;
    bool isOnCardPanel = false;
    bool isMoving = false;
    bool isComingBackToHand = false;
    float inputDelay = 0.1f;
    bool tutorialCanOpen = true;
    std::string cardName;
    tl::Ref<tl::RectTransform> rectTransform;
    tl::Ref<tl::Image> mainImg;

    void on_create() override;
    uint32_t pointer_events() const override { return static_cast<uint32_t>(tl::PointerEventType::Down); }
    void on_pointer_down(tl::PointerEvent& event) override;

    void SetCard();
    void TestCardMovement();
    void MouseRelease();
    void SwapPositionsWithCard(Card& starterCard, tl::Vec3 posToGo);
    void ReturnCardBackToHand(bool playAudio);
    void ChangeCardTransperancy(bool instant, bool toZero);
    Positions* GetClosestTargetPos(tl::Vec3 vec, float maxDistance);
    void OpenTrainUI();
    // The slot the card stood on when the press or the swap began (-1: the hand).
    int SlotBeforeDrag() const { return slotBeforeDrag; }
    // Ends a drag by flying the card back to the bench, wherever it was let go.
    void DropBackToHand();

    // A card pressed and then moved this far (in pixels of a 1080 × 1920 screen; the
    // screen's scale applies) is dragged, also after a rest: a bench card only if the move
    // is mostly up or down. A press let go before it has moved this far and before a long
    // press opens his training card, however long the tap took. Held still for a long
    // press, a bench card opens his training card and a pitch card is lifted.
    static constexpr float kDragSlop = 16;
    static constexpr float kLongPress = 0.5f;

private:
    void StartMovement();
    // The start of every release: the press ends; false when no drag had begun.
    bool EndPress();
    // Starts the drag once the pointer has moved off (a bench card: mostly up or down), or
    // a pitch card's at a long press; true once the press is decided (a drag, or a
    // sideways move that scrolls the bench).
    bool DragIfMovedOff(tl::Vec3 dragStart);
    static float DragSlop();
    void OpenTrainPopup(float scrollAtPress);
    void FollowPointer();
    // One step of a held card closing in on the pointer; false when it moved no more.
    bool StepTowards(const tl::Vec3& target);
    // At most this many steps are taken at once when a held card has caught up.
    static constexpr int kSettleSteps = 400;
    void FlyToSlot(Positions& slot, bool fromHand);
    void LandOnSlot(Positions& slot);
    // The slot a card goes to when no slot is found near where it should land.
    void FallBackToRecordedSlot(int recordedIndex, tl::Tween& tween);
    void SetMainPointerTarget(bool on) { mainImg->set_pointer_target(on); }
    // A dragged card lifts off the screen (larger, a deeper shadow) and settles again.
    void Lift();
    void Settle();

    tl::Ref<tl::Outline> outline;
    tl::Ref<tl::Text> overallText;
    tl::Ref<tl::Text> nameText;
    tl::Ref<tl::Image> posImg;
    tl::Ref<tl::Image> picImg;
    tl::Ref<Positions> lastTarget;
    tl::Tween movementTween;
    tl::Tween swapTween;
    tl::Tween colorTween;
    tl::Tween trainWaitTween;
    tl::Tween inputDelayTween;
    tl::Tween liftTween;
    tl::DropShadow restingShadow;
    tl::Vec3 firstPos{0};
    tl::Vec3 firstInputPos{0};
    double pressedAt = 0;  // game time of the press
    int slotBeforeDrag = -1;  // lastPosIndex when the press or the swap began
};
