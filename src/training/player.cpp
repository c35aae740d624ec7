/*
 * Turns holding the pointer into training effort for one 3D model, and answers slot and power
 * questions about the owned cards. StartInputTween picks the model and starts a looping tween as a
 * clock; presses and releases switch rampTraining, and EffortStep counts on each tick while it is
 * set. A release drains the count through StartCooling, while a full count goes to StopInputTween,
 * which rests the model and starts the drill again. Effort, cooling and rest share the engine's
 * global time scale, so their tweens must not overlap.
 */
#include "platform/core/service.h"
#include "training/player.h"

#include <algorithm>
#include <cmath>

#include "core/level_manager.h"
#include "platform/core/input.h"
#include "platform/tween/tween.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_router.h"
#include "team/card.h"
#include "team/player_select_ui.h"
#include "training/football_panel.h"
#include "training/midfielder_behaviour.h"

thread_local tl::Ref<Player> Player::instance;

namespace {
// Skin colour changes: this model's own material only.
tl::Tween skin_to(const tl::Ref<tl::MeshRenderer>& skin, tl::Color color, float duration) {
    // The renderer must exist when this is called, since bind dereferences it at once; the
    // callbacks check it again on every tween step.
    return tl::to([skin] { return skin ? skin->material().color : tl::Color(); },
                  [skin](tl::Color c) {
                      if (skin) skin->edit_material().color = c;
                  },
                  color, duration)
        .bind(skin->object());
}

// The player list and its prompt show over the training view: a press on them picks a
// player, and is no training effort.
bool PressOnPlayerList(const tl::Input& input) {
    if (!PlayerSelectUI::instance) return false;
    const tl::Graphic* hit = tl::service<tl::PointerRouter>().raycast(input.pointer_position());
    return hit && hit->object().is_child_of(PlayerSelectUI::instance->object());
}

}  // namespace

void Player::on_create() { instance = this; }

void Player::update() {
    const tl::Input& input = tl::service<tl::Input>();
    if (input.pointer_down()) {
        if (currentlyTraining && !PressOnPlayerList(input)) {
            if (FootballPanel::instance) FootballPanel::instance->CloseTapObject();
            // The drain writes clickCount too, so it has to end before effort adds to it. Training
            // resumes from the count the drain had reached.
            reduceClickTween.kill();
            rampTraining = true;
        }
        return;
    }
    if (input.pointer_up()) {
        if (currentlyTraining) {
            rampTraining = false;
            StartCooling();
        }
        // During the tutorial the state is BeforeStart, and its own input handler ends the drag
        // instead.
        if (LevelManager::gamestate == GameState::Normal && selectedCard) selectedCard->MouseRelease();
    }
}

int Player::SlotToSave(const CardData& record) const {
    if (record.lastPosIndex != -1) return record.lastPosIndex;
    // Only pitch cards in flight: lifted (or flying back) off their slot, the record says
    // "hand" while the card is not in it.
    for (const tl::Ref<Card>& card : ownedCards) {
        // Records are matched by address, so an equal copy of a record finds no card.
        if (!card || card->cardData.get() != &record) continue;
        const int slot = card->SlotBeforeDrag();
        if (card->isOnCardPanel || slot < 0) return -1;
        // A card lifted off slot 10 is saved as 10, or as -1 if another card's record now holds
        // 10. Its own record says -1 and cannot match.
        const bool taken = std::any_of(ownedCards.begin(), ownedCards.end(), [slot](const tl::Ref<Card>& c) {
            return c && c->cardData->lastPosIndex == slot;
        });
        return taken ? -1 : slot;
    }
    return -1;
}

// The index is used for both playerModels and allCards, so the two must run in the same order;
// at() throws if it is out of range.
void Player::StartInputTween(int savedIdx) {
    savedIndex = savedIdx;
    clickCount = 0;
    currentlyTraining = true;
    resting = false;
    modelToChange = playerModels.at(static_cast<size_t>(savedIdx))->child(0)->get_component<MidfielderBehaviour>();
    matToChange = modelToChange->skinMat;
    switch (LevelManager::instance->allCards->at(static_cast<size_t>(savedIdx))->playPos) {
        case PositionEnum::Atk: modelToChange->StartShoot(); break;
        case PositionEnum::Mid: modelToChange->StartPass(); break;
        case PositionEnum::Def: modelToChange->StartBallBounce(); break;
        case PositionEnum::GK: modelToChange->StartSave(); break;
    }
    // The handle may still hold an earlier drill, and two live loops would count effort twice.
    inputTween.kill();
    tl::Ref<Player> self = this;
    inputTween = tl::animate(0.0f, 1.0f, 0.2f, [](float) {})
                     .loops(-1, tl::Loop::Restart)
                     .on_step_complete([self] {
                         if (self) self->EffortStep();
                     })
                     .bind(object());
}

