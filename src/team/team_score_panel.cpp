/*
 * Adds up the ratings of the owned cards placed on the pitch and animates the total as a number, a
 * bar and a short pulse. RecalculateAll rebuilds the sum from the roster through ChangeTeamPower,
 * which ends in Refresh, where the running animations are replaced by new ones. The callbacks
 * check their references first, since the panel or its image may be gone by then.
 */
#include "team/team_score_panel.h"

#include <cmath>
#include <string>

#include "core/level_manager.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "team/side_panels_parent.h"

thread_local tl::Ref<TeamScorePanel> TeamScorePanel::instance;

void TeamScorePanel::on_create() { instance = this; }

void TeamScorePanel::on_start() {
    fillImg = object().child(0)->child(0)->get_component<tl::Image>();
    fillImg->set_fill_amount(0);
    fillValue = 0;
}

// The count, the match button and the stored player power are brought up to date only here; a
// direct ChangeTeamPower call alters teamPower and the display alone.
void TeamScorePanel::RecalculateAll() {
    placedPlayerCount = 0;
    teamPower = 0;
    for (const auto& record : *LevelManager::instance->allCards) {
        // A lastPosIndex of -1 means the card has no place in the team, so it adds neither power
        // nor count.
        if (record->isOwnedByPlayer && record->lastPosIndex != -1) {
            ++placedPlayerCount;
            ChangeTeamPower(*record, true);
        }
    }
    // With no card placed, ChangeTeamPower never ran in the loop, so the display would keep the
    // old total without this call.
    if (placedPlayerCount == 0) Refresh();
    if (SidePanelsParent::instance && SidePanelsParent::instance->matchBut)
        SidePanelsParent::instance->matchBut->set_interactable(placedPlayerCount > 10);
    LevelManager::instance->gameData->currentPlayerPower = teamPower;
}

void TeamScorePanel::ChangeTeamPower(const CardData& cardData, bool add) {
    teamPower += add ? cardData.overall : -cardData.overall;
    Refresh();
}

void TeamScorePanel::Refresh() {
    tl::Ref<TeamScorePanel> self = this;
    fillValueTween.kill();
    // The bar moves on from what it shows now, and from 0 if on_start has not found the image yet.
    // A total of 880 fills it to 880 / 1100 = 0.8.
    fillValue = fillImg ? fillImg->fill_amount() : 0.0f;
    fillValueTween = tl::animate(fillValue, static_cast<float>(teamPower) / 1100.0f, 0.5f, [self](float v) {
                         if (!self) return;
                         self->fillValue = v;
                         if (self->fillImg) self->fillImg->set_fill_amount(v);
                     })
                         .ease(tl::Ease::InOutSine)
                         .bind(object());
    teamValueTween.kill();
    const int shown = teamPower;
    teamValueTween = tl::animate(static_cast<float>(shown), static_cast<float>(shown), 0.5f, [self](float v) {
                         if (!self) return;
                         if (self->fillImg) self->fillImg->set_fill_amount(self->fillValue);
                         self->teamPowerText->set_text(std::to_string(static_cast<int>(std::ceil(v))));
                     })
                         .ease(tl::Ease::InOutSine)
                         .bind(object());
    scaleTween.kill();
    tl::Object& pulse = *teamPowerText->object().parent();
    tl::Ref<tl::Object> pulseRef = pulse;
    tl::scale_to(pulse, tl::Vec3(1.2f), 0.25f).on_complete([self, pulseRef] {
        if (self && pulseRef) self->scaleTween = tl::scale_to(*pulseRef, tl::Vec3(1.0f), 0.25f);
    });
}
