#pragma once
// What the game draws, for a test to look at: the logical screen read back as pixels (what
// a screenshot would hold, with no PNG in between), or a PNG the game wrote. Points are
// top-left origin, as screenshots and scripts measure them.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace tl {
class Runtime;
}

namespace tl::test {

class Picture {
public:
    Picture() = default;
    Picture(int width, int height, std::vector<uint8_t> rgba) : w_(width), h_(height), rgba_(std::move(rgba)) {}
    bool empty() const { return rgba_.empty(); }
    int width() const { return w_; }
    int height() const { return h_; }
    // The pixel at (x, y), clamped to the picture; RGBA bytes.
    const uint8_t* px(int x, int y) const;
    Color at(int x, int y) const;
    // Red + green + blue, 0 to 765.
    int brightness(int x, int y) const;

private:
    int w_ = 0, h_ = 0;
    std::vector<uint8_t> rgba_;
};

// The current frame drawn at the logical screen's size. Empty when the machine cannot draw.
Picture capture(Runtime& rt);
// A PNG file (the screenshot command's); empty when it cannot be read.
Picture read_png(const std::filesystem::path& path);

}  // namespace tl::test
