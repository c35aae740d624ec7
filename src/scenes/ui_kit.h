#pragma once
// Small builders for the authored screens: the game's colours, and one-line helpers for
// rectangles, panels, labels, pictures and buttons, so that the scene code reads as a
// layout.
#include <functional>
#include <memory>
#include <string>

#include "core/game_types.h"
#include "platform/core/object.h"
#include "platform/core/rect_transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kit {

// The game's palette.
namespace colors {
inline constexpr tl::Color ink = tl::Color::rgb(0x1E2430);
inline constexpr tl::Color paper = tl::Color::rgb(0xFFFFFF);
inline constexpr tl::Color cream = tl::Color::rgb(0xF4F1E8);
inline constexpr tl::Color night = tl::Color::rgb(0x0B2A22);
inline constexpr tl::Color grass = tl::Color::rgb(0x1F7A4C);
inline constexpr tl::Color gold = tl::Color::rgb(0xFFC83D);
inline constexpr tl::Color orange = tl::Color::rgb(0xFF8A1F);
inline constexpr tl::Color green = tl::Color::rgb(0x2BC46B);
inline constexpr tl::Color blue = tl::Color::rgb(0x2F7BE5);
inline constexpr tl::Color red = tl::Color::rgb(0xF0473E);
inline constexpr tl::Color grey = tl::Color::rgb(0x8A93A3);
// Secondary text on light panels: at least 4.5:1 against cream and white, as grey is not.
inline constexpr tl::Color muted = tl::Color::rgb(0x5B6475);
inline constexpr tl::Color backdrop = tl::Color(0.02f, 0.05f, 0.08f, 0.72f);
}  // namespace colors

// The colour of a playing position (the same as its badge and jersey).
tl::Color position_color(PositionEnum p);

// The two sides of a match wear these positions' kits: the user's runner is one of his
// attackers, the rival a defender. Every screen that shows the sides uses their colours.
inline constexpr PositionEnum kOurKit = PositionEnum::Atk;
inline constexpr PositionEnum kRivalKit = PositionEnum::Def;
const char* position_name(PositionEnum p);

// A UI object under parent, anchored at a normalized point with its pivot there.
tl::Object& place(tl::Object& parent, std::string name, tl::Vec2 anchor, tl::Vec2 position, tl::Vec2 size);
// A UI object stretched over its parent, inset by left, bottom, right, top.
tl::Object& fill(tl::Object& parent, std::string name, float left = 0, float bottom = 0, float right = 0,
                 float top = 0);

// A picture (a resource path; empty for plain colour) on the object.
tl::Image& image(tl::Object& o, const std::string& sprite, tl::Color color = colors::paper, bool pointer_target = false);
// A rounded panel with a soft shadow.
tl::Image& panel(tl::Object& o, tl::Color color, float radius = 32, bool shadow = true);
// A text label on the object.
tl::Text& label(tl::Object& o, const std::string& text, float size, tl::Color color = colors::ink,
                tl::TextAnchor align = tl::TextAnchor::MiddleCenter, bool bold = false);
// A rounded button with a caption; the callback runs on click.
tl::Button& button(tl::Object& o, const std::string& caption, tl::Color color, std::function<void()> on_click,
                   float font_size = 44, float radius = 28);
// An icon button: a picture on a round coloured disc.
tl::Button& icon_button(tl::Object& o, const std::string& icon, tl::Color color, std::function<void()> on_click);
// A full-screen dark backdrop image (a pointer target, so it blocks what lies below).
tl::Image& backdrop(tl::Object& o);

}  // namespace kit
