/*
 * Carries a player card through a press: a tap opens its training popup, a drag moves it between
 * the bench and the pitch. TestCardMovement starts two competing waits, one for the drag and one
 * for the popup, and whichever wins kills the other's tween. A released drag ends in a flight to a
 * slot or to the hand, whose completion callback sets the parent, the recorded slot and the
 * pointer target. `lastPosIndex` is -1 while a card is dragged or in the hand, and a slot's
 * `incomingCard` reserves it during a flight.
 */
#include "platform/ui/sprite.h"
#include "platform/core/service.h"
#include "team/card.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/audio_manager.h"
#include "core/input_blocker_panel.h"
#include "core/level_manager.h"
#include "platform/core/input.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"
#include "settings/ui_scaler.h"
#include "team/card_panel.h"
#include "team/positions.h"
#include "team/positions_mom.h"
#include "team/side_panels_parent.h"
#include "team/team_score_panel.h"
#include "training/player.h"
#include "training/training_card.h"

namespace {

tl::Vec3 pointer3() {
    const tl::Vec2 p = tl::service<tl::Input>().pointer_position();
    return {p.x, p.y, 0};
}

// An angle in degrees brought into (-180, 180].
float signed_degrees(float a) { return a > 180.0f ? a - 360.0f : a; }

// A slot counts as taken as soon as a card is on its way to it, not only once one has landed.
bool occupied(const Positions& slot) { return slot.object().child_count() > 0 || slot.incomingCard; }

}  // namespace

// Finds the parts by child order, so the children must stay name, overall, position image and
// picture.
void Card::on_create() {
    nameText = object().child(0)->get_component<tl::Text>();
    overallText = object().child(1)->get_component<tl::Text>();
    posImg = object().child(2)->get_component<tl::Image>();
    picImg = object().child(3)->get_component<tl::Image>();
    mainImg = object().get_component<tl::Image>();
    outline = object().get_component<tl::Outline>();
    rectTransform = object().rect();
    firstPos = object().position();
    // Lift works from this copy, so lifting twice does not triple an already tripled offset.
    restingShadow = mainImg->shadow;
}

void Card::Lift() {
    liftTween.kill();
    liftTween = tl::scale_to(object(), tl::Vec3(1.15f, 1.15f, 1), 0.15f).ease(tl::Ease::OutCubic);
    tl::DropShadow lifted = restingShadow;
    lifted.offset = restingShadow.offset * 3.0f;
    lifted.softness = restingShadow.softness * 2.0f;
    mainImg->set_shadow(lifted);
}

// Restores the shadow only. The scale goes back to 1 in the pulse that MouseRelease and
// ReturnCardBackToHand start.
void Card::Settle() {
    liftTween.kill();
    mainImg->set_shadow(restingShadow);
}

void Card::on_pointer_down(tl::PointerEvent&) { TestCardMovement(); }

void Card::SetCard() {
    cardName = cardData->cardName;
    nameText->set_text(cardName);
    overall = cardData->overall;
    overallText->set_text(std::to_string(overall));
    // GetClosestTargetPos matches slots against this copy, so a card whose playing position
    // changes needs SetCard again.
    pos = cardData->playPos;
    const LevelManager& level = *LevelManager::instance;
    posImg->set_sprite(level.posSprite.at(static_cast<size_t>(cardData->playPos)));
    picImg->set_sprite(level.cardSprites.at(static_cast<size_t>(cardData->indexInManager)));
    if (outline) outline->set_enabled(!isOnCardPanel);
}

// Starts a press. `selectedCard` lets only one card be pressed at a time, until EndPress or
// OpenTrainPopup clears it.
void Card::TestCardMovement() {
    Player& player = *Player::instance;
    if (player.selectedCard) return;
    player.selectedCard = this;
    SetMainPointerTarget(false);
    firstPos = object().position();
    firstInputPos = pointer3();
    isMoving = false;
    // Kept because StartMovement overwrites `lastPosIndex` with -1, and a drag that finds no slot
    // may need the old one.
    slotBeforeDrag = cardData->lastPosIndex;
    OpenTrainUI();
    inputDelayTween.kill();
    InputBlockerPanel::instance->StartBlock();

    tl::Ref<Card> self = this;
    pressedAt = tl::engine().time().time;
    // A finger rests a moment before it moves, and a tap lasts as long as it likes: from
    // the end of the hold delay until the press ends, a move of a few pixels drags the card
    // (a bench card only up or down; sideways scrolls the bench). A pitch card held still
    // for a long press is lifted too.
    const tl::Vec3 dragStart = pointer3();
    inputDelayTween = tl::delay(inputDelay, [self, dragStart] {
        if (!self || self->DragIfMovedOff(dragStart)) return;
        // The animated value is unused: the tween loops only to be called again and again until
        // the poll is settled. It takes over `inputDelayTween`, so that tween being active means a
        // drag is still possible, which the popup wait tests.
        self->inputDelayTween = tl::animate(0.0f, 1.0f, 1.0f, [self, dragStart](float) {
                                    if (self && self->DragIfMovedOff(dragStart)) self->inputDelayTween.kill();
                                })
                                    .loops(-1, tl::Loop::Restart)
                                    .bind(self->object());
    });
}

