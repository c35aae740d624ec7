#pragma once
// What every group of pictures shares: where they go, the game's colours, and the
// roster that the portraits are drawn for.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "raster.h"

namespace art {

// Writes pictures below the asset folder by resource path ("Badges/Atk" -> Badges/Atk.png).
class Output {
public:
    // Pictures for the game go to `dir`, the same pictures as PNGs, for people, to `png_dir`.
    Output(std::string dir, std::string png_dir) : dir_(std::move(dir)), png_dir_(std::move(png_dir)) {}
    void save(const Canvas& c, const std::string& path);
    // A PNG alone, for the desktop rather than the game (the app's icon).
    void save_png_only(const Canvas& c, const std::string& path);
    // A 9-slice side file next to the picture: border in pixels (left, bottom, right, top).
    void save_border(const std::string& path, int left, int bottom, int right, int top);
    // A text file at a resource path plus extension ("Cards/Looks.json").
    void save_text(const std::string& file, const std::string& text);
    std::vector<std::string> written() const;

private:
    std::string dir_, png_dir_;
    mutable std::mutex mutex_;
    std::vector<std::string> written_;
};

// One picture (or a few) to draw; jobs run in parallel, so each draws on its own canvas.
using Job = std::function<void(Output&)>;

// The colours of the four playing positions (attacker, midfielder, defender, goalkeeper),
// used for jerseys and badges.
struct PositionColours {
    Color main, dark, light;
};
const PositionColours& position_colours(int play_pos);

// Shared UI colours.
const Color kInk = rgb(0x1F2A44);      // outlines and dark text
const Color kGold = rgb(0xFFC933);
const Color kGoldDark = rgb(0xD98E04);
const Color kGoldLight = rgb(0xFFF1A8);

// Bold white-ish text with a dark outline and a small drop shadow, as game labels are drawn.
void outlined_text(Canvas& c, const std::string& text, Vec2 centre, float cap_height, Color fill, Color line,
                   float line_width);
// A glossy light over the upper part of a shape.
void gloss(Canvas& c, const Shape& s, float inset, float opacity);

// The classic panel ball on a 128 x 128 design square (centre 64, 64; radius 50).
Shape panel_ball();

struct RosterEntry {
    std::string name;
    int play_pos = 0;
};

// Each group of pictures adds its jobs.
void add_portraits(std::vector<Job>& jobs, const std::vector<RosterEntry>& roster);
void add_badges(std::vector<Job>& jobs);
void add_interface(std::vector<Job>& jobs);
void add_icons(std::vector<Job>& jobs);
void add_items(std::vector<Job>& jobs);
void add_pitch(std::vector<Job>& jobs);
void add_app_icon(std::vector<Job>& jobs);

}  // namespace art
