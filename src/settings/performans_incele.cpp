/*
 * Keeps a running average of the frame time and draws it as one line of text across the top of the
 * screen.
 */
#include "platform/core/service.h"
#include "settings/performans_incele.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/text.h"

void PerformansIncele::update() {
    // Moves a tenth of the way to the newest frame time: from 0, steady 20 ms frames give 2, then
    // 3.8.
    deltaTime += (tl::engine().time().unscaled_delta_time - deltaTime) * 0.1f;
}

std::string PerformansIncele::Label(float dt) {
    char buf[64];
    // A time of 0.02 reads "20.0 ms (50 fps)"; zero shows 0 fps instead of dividing by it.
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", dt * 1000.0f, dt > 0 ? 1.0f / dt : 0.0f);
    return buf;
}

void PerformansIncele::on_overlay(tl::Ui& ui) {
    const tl::Vec2 screen = ui.screen_size();
    const int size = static_cast<int>(screen.y) * 2 / 100;
    tl::TextStyle style;
    style.font_size = static_cast<float>(size);
    style.color = tl::Color(0, 0, 0.5f, 1);
    style.alignment = tl::TextAnchor::UpperLeft;
    style.wrap = false;
    ui.overlay_label(tl::Rect{0, 0, screen.x, static_cast<float>(size)}, Label(deltaTime), style);
}