// Scales the threshold with the canvas: a scale factor of 2 doubles the pixels a finger has to
// move. Without a scaler or canvas the factor is 1.
float Card::DragSlop() {
    const tl::Canvas* canvas = UIScaler::instance ? UIScaler::instance->object().get_component<tl::Canvas>() : nullptr;
    return kDragSlop * (canvas ? canvas->scale_factor() : 1.0f);
}

// True means the question is settled, whether or not a drag began; false asks for another poll.
bool Card::DragIfMovedOff(tl::Vec3 dragStart) {
    if (!tl::service<tl::Input>().pointer_held()) return true;  // let go: no drag starts any more
    const tl::Vec3 moved = pointer3() - dragStart;
    if (glm::length(moved) < DragSlop()) {
        if (isOnCardPanel || tl::engine().time().time - pressedAt < kLongPress) return false;
        StartMovement();
        return true;
    }
    const float angle = glm::degrees(std::atan2(moved.y, moved.x));
    // The angle is 0 along positive x and runs from -180 to 180. A bench card moved at 90 degrees
    // starts a drag; at 10 or 170 it does not, and the poll ends so that the bench can scroll. A
    // pitch card drags in any direction.
    if (!isOnCardPanel || (angle > 20 && angle < 160) || (angle > -160 && angle < -20)) StartMovement();
    return true;
}

void Card::OpenTrainUI() {
    if (!tutorialCanOpen) return;
    // Carried through both waits, so OpenTrainPopup can tell whether the bench was scrolled during
    // the press.
    const float scrollAtPress = CardPanel::instance->scrollRect->horizontal_normalized_position();
    trainWaitTween.kill();
    tl::Ref<Card> self = this;
    // Fires a tenth of a second after the drag delay, when the drag poll is running or already
    // settled. A drag that starts kills this wait, so an inactive poll here means it was settled
    // without one.
    trainWaitTween = tl::delay(inputDelay + 0.1f, [self, scrollAtPress] {
        if (!self) return;
        Card& card = *self;
        // A card still held, with its drag still possible, opens when it is let go; a bench
        // card also on a long press (a pitch card is lifted then).
        if (!card.inputDelayTween.active()) return card.OpenTrainPopup(scrollAtPress);
        card.trainWaitTween = tl::animate(0.0f, 1.0f, 1.0f, [self, scrollAtPress](float) {
                                  if (!self) return;
                                  Card& c = *self;
                                  const bool held = tl::service<tl::Input>().pointer_held() && c.inputDelayTween.active();
                                  if (held && (!c.isOnCardPanel || tl::engine().time().time - c.pressedAt < kLongPress))
                                      return;
                                  // Killed before the popup opens, or this looping callback would
                                  // open it again.
                                  c.trainWaitTween.kill();
                                  c.OpenTrainPopup(scrollAtPress);
                              })
                                  .loops(-1, tl::Loop::Restart)
                                  .bind(card.object());
    });
}

