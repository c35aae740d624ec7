// Shapes for the user interface: white so that the UI tints them, with a 9-slice side file
// saying how much of each edge keeps its size when the picture is stretched. Also the two
// pictures of the settings switches.
#include "art.h"
#include "text.h"

namespace art {

namespace {

// A raised button: a white face over a grey lip, so a tinted button shows a darker edge.
void button(Output& out) {
    Canvas c(160, 128);
    const Shape lip = round_rect({80, 66}, {76, 58}, 40);
    const Shape face = round_rect({80, 58}, {76, 54}, 40);
    c.fill(lip, rgb(0xAEB6C2));
    c.fill(face, Paint::linear({0, 4}, rgb(0xFFFFFF), {0, 112}, rgb(0xEEF1F5)));
    gloss(c, face, 6, 0.9f);
    out.save(c, "UI/Button");
    out.save_border("UI/Button", 48, 56, 48, 48);
}

void flat_button(Output& out) {
    Canvas c(160, 128);
    c.fill(round_rect({80, 64}, {76, 60}, 40), kWhite);
    out.save(c, "UI/ButtonFlat");
    out.save_border("UI/ButtonFlat", 48, 48, 48, 48);
}

void panel(Output& out) {
    Canvas c(192, 192);
    const Shape body = round_rect({96, 96}, {92, 92}, 48);
    c.fill(body, kWhite);
    // A faint darker floor gives the panel some depth once tinted.
    c.inner_shade(body, rgb(0xDDE2EA), 10, {0, -8});
    out.save(c, "UI/Panel");
    out.save_border("UI/Panel", 60, 60, 60, 60);
}

void pill(Output& out) {
    Canvas c(128, 64);
    c.fill(round_rect({64, 32}, {62, 30}, 30), kWhite);
    out.save(c, "UI/Pill");
    out.save_border("UI/Pill", 32, 32, 32, 32);
}

void rounded(Output& out) {
    Canvas c(64, 64);
    c.fill(round_rect({32, 32}, {31, 31}, 16), kWhite);
    out.save(c, "UI/Rounded");
    out.save_border("UI/Rounded", 20, 20, 20, 20);
}

void disc(Output& out) {
    Canvas c(128, 128);
    c.fill(circle({64, 64}, 62), kWhite);
    out.save(c, "UI/Circle");
}

void soft_shadow(Output& out) {
    Canvas c(128, 128);
    c.shadow(round_rect({64, 64}, {34, 34}, 20), Color{0, 0, 0, 0.5f}, 22);
    out.save(c, "UI/Shadow");
    out.save_border("UI/Shadow", 56, 56, 56, 56);
}

// A pitch slot: a translucent plate with a bright rim.
void slot(Output& out) {
    Canvas c(96, 96);
    const Shape plate = round_rect({48, 48}, {44, 44}, 20);
    c.fill(plate, Color{1, 1, 1, 0.35f});
    c.fill(outline(grow(plate, -3), 3), kWhite);
    out.save(c, "UI/Slot");
    out.save_border("UI/Slot", 28, 28, 28, 28);
}

void glow(Output& out) {
    Canvas c(256, 256);
    c.paint({0, 0, 256, 256}, [](Vec2 p) {
        const float d = length(p - Vec2{128, 128}) / 126.0f;
        const float a = std::pow(clamp01(1 - d), 1.6f) * (1 - smoothstep(0.85f, 1.0f, d));
        return Color{1, 1, 1, a};
    });
    out.save(c, "UI/Glow");
}

// The settings switches: a green track with the knob on the right, a grey one with it on the left.
void toggle(Output& out, bool on) {
    Canvas c(176, 96);
    const Shape track = round_rect({88, 46}, {80, 38}, 38);
    const Color base = on ? rgb(0x34C759) : rgb(0xAEB5C0);
    c.shadow(track, Color{0, 0, 0, 0.25f}, 3, {0, 3});
    c.fill(grow(track, 1.5f), shade(base, -0.35f));
    c.fill(track, Paint::linear({0, 8}, shade(base, -0.1f), {0, 84}, shade(base, 0.12f)));
    c.inner_shade(track, shade(base, -0.4f).with_alpha(0.6f), 9, {0, 5});
    const float knob_x = on ? 130 : 46;
    const Shape knob = circle({knob_x, 46}, 31);
    c.shadow(knob, Color{0, 0, 0, 0.3f}, 4, {0, 3});
    c.fill(knob, Paint::linear({0, 15}, kWhite, {0, 77}, rgb(0xE3E7EE)));
    gloss(c, knob, 3, 0.8f);
    const Shape label = Font::bold().text(on ? "ON" : "OFF", {on ? 64.0f : 110.0f, 46}, 20, 4);
    c.fill(label, on ? kWhite : rgb(0xF4F6F9));
    out.save(c, on ? "Other/On_Sprite" : "Other/Off_Sprite");
}

}  // namespace

void add_interface(std::vector<Job>& jobs) {
    for (auto f : {button, flat_button, panel, pill, rounded, disc, soft_shadow, slot, glow}) jobs.push_back(f);
    jobs.push_back([](Output& out) { toggle(out, true); });
    jobs.push_back([](Output& out) { toggle(out, false); });
}

}  // namespace art
