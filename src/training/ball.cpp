#include "training/ball.h"

#include "core/card_data.h"
#include "core/level_manager.h"
#include "platform/core/object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particles.h"
#include "platform/render/trail.h"
#include "training/football_panel.h"

namespace {
constexpr int kExpGrowthPerLevel = 10;
}  // namespace

void Ball::AddExpToCard(CardData& cardData, MidfielderBehaviour& /*mfBehaviour*/) {
    if (cardData.currentLevel == cardData.maxLevel) return;
    FootballPanel& panel = *FootballPanel::instance;
    const float needed = static_cast<float>(cardData.maxExp);
    panel.UpdateExpUI(static_cast<float>(cardData.currentExp) / needed,
                      static_cast<float>(cardData.currentExp + expAmount) / needed, 0);
    cardData.currentExp += expAmount;
    if (cardData.currentExp < cardData.maxExp) return;

    // The reward reads the level before it rises; the texts are refreshed while the bar
    // is still over full, which tells the panel to hold it there until the reset.
    panel.CreateLevelUpText();
    cardData.currentLevel += 1;
    cardData.overall += 1;
    panel.UpdateUIDatas(cardData);
    const int oldMax = cardData.maxExp;
    cardData.currentExp -= oldMax;
    cardData.maxExp = oldMax + kExpGrowthPerLevel;
    // A card at the top keeps a full bar.
    if (cardData.currentLevel == cardData.maxLevel) cardData.currentExp = cardData.maxExp;
}

void Ball::ChangeBallType(int type) {
    expAmount = type + 1;
    const auto& material = LevelManager::instance->ballMats.at(static_cast<size_t>(type));
    if (auto* mesh = object().get_component<tl::MeshRenderer>()) mesh->set_material(*material);
    if (type < 0 || type > 2) return;
    for (int effect = 0; effect < 2; ++effect) {
        tl::Object& child = *object().child(effect);
        const bool on = type == effect + 1;
        child.set_active(on);
        if (on)
            if (auto* particles = child.get_component<tl::ParticleSystem>()) particles->play();
    }
    if (auto* trail = object().get_component<tl::TrailRenderer>()) trail->set_emitting(type == 0);
}