// Ends the press in favour of the popup. A bench card can still be refused, when the press turns
// out to have been a scroll.
void Card::OpenTrainPopup(float scrollAtPress) {
    inputDelayTween.kill();  // no drag starts once the popup is decided
    movementTween.kill();
    Player::instance->selectedCard = nullptr;
    SetMainPointerTarget(true);
    CardPanel& hand = *CardPanel::instance;
    if (isOnCardPanel) {
        const float scrollNow = hand.scrollRect->horizontal_normalized_position();
        // A scroll from 0.30 to 0.32 is more than the 0.01 allowed and opens nothing; so does a
        // pointer 100 or more from where it was pressed. Only the input blocker is lifted then.
        if (std::abs(scrollNow - scrollAtPress) < 0.01f && glm::distance(pointer3(), firstInputPos) < 100.0f) {
            ChangeCardTransperancy(true, true);
            PositionsMom::instance->SetOverlayOnField(pos, false);
            Player::instance->trainingCard->SetCard(*this);
            hand.scrollRect->horizontal = false;
            AudioManager::Play(AudioClipName::TrainingCard);
        } else {
            InputBlockerPanel::instance->StopBlock();
        }
    } else {
        AudioManager::Play(AudioClipName::TrainingCard);
        PositionsMom::instance->SetOverlayOnField(pos, false);
        ChangeCardTransperancy(true, true);
        Player::instance->trainingCard->SetCard(*this);
    }
}

void Card::StartMovement() {
    // A card on its way to the hand cannot be picked up: its flight lives in `movementTween`,
    // which is killed below, and cutting it off would leave the card out of the bench list.
    if (isComingBackToHand) return;
    cardData->lastPosIndex = -1;
    AudioManager::Play(AudioClipName::CardPop);
    // Leaves its slot at once, so the slot has no child any more and the card can be dropped back
    // there without swapping with itself.
    object().set_parent(SidePanelsParent::instance->object().parent());
    // Scrolling stays off during the drag and is turned on again by the callbacks that land the
    // card.
    CardPanel::instance->scrollRect->horizontal = false;
    isMoving = true;
    Lift();
    PositionsMom::instance->SetOverlayOnField(pos, true);
    trainWaitTween.kill();
    movementTween.kill();
    tl::Ref<Card> self = this;
    movementTween = tl::animate(0.0f, 1.0f, 1.0f, [self](float) {
                        if (self) self->FollowPointer();
                    })
                        .loops(-1, tl::Loop::Restart)
                        .bind(object());
}

// Closes a tenth of the gap at each step, so a gap of 100 becomes 90 and then 81. It would creep
// on for a long time near the end, hence the separate test for having arrived.
void Card::FollowPointer() {
    tl::Object& o = object();
    const tl::Vec3 target = pointer3();
    const tl::Vec3 p = o.position();
    const tl::Vec3 next = p + (target - p) * 0.1f;
    const tl::Vec3 gap = glm::abs(next - p);
    if (std::max({gap.x, gap.y, gap.z}) < 1e-3f) {
        // Caught up with a still pointer (within a hundredth of a pixel): the card takes
        // the place and upright tilt it was closing in on, and has nothing to do until
        // the pointer moves.
        const tl::Vec3 euler = o.local_euler();
        // An angle read back as 350 becomes -10, so the tilt blends the short way round.
        const float z = signed_degrees(euler.z);
        const float d = signed_degrees(p.x - target.x);
        // Works out the tilt StepTowards is about to set, without setting it; the two formulas
        // must stay alike.
        const float tilt = std::clamp(z + 0.1f * (d - z), -20.0f, 20.0f);
        const bool still = std::abs(tilt - z) < 1e-4f;
        movementTween.idle(still);
        if (still) {
            // The steps it has left (they move it less than a pixel) taken at once, so it
            // stands where it would have come to rest.
            for (int i = 0; i < kSettleSteps && StepTowards(target); ++i) {
            }
            return;
        }
    } else {
        // The gap is open again, so the idle mark set at rest is taken back.
        movementTween.idle(false);
    }
    StepTowards(target);
}

// Moves the card and its tilt one step. False means that neither position nor rotation changed at
// all, which ends the settling loop in FollowPointer early.
bool Card::StepTowards(const tl::Vec3& target) {
    tl::Object& o = object();
    const tl::Vec3 p = o.position();
    const tl::Quat q = o.local_rotation();
    o.set_position(p + (target - p) * 0.1f);
    // Lean into the drag: the further the card trails the pointer, the more it tilts.
    const float d = signed_degrees(o.position().x - target.x);
    const tl::Vec3 euler = o.local_euler();
    const float z = signed_degrees(euler.z);
    // An upright card 100 to the right of the pointer has 90 left after the move, so it tilts to
    // 0.1 * 90 = 9 degrees. The lean stops at 20 either way.
    const float tilt = std::clamp(z + 0.1f * (d - z), -20.0f, 20.0f);
    o.set_local_euler({euler.x, euler.y, tilt});
    return o.position() != p || o.local_rotation() != q;
}

