#include "training/effort_gauge.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/service.h"
#include "training/player.h"

void EffortGauge::update() {
    if (!Player::instance || !fill) return;
    const Player& player = *Player::instance;
    const bool resting = player.Resting();
    const float effort =
        resting ? 0.0f
                : std::clamp(static_cast<float>(player.clickCount) / static_cast<float>(std::max(1, player.maxClickCount)),
                             0.0f, 1.0f);
    // Real time: the game's own clock runs faster while the effort is high.
    const float step = std::min(1.0f, tl::engine().time().unscaled_delta_time * 14.0f);
    shown += (effort - shown) * step;
    if (std::abs(effort - shown) < 0.002f) shown = effort;
    // Touched only when it moves: an unchanged screen must not ask for a redraw.
    if (fill->fill_amount() != shown) {
        fill->set_fill_amount(shown);
        fill->set_color(tl::lerp(calm, strained, shown));
    }
    if (tiredMark && tiredMark->active_self() != resting) tiredMark->set_active(resting);
}
