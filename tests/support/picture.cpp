/*
 * Turns a drawn frame or a PNG file into four-byte pixels, which at() and brightness() both read
 * through px().
 */
#include "support/picture.h"

#include <stb_image.h>

#include <algorithm>

#include "platform/app/runtime.h"
#include "platform/render/renderer.h"

namespace tl::test {

// The picture must not be empty: a width of 0 would give clamp an upper bound of -1, below its
// lower one.
const uint8_t* Picture::px(int x, int y) const {
    x = std::clamp(x, 0, w_ - 1);
    y = std::clamp(y, 0, h_ - 1);
    // In a picture 240 wide, (10, 2) starts at byte (2 * 240 + 10) * 4 = 1960.
    return rgba_.data() + (static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)) * 4;
}

Color Picture::at(int x, int y) const {
    const uint8_t* p = px(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

int Picture::brightness(int x, int y) const {
    const uint8_t* p = px(x, y);
    return p[0] + p[1] + p[2];
}

Picture capture(Runtime& rt) {
    Renderer& renderer = rt.get<Renderer>();
    std::vector<uint8_t> pixels;
    if (!renderer.capture(pixels)) return {};
    return {renderer.width(), renderer.height(), std::move(pixels)};
}

Picture read_png(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    // The 4 asks for RGBA whatever channels the file has, so the copy's size never depends on n.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    if (!data) return {};
    std::vector<uint8_t> pixels(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return {w, h, std::move(pixels)};
}

}  // namespace tl::test