// The part both kinds of release share. True means a drag was under way, and the caller must then
// place the card and make it a pointer target again.
bool Card::EndPress() {
    Player::instance->selectedCard = nullptr;
    // For a tap this is what opens the popup: the wait in OpenTrainUI is left running, finds this
    // tween inactive and goes on.
    inputDelayTween.kill();
    movementTween.kill();
    PositionsMom::instance->SetOverlayOnField(pos, false);
    if (!isMoving) {
        SetMainPointerTarget(true);
        // No popup wait is running to lift the press's blocker: lift it here, or the
        // screen would stay frozen.
        if (!tutorialCanOpen) InputBlockerPanel::instance->StopBlock();
        return false;
    }
    Settle();
    return true;
}

// Ends a drag without looking for a slot: the card goes to the hand from wherever it is.
void Card::DropBackToHand() {
    if (!EndPress()) return;
    ReturnCardBackToHand(true);
    SetMainPointerTarget(true);
    InputBlockerPanel::instance->StopBlock();
}

// Places a dragged card: near the hand it returns there, and otherwise the nearest fitting slot
// decides. A bench card sends the slot's occupant to the hand, while a pitch card swaps with it.
void Card::MouseRelease() {
    if (!EndPress()) return;
    CardPanel& hand = *CardPanel::instance;
    // Only the height counts: a card less than 250 above or below the hand goes back, however far
    // to the side it is.
    if (std::abs(object().position().y - hand.object().position().y) < 250.0f) {
        ReturnCardBackToHand(true);
        SetMainPointerTarget(true);
        InputBlockerPanel::instance->StopBlock();
        return;
    }
    AudioManager::Play(AudioClipName::CardSwipe);
    InputBlockerPanel::instance->StopBlock();
    tl::rotate_to(object(), tl::Vec3(0), 0.5f);
    tl::Ref<tl::Object> me = object();
    // Swells to 1.2 and shrinks to 1, which also ends the enlargement left by Lift.
    tl::scale_to(object(), tl::Vec3(1.2f, 1.2f, 1), 0.25f).ease(tl::Ease::InOutSine).on_complete([me] {
        if (me) tl::scale_to(*me, tl::Vec3(1), 0.25f).ease(tl::Ease::InOutSine);
    });

    Positions* slot = GetClosestTargetPos(object().position(), 350.0f);
    if (isOnCardPanel) {
        if (!slot) {
            ReturnCardBackToHand(true);
            return;
        }
        // The occupant may be seated or still flying in. It must be sent off before FlyToSlot,
        // which overwrites `incomingCard`.
        if (slot->object().child_count() > 0) {
            slot->object().child(0)->get_component<Card>()->ReturnCardBackToHand(false);
        } else if (slot->incomingCard) {
            slot->incomingCard->ReturnCardBackToHand(false);
        }
        FlyToSlot(*slot, true);
        return;
    }
    // With no slot in reach, a pitch card flies back to where the press began. Its slot is looked
    // up on arrival, because the pitch may have moved by then.
    if (!slot) {
        tl::Ref<Card> self = this;
        movementTween = tl::move_to(object(), firstPos, 0.5f).on_complete([self] {
            if (!self) return;
            Card& card = *self;
            Positions* home = card.GetClosestTargetPos(card.firstPos, 350.0f);
            if (!home) {
                card.FallBackToRecordedSlot(card.slotBeforeDrag, card.movementTween);
                return;
            }
            card.cardData->lastPosIndex = home->object().sibling_index();
            card.object().set_parent(&home->object());
            TeamScorePanel::instance->RecalculateAll();
            CardPanel::instance->scrollRect->horizontal = true;
            card.SetMainPointerTarget(true);
            card.isOnCardPanel = false;
        });
        return;
    }
    // The occupant is sent to the place this card came from. This has to happen before the slot is
    // reserved below, or `incomingCard` would name this card instead of the other.
    if (slot->object().child_count() > 0) {
        slot->object().child(0)->get_component<Card>()->SwapPositionsWithCard(*this, firstPos);
    } else if (slot->incomingCard) {
        slot->incomingCard->SwapPositionsWithCard(*this, firstPos);
    }
    FlyToSlot(*slot, false);
}

