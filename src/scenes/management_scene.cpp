#include "scenes/management_scene.h"

#include <array>
#include <functional>

#include "audio/audio_manager.h"
#include "audio/game_audio_source.h"
#include "core/football_input_blocker_panel.h"
#include "core/game_manager.h"
#include "core/input_blocker_panel.h"
#include "core/level_manager.h"
#include "core/transition_input_blocker.h"
#include "core/transition_ui.h"
#include "match/match_panel.h"
#include "platform/core/engine.h"
#include "platform/core/input.h"
#include "platform/render/model_view.h"
#include "platform/ui/canvas.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "rewards/bonus_text_parent.h"
#include "rewards/cash_panel.h"
#include "scenes/reward_panels.h"
#include "scenes/shop_ui.h"
#include "scenes/templates.h"
#include "scenes/training_field.h"
#include "scenes/transition_clips.h"
#include "scenes/ui_followers.h"
#include "scenes/ui_kit.h"
#include "settings/analytics_manager.h"
#include "settings/performans_incele.h"
#include "settings/settings_panel.h"
#include "settings/ui_scaler.h"
#include "settings/upper_panel.h"
#include "shop/new_shop_panel.h"
#include "team/bench_panel.h"
#include "team/card_panel.h"
#include "team/open_ui_on_hover.h"
#include "team/player_select_ui.h"
#include "team/positions.h"
#include "team/positions_mom.h"
#include "team/shop_panel.h"
#include "team/side_panels_parent.h"
#include "team/tactics_panel.h"
#include "team/team_score_panel.h"
#include "team/training_panel.h"
#include "training/effort_gauge.h"
#include "training/field_card.h"
#include "training/football_panel.h"
#include "training/player.h"
#include "training/training_card.h"

using namespace kit;
using kit::colors::ink;
using kit::colors::paper;

