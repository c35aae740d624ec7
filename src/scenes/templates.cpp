#include "scenes/templates.h"

#include "platform/ui/sprite.h"
#include "platform/core/engine.h"
#include "platform/io/resources.h"
#include "platform/ui/layout.h"
#include "platform/ui/outline.h"
#include "scenes/ui_kit.h"
#include "team/card.h"
#include "team/player_bar.h"
#include "scenes/tutorial_overlay.h"

namespace {

using kit::colors::ink;
using kit::colors::paper;

// The RectTransform goes on first because the builders go on to size children against this root,
// and level_up_template calls rect() on it straight away.
tl::Object& ui_template(tl::Engine& engine, const char* name, tl::Vec2 size) {
    tl::Object& root = engine.create_template(name);
    root.add_component<tl::RectTransform>().place({0.5f, 0.5f}, {0, 0}, size);
    return root;
}

// A card: the name (child 0), the rating (1), the position badge (2), the portrait (3).
void card_template(tl::Engine& engine, tl::Resources& resources) {
    tl::Object& root = ui_template(engine, "Card", {kCardWidth, kCardHeight});
    auto& bg = kit::panel(root, kit::colors::cream, 22, true);
    bg.set_pointer_target(true);
    auto& outline = root.add_component<tl::Outline>();
    outline.color = kit::colors::gold;
    outline.distance = {5, 5};
    root.add_component<Card>();

    tl::Object& name = kit::place(root, "Name", {0.5f, 0}, {0, 12}, {kCardWidth - 16, 40});
    // One size for every name on every card (the longest of the squad fits it); a longer
    // one shrinks to fit.
    kit::label(name, "", 19, ink, tl::TextAnchor::MiddleCenter, true).set_auto_size(14);
    tl::Object& overall = kit::place(root, "Overall", {0, 1}, {10, -6}, {80, 58});
    kit::label(overall, "", 48, ink, tl::TextAnchor::UpperLeft, true);
    tl::Object& badge = kit::place(root, "Badge", {1, 1}, {-10, -10}, {58, 58});
    kit::image(badge, "", paper).preserve_aspect = true;
    tl::Object& pic = kit::place(root, "Picture", {0.5f, 0}, {0, 54}, {kCardWidth - 20, 128});
    auto& portrait = kit::image(pic, "", paper);
    portrait.preserve_aspect = true;
    resources.add_template("Templates/Card", root);
}

// A row of the player list: parts (picture, badge, name, rating, experience) and a lock.
void player_bar_template(tl::Engine& engine, tl::Resources& resources) {
    tl::Object& root = ui_template(engine, "PlayerBar", {860, 150});
    kit::panel(root, paper, 26, false);
    auto& button = root.add_component<tl::Button>();
    tl::Ref<PlayerBar> bar = root.add_component<PlayerBar>();
    // The handle is pointed at each clone's own row when the template is cloned.
    button.add_on_click([bar] {
        if (bar) bar->PromptTraining();
    });
    auto& element = root.add_component<tl::LayoutElement>();
    element.preferred_height = 150;
    element.preferred_width = 860;

    tl::Object& parts = kit::fill(root, "Parts");
    tl::Object& pic = kit::place(parts, "Picture", {0, 0.5f}, {20, 0}, {110, 130});
    kit::image(pic, "").preserve_aspect = true;
    tl::Object& badge = kit::place(parts, "Badge", {0, 0.5f}, {140, 0}, {70, 70});
    kit::image(badge, "").preserve_aspect = true;
    tl::Object& name = kit::place(parts, "Name", {0, 0.5f}, {230, 18}, {380, 60});
    kit::label(name, "", 42, ink, tl::TextAnchor::MiddleLeft, true);
    tl::Object& overall = kit::place(parts, "Overall", {1, 0.5f}, {-30, 10}, {120, 80});
    kit::label(overall, "", 58, ink, tl::TextAnchor::MiddleRight, true);
    tl::Object& exp = kit::place(parts, "Experience", {0, 0.5f}, {230, -36}, {380, 44});
    kit::label(exp, "", 32, kit::colors::muted, tl::TextAnchor::MiddleLeft);

    tl::Object& lock = kit::fill(root, "Lock");
    auto& shade = kit::panel(lock, tl::Color(0.08f, 0.1f, 0.14f, 0.55f), 26, false);
    shade.set_pointer_target(false);
    tl::Object& icon = kit::place(lock, "Icon", {1, 0.5f}, {-170, 0}, {80, 80});
    kit::image(icon, "UI/Lock").preserve_aspect = true;
    resources.add_template("Templates/PlayerBar", root);
}

// The floating level-up label: the coin reward on a pill (child 0, its label child 0,
// with the coin inline), "LEVEL UP!" (child 1) and the new level (child 2) on a dark
// plate. It hangs from its top edge, just below the effort gauge, and grows to twice
// this size: so that at its largest it still ends above the trained player's head.
void level_up_template(tl::Engine& engine, tl::Resources& resources) {
    tl::Object& root = ui_template(engine, "LevelUpText", {240, 130});
    root.rect()->set_pivot({0.5f, 1});
    kit::panel(root, kit::colors::night.with_alpha(0.9f), 24, true).set_pointer_target(false);
    tl::Object& ribbon = kit::place(root, "Ribbon", {0.5f, 0}, {0, 9}, {150, 38});
    kit::panel(ribbon, kit::colors::orange, 19, false).set_pointer_target(false);
    tl::Object& text = kit::fill(ribbon, "Label", 6, 3, 6, 3);
    auto& t = kit::label(text, "", 27, paper, tl::TextAnchor::MiddleCenter, true);
    auto set = std::make_shared<tl::SpriteSet>();
    set->sprites.push_back(resources.get<tl::Sprite>("UI/Coin"));
    t.set_sprite_set(set);
    tl::Object& title = kit::place(root, "Title", {0.5f, 1}, {0, -7}, {226, 42});
    kit::label(title, "LEVEL UP!", 36, kit::colors::gold, tl::TextAnchor::MiddleCenter, true);
    tl::Object& level = kit::place(root, "Level", {0.5f, 0.5f}, {0, 2}, {226, 28});
    kit::label(level, "", 24, paper, tl::TextAnchor::MiddleCenter, true);
    resources.add_template("Templates/LevelUpText", root);
}

}  // namespace

// Call this before anything clones by path, and once "UI/Coin" can be loaded, since the level-up
// builder fetches it right away.
void register_templates(tl::Engine& engine, tl::Resources& resources) {
    card_template(engine, resources);
    player_bar_template(engine, resources);
    level_up_template(engine, resources);
    register_tutorial_template(engine, resources);
}
