// Where a program finds its pictures and sounds: beside itself in a build, under
// share/games from an installed package; never in the folder it was built in.
#include <gtest/gtest.h>

#include "io_temp_dir.h"
#include "platform/io/resources.h"

using tl::find_asset_dir;

namespace fs = std::filesystem;

TEST(AssetDir, TheFolderBesideTheProgramComesFirstThenTheInstalledOne) {
    TempDir dir;
    struct Case {
        const char* executable;
        std::vector<const char*> folders;
        const char* expected;
    };
    const Case cases[] = {
        {"build/touchline", {"build/assets"}, "build/assets"},
        {"root/usr/games/touchline", {"root/usr/share/games/touchline"}, "root/usr/share/games/touchline"},
        {"both/bin/touchline", {"both/bin/assets", "both/share/games/touchline"}, "both/bin/assets"},
        {"bare/usr/games/touchline", {}, "bare/usr/games/assets"},  // named in the error
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.executable);
        fs::create_directories((dir / c.executable).parent_path());
        for (const char* f : c.folders) fs::create_directories(dir / f);
        EXPECT_EQ(find_asset_dir(dir / c.executable), (dir / c.expected).lexically_normal());
    }
}
