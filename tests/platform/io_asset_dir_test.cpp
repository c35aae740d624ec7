// Where a program finds its pictures and sounds: beside itself in a build, under
// share/games from an installed package, and the build's own folder only when neither
// is there.
#include <gtest/gtest.h>

#include "io_temp_dir.h"
#include "platform/io/resources.h"

using tl::find_asset_dir;

namespace fs = std::filesystem;

TEST(AssetDir, TheFolderBesideTheProgramComesFirstThenTheInstalledOneThenTheBuild) {
    TempDir dir;
    const fs::path fallback = dir / "elsewhere";
    struct Case {
        const char* executable;
        std::vector<const char*> folders;
        const char* expected;  // nullptr: the fallback
    };
    const Case cases[] = {
        {"build/touchline", {"build/assets"}, "build/assets"},
        {"root/usr/games/touchline", {"root/usr/share/games/touchline"}, "root/usr/share/games/touchline"},
        {"both/bin/touchline", {"both/bin/assets", "both/share/games/touchline"}, "both/bin/assets"},
        {"bare/usr/games/touchline", {"bare/usr/games"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable);
        fs::create_directories((dir / c.executable).parent_path());
        for (const char* f : c.folders) fs::create_directories(dir / f);
        const fs::path found = find_asset_dir(dir / c.executable, fallback);
        EXPECT_EQ(found, c.expected ? (dir / c.expected).lexically_normal() : fallback);
    }
}
