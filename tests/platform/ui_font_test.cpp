// Fonts: a file that is no font is refused with its name, and the glyph atlas has room
// for every letter the game can show: all printable ASCII and Latin-1 glyphs of both faces
// get a place of their own inside the texture.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "io_temp_dir.h"
#include "platform/ui/font.h"
#include "support/ci.h"

namespace tl {
namespace {

TEST(Font, AFileThatIsNoFontIsRefusedWithItsName) {
    TempDir dir;
    std::ofstream(dir / "Empty.ttf").close();
    std::ofstream(dir / "Junk.ttf") << std::string(64, 'x');
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"Missing.ttf", "Missing.ttf: cannot read the font"},
        {"Empty.ttf", "Empty.ttf: cannot read the font"},
        {"Junk.ttf", "Junk.ttf: not a TrueType font"},
    };
    GlyphAtlas atlas;
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Font::load(dir / c.file, atlas, error)) << c.file;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(GlyphAtlas, HoldsEveryLatinGlyphOfBothFaces) {
    FontLibrary fonts;
    Font* regular = fonts.regular();
    Font* bold = fonts.bold();
    if (!regular || !bold || regular == bold) TL_SKIP_UNLESS_CI("the DejaVu faces are not installed");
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