// Reserves the slot for the length of the flight, so another card dropped there meanwhile finds
// this one through `incomingCard`.
void Card::FlyToSlot(Positions& slot, bool fromHand) {
    slot.incomingCard = this;
    tl::Ref<Card> self = this;
    tl::Ref<Positions> target = slot;
    movementTween = tl::move_to(object(), slot.object().position(), 0.5f).on_complete([self, target, fromHand] {
        if (!self || !target) return;
        Card& card = *self;
        if (fromHand) {
            card.cardData->lastPosIndex = target->object().sibling_index();
            card.object().set_parent(&target->object());
            if (card.outline) card.outline->set_enabled(true);
            TeamScorePanel::instance->RecalculateAll();
            auto& list = CardPanel::instance->cardsInContent;
            // Until it lands, a bench card stays in the list with `isOnCardPanel` true, so being
            // sent back in mid-flight does not add it twice. The entry and the flag must change
            // together.
            list.erase(std::remove(list.begin(), list.end(), self), list.end());
            CardPanel::instance->SortList(true);
            CardPanel::instance->scrollRect->horizontal = true;
            target->incomingCard = nullptr;
            card.SetMainPointerTarget(true);
            card.isOnCardPanel = false;
        } else {
            card.LandOnSlot(*target);
        }
    });
}

void Card::LandOnSlot(Positions& slot) {
    // The sibling index serves as the slot's number, and FallBackToRecordedSlot looks it up in
    // `allPositions`, so the slots must be in the same order in both.
    cardData->lastPosIndex = slot.object().sibling_index();
    object().set_parent(&slot.object());
    CardPanel::instance->scrollRect->horizontal = true;
    slot.incomingCard = nullptr;
    SetMainPointerTarget(true);
    isOnCardPanel = false;
    TeamScorePanel::instance->RecalculateAll();
}

void Card::FallBackToRecordedSlot(int recordedIndex, tl::Tween& tween) {
    // The pitch moved under the card (the hand opened during the drag): no slot lies where
    // the card was going. It goes back to the slot it stood on, or to the hand if that one
    // has been taken meanwhile; it is never left hanging.
    auto& slots = PositionsMom::instance->allPositions;
    // A recorded index of -1, or one past the end, gives null and so leads to the hand.
    Positions* home = recordedIndex >= 0 && recordedIndex < static_cast<int>(slots.size())
                          ? slots[static_cast<size_t>(recordedIndex)].get()
                          : nullptr;
    // A slot reserved for this very card does not count as taken.
    if (!home || (occupied(*home) && home->incomingCard.get() != this)) {
        ReturnCardBackToHand(false);
        return;
    }
    home->incomingCard = this;
    tl::Ref<Card> self = this;
    tl::Ref<Positions> target = home;
    // The caller chooses the field that holds this flight, `movementTween` after a drag or
    // `swapTween` in a swap, so that the kills elsewhere reach it.
    tween = tl::move_to(object(), home->object().position(), 0.5f).on_complete([self, target] {
        if (self && target) self->LandOnSlot(*target);
    });
}

// Runs on the card being displaced. If A is dragged from slot 1 onto B in slot 2, this is B,
// `starterCard` is A and `posToGo` is where A stood.
void Card::SwapPositionsWithCard(Card& starterCard, tl::Vec3 posToGo) {
    SetMainPointerTarget(false);
    isOnCardPanel = false;
    // Read before the line below that sets the index to -1, or there would be no slot to fall back
    // to.
    slotBeforeDrag = cardData->lastPosIndex;
    Positions* target = GetClosestTargetPos(posToGo, 350.0f);
    if (target) target->incomingCard = this;
    cardData->lastPosIndex = -1;
    object().set_parent(SidePanelsParent::instance->object().parent());
    // Both cards now have the same parent, and this one is placed just before the dragged card
    // among its children.
    object().set_sibling_index(starterCard.object().sibling_index() - 1);
    movementTween.kill();
    swapTween.kill();
    if (!target) {
        FallBackToRecordedSlot(slotBeforeDrag, swapTween);
        return;
    }
    tl::Ref<Card> self = this;
    tl::Ref<Positions> slot = *target;
    swapTween = tl::move_to(object(), target->object().position(), 0.5f).on_complete([self, slot] {
        if (!self || !slot) return;
        Card& card = *self;
        card.cardData->lastPosIndex = slot->object().sibling_index();
        card.object().set_parent(&slot->object());
        TeamScorePanel::instance->RecalculateAll();
        slot->incomingCard = nullptr;
        card.SetMainPointerTarget(true);
    });
}

