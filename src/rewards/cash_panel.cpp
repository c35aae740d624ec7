/*
 * Shows the coin balance and animates changes to it. The balance itself lives in GameManager; the
 * panel keeps only the number its label last showed, and each count runs from that number to the
 * balance read as the count starts. A caller therefore raises the balance first and then calls
 * SendImage or CashTextAnimate, as VictoryPanel does when a reward is collected.
 */
#include "platform/core/service.h"
#include "rewards/cash_panel.h"

#include <string>

#include "audio/audio_manager.h"
#include "core/game_manager.h"
#include "platform/tween/tween.h"

thread_local tl::Ref<CashPanel> CashPanel::instance;

void CashPanel::on_create() {
    instance = this;
    cashText = object().child(1)->get_component<tl::Text>();
    cashImage = object().child(0)->get_component<tl::Image>();
    // std::stoi reads the leading digits and ignores the rest, so "250K" would give 250; text with
    // no leading number, or one too large for an int, throws and the count starts from 0.
    try {
        shownCoins = std::stoi(cashText->text());  // the scene's own starting text
    } catch (const std::exception&) {
        shownCoins = 0;
    }
}

void CashPanel::on_start() { CashTextAnimate(0.25f); }

void CashPanel::SetCoin(int coin) { GameManager::TotalCoin(GameManager::TotalCoin() + coin); }

void CashPanel::CashTextAnimate(float duration) {
    // Overlapping pulses and counts all run to their ends: none of them is stopped.
    tl::Object& label = cashText->object();
    tl::scale_to(label, tl::Vec3(1.25f), 0.25f).on_complete([l = tl::Ref<tl::Object>(label)] {
        if (l) tl::scale_to(*l, tl::Vec3(1.0f), 0.3f);
    });
    // The count starts from the amount shown, kept as a number: a shortened text has lost it.
    tl::Ref<tl::Text> text = cashText;
    tl::Ref<CashPanel> self = this;
    tl::animate(shownCoins, GameManager::TotalCoin(), duration, [text, self](int v) {
        if (self) self->shownCoins = v;
        if (text) text->set_text(CoinText(v));
    }).bind(label);
}

void CashPanel::SendImage(tl::Object& startPos, int count, tl::Vec3 posToSet) {
    AudioManager::Play(AudioClipName::VictoryPanelMovingCoin);
    auto& random = tl::engine().random();
    tl::Object& coinTemplate = cashImage->object();
    for (int i = 0; i < count; ++i) {
        tl::Object& coin = tl::engine().instantiate(coinTemplate, startPos.position(), tl::Quat(1, 0, 0, 0), &startPos);
        coin.set_position(posToSet);
        const tl::Vec2 u = random.inside_unit_circle();
        const float r = random.range(20.0f, 110.0f);
        const tl::Vec3 p = coin.position();
        // The offset is at most 3 * 110 = 330 long: r = 100 with u = (0.5, 0) sends the coin 150
        // towards negative x.
        const tl::Vec3 burst(p.x - 3 * r * u.x, p.y - 3 * r * u.y, 0);
        const float secondLeg = random.range(0.2f, 0.5f);
        tl::Ref<tl::Object> coinRef = coin;
        tl::Ref<tl::Image> icon = cashImage;
        tl::move_to(coin, burst, 1.0f).ease(cashSendCurve).on_complete([coinRef, icon, secondLeg] {
            if (!coinRef || !icon) return;
            // The icon's position is read when the burst ends, so the coin heads for where the
            // icon is by then.
            tl::move_to(*coinRef, icon->object().position(), secondLeg).on_complete([coinRef] {
                if (coinRef) coinRef->set_active(false);
            });
        });
        CashTextAnimate(1.0f);
    }
}

std::string CashPanel::CoinText(int coins) {
    // Widened before the sign is removed, because the lowest int has no positive counterpart in an
    // int.
    const long long n = coins;
    const std::string sign = n < 0 ? "-" : "";
    const unsigned long long size = static_cast<unsigned long long>(n < 0 ? -n : n);
    if (size < 100000) return std::to_string(n);
    // Three figures at most, cut (not rounded) so that it never shows more than there is.
    const auto shortened = [&](unsigned long long unit, const char* suffix) {
        const unsigned long long whole = size / unit;
        if (whole >= 100) return sign + std::to_string(whole) + suffix;
        // Dividing by a tenth of the unit brings out the first decimal: 25590000 / 100000 = 255,
        // and 255 % 10 = 5, so the text is "25.5M".
        return sign + std::to_string(whole) + "." + std::to_string(size / (unit / 10) % 10) + suffix;
    };
    if (size < 1000000) return shortened(1000, "K");
    if (size < 1000000000) return shortened(1000000, "M");
    return shortened(1000000000, "B");
}
