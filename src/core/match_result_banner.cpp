#include "core/match_result_banner.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

thread_local tl::Ref<MatchResultBanner> MatchResultBanner::instance;

namespace {

// Overshoots a little and settles: the pop of a card landing.
float out_back(float t) {
    const float c = 1.7f, u = std::clamp(t, 0.0f, 1.0f) - 1;
    return 1 + (c + 1) * u * u * u + c * u * u;
}

}  // namespace

std::string MatchResultBanner::ResultText(int myScore, int enemyScore) {
    const std::string score = std::to_string(myScore) + " \u2013 " + std::to_string(enemyScore);
    return (myScore > enemyScore ? "YOU WIN " : "RIVAL WINS ") + score;
}

void MatchResultBanner::on_create() {
    // A banner still up from the last trip gives way to this one.
    if (instance && instance.get() != this) tl::engine().destroy(instance->object());
    instance = this;
    card = object().child(0);
    band = card->child(0)->get_component<tl::Image>();
    resultText = card->child(0)->child(1)->get_component<tl::Text>();
    coinRow = card->child(1);
    coinText = coinRow->child(1)->get_component<tl::Text>();
    noCoinsText = card->child(2);
}

void MatchResultBanner::Show(int myScore, int enemyScore) {
    const bool won = myScore > enemyScore;
    resultText->set_text(ResultText(myScore, enemyScore));
    band->set_color(won ? kWinColor : kLoseColor);
    // A win's coins are counted in on the squad screen; a loss brings none.
    coinRow->set_active(won);
    SetCoinText(0);
    noCoinsText->set_active(!won);
    card->set_local_scale(tl::Vec3(0));
    tl::engine().dont_destroy_on_load(object());
    object().set_active(true);
    age = 0;
    remaining = kLongest;
}

void MatchResultBanner::ShowCoins(int reward) {
    if (!shown()) return;
    coins = reward;
    counting = reward > 0;
    counted = 0;
    remaining = kShownOnSquad + (counting ? kCount : 0);
}

void MatchResultBanner::SetCoinText(int shownCoins) {
    std::string text = "+";  // (appended: GCC 12 warns falsely about "+" + std::string)
    text += std::to_string(shownCoins);
    coinText->set_text(text);
    // The coin and the amount side by side, the pair centred on the card.
    constexpr float coin = 110, gap = 22;
    const float width = coin + gap + coinText->preferred_size().x;
    coinRow->child(0)->rect()->set_anchored_position({(coin - width) * 0.5f, 0});
    coinRow->child(1)->rect()->set_anchored_position({(coin - width) * 0.5f + coin * 0.5f + gap, 0});
}

void MatchResultBanner::update() {
    if (!shown()) return;
    const float dt = tl::engine().time().unscaled_delta_time;
    age += dt;
    remaining -= dt;
    if (remaining <= 0) {
        tl::engine().destroy(object());
        return;
    }
    const float in = out_back(age / kPop);
    const float out = std::min(1.0f, remaining / kGo);
    card->set_local_scale(tl::Vec3(in * out * out));
    if (counting) {
        counted = std::min(kCount, counted + dt);
        const float t = counted / kCount;
        const int shownCoins = static_cast<int>(std::lround(coins * (1 - (1 - t) * (1 - t))));
        SetCoinText(shownCoins);
        counting = counted < kCount;
    }
}