// Flies a card to the hand, from the pitch or from a drag that began on the bench. It joins the
// content and the sorted order only on landing.
void Card::ReturnCardBackToHand(bool playAudio) {
    movementTween.kill();
    isComingBackToHand = true;
    // Fades out over half a second, as long as the flight takes; on landing the card is made
    // opaque at once.
    ChangeCardTransperancy(false, true);
    SetMainPointerTarget(false);
    object().set_parent(PositionsMom::instance->object().parent());
    if (playAudio) AudioManager::Play(AudioClipName::CardSwipe);
    tl::Ref<Card> self = this;
    movementTween = tl::move_to(object(), CardPanel::instance->object().position(), 0.5f).on_complete([self] {
        if (!self) return;
        Card& card = *self;
        CardPanel& hand = *CardPanel::instance;
        // A bench card that was only dragged is still in the list, and adding it again would give
        // it two entries.
        if (!card.isOnCardPanel) hand.cardsInContent.push_back(self);
        card.object().set_parent(&hand.scrollRect->content->object());
        hand.SortList(true);
        hand.scrollRect->horizontal = true;
        card.isOnCardPanel = true;
        card.isComingBackToHand = false;
        card.SetMainPointerTarget(true);
        card.cardData->lastPosIndex = -1;
        card.ChangeCardTransperancy(true, false);
        if (card.outline) card.outline->set_enabled(false);
        TeamScorePanel::instance->RecalculateAll();
    });
    tl::rotate_to(object(), tl::Vec3(0), 0.5f);
    tl::Ref<tl::Object> me = object();
    tl::scale_to(object(), tl::Vec3(1.2f, 1.2f, 1), 0.25f).ease(tl::Ease::InOutSine).on_complete([me] {
        if (me) tl::scale_to(*me, tl::Vec3(1), 0.25f).ease(tl::Ease::InOutSine);
    });
}

// Fades the card's five graphics together. `toZero` picks the direction, and `instant` jumps to
// the end by completing the tween at once.
void Card::ChangeCardTransperancy(bool instant, bool toZero) {
    // The fade always starts from fully opaque or fully transparent.
    struct Part {
        tl::Ref<tl::Graphic> graphic;
        tl::Color color;
    };
    const tl::Ref<tl::Graphic> graphics[5] = {tl::Ref<tl::Graphic>(nameText.get()), tl::Ref<tl::Graphic>(overallText.get()),
                                              tl::Ref<tl::Graphic>(posImg.get()), tl::Ref<tl::Graphic>(picImg.get()),
                                              tl::Ref<tl::Graphic>(mainImg.get())};
    std::array<Part, 5> parts;
    // Keeps each colour as it is now, since the fade replaces only its alpha. A missing graphic
    // gets a default colour and is skipped later.
    for (int i = 0; i < 5; ++i) parts[static_cast<size_t>(i)] = {graphics[i], graphics[i] ? graphics[i]->color() : tl::Color()};
    const float from = toZero ? 1.0f : 0.0f;
    colorTween.kill();
    // The end is the opposite of the start: 1 fades to 0, and 0 to 1.
    colorTween = tl::animate(from, std::abs(from - 1.0f), 0.5f, [parts](float v) {
                     for (const Part& p : parts)
                         if (p.graphic) p.graphic->set_color(p.color.with_alpha(v));
                 }).bind(object());
    if (instant) colorTween.complete();
}

// Returns the nearest slot of the card's own position, or null if none is closer than
// `maxDistance`. Occupied slots are included, and the callers deal with the occupant.
Positions* Card::GetClosestTargetPos(tl::Vec3 vec, float maxDistance) {
    lastTarget = nullptr;
    float best = 100000.0f;
    auto& slots = PositionsMom::instance->allPositions;
    for (size_t i = 0; i < 11 && i < slots.size(); ++i) {
        Positions& slot = *slots[i];
        if (slot.position != pos) continue;
        const float d = glm::distance(vec, slot.object().position());
        // With fitting slots at 120 and then 80, the first sets `best` to 120 and the second
        // replaces it. One at exactly `maxDistance` is refused, and of two equally near the
        // earlier stays.
        if (d < best && d < maxDistance) {
            lastTarget = slot;
            best = d;
        }
    }
    return lastTarget.get();
}