namespace {

// A button whose action makes no sound of its own clicks like every other button.
std::function<void()> clicking(std::function<void()> action) {
    return [action = std::move(action)] {
        AudioManager::Play(AudioClipName::ButtonSound);
        action();
    };
}

constexpr float kTopBar = 150;     // the coin, level and settings strip
constexpr float kPowerBar = 120;   // the team power panel below it
constexpr float kHandShare = 0.2f; // the hand's height as a share of the screen
constexpr float kTacticsShare = 0.185f;
constexpr tl::Vec2 kPitchArt{1080, 2112};  // the pitch picture's size

tl::Vec2 screen() { return tl::service<tl::Input>().screen_size(); }

// Where each of the eleven slots stands on the pitch (a 4-4-2, goalkeeper at the bottom),
// and the position it takes. Slot i holds roster entry i on the first run.
struct SlotSpot {
    tl::Vec2 anchor;
    PositionEnum position;
};
constexpr std::array<SlotSpot, 11> kSlots = {{
    // Spaced so that no two cards overlap even with the bench up (the pitch a fifth lower).
    {{0.50f, 0.12f}, PositionEnum::GK},  // clear of the hand opener along the bottom edge
    {{0.13f, 0.36f}, PositionEnum::Def},
    {{0.38f, 0.33f}, PositionEnum::Def},
    {{0.62f, 0.33f}, PositionEnum::Def},
    {{0.87f, 0.36f}, PositionEnum::Def},
    {{0.13f, 0.58f}, PositionEnum::Mid},
    {{0.38f, 0.55f}, PositionEnum::Mid},
    {{0.62f, 0.55f}, PositionEnum::Mid},
    {{0.87f, 0.58f}, PositionEnum::Mid},
    {{0.32f, 0.81f}, PositionEnum::Atk},
    {{0.68f, 0.81f}, PositionEnum::Atk},
}};

// The pitch: the overlay holder (child 0, one zone per position) and the slot container
// (child 1) with the eleven slots in slot order.
tl::Object& build_field(tl::Object& ui) {
    // The pitch picture at its own proportions under the field: its bottom (the goal)
    // stays on the field's bottom edge, which rises with the bench, and what is too tall
    // for the screen is cut off at the top.
    tl::Object& pitch = fill(ui, "Pitch", 0, 0, 0, kTopBar + kPowerBar);
    pitch.add_component<tl::RectMask>();
    image(pitch, "", tl::Color::rgb(0x52B444), false);
    const float width = tl::service<tl::Input>().screen_size().x;
    tl::Object& art = place(pitch, "Art", {0.5f, 0}, {0, 0}, {width, width * kPitchArt.y / kPitchArt.x});
    image(art, "UI/Pitch", paper, false);
    tl::Object& field = fill(ui, "Field", 0, 0, 0, kTopBar + kPowerBar);
    pitch.add_component<RectFollower>().leader = field.rect();

    tl::Object& overlays = fill(field, "Overlays");
    struct Zone {
        const char* name;
        float bottom, top;  // shares of the pitch's height
    };
    const Zone zones[4] = {{"AtkZone", 0.70f, 0.94f}, {"MidZone", 0.45f, 0.69f}, {"DefZone", 0.21f, 0.44f},
                           {"GKZone", 0.02f, 0.20f}};
    for (int p = 0; p < 4; ++p) {
        tl::Object& zone = field.engine().create_object(zones[p].name, &overlays);
        auto& r = zone.add_component<tl::RectTransform>();
        r.set_anchors({0.03f, zones[p].bottom}, {0.97f, zones[p].top});
        r.set_size_delta({0, 0});
        auto& img = panel(zone, position_color(static_cast<PositionEnum>(p)).with_alpha(0.28f), 36, false);
        img.set_pointer_target(false);
    }

    // The position names under the slots; a slot's only child is the card on it.
    tl::Object& marks = fill(field, "Marks");
    for (const SlotSpot& spot : kSlots) {
        tl::Object& tag = place(marks, "Mark", spot.anchor, {0, 0}, {kCardWidth, kCardHeight});
        tag.rect()->set_pivot({0.5f, 0.5f});
        label(tag, position_name(spot.position), 44, paper.with_alpha(0.7f), tl::TextAnchor::MiddleCenter, true);
    }
    tl::Object& slots = fill(field, "Positions");
    slots.add_component<PositionsMom>();
    for (const SlotSpot& spot : kSlots) {
        // A rim wider than the card, so that a slot's blinking shows round its card too.
        tl::Object& slot = place(slots, "Slot", spot.anchor, {0, 0}, {kCardWidth + 26, kCardHeight + 26});
        slot.rect()->set_pivot({0.5f, 0.5f});  // a card lands on the slot's centre
        auto& bg = panel(slot, paper.with_alpha(0.35f), 26, false);
        bg.set_pointer_target(false);
        slot.add_component<Positions>().position = spot.position;
    }
    return field;
}

// The coin balance (icon child 0, label child 1), the level label, settings.
tl::Object& build_top_bar(tl::Object& ui, tl::Object& settings_panel) {
    tl::Object& bar = ui.engine().create_object("TopBar", &ui);
    auto& r = bar.add_component<tl::RectTransform>();
    r.set_anchors({0, 1}, {1, 1});
    r.set_pivot({0.5f, 1});
    r.set_size_delta({0, kTopBar});
    r.set_anchored_position({0, 0});
    auto& strip = bar.add_component<tl::Image>();
    strip.set_color(kit::colors::night.with_alpha(0.92f));
    strip.set_pointer_target(true);

    tl::Object& cash = place(bar, "CashPanel", {1, 0.5f}, {-30, 0}, {330, 96});
    panel(cash, tl::Color(0, 0, 0, 0.35f), 48, false).set_pointer_target(false);
    tl::Object& coin = place(cash, "Coin", {0, 0.5f}, {8, 0}, {84, 84});
    image(coin, "UI/Coin");
    tl::Object& amount = place(cash, "Amount", {1, 0.5f}, {-24, 0}, {210, 80});
    label(amount, "0", 54, kit::colors::gold, tl::TextAnchor::MiddleRight, true);
    cash.add_component<CashPanel>().cashSendCurve = tl::AnimationCurve::ease_in_out(0, 0, 1, 1);

    tl::Object& upper = place(bar, "UpperPanel", {0.5f, 0.5f}, {0, 0}, {300, 96});
    tl::Object& retry = place(upper, "Retry", {0, 0.5f}, {0, 0}, {80, 80});
    icon_button(retry, "Icons/Back", kit::colors::grey, [] { UpperPanel::instance->RetryButtonHandleEvent(); });
    retry.set_active(false);  // the start area shows it when a level starts
    tl::Object& plate = fill(upper, "Plate");
    panel(plate, kit::colors::gold, 48, false).set_pointer_target(false);
    tl::Object& level = fill(upper, "Level");
    label(level, "Lv. 1", 50, ink, tl::TextAnchor::MiddleCenter, true);
    // Shown below the power bar while the last save has failed; drawn above the screen.
    tl::Object& notice = place(ui, "SaveNotice", {0.5f, 1}, {0, -(kTopBar + kPowerBar + 20)}, {1020, 110});
    panel(notice, kit::colors::red, 30, true).set_pointer_target(false);
    label(fill(notice, "Text", 24, 8, 24, 8), "", 40, kit::colors::paper, tl::TextAnchor::MiddleCenter, true)
        .set_wrap(true);
    notice.set_active(false);
    upper.add_component<UpperPanel>().saveNotice = notice;

    tl::Object& gear = place(bar, "Settings", {0, 0.5f}, {30, 0}, {100, 100});
    tl::Ref<SettingsPanel> panel_ref = settings_panel.get_component<SettingsPanel>();
    icon_button(gear, "Icons/Settings", kit::colors::blue, clicking([panel_ref] {
        if (panel_ref) panel_ref->SettingsButtonHandleEvent();
    }));
    return notice;
}

// The team power: the fill bar at child 0 of child 0, and the number.
void build_power_panel(tl::Object& ui) {
    tl::Object& power = ui.engine().create_object("TeamScorePanel", &ui);
    auto& r = power.add_component<tl::RectTransform>();
    r.set_anchors({0, 1}, {1, 1});
    r.set_pivot({0.5f, 1});
    r.set_size_delta({0, kPowerBar});
    r.set_anchored_position({0, -kTopBar});
    auto& back = power.add_component<tl::Image>();
    back.set_color(kit::colors::night.with_alpha(0.78f));
    back.set_pointer_target(true);

    tl::Object& bar = place(power, "Bar", {0, 0.5f}, {250, 0}, {560, 44});
    panel(bar, tl::Color(1, 1, 1, 0.15f), 22, false).set_pointer_target(false);
    tl::Object& fill_obj = fill(bar, "Fill", 4, 4, 4, 4);
    auto& fill_img = panel(fill_obj, kit::colors::gold, 18, false);
    fill_img.set_pointer_target(false);
    fill_img.type = tl::ImageType::Filled;
    fill_img.fill_method = tl::FillMethod::Horizontal;
    fill_img.set_fill_amount(0);

    tl::Object& caption = place(power, "Caption", {0, 0.5f}, {30, 0}, {210, 60});
    label(caption, "POWER", 40, paper, tl::TextAnchor::MiddleLeft, true);
    tl::Object& pulse = place(power, "Value", {1, 0.5f}, {-40, 0}, {200, 90});
    tl::Object& number = fill(pulse, "Number");
    auto& text = label(number, "0", 64, kit::colors::gold, tl::TextAnchor::MiddleRight, true);
    power.add_component<TeamScorePanel>().teamPowerText = text;
    // The bar must be child 0: it is where the panel finds its fill image.
    bar.set_sibling_index(0);
}

// A scroll view over `area` (the viewport: clipped, and taking the pointer) moving along
// one axis, its content a row or a column that grows with its children.
tl::ScrollRect& scroll_view(tl::Object& area, bool horizontal, tl::Padding padding, float spacing) {
    area.add_component<tl::RectMask>();
    area.add_component<tl::Image>().set_color(tl::Color::clear());
    auto& scroll = area.add_component<tl::ScrollRect>();
    scroll.horizontal = horizontal;
    scroll.vertical = !horizontal;
    tl::Object& content = area.engine().create_object("Content", &area);
    auto& cr = content.add_component<tl::RectTransform>();
    cr.set_anchors(horizontal ? tl::Vec2(0, 0) : tl::Vec2(0, 1), horizontal ? tl::Vec2(0, 1) : tl::Vec2(1, 1));
    cr.set_pivot(horizontal ? tl::Vec2(0, 0.5f) : tl::Vec2(0.5f, 1));
    cr.set_size_delta({0, 0});
    auto& fit = content.add_component<tl::ContentSizeFitter>();
    if (horizontal) {
        auto& row = content.add_component<tl::HorizontalLayoutGroup>();
        row.padding = padding;
        row.spacing = spacing;
        row.child_alignment = tl::TextAnchor::MiddleLeft;
        fit.horizontal_fit = tl::ContentSizeFitter::Fit::PreferredSize;
    } else {
        auto& column = content.add_component<tl::VerticalLayoutGroup>();
        column.padding = padding;
        column.spacing = spacing;
        column.child_alignment = tl::TextAnchor::UpperCenter;
        fit.vertical_fit = tl::ContentSizeFitter::Fit::PreferredSize;
    }
    scroll.content = cr;
    return scroll;
}

// The hand: a strip at the bottom with a horizontal scroll view on child 0 of child 0.
tl::Object& build_hand(tl::Object& ui, tl::Object& field) {
    tl::Object& hand = ui.engine().create_object("CardPanel", &ui);
    auto& r = hand.add_component<tl::RectTransform>();
    r.set_anchors({0, 0}, {1, kHandShare});
    r.set_size_delta({0, 0});
    tl::Object& frame = fill(hand, "Frame");
    auto& tray = panel(frame, kit::colors::night, 0, true);
    tray.shadow.offset = {0, 10};
    tl::Object& scroll_obj = fill(frame, "Scroll", 0, 20, 0, 70);
    scroll_view(scroll_obj, true, {30, 30, 10, 10}, 22);
    // What the strip is for; the hand shows it only while it holds no card.
    tl::Object& hint = place(scroll_obj, "Hint", {0.5f, 0.5f}, {0, 0}, {960, 60});
    label(hint, "Rested and new players wait here", 36, paper.with_alpha(0.55f), tl::TextAnchor::MiddleCenter);
    hint.set_as_first_sibling();

    tl::Object& header = place(frame, "Header", {0.5f, 1}, {0, -36}, {700, 56});
    label(header, "YOUR BENCH", 40, paper.with_alpha(0.85f), tl::TextAnchor::MiddleCenter, true);

    tl::Object& close = place(frame, "Close", {1, 1}, {-24, -8}, {84, 84});
    icon_button(close, "Icons/Close", kit::colors::grey, [] { CardPanel::instance->OpenCloseUI(); });

    auto& cards = hand.add_component<CardPanel>();
    cards.panelHeight = kHandShare;
    // Closed from the first frame; the side panels' holder sizes it again when it starts.
    const float closed = screen().y * kHandShare;
    r.set_offset_min({0, -closed});
    r.set_offset_max({0, -closed});
    cards.fieldRect = field.rect();
    cards.emptyHint = hint;
    return hand;
}

// An empty bench strip that slides in from the left.
void build_bench(tl::Object& ui) {
    tl::Object& bench = ui.engine().create_object("BenchPanel", &ui);
    auto& r = bench.add_component<tl::RectTransform>();
    r.set_anchors({0, 0.3f}, {1, 0.45f});
    r.set_size_delta({0, 0});
    auto& b = bench.add_component<BenchPanel>();
    b.top = -2 * screen().x;  // far off; parked by its own width when the screen starts
    r.set_offset_min({b.top, 0});
    r.set_offset_max({b.top, 0});
    tl::Object& frame = fill(bench, "Frame");
    panel(frame, kit::colors::night.with_alpha(0.9f), 30, true);
    scroll_view(fill(frame, "Scroll", 20, 20, 20, 20), true, {20, 20, 10, 10}, 20);
}

// The side buttons: shop, match and bench.
void build_side_buttons(tl::Object& ui) {
    tl::Object& holder = fill(ui, "SidePanelsParent");
    auto& side = holder.add_component<SidePanelsParent>();
    tl::Object& shop = place(holder, "ShopButton", {0, 0}, {28, 226}, {150, 150});
    side.shopBut = icon_button(shop, "Icons/Shop", kit::colors::orange, [] { NewShopPanel::instance->OpenCloseUI(); });
    tl::Object& bench = place(holder, "BenchButton", {0, 0}, {28, 60}, {150, 150});
    side.benchBut = icon_button(bench, "Icons/Bench", kit::colors::blue, [] { CardPanel::instance->OpenCloseUI(); });
    tl::Object& match = place(holder, "MatchButton", {1, 0}, {-28, 60}, {190, 190});
    side.matchBut = icon_button(match, "Icons/Match", kit::colors::green, [] { MatchPanel::instance->OpenCloseUI(); });
    // Above PLAY with a clear gap, centred over it.
    tl::Object& list = place(holder, "ListButton", {1, 0}, {-48, 272}, {150, 150});
    // The club: the players list and the tactics board.
    icon_button(list, "Icons/List", kit::colors::grey, clicking([] { ShopPanel::instance->OpenCloseUI(); }));
    // The holder itself lets the pointer through to the pitch.
    tl::Object& caption = place(match, "Caption", {0.5f, 0}, {0, -40}, {220, 50});
    label(caption, "PLAY", 40, paper, tl::TextAnchor::MiddleCenter, true);
}

// The tactics panel: it slides up from below; seven formations snap into place.
void build_tactics(tl::Object& ui) {
    tl::Object& tactics = ui.engine().create_object("TacticsPanel", &ui);
    auto& r = tactics.add_component<tl::RectTransform>();
    // Low enough to leave the defenders' names in view.
    r.set_anchors({0, 0}, {1, kTacticsShare});
    r.set_size_delta({0, 0});
    auto& t = tactics.add_component<TacticsPanel>();
    t.top = 2 * screen().y;  // far off; parked by its own height when the screen starts
    t.panelHeight = kTacticsShare;
    r.set_offset_min({0, -t.top});
    r.set_offset_max({0, -t.top});
    tl::Object& frame = fill(tactics, "Frame");
    panel(frame, kit::colors::night, 40, true);
    // Half the screen less half a tile on either end: the tile at a stop stands in the middle.
    constexpr float kTile = 260;
    const float pad = screen().x * 0.5f - kTile * 0.5f;
    auto& scroll = scroll_view(fill(frame, "Scroll", 0, 50, 0, 84), true, {pad, pad, 10, 10}, 40);
    scroll.inertia = false;  // the snapping does the gliding
    tl::Object& content = scroll.content->object();
    const char* formations[7] = {"4-4-2", "4-3-3", "4-2-3-1", "3-5-2", "5-3-2", "4-5-1", "3-4-3"};
    for (const char* f : formations) {
        tl::Object& item = place(content, f, {0, 0.5f}, {0, 0}, {kTile, 200});
        item.rect()->set_pivot({0.5f, 0.5f});  // a tile shrinks and grows about its middle
        auto& e = item.add_component<tl::LayoutElement>();
        e.preferred_width = kTile;
        e.preferred_height = 200;
        panel(item, kit::colors::grass, 30, true).set_pointer_target(false);
        tl::Object& text = fill(item, "Label");
        label(text, f, 56, paper, tl::TextAnchor::MiddleCenter, true);
    }
    tl::Object& title = place(frame, "Title", {0.5f, 1}, {0, -14}, {600, 60});
    label(title, "TACTICS", 44, paper, tl::TextAnchor::MiddleCenter, true);
    // The board only shows the formations; say so, or a pick looks ignored.
    tl::Object& note = place(frame, "Note", {0.5f, 0}, {0, 10}, {900, 44});
    label(note, "Preview only: your squad keeps its formation", 30, paper.with_alpha(0.65f),
          tl::TextAnchor::MiddleCenter);
    tl::Object& close = place(frame, "Close", {1, 1}, {-20, -14}, {84, 84});
    icon_button(close, "Icons/Close", kit::colors::grey, clicking([] { TacticsPanel::instance->OpenCloseUI(); }));
}

// The club panel that slides in from the left: the squad's figures and quick links.
void build_shop_side(tl::Object& ui) {
    // Dimmed behind like every pop-up; a tap on the dim closes the panel.
    tl::Object& dim = fill(ui, "ClubBackdrop");
    tl::Image& shade = backdrop(dim);
    shade.set_enabled(false);
    auto& dismiss = dim.add_component<tl::Button>();
    dismiss.normal_tint = dismiss.pressed_tint = dismiss.disabled_tint = tl::Color::white();
    dismiss.add_on_click(clicking([] { ShopPanel::instance->OpenCloseUI(); }));
    // Centred when open; closed, it waits wholly off the left edge.
    tl::Object& side = ui.engine().create_object("ShopPanel", &ui);
    auto& r = side.add_component<tl::RectTransform>();
    r.set_anchors({0.14f, 0.35f}, {0.86f, 0.8f});
    r.set_size_delta({0, 0});
    auto& s = side.add_component<ShopPanel>();
    s.left = 2 * screen().x;  // far off; parked by its own width when the screen starts
    s.panelWidth = 0.72f;
    s.backdrop = shade;
    r.set_offset_min({-s.left, 0});
    r.set_offset_max({-s.left, 0});
    tl::Object& frame = fill(side, "Frame");
    panel(frame, paper, 44, true);
    tl::Object& title = place(frame, "Title", {0.5f, 1}, {0, -70}, {600, 80});
    label(title, "CLUB", 60, ink, tl::TextAnchor::MiddleCenter, true);
    struct Link {
        const char* name;
        const char* caption;
        tl::Color color;
        void (*action)();
    };
    const Link links[3] = {
        {"Players", "PLAYERS", kit::colors::blue,
         [] {
             ShopPanel::instance->OpenCloseUI();
             PlayerSelectUI::instance->OpenCloseUI();
         }},
        {"Tactics", "TACTICS", kit::colors::grass,
         [] {
             AudioManager::Play(AudioClipName::ButtonSound);
             ShopPanel::instance->OpenCloseUI();
             TacticsPanel::instance->OpenCloseUI();
         }},
        {"Close", "CLOSE", kit::colors::grey,
         [] {
             AudioManager::Play(AudioClipName::ButtonSound);
             ShopPanel::instance->OpenCloseUI();
         }},
    };
    for (int i = 0; i < 3; ++i) {
        tl::Object& b = place(frame, links[i].name, {0.5f, 1}, {0, -220.0f - 190.0f * i}, {560, 150});
        button(b, links[i].caption, links[i].color, links[i].action, 52);
    }
}

// A panel that the A key slides down from the top: the coach's notes.
void build_training_panel(tl::Object& ui) {
    tl::Object& notes = ui.engine().create_object("TrainingPanel", &ui);
    auto& r = notes.add_component<tl::RectTransform>();
    r.set_anchors({0.05f, 0.55f}, {0.95f, 0.85f});
    r.set_size_delta({0, 0});
    auto& t = notes.add_component<TrainingPanel>();
    t.top = 2 * screen().y;  // far off; parked by its own height when the screen starts
    t.panelHeight = 0.3f;
    r.set_offset_min({0, t.top});
    r.set_offset_max({0, t.top});
    tl::Object& frame = fill(notes, "Frame");
    panel(frame, kit::colors::cream, 40, true);
    tl::Object& text = fill(frame, "Notes", 50, 40, 50, 40);
    auto& l = label(text,
                    "<b>Coach's notes</b>\nHold a card to move it; a tap opens the player's training card. "
                    "Eleven players on the pitch unlock the match. Training raises ratings and pays coins.\n"
                    "<color=#0097DE>Press A to close</color>",
                    44, ink, tl::TextAnchor::MiddleLeft);
    l.set_wrap(true);
}

// The player list: the list box on child 0 of the backdrop at child 0 (its scroll view on
// the box's child 1), the prompt on child 0 of the backdrop at child 1 (its text on
// child 0, its buttons under child 1: accept, notice, refuse).
void build_player_list(tl::Object& canvas) {
    tl::Object& list_ui = fill(canvas, "PlayerSelectUI");
    tl::Object& list_bg = fill(list_ui, "ListBackdrop");
    backdrop(list_bg);
    tl::Object& box = place(list_bg, "List", {0.5f, 0.5f}, {0, -20}, {960, 1560});
    panel(box, kit::colors::cream, 48, true);
    tl::Object& title = place(box, "Title", {0.5f, 1}, {0, -60}, {700, 80});
    label(title, "YOUR PLAYERS", 58, ink, tl::TextAnchor::MiddleCenter, true);
    scroll_view(fill(box, "Scroll", 30, 40, 30, 280), false, {10, 10, 10, 10}, 16);

    tl::Object& sorts = place(box, "Sort", {0.5f, 1}, {0, -170}, {900, 90});
    const char* captions[4] = {"POS", "NAME", "RATING", "EXP"};
    for (int i = 0; i < 4; ++i) {
        tl::Object& b = place(sorts, captions[i], {0, 0.5f}, {i * 228.0f, 0}, {210, 84});
        b.rect()->set_pivot({0, 0.5f});
        button(b, captions[i], kit::colors::blue, clicking([i] { PlayerSelectUI::instance->SortList(i); }), 36, 24);
    }
    tl::Object& close = place(box, "Close", {1, 1}, {-24, -24}, {96, 96});
    icon_button(close, "Icons/Close", kit::colors::grey, [] { PlayerSelectUI::instance->OpenCloseUI(); });

    tl::Object& prompt_bg = fill(list_ui, "PromptBackdrop");
    backdrop(prompt_bg);
    tl::Object& prompt = place(prompt_bg, "Prompt", {0.5f, 0.5f}, {0, 0}, {880, 520});
    // Dark like the buy prompt: the name's bright green reads on it.
    panel(prompt, kit::colors::night, 48, true);
    tl::Object& question = place(prompt, "Question", {0.5f, 1}, {0, -60}, {780, 260});
    label(question, "", 50, paper, tl::TextAnchor::MiddleCenter).set_wrap(true);
    tl::Object& buttons = place(prompt, "Buttons", {0.5f, 0}, {0, 50}, {780, 130});
    // YES on the left, NO on the right, a clear gap between them; OK alone in the middle.
    tl::Object& accept = place(buttons, "Accept", {0, 0.5f}, {30, 0}, {340, 120});
    button(accept, "YES", kit::colors::green, [] { PlayerSelectUI::instance->TrainAccepted(); }, 52);
    tl::Object& notice = place(buttons, "Notice", {0.5f, 0.5f}, {0, 0}, {340, 120});
    button(notice, "OK", kit::colors::blue, [] { PlayerSelectUI::instance->CloseTrainPrompt(); }, 52);
    tl::Object& refuse = place(buttons, "Refuse", {1, 0.5f}, {-30, 0}, {340, 120});
    button(refuse, "NO", kit::colors::red, [] { PlayerSelectUI::instance->CloseTrainPrompt(); }, 52);
    list_ui.add_component<PlayerSelectUI>();
}

// The match setup pop-up: its body on child 0, with our power at child 3 and the
// opponent's at child 6.
void build_match_panel(tl::Object& ui) {
    tl::Object& match = fill(ui, "MatchPanel");
    backdrop(match);
    tl::Object& body = place(match, "Body", {0.5f, 0.5f}, {0, 0}, {900, 1000});
    panel(body, kit::colors::cream, 56, true);
    tl::Object& title = place(body, "Title", {0.5f, 1}, {0, -80}, {800, 100});
    label(title, "NEXT MATCH", 70, ink, tl::TextAnchor::MiddleCenter, true);
    // Each side's caption, badge and power stand centred on its column, in the colours
    // the side wears in the match.
    const tl::Color ours_color = kit::position_color(kit::kOurKit);
    const tl::Color theirs_color = kit::position_color(kit::kRivalKit);
    tl::Object& ours = place(body, "OurCaption", {0.25f, 0.62f}, {0, 90}, {300, 60});
    ours.rect()->set_pivot({0.5f, 0.5f});
    label(ours, "YOUR TEAM", 36, kit::colors::muted, tl::TextAnchor::MiddleCenter, true);
    tl::Object& our_badge = place(body, "OurBadge", {0.25f, 0.62f}, {0, -30}, {180, 180});
    our_badge.rect()->set_pivot({0.5f, 0.5f});
    image(our_badge, "Icons/Lightning", ours_color).preserve_aspect = true;
    tl::Object& our_power = place(body, "OurPower", {0.25f, 0.4f}, {0, 0}, {360, 120});
    our_power.rect()->set_pivot({0.5f, 0.5f});
    label(our_power, "0", 100, ours_color, tl::TextAnchor::MiddleCenter, true);
    tl::Object& versus = place(body, "Versus", {0.5f, 0.5f}, {0, 20}, {160, 120});
    label(versus, "VS", 80, ink, tl::TextAnchor::MiddleCenter, true);
    tl::Object& theirs = place(body, "TheirCaption", {0.75f, 0.62f}, {0, 90}, {300, 60});
    theirs.rect()->set_pivot({0.5f, 0.5f});
    label(theirs, "OPPONENT", 36, kit::colors::muted, tl::TextAnchor::MiddleCenter, true);
    tl::Object& enemy_power = place(body, "EnemyPower", {0.75f, 0.4f}, {0, 0}, {360, 120});
    enemy_power.rect()->set_pivot({0.5f, 0.5f});
    label(enemy_power, "0", 100, theirs_color, tl::TextAnchor::MiddleCenter, true);
    tl::Object& their_badge = place(body, "TheirBadge", {0.75f, 0.62f}, {0, -30}, {180, 180});
    their_badge.rect()->set_pivot({0.5f, 0.5f});
    image(their_badge, "Icons/Lightning", theirs_color).preserve_aspect = true;
    // Children 3 and 6 are the two powers.
    our_power.set_sibling_index(3);
    enemy_power.set_sibling_index(6);
    tl::Object& play = place(body, "Play", {0.5f, 0}, {0, 110}, {560, 160});
    button(play, "PLAY", kit::colors::green, [] { MatchPanel::instance->MatchButton(); }, 72, 40);
    tl::Object& close = place(body, "Close", {1, 1}, {-24, -24}, {96, 96});
    icon_button(close, "Icons/Close", kit::colors::grey, [] { MatchPanel::instance->OpenCloseUI(); });
    match.add_component<MatchPanel>();
}

// The training card pop-up, built at a card's size: it grows five times as it opens.
// Children: name, rating, badge, the 3D view, the close button, the portrait.
void build_training_card(tl::Object& ui) {
    tl::Object& popup = place(ui, "TrainingCard", {0.5f, 0.5f}, {0, 0}, {kCardWidth, kCardHeight});
    auto& bg = panel(popup, kit::colors::cream, 12, true);
    bg.shadow.offset = {0, -3};
    bg.shadow.softness = 6;
    tl::Object& name = place(popup, "Name", {0.5f, 1}, {0, -8}, {kCardWidth - 36, 22});
    label(name, "", 16, ink, tl::TextAnchor::MiddleCenter, true);
    tl::Object& overall = place(popup, "Overall", {0, 1}, {10, -32}, {50, 30});
    label(overall, "", 26, ink, tl::TextAnchor::UpperLeft, true);
    tl::Object& badge = place(popup, "Badge", {1, 1}, {-10, -34}, {28, 28});
    image(badge, "").preserve_aspect = true;
    tl::Object& view = place(popup, "ModelView", {0.5f, 0.5f}, {0, -18}, {kCardWidth - 16, 116});
    auto& raw = view.add_component<tl::RawImage>();
    raw.corner_radius = 8;
    raw.set_pointer_target(false);
    tl::Object& close = place(popup, "Close", {1, 1}, {4, 4}, {24, 24});
    icon_button(close, "Icons/Close", kit::colors::grey, [] { InputBlockerPanel::instance->CloseTrainCardUI(); });
    tl::Object& pic = place(popup, "Portrait", {0.5f, 1}, {0, -30}, {40, 38});
    image(pic, "").preserve_aspect = true;
    tl::Object& train = place(popup, "Train", {0.5f, 0}, {0, 8}, {124, 28});
    button(train, "TRAIN", kit::colors::orange,
           [] {
               if (Player::instance && Player::instance->trainingCard) Player::instance->trainingCard->TrainButton();
           },
           17, 10);
    popup.add_component<TrainingCard>();
    popup.set_local_scale(tl::Vec3(0));  // hidden until a card opens it
}

// The settings pop-up: the switches at paths 0/1/2 and 0/2/2, the version at 0/0/3 of
// the panel.
tl::Object& build_settings(tl::Object& ui) {
    tl::Object& settings = fill(ui, "SettingsPanel");
    tl::Ref<SettingsPanel> panel_ref = settings.add_component<SettingsPanel>();
    tl::Object& popup = fill(settings, "Popup");
    backdrop(popup);
    tl::Object& body = place(popup, "Body", {0.5f, 0.5f}, {0, 0}, {820, 720});
    panel(body, kit::colors::cream, 52, true);
    tl::Object& title = place(body, "Title", {0.5f, 1}, {0, -80}, {700, 90});
    label(title, "SETTINGS", 66, ink, tl::TextAnchor::MiddleCenter, true);
    auto row = [&body, panel_ref](const char* name, const char* caption, const char* icon, void (*toggle)(SettingsPanel&),
                   float y) {
        tl::Object& r = place(body, name, {0.5f, 1}, {0, y}, {680, 150});
        tl::Object& text = place(r, "Caption", {0, 0.5f}, {120, 0}, {320, 80});
        label(text, caption, 50, ink, tl::TextAnchor::MiddleLeft, true);
        tl::Object& pic = place(r, "Icon", {0, 0.5f}, {0, 0}, {96, 96});
        image(pic, icon, kit::colors::blue).preserve_aspect = true;
        tl::Object& sw = place(r, "Switch", {1, 0.5f}, {0, 0}, {200, 100});
        image(sw, "Other/On_Sprite", paper, true).preserve_aspect = true;
        auto& b = sw.add_component<tl::Button>();
        b.add_on_click(clicking([toggle, panel_ref] {
            if (panel_ref) toggle(*panel_ref);
        }));
    };
    row("Vibration", "Vibration", "Icons/Vibration", [](SettingsPanel& p) { p.VibrationButtonHandleEvent(); }, -200);
    row("Sound", "Sound", "Icons/Sound", [](SettingsPanel& p) { p.SoundButtonHandleEvent(); }, -380);
    tl::Object& version = place(body, "Version", {0.5f, 0}, {0, 70}, {600, 60});
    label(version, "v", 36, kit::colors::muted, tl::TextAnchor::MiddleCenter);
    tl::Object& close = place(body, "Close", {1, 1}, {-24, -24}, {96, 96});
    icon_button(close, "Icons/Close", kit::colors::grey, clicking([panel_ref] {
        if (panel_ref) panel_ref->ExitButtonHandleEvent();
    }));
    popup.set_active(false);
    return settings;
}

// The training screen over the 3D field. Children: the header (the experience bar at
// 0/0/0/0 with the level on it, the field card at 0/0/1, the badge and rating at
// 0/0/3/0 and 0/0/3/1), previous (1), next (2), the level-up layer (3), exit (4), the
// player list (5), the tap hint (6) and the effort gauge (7).
void build_training_screen(tl::Object& canvas) {
    tl::Object& screen = fill(canvas, "TrainingScreen");
    tl::Object& header = place(screen, "Header", {0.5f, 1}, {0, -30}, {1020, 300});
    header.rect()->set_pivot({0.5f, 1});
    tl::Object& info = fill(header, "Info");
    panel(info, kit::colors::night.with_alpha(0.85f), 44, true).set_pointer_target(true);

    tl::Object& exp = place(info, "ExpBar", {0.5f, 0}, {110, 36}, {560, 60});
    panel(exp, tl::Color(1, 1, 1, 0.15f), 30, false).set_pointer_target(false);
    tl::Object& fill_obj = fill(exp, "Fill", 5, 5, 5, 5);
    auto& fill_img = panel(fill_obj, kit::colors::green, 25, false);
    fill_img.set_pointer_target(false);
    fill_img.type = tl::ImageType::Filled;
    tl::Object& level = fill(fill_obj, "Level");
    label(level, "Lv. 1", 40, paper, tl::TextAnchor::MiddleCenter, true);

    tl::Object& card = place(info, "FieldCard", {0, 0.5f}, {30, 0}, {180, 240});
    card.rect()->set_pivot({0, 0.5f});
    panel(card, kit::colors::cream, 22, true).set_pointer_target(false);
    tl::Object& name = place(card, "Name", {0.5f, 0}, {0, 12}, {164, 40});
    label(name, "", 19, ink, tl::TextAnchor::MiddleCenter, true).set_auto_size(14);
    tl::Object& rating = place(card, "Overall", {0, 1}, {10, -6}, {80, 58});
    label(rating, "", 48, ink, tl::TextAnchor::UpperLeft, true);
    tl::Object& badge = place(card, "Badge", {1, 1}, {-10, -10}, {58, 58});
    image(badge, "").preserve_aspect = true;
    tl::Object& pic = place(card, "Picture", {0.5f, 0}, {0, 54}, {156, 128});
    image(pic, "").preserve_aspect = true;
    card.add_component<FieldCard>();

    tl::Object& title = place(info, "Title", {0.5f, 1}, {110, -18}, {560, 70});
    label(title, "TRAINING", 56, kit::colors::gold, tl::TextAnchor::MiddleCenter, true);
    tl::Object& stats = place(info, "Stats", {0.5f, 0.5f}, {110, 6}, {560, 90});
    tl::Object& stat_badge = place(stats, "Badge", {0.5f, 0.5f}, {-70, 0}, {84, 84});
    image(stat_badge, "").preserve_aspect = true;
    tl::Object& stat_overall = place(stats, "Overall", {0.5f, 0.5f}, {60, 0}, {160, 84});
    label(stat_overall, "", 70, paper, tl::TextAnchor::MiddleLeft, true);

    tl::Object& prev = place(screen, "Previous", {0, 0.5f}, {40, -60}, {140, 140});
    icon_button(prev, "Icons/Back", kit::colors::blue, [] { FootballPanel::instance->SwapPlayer(false); });
    tl::Object& next = place(screen, "Next", {1, 0.5f}, {-40, -60}, {140, 140});
    icon_button(next, "Icons/Back", kit::colors::blue, [] { FootballPanel::instance->SwapPlayer(true); });
    next.child(0)->set_local_scale({-1, 1, 1});  // the back arrow, mirrored
    // The level-up labels hang 500 above this rectangle's middle: from just below the
    // effort gauge.
    fill(screen, "LevelUps", 0, 48, 0, 0);
    tl::Object& exit = place(screen, "Exit", {0.5f, 0}, {-200, 90}, {340, 140});
    button(exit, "DONE", kit::colors::orange, [] { FootballPanel::instance->ExitTraining(); }, 56, 40);
    tl::Object& list = place(screen, "Players", {0.5f, 0}, {200, 90}, {340, 140});
    button(list, "PLAYERS", kit::colors::blue, [] { PlayerSelectUI::instance->OpenCloseUI(); }, 50, 40);
    tl::Object& hint = place(screen, "TapToTrain", {0.5f, 0}, {0, 330}, {760, 140});
    panel(hint, tl::Color(0, 0, 0, 0.45f), 70, false).set_pointer_target(false);
    tl::Object& hint_text = fill(hint, "Text");
    label(hint_text, "HOLD TO TRAIN HARDER", 52, paper, tl::TextAnchor::MiddleCenter, true);

    // Under the header: how hard he is working, and the mark of a tired player's rest.
    tl::Object& effort = place(screen, "Effort", {0.5f, 1}, {0, -350}, {600, 76});
    panel(effort, kit::colors::night.with_alpha(0.85f), 38, true).set_pointer_target(false);
    tl::Object& effort_caption = place(effort, "Caption", {0, 0.5f}, {30, 0}, {160, 50});
    label(effort_caption, "EFFORT", 32, paper, tl::TextAnchor::MiddleLeft, true);
    tl::Object& effort_bar = place(effort, "Bar", {1, 0.5f}, {-26, 0}, {380, 34});
    panel(effort_bar, tl::Color(1, 1, 1, 0.15f), 17, false).set_pointer_target(false);
    auto& effort_fill = panel(fill(effort_bar, "Fill", 4, 4, 4, 4), kit::colors::gold, 13, false);
    effort_fill.set_pointer_target(false);
    effort_fill.type = tl::ImageType::Filled;
    effort_fill.fill_method = tl::FillMethod::Horizontal;
    effort_fill.set_fill_amount(0);
    tl::Object& tired = fill(effort, "Tired");
    panel(tired, kit::colors::red, 38, false).set_pointer_target(false);
    label(fill(tired, "Text"), "TIRED", 44, paper, tl::TextAnchor::MiddleCenter, true);
    tired.set_active(false);
    auto& gauge = effort.add_component<EffortGauge>();
    gauge.fill = effort_fill;
    gauge.tiredMark = tired;
    gauge.calm = kit::colors::gold;
    gauge.strained = kit::colors::red;
    screen.add_component<FootballPanel>();
}

// A full-screen image that blocks the pointer while it is a pointer target.
tl::Object& build_blocker(tl::Object& parent, const char* name) {
    tl::Object& blocker = fill(parent, name);
    auto& img = blocker.add_component<tl::Image>();
    img.set_color(tl::Color::clear());
    img.set_pointer_target(false);
    return blocker;
}

void build_ui(tl::Engine& engine) {
    tl::Object& canvas = tl::create_canvas(engine, "Canvas");
    canvas.add_component<UIScaler>();
    build_training_screen(canvas);

    tl::Object& ui = fill(canvas, "UIMain");
    tl::Object& back = fill(ui, "Background");
    auto& bg = back.add_component<tl::Image>();
    bg.set_color(kit::colors::night);
    bg.set_pointer_target(true);

    tl::Object& field = build_field(ui);
    tl::Object& settings = build_settings(ui);
    tl::Object& save_notice = build_top_bar(ui, settings);
    build_power_panel(ui);
    build_bench(ui);
    build_side_buttons(ui);
    build_hand(ui, field);
    build_tactics(ui);
    build_shop_side(ui);
    build_training_panel(ui);
    build_match_panel(ui);
    build_shop(ui);
    save_notice.set_as_last_sibling();
    settings.set_as_last_sibling();
    // The club's and the shop's buttons stand higher than the trays reach: they would
    // show cut in half above them.
    for (const char* name : {"ListButton", "ShopButton"}) {
        auto& under = ui.find_child("SidePanelsParent")->find_child(name)->add_component<HiddenUnderTrays>();
        under.trays = {ui.find_child("CardPanel")->rect(), ui.find_child("TacticsPanel")->rect()};
    }

    // The card blocker: its go-back button (the whole screen around the training card)
    // closes the card; the card itself lies above it.
    tl::Object& card_blocker = build_blocker(ui, "InputBlockerPanel");
    auto& go_back = card_blocker.add_component<tl::Button>();
    go_back.normal_tint = go_back.disabled_tint = go_back.pressed_tint = tl::Color::white();
    go_back.add_on_click([] { InputBlockerPanel::instance->CloseTrainCardUI(); });
    card_blocker.add_component<InputBlockerPanel>();
    // The screen dims behind the training card as it grows, like behind every pop-up.
    tl::Object& card_dim = fill(ui, "CardDim");
    backdrop(card_dim).set_pointer_target(false);
    build_training_card(ui);
    auto& dim = card_dim.add_component<PopupDim>();
    dim.popup = ui.find_child("TrainingCard");
    dim.alpha = kit::colors::backdrop.a;
    fill(ui, "BonusTextParent").add_component<BonusTextParent>();

    // While a card is held, sliding it down to the bottom edge opens the hand. A thin strip,
    // below the keeper's card, so that a press on him is only ever a press on him.
    constexpr float kOpener = 60;
    tl::Object& hover = place(ui, "HandOpener", {0.5f, 0}, {0, 0}, {1080, kOpener});
    hover.rect()->set_anchors({0, 0}, {1, 0});
    hover.rect()->set_size_delta({0, kOpener});
    hover.rect()->set_pivot({0.5f, 0});
    auto& hover_img = hover.add_component<tl::Image>();
    hover_img.set_color(tl::Color::clear());
    hover_img.set_pointer_target(false);
    hover.add_component<OpenUIOnHover>();

    // The list serves the squad screen and the training view alike, so it lies over both
    // (the way into training hides everything under UIMain).
    build_player_list(canvas);
    build_blocker(canvas, "TransitionBlocker").add_component<TransitionInputBlocker>();
    build_blocker(canvas, "FootballBlocker").add_component<FootballInputBlockerPanel>();
    // The frame-time readout is for engineers: present, switched off.
    canvas.add_component<PerformansIncele>().set_enabled(false);
    build_transition(canvas, false);
}

}  // namespace

void build_management_scene(tl::Engine& engine, tl::Scene&) {
    engine.create_object("GameManager").add_component<GameManager>();
    engine.create_object("GameAudioSource").add_component<GameAudioSource>();
    engine.create_object("AnalyticsManager").add_component<AnalyticsManager>();
    engine.create_object("Player").add_component<Player>();
    build_training_field(engine);
    build_ui(engine);
    build_reward_panels(engine);
    // The training card shows what the card camera films.
    if (auto* view = engine.find_path("CardCamera")) {
        if (auto* raw = engine.find_path("Canvas/UIMain/TrainingCard/ModelView"))
            view->get_component<tl::ModelView>()->show_in(*raw->get_component<tl::RawImage>());
    }
    // Last, so that every panel has found its parts before the screen is built.
    engine.create_object("LevelManager").add_component<LevelManager>().isInXdScene = false;
}