void Player::EffortStep() {
    if (!rampTraining) return;
    const int M = maxClickCount;
    MidfielderBehaviour& model = *modelToChange;
    clickCount += 1;
    model.minBallSpawn = 2;
    model.maxBallSpawn = 3;
    cooling = false;
    colorTween.kill();
    if (clickCount >= M) {
        model.MakeTired(LevelManager::instance->allCards->at(static_cast<size_t>(savedIndex))->playPos);
        StopInputTween(true, 5);
        return;
    }
    // With a maximum of 30 the marks are 7, 15 and 22 after integer division. The equality tests
    // work because the count rises by one per step.
    if (clickCount == M / 4) {
        model.ballSpawnType = 1;
    } else if (clickCount == M / 2) {
        if (model.sweatFx) model.sweatFx->play();
    } else if (clickCount == M * 3 / 4) {
        model.ballSpawnType = 2;
    }
    // At 15 of 30 the ratio is 0.5: time runs at 2.2 and the skin heads for (0.75, 0.5, 0.5).
    const float ratio = static_cast<float>(clickCount) / static_cast<float>(M);
    tl::engine().time().time_scale = ratio + 1.7f;
    if (clickCount >= M / 4 && matToChange) {
        colorTween = skin_to(matToChange, tl::Color(0.75f, 1 - ratio, 1 - ratio, 1), 0.2f);
    }
}

void Player::StartCooling() {
    cooling = true;
    MidfielderBehaviour& model = *modelToChange;
    model.ballSpawnType = 0;
    model.minBallSpawn = 1;
    model.maxBallSpawn = 1;
    colorTween.kill();
    if (matToChange) colorTween = skin_to(matToChange, model.startColor, 1.0f);
    reduceClickTween.kill();
    tl::Ref<Player> self = this;
    // The drain holds on to the model it began with, even if another is chosen meanwhile.
    tl::Ref<MidfielderBehaviour> performer = modelToChange;
    reduceClickTween = tl::animate(static_cast<float>(clickCount), 0, 1.0f, [self, performer](float v) {
                           if (!self) return;
                           Player& p = *self;
                           // Rounding up keeps the count above zero until the drain ends: 14.2 is
                           // stored as 15.
                           p.clickCount = static_cast<int>(std::ceil(v));
                           tl::engine().time().time_scale = v / static_cast<float>(p.maxClickCount) + 1.0f;
                           if (p.clickCount < p.maxClickCount / 2 && performer && performer->sweatFx)
                               performer->sweatFx->stop();
                       }).bind(object());
}

void Player::StopInputTween(bool restart, float duration) {
    // A rest has already cleared currentlyTraining. Setting it again lets a final stop pass the
    // guard below and cancel the pending restart.
    if (!restart && modelToChange) currentlyTraining = true;
    if (!currentlyTraining) return;
    resting = restart;
    clickCount = 0;
    currentlyTraining = false;
    rampTraining = false;
    reduceClickTween.kill();
    colorTween.kill();
    if (matToChange && modelToChange)
        colorTween = skin_to(matToChange, modelToChange->startColor, duration);
    inputTween.kill();
    tl::Ref<Player> self = this;
    // This takes over the drill's handle, so starting or stopping again also cancels the return to
    // normal speed and whatever was to follow it.
    inputTween = tl::animate(tl::engine().time().time_scale, 1.0f, duration,
                                 [](float v) { tl::engine().time().time_scale = v; })
                     .on_complete([self, restart] {
                         if (!self) return;
                         Player& p = *self;
                         if (p.modelToChange && p.modelToChange->sweatFx) p.modelToChange->sweatFx->stop();
                         if (!restart) {
                             if (p.modelToChange) p.modelToChange->PlayAnim("CardIdle");
                             return;
                         }
                         // A press made during the rest was ignored, and holding on brings no new
                         // one, so the held pointer is checked here.
                         if (tl::service<tl::Input>().pointer_held()) p.rampTraining = true;
                         p.StartInputTween(p.savedIndex);
                     })
                     .bind(object());
}

// The divisor is a fixed 11 whatever the number of cards, and the fraction is dropped: ten cards
// of 80 give 72.
int Player::CalculateOwnedCardsPowerAverage() {
    int sum = 0;
    for (const auto& card : ownedCards)
        if (card) sum += card->overall;
    return sum / 11;
}
