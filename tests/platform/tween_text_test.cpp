// Typing rich text out letter by letter.
#include <string>
#include <vector>

#include "tween_fixture.h"

using namespace tl;
using tl::testing::TweenTest;

namespace {

// Checks the typewriter effect on marked-up text at two levels. A table drives visible_prefix and
// visible_length directly, giving a text, a number of letters to show, and the exact prefix and
// total length expected. The fixture tests then run type_text frame by frame and record the
// strings its setter receives, which pins both what the label shows and when it is written.
struct PrefixCase {
    const char* text;
    int shown;
    const char* prefix;
    int length;  // visible characters of the whole text
};

const PrefixCase kPrefixCases[] = {
    {"GOAL", 2, "GO", 4},
    {"GOAL", 9, "GOAL", 4},
    {"<b>GOAL</b>", 0, "<b>", 4},
    {"<b>GOAL</b>", 2, "<b>GO", 4},
    {"<b>GOAL</b>", 4, "<b>GOAL</b>", 4},
    {"<color=#0097DE>BLUE</color> TEAM", 4, "<color=#0097DE>BLUE</color>", 9},
    {"<color=#0097DE>BLUE</color> TEAM", 5, "<color=#0097DE>BLUE</color> ", 9},
    {"<COLOR=red>x</COLOR>", 1, "<COLOR=red>x</COLOR>", 1},
    {"A<sprite=0>B", 1, "A", 3},
    {"A<sprite=0>B", 2, "A<sprite=0>", 3},
    {"a < b", 3, "a <", 5},     // a lone '<' is a letter
    {"1<2>3", 2, "1<", 5},      // so is an unknown tag
    {"<b>open", 2, "<b>op", 4}, // a tag need not be closed
    {"\xC5\x9E" "UT", 1, "\xC5\x9E", 3},  // letters are code points, not bytes
    {"", 3, "", 0},
};

}  // namespace

TEST(RichText, PrefixesKeepTagsWholeAndCountSpritesAsOneCharacter) {
    for (const PrefixCase& c : kPrefixCases) {
        SCOPED_TRACE(::testing::Message() << '"' << c.text << "\" showing " << c.shown);
        EXPECT_EQ(visible_prefix(c.text, c.shown), c.prefix);
        EXPECT_EQ(visible_length(c.text), c.length);
    }
}

TEST_F(TweenTest, TypingWritesTheLabelOnlyWhenALetterAppears) {
    std::vector<std::string> labels;
    // Tags add nothing to the count, so five letters are typed in one second and 30 frames give 5
    // × 0.5 = 2.5.
    type_text([&](std::string_view s) { labels.emplace_back(s); }, "<b>GOAL</b>!", 1.0f).ease(Ease::Linear);
    frames(30);
    EXPECT_EQ(labels.back(), "<b>GOA") << "2.5 letters round to 3";
    frames(30);
    // Six writes in 60 frames, one for each count from 0 to 5; the closing tag arrives together
    // with the L.
    EXPECT_EQ(labels, (std::vector<std::string>{"<b>", "<b>G", "<b>GO", "<b>GOA", "<b>GOAL</b>", "<b>GOAL</b>!"}));
}

TEST_F(TweenTest, CompletingATypedLineShowsAllOfIt) {
    std::string label = "old line";
    bool typed = false;
    Tween t = type_text([&](std::string_view s) { label = s; }, "PLAYERS ARE READY", 1.0f)
                  .ease(Ease::Linear)
                  .on_complete([&] { typed = true; });
    // One frame types 17 / 60 = 0.28 letters, which rounds to none.
    frames(1);
    EXPECT_EQ(label, "") << "the label is cleared first";
    t.complete();
    EXPECT_EQ(label, "PLAYERS ARE READY");
    EXPECT_TRUE(typed);
}
