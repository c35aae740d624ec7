/*
 * Builds a portrait UI screen on a 1080 by 1920 canvas and gives it a little behaviour.
 * build_ui_demo creates the panels with a few small helpers and keeps Refs to the widgets that
 * change in the UiDemo component on the canvas. A click on PLAY reaches UiDemo::Play, which raises
 * the counters and passes them on to the widgets as text and tweens. Those Refs are filled in only
 * after the component has been added, so on_start and Play test each one before using it. One coin
 * sprite is shared by the top bar, the prompt and the toast.
 */
#include "demo/ui_demo.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/input.h"
#include "platform/core/service.h"
#include "platform/gpu/texture.h"
#include "platform/io/resources.h"
#include "platform/tween/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

using namespace tl;

namespace {

const char* kPrompt = "Do you want to buy <color=green><b>Rafe Okonde</b></color> for <color=#0097DE><b>120</b></color><sprite=0> ?";

constexpr unsigned kInk = 0x1F2933;
// Indexed by Player::position in the same order as kPositionNames, so the two arrays have to
// change together.
constexpr unsigned kPositionColours[4] = {0xE53935, 0x43A047, 0x1E88E5, 0xFB8C00};
constexpr const char* kPositionNames[4] = {"ATK", "MID", "DEF", "GK"};

// One row of the squad list. position indexes the two four-entry arrays above and must stay within
// 0 to 3; exp is a fill fraction from 0 to 1.
struct Player {
    const char* name;
    int position, rating;
    float exp;
};
constexpr Player kSquad[] = {
    {"Luca Marenzo", 0, 84, 0.7f},   {"Dario Venkat", 0, 81, 0.35f}, {"Rafe Okonde", 1, 79, 0.9f},
    {"Milo Brantz", 1, 77, 0.15f},   {"Santi Quereda", 1, 74, 0.55f}, {"Teo Valcarce", 2, 76, 0.4f},
    {"Jonah Pelletta", 2, 72, 0.8f}, {"Idris Maelan", 2, 70, 0.25f},  {"Kasper Lundvik", 2, 69, 0.6f},
    {"Bram Ostrowin", 3, 78, 0.5f},  {"Nico Ardane", 0, 66, 0.1f},    {"Elias Faurot", 1, 64, 0.95f},
};

// Puts a comma before a digit when the count of characters from it to the end is a multiple of
// three. For 1250 that holds only at i = 1, where 4 - 1 = 3, which gives 1,250. The i > 0 test
// keeps 100000 from starting with a comma. A minus sign would be counted as a digit, so n is
// expected to be zero or more.
std::string with_thousands(int n) {
    std::string digits = std::to_string(n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// A gold coin drawn in code, used until the generated art provides "UI/Coin".
std::shared_ptr<Sprite> coin_sprite(Engine& engine) {
    // Both the resource system and the sprite may be absent; either case falls through to the
    // drawn coin.
    if (auto* r = engine.find_system<Resources>())
        if (auto s = r->get<Sprite>("UI/Coin")) return s;
    const int n = 96;
    std::vector<uint8_t> px(static_cast<size_t>(n * n * 4));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Maps pixel centres to the range -1 to 1: with n = 96, x = 0 gives about -0.99 and x
            // = 95 about 0.99. A distance d of 1 is then the circle that touches the image's
            // edges.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            const float d = std::sqrt(dx * dx + dy * dy);
            // Smooths the outline. A pixel is 2 / n wide in these units, so (1 - d) * n / 2 is the
            // distance to the circle in pixels, and alpha falls from 1 to 0 over the last pixel
            // inside it.
            const float edge = std::clamp((1.0f - d) * n * 0.5f, 0.0f, 1.0f);
            const bool rim = d > 0.78f;
            // Runs from about 1 in the first row down to about 0.75 in the last.
            const float light = 1.0f - 0.25f * (dy + 1) * 0.5f;  // brighter at the top
            const float r = (rim ? 0.93f : 1.0f) * light, g = (rim ? 0.62f : 0.78f) * light, b = rim ? 0.05f : 0.1f;
            uint8_t* p = &px[static_cast<size_t>((y * n + x) * 4)];
            p[0] = static_cast<uint8_t>(std::min(r, 1.0f) * 255);
            p[1] = static_cast<uint8_t>(std::min(g, 1.0f) * 255);
            p[2] = static_cast<uint8_t>(b * 255);
            p[3] = static_cast<uint8_t>(edge * 255);
        }
    return Sprite::from_texture(Texture2D::from_pixels(n, n, std::move(px)), "Coin");
}

// Adds a rounded colour box measured from the parent's top-left corner with y counted downwards.
// The rect counts y upwards, hence the sign flip: {24, 56} becomes an offset of {24, -56}. Pointer
// hits are off so that decoration does not catch taps; big_button turns them on again for its own
// box.
Object& panel(Object& parent, const char* name, Vec2 top_left, Vec2 size, unsigned rgb, float radius, bool shadow = true) {
    Object& o = create_ui_object(parent, name);
    o.rect()->place({0, 1}, {top_left.x, -top_left.y}, size);
    auto& img = o.add_component<Image>();
    img.set_color(Color::rgb(rgb));
    img.corner_radius = radius;
    img.shadow.enabled = shadow;
    img.set_pointer_target(false);
    return o;
}

// The text fills its parent, so the alignment alone decides where the words sit; a caller that
// needs a certain spot places a parent object there first. Wrapping is off unless the caller turns
// it on, as the buy prompt does.
Text& label(Object& parent, const char* name, const std::string& text, float size, unsigned rgb, TextAnchor align,
            bool bold = false) {
    Object& o = create_ui_object(parent, name);
    o.rect()->stretch();
    auto& t = o.add_component<Text>();
    t.set_text(text);
    t.set_font_size(size);
    t.set_color(Color::rgb(rgb));
    t.set_alignment(align);
    t.set_bold(bold);
    t.set_wrap(false);
    return t;
}

// A square image with a corner radius of half its side. The position names the centre, since the
// pivot moves to the middle: {85, 85} centres a circle in a parent 170 wide.
Image& circle(Object& parent, const char* name, Vec2 centre, float diameter, unsigned rgb) {
    Object& o = create_ui_object(parent, name);
    o.rect()->place({0, 1}, {centre.x, -centre.y}, {diameter, diameter});
    o.rect()->set_pivot({0.5f, 0.5f});
    auto& img = o.add_component<Image>();
    img.set_color(Color::rgb(rgb));
    img.corner_radius = diameter / 2;
    img.set_pointer_target(false);
    return img;
}

// Derives its proportions from the height: at 210 the corner radius is 63, the gloss 94.5 high and
// the caption size 75.6.
Button& big_button(Object& parent, const char* name, const char* caption, Vec2 top_left, Vec2 size, unsigned rgb) {
    Object& o = panel(parent, name, top_left, size, rgb, size.y * 0.3f);
    o.get_component<Image>()->set_pointer_target(true);
    o.get_component<Image>()->shadow.offset = {0, -10};
    // A lighter top half gives the button its glossy face.
    Object& gloss = panel(o, "Gloss", {10, 8}, {size.x - 20, size.y * 0.45f}, 0xFFFFFF, size.y * 0.22f, false);
    gloss.get_component<Image>()->set_alpha(0.18f);
    label(o, "Caption", caption, size.y * 0.36f, 0xFFFFFF, TextAnchor::MiddleCenter, true);
    return o.add_component<Button>();
}

// Sets only the row's size, because the layout group on content decides where the row goes. index
// does no more than alternate the background colour.
void build_player_row(Object& content, const Player& p, int index) {
    Object& row = create_ui_object(content, "Row");
    row.rect()->set_size_delta({940, 150});
    auto& bg = row.add_component<Image>();
    bg.set_color(Color::rgb(index % 2 ? 0xF4F7F5 : 0xFFFFFF));
    bg.corner_radius = 28;
    // No click handler is added, so a press on a row just tints it.
    row.add_component<Button>().pressed_tint = Color(0.92f, 0.95f, 0.93f, 1);
    // The position colour band, the portrait and the texts.
    Object& band = panel(row, "Band", {0, 0}, {22, 150}, kPositionColours[p.position], 11, false);
    // Re-anchors the band to the row's left edge over its full height. With stretched anchors the
    // size delta is relative to the parent, so -24 leaves 12 units free above and below: 150 - 24
    // = 126.
    band.rect()->set_anchors({0, 0}, {0, 1});
    band.rect()->set_size_delta({22, -24});
    band.rect()->set_anchored_position({30, 0});
    band.rect()->set_pivot({0, 0.5f});
    Image& face = circle(row, "Portrait", {125, 75}, 108, kPositionColours[p.position]);
    // Mixes 65 percent white into the position colour, so that the initials, drawn in the full
    // colour, stand out against it.
    face.set_color(lerp(Color::rgb(kPositionColours[p.position]), Color::white(), 0.65f));
    std::string initials;
    // Takes the first character and each non-space one after a space, so Luca Marenzo gives LM.
    // The comparison with p.name comes first so that c[-1] is not read before the start of the
    // string.
    for (const char* c = p.name; *c; ++c)
        if (c == p.name || c[-1] == ' ') initials += *c;
    label(face.object(), "Initials", initials, 44, kPositionColours[p.position], TextAnchor::MiddleCenter, true);

    Object& texts = create_ui_object(row, "Info");
    texts.rect()->place({0, 1}, {205, -22}, {480, 110});
    label(texts, "Name", p.name, 46, kInk, TextAnchor::UpperLeft, true);
    Object& pill = panel(texts, "Position", {0, 62}, {96, 44}, kPositionColours[p.position], 22, false);
    label(pill, "Label", kPositionNames[p.position], 26, 0xFFFFFF, TextAnchor::MiddleCenter, true);
    Object& bar_bg = panel(texts, "ExpBack", {116, 74}, {330, 20}, 0xDDE3E0, 10, false);
    auto& bar = panel(bar_bg, "Fill", {0, 0}, {330, 20}, 0x8BC34A, 10, false).add_component<Image>();
    bar.object().get_component<Image>()->type = ImageType::Filled;
    bar.object().get_component<Image>()->set_fill_amount(p.exp);
    bar.object().get_component<Image>()->set_color(Color::rgb(0x7CB342));
    bar.set_enabled(false);

    Object& rating = create_ui_object(row, "Rating");
    rating.rect()->place({1, 0.5f}, {-40, 0}, {160, 110});
    label(rating, "Value", "<b>" + std::to_string(p.rating) + "</b>", 72, kInk, TextAnchor::MiddleRight);
}

}  // namespace

// The prompt's text is created empty and gets its words here, so without this call the box would
// stay blank.
void UiDemo::on_start() {
    if (promptText) type_text(*promptText, kPrompt, 1.2f).delay(0.3f);
}

// Moves the average a tenth of the way towards the latest frame time, which steadies the readout.
// It starts at 0 and climbs: at a steady frame time it has covered about 90 percent of the way
// after 22 frames. Unscaled time keeps the figure independent of the game's time scale.
void UiDemo::update() { deltaTime += (object().engine().time().unscaled_delta_time - deltaTime) * 0.1f; }

void UiDemo::on_overlay(Ui& ui) {
    // The status-bar strip above the top bar carries the frame time.
    const float h = ui.screen_size().y;
    // Two percent of the screen height, rounded down: 1920 gives 38.
    const float size = std::floor(h * 2 / 100);
    TextStyle style;
    style.font_size = size;
    style.color = Color(0, 0, 0.5f, 1);
    style.wrap = false;
    char line[64];
    // deltaTime is 0 before the first update, hence the test before dividing. A value of 0.0167
    // prints as 16.7 ms (60 fps).
    std::snprintf(line, sizeof line, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, deltaTime > 0 ? 1.0f / deltaTime : 0.0f);
    ui.overlay_label({24, 8, ui.screen_size().x, size}, line, style);
}

// Raises each counter before updating the widgets that show it. A widget that is gone is skipped,
// so the counters stay right without it.
void UiDemo::Play() {
    coins += 100;
    if (coinText) {
        coinText->set_text(with_thousands(coins));
        // The parent is the Amount object that holds the number, so the pulse scales the number
        // and leaves the coin icon and the background as they are.
        Object& pill = *coinText->object().parent();
        // The second half of the pulse starts when the first completes, by which time the object
        // may be gone; the Ref is tested for that.
        scale_to(pill, 1.15f, 0.15f).on_complete([p = Ref<Object>(pill)] {
            if (p) scale_to(*p, 1.0f, 0.2f);
        });
    }
    // 1100 is a full bar. From the initial 550, five taps of 110 fill it, and later taps leave it
    // full.
    power = std::min(power + 110, 1100);
    if (powerFill) fill_to(*powerFill, static_cast<float>(power) / 1100.0f, 0.5f).ease(Ease::InOutSine);
    if (powerText) powerText->set_text(std::to_string(power));
    if (Object* t = toast.get()) {
        t->set_active(true);
        // Shrinking the toast first makes it pop up anew on each tap, even if it is still showing.
        t->set_local_scale({0.6f, 0.6f, 1});
        scale_to(*t, 1.0f, 0.25f).ease(Ease::OutCubic);
        // bind ties the delay to the toast object, and the callback tests its own Ref before
        // hiding it.
        delay(1.6f, [t = toast] {
            if (t) t->set_active(false);
        }).bind(*t);
    }
}

// Reports the two values that Play changes; the widgets only mirror them.
void UiDemo::dump_fields(nlohmann::json& out) const {
    out["coins"] = coins;
    out["power"] = power;
}

// The order of creation matters for what covers what: the pitch comes first as the background, and
// the toast comes last so that it lies over the list.
void build_ui_demo(Engine& engine, Scene&) {
    Object& canvas = create_canvas(engine, "Canvas", {1080, 1920}, 0.5f);
    auto& demo = canvas.add_component<UiDemo>();

    // The pitch: mown stripes with white lines.
    Object& pitch = create_ui_object(canvas, "Pitch");
    pitch.rect()->stretch();
    // Twelve stripes of 160 cover the canvas height of 1920 exactly.
    for (int i = 0; i < 12; ++i) {
        Object& stripe = panel(pitch, "Stripe", {0, i * 160.0f}, {1080, 160}, i % 2 ? 0x3A9A48 : 0x43A852, 0, false);
        // Stretches the stripe across the parent, whatever its width; the size delta of 0 below
        // means no wider and no narrower than the parent.
        stripe.rect()->set_anchors({0, 1}, {1, 1});
        stripe.rect()->set_size_delta({0, 160});
        stripe.rect()->set_anchored_position({0, -i * 160.0f});
    }
    // Each entry is x, y, width and height from the top-left corner: four sides of the outline,
    // the halfway line, then the box at the top. The ends have to meet: the right side stops at
    // 1012 + 8 = 1020, as the top line does at 60 + 960.
    for (const Rect& line : {Rect{60, 40, 960, 8}, Rect{60, 40, 8, 1840}, Rect{1012, 40, 8, 1840},
                             Rect{60, 1872, 960, 8}, Rect{60, 956, 960, 8}, Rect{290, 40, 8, 300},
                             Rect{782, 40, 8, 300}, Rect{290, 332, 500, 8}})
        panel(pitch, "Line", {line.x, line.y}, {line.w, line.h}, 0xFFFFFF, 0, false)
            .get_component<Image>()
            ->set_alpha(0.55f);
    Image& centre = circle(pitch, "CentreSpot", {540, 960}, 40, 0xFFFFFF);
    centre.set_alpha(0.55f);

    // Top bar: level, title, coins.
    Object& top = panel(canvas, "TopBar", {24, 56}, {1032, 130}, 0x12361C, 40);
    top.get_component<Image>()->set_alpha(1.0f);
    Object& level = panel(top, "Level", {18, 18}, {190, 94}, 0x2E7D32, 47, false);
    label(level, "Label", "Lv. 7", 44, 0xFFFFFF, TextAnchor::MiddleCenter, true);
    label(top, "Title", "MY TEAM", 56, 0xFFFFFF, TextAnchor::MiddleCenter, true);
    Object& coin_pill = panel(top, "Coins", {700, 18}, {314, 94}, 0x0B2413, 47, false);
    coin_pill.rect()->set_pivot({0.5f, 0.5f});
    // With the pivot in the middle, the position names the pill's centre: 700 + 314 / 2 across and
    // 18 + 94 / 2 down.
    coin_pill.rect()->set_anchored_position({700 + 157, -18 - 47});
    auto coin = coin_sprite(engine);
    Object& coin_icon = create_ui_object(coin_pill, "Icon");
    coin_icon.rect()->place({0, 0.5f}, {8, 0}, {80, 80});
    coin_icon.add_component<Image>().set_sprite(coin);
    Object& coin_label = create_ui_object(coin_pill, "Amount");
    // The inset of 100 keeps the number clear of the icon, which ends at 8 + 80 = 88.
    coin_label.rect()->stretch(100, 0, 24, 0);
    // Takes its first text from demo.coins, so that the label and the counter agree before the
    // first tap.
    demo.coinText = label(coin_label, "Value", with_thousands(demo.coins), 48, 0xFFD54F, TextAnchor::MiddleRight, true);

    // Team power card: number, bar and a stamina ring.
    Object& power = panel(canvas, "PowerCard", {24, 214}, {1032, 230}, 0xFFFFFF, 44);
    Object& power_text = create_ui_object(power, "Texts");
    power_text.rect()->place({0, 1}, {40, -30}, {600, 60});
    label(power_text, "Caption", "TEAM POWER", 38, 0x6B7A72, TextAnchor::UpperLeft, true);
    Object& number = create_ui_object(power, "Number");
    number.rect()->place({0, 1}, {40, -78}, {600, 80});
    demo.powerText = label(number, "Value", std::to_string(demo.power), 76, kInk, TextAnchor::UpperLeft, true);
    Object& track = panel(power, "Track", {40, 172}, {700, 34}, 0xE3E9E5, 17, false);
    Object& fill = panel(track, "Fill", {0, 0}, {700, 34}, 0xFFB300, 17, false);
    auto& fill_img = *fill.get_component<Image>();
    fill_img.type = ImageType::Filled;
    // Starts half full, 550 of 1100. Play divides by the same 1100, so the two have to change
    // together.
    fill_img.set_fill_amount(static_cast<float>(demo.power) / 1100.0f);
    demo.powerFill = fill_img;
    // The ring is three stacked discs: a grey one, a green one of the same size that is only
    // partly filled, and a white one on top. The white disc leaves a band of (170 - 126) / 2 = 22
    // units showing.
    Image& ring_back = circle(power, "StaminaBack", {900, 115}, 170, 0xE3E9E5);
    Image& ring = circle(ring_back.object(), "Stamina", {85, 85}, 170, 0x43A047);
    ring.type = ImageType::Filled;
    ring.fill_method = FillMethod::Radial360;
    ring.fill_origin = 2;
    // A fixed value that has to match the 72 written in the label below.
    ring.set_fill_amount(0.72f);
    Image& hole = circle(ring_back.object(), "Hole", {85, 85}, 126, 0xFFFFFF);
    label(hole.object(), "Value", "<b>72</b><color=#6B7A72>%</color>", 44, kInk, TextAnchor::MiddleCenter);

    // The squad: a vertical scroll view of rows.
    Object& list = panel(canvas, "Squad", {24, 470}, {1032, 860}, 0x12361C, 44);
    list.get_component<Image>()->set_alpha(1.0f);
    // label returns the Text, and its object's parent is the Header just created. The chain
    // therefore places the header, and the text stretches to fill it.
    label(create_ui_object(list, "Header"), "Title", "SQUAD", 40, 0xC8E6C9, TextAnchor::UpperLeft, true)
        .object()
        .parent()
        ->rect()
        ->place({0, 1}, {46, -26}, {600, 50});
    Object& view = create_ui_object(list, "View");
    // The inset of 92 keeps the rows below the header, which ends 26 + 50 = 76 units down.
    view.rect()->stretch(24, 24, 24, 92);
    auto& view_img = view.add_component<Image>();
    // Fully transparent, so that the dark panel shows through between the rows.
    view_img.set_color(Color(0, 0, 0, 0));
    view.add_component<RectMask>();
    Object& content = create_ui_object(view, "Content");
    // The content is as wide as the view and hangs from its top edge. With the pivot at the top
    // too, added height extends downwards and the first row stays in place.
    content.rect()->set_anchors({0, 1}, {1, 1});
    content.rect()->set_pivot({0.5f, 1});
    content.rect()->set_size_delta({0, 0});
    auto& rows = content.add_component<VerticalLayoutGroup>();
    rows.spacing = 16;
    rows.padding = {20, 20, 6, 20};
    rows.child_alignment = TextAnchor::UpperCenter;
    // Sets the content's height from what the layout group needs. Twelve rows of 150 and eleven
    // gaps of 16 come to 1976 before padding, against a view of 860 - 24 - 92 = 744, and the list
    // scrolls over the difference.
    content.add_component<ContentSizeFitter>().vertical_fit = ContentSizeFitter::Fit::PreferredSize;
    int i = 0;
    for (const Player& p : kSquad) build_player_row(content, p, i++);
    auto& scroll = view.add_component<ScrollRect>();
    scroll.content = content.rect();
    scroll.horizontal = false;

    // The buy prompt, typed out in rich text with the coin inline.
    Object& prompt = panel(canvas, "Prompt", {24, 1356}, {1032, 190}, 0xFFFFFF, 44);
    prompt.add_component<Outline>().color = Color::rgb(0xFFB300);
    prompt.get_component<Outline>()->distance = {6, 6};
    Object& prompt_label = create_ui_object(prompt, "Question");
    prompt_label.rect()->stretch(48, 20, 48, 20);
    Text& question = label(prompt_label, "Text", "", 46, kInk, TextAnchor::MiddleCenter);
    question.set_wrap(true);
    // The coin has to be the first entry, because the markup in the prompt and in the toast asks
    // for sprite 0.
    auto sprites = std::make_shared<SpriteSet>();
    sprites->sprites.push_back(coin);
    question.set_sprite_set(sprites);
    demo.promptText = question;

    // Buttons: shop, play, and a locked match.
    Ref<UiDemo> demo_ref(demo);
    big_button(canvas, "Shop", "SHOP", {24, 1600}, {300, 170}, 0x1E88E5);
    // The handler holds a Ref rather than a plain reference, so a click after the component is
    // gone does nothing.
    big_button(canvas, "Play", "PLAY", {348, 1580}, {384, 210}, 0x43A047).add_on_click([demo_ref] {
        if (demo_ref) demo_ref->Play();
    });
    Button& match = big_button(canvas, "Match", "MATCH", {756, 1600}, {300, 170}, 0xE53935);
    match.set_interactable(false);

    // A toast over the list that PLAY shows for a moment.
    Object& toast = panel(canvas, "Toast", {290, 820}, {500, 130}, 0x0B2413, 65);
    // Moves the pivot to the middle so that Play's scaling grows the toast evenly. The position
    // then names the centre: 290 + 500 / 2 = 540 and 820 + 130 / 2 = 885.
    toast.rect()->set_pivot({0.5f, 0.5f});
    toast.rect()->set_anchored_position({540, -885});
    toast.get_component<Image>()->set_alpha(0.92f);
    label(toast, "Text", "<color=#FFD54F>+100</color><sprite=0>  Kick-off!", 52, 0xFFFFFF, TextAnchor::MiddleCenter, true)
        .set_sprite_set(sprites);
    toast.set_active(false);
    demo.toast = toast;
}
