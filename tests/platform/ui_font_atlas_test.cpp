// The glyph atlas has room for every letter the game can show: all printable ASCII and
// Latin-1 glyphs of both faces get a place of their own inside the texture.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/font.h"

namespace tl {
namespace {

TEST(GlyphAtlas, HoldsEveryLatinGlyphOfBothFaces) {
    FontLibrary fonts;
    Font* regular = fonts.regular();
    Font* bold = fonts.bold();
    if (!regular || !bold || regular == bold) GTEST_SKIP() << "the DejaVu faces are not installed";
    std::vector<Vec4> placed;
    for (Font* face : {regular, bold}) {
        for (uint32_t c = 0x21; c <= 0xff; ++c) {
            if (c >= 0x7f && c <= 0xa0) continue;  // control codes and the no-break space
            const Glyph& g = face->glyph(c);
            ASSERT_TRUE(g.visible) << "glyph U+" << std::hex << c << " found no room";
            placed.push_back(g.uv);
        }
    }
    const Vec4 white = fonts.atlas().white_uv();
    for (size_t i = 0; i < placed.size(); ++i) {
        const Vec4& a = placed[i];
        ASSERT_TRUE(a.x >= 0 && a.y >= 0 && a.z <= 1 && a.w <= 1 && a.x < a.z && a.y < a.w) << "glyph " << i;
        EXPECT_FALSE(white.x >= a.x && white.x <= a.z && white.y >= a.y && white.y <= a.w)
            << "glyph " << i << " covers the white block";
        for (size_t j = 0; j < i; ++j) {
            const Vec4& b = placed[j];
            ASSERT_TRUE(a.z <= b.x || b.z <= a.x || a.w <= b.y || b.w <= a.y) << "glyphs " << j << " and " << i << " overlap";
        }
    }
}

}  // namespace
}  // namespace tl
