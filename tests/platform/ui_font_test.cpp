// Fonts: a file that is no font is refused with its name, glyphs drawn ahead while the game
// starts are the glyphs it would draw when asked, and the glyph atlas has room for every
// letter the game can show: all printable ASCII and Latin-1 glyphs of both faces get a
// place of their own inside the texture.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "io_temp_dir.h"
#include "platform/gpu/texture.h"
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

// Glyphs drawn ahead on the start-up thread arrive as if drawn when first asked for: the
// same metrics, the same places in the atlas, the same atlas pixels, beside glyphs that
// were not drawn ahead (outside ASCII).
TEST(FontLibrary, GlyphsDrawnAheadAreTheGlyphsDrawnWhenAsked) {
    FontLibrary ahead, asked;
    ahead.prepare();
    if (!asked.regular() || !asked.bold() || asked.regular() == asked.bold())
        TL_SKIP_UNLESS_CI("the DejaVu faces are not installed");
    const std::u32string text = U"PLAY 3-0! Coins: 1,250 \u00e9t\u00e9 Zz~";
    for (FontLibrary* fonts : {&ahead, &asked})
        for (Font* face : {fonts->bold(), fonts->regular()})
            for (char32_t c : text) face->glyph(c);
    for (bool bold : {true, false}) {
        Font* a = bold ? ahead.bold() : ahead.regular();
        Font* b = bold ? asked.bold() : asked.regular();
        for (char32_t c : text) {
            const Glyph &ga = a->glyph(c), &gb = b->glyph(c);
            EXPECT_EQ(ga.advance, gb.advance) << static_cast<uint32_t>(c);
            EXPECT_EQ(ga.uv, gb.uv) << static_cast<uint32_t>(c);
            EXPECT_EQ(ga.box.w, gb.box.w) << static_cast<uint32_t>(c);
            EXPECT_EQ(ga.visible, gb.visible) << static_cast<uint32_t>(c);
        }
    }
    EXPECT_TRUE(ahead.atlas().texture()->pixels() == asked.atlas().texture()->pixels());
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
