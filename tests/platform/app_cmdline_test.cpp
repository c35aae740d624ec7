// The touchline command line: flags, values and the one-line complaints about bad ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/app/cmdline.h"

using namespace tl;

namespace {

// The views point at string literals, so they stay valid after the argument list itself is gone.
CommandLineResult parse(std::vector<std::string_view> args) { return parse_command_line(args); }

}  // namespace

TEST(CommandLine, DefaultsAndEveryFlag) {
    const CommandLine none = parse({}).options;
    EXPECT_EQ(none.width, 1080);
    EXPECT_EQ(none.height, 1920);
    EXPECT_EQ(none.window_width, 540);
    EXPECT_EQ(none.window_height, 960);
    EXPECT_FALSE(none.headless);
    EXPECT_FALSE(none.seed);
    EXPECT_FALSE(none.data_dir);
    EXPECT_FALSE(none.verbose);

    // Mixes the two spellings, a value as the next argument and a value after an equals sign. The
    // seed is the largest 64-bit unsigned number, which a signed or narrower parse could not hold.
    const CommandLineResult all = parse({"--data-dir", "d", "--seed", "18446744073709551615", "--size", "720x1280",
                                         "--window=360x640", "--headless", "--script=s.txt"});
    ASSERT_EQ(all.error, "");
    EXPECT_EQ(all.options.data_dir, "d");
    EXPECT_EQ(all.options.seed, 18446744073709551615ull);
    EXPECT_EQ(all.options.width, 720);
    EXPECT_EQ(all.options.height, 1280);
    EXPECT_EQ(all.options.window_width, 360);
    EXPECT_EQ(all.options.window_height, 640);
    EXPECT_TRUE(all.options.headless);
    EXPECT_EQ(all.options.script, "s.txt");

    // Parsed on its own because --record is refused together with the --headless used above.
    EXPECT_EQ(parse({"--record", "r.txt"}).options.record, "r.txt");
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"--version"}).options.version);
    EXPECT_TRUE(parse({"--verbose"}).options.verbose);
    EXPECT_EQ(version_line(), std::string("touchline ") + TOUCHLINE_VERSION);
}

TEST(CommandLine, BadArgumentsGiveOneLine) {
    struct Case {
        std::vector<std::string_view> args;
        const char* error;
    };
    // A value is taken as it stands, so "-1" after --seed is a bad number and not an unknown
    // option. The whole text must be a number, which rules out "12ab". Sides of 0 and 99999 lie on
    // either side of the range 1 to 16384, and an empty value after the equals sign counts as a
    // missing one.
    const Case cases[] = {
        {{"--fast"}, "unknown option '--fast' (see --help)"},
        {{"level2"}, "unexpected argument 'level2' (see --help)"},
        {{"--seed"}, "--seed needs a number"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number"},
        {{"--seed=12ab"}, "--seed: '12ab' is not a whole number"},
        {{"--size", "1080"}, "--size: '1080' is not a size like 1080x1920 (1 to 16384 pixels a side)"},
        {{"--window", "0x960"}, "--window: '0x960' is not a size like 1080x1920 (1 to 16384 pixels a side)"},
        {{"--size", "100x99999"}, "--size: '100x99999' is not a size like 1080x1920 (1 to 16384 pixels a side)"},
        {{"--data-dir"}, "--data-dir needs a path"},
        {{"--script="}, "--script needs a path"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless", "--record", "r.txt"}, "--record needs a window; it cannot go with --headless"},
    };
    // The complaint is compared in full, so a change of wording in the parser has to be made here
    // too.
    for (const Case& c : cases) {
        const CommandLineResult r = parse(c.args);
        EXPECT_EQ(r.error, c.error) << c.args[0];
        EXPECT_EQ(r.error.find('\n'), std::string::npos);
    }
}
