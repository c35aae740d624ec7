// The game's pictures and sounds against its one list of them (Resources.txt): every screen
// loads only what the list names, and a file gone from the asset folder is named in the
// log, at the start and where it would have been drawn, instead of drawing blank unsaid.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/audio_clip_name.h"
#include "game_fixture.h"
#include "platform/io/resource_list.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAssets = TOUCHLINE_DEFAULT_ASSET_DIR;

class GameResources : public GameTest {
protected:
    // Every log line so far that says a picture or a sound could not be found.
    std::string missing() const {
        std::string lines;
        for (const std::string& line : rt->engine().log().lines())
            if (line.find("no such picture") != std::string::npos || line.find("no such sound") != std::string::npos ||
                line.find("missing from") != std::string::npos)
                lines += line + "\n";
        return lines;
    }
};

TEST_F(GameResources, EveryScreenLoadsOnlyWhatTheListNames) {
    start_past_welcome();
    // The squad screen, a player's training, then the match and the commentated match.
    tap(centre("Canvas/UIMain/Field/Positions/Slot[9]/Card"));
    seconds(1);
    tap(centre("Canvas/UIMain/TrainingCard/Train"));
    seconds(3);
    for (int scene : {1, 2}) {
        rt->engine().load_scene_now(scene);
        seconds(3);
    }
    EXPECT_EQ(missing(), "");
}

TEST_F(GameResources, APictureGoneFromTheAssetFolderIsNamedInTheLog) {
    // The shipped pictures and sounds, less the close icon every pop-up shows.
    const fs::path assets = dir / "assets";
    fs::copy(kAssets, assets, fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(assets / "Icons/Close.pixels"));
    fs::remove(assets / "Icons/Close.png");
    tl::RuntimeOptions options;
    options.data_dir = dir / "data";
    options.asset_dir = assets;
    rt = std::make_unique<tl::Runtime>(options);
    register_game(*rt);
    rt->engine().load_scene_now(0);
    frames(2);
    const std::string said = missing();
    EXPECT_NE(said.find("Icons/Close: missing from " + assets.string()), std::string::npos) << said;
    EXPECT_NE(said.find("Icons/Close: no such picture"), std::string::npos) << said;
    EXPECT_EQ(said.find("UI/Coin"), std::string::npos) << "only the one gone is named";
}

TEST(ResourceList, NamesEveryClipOfTheGame) {
    const auto list = tl::read_resource_list(kAssets / tl::kResourceListFile);
    for (const std::string_view name : kAudioClipNames)
        EXPECT_NE(std::find(list.begin(), list.end(), "Sounds/" + std::string(name)), list.end()) << name;
}

TEST(ResourceList, ReadsOnePathALineWithoutCommentsOrBlanks) {
    const fs::path file = fs::path(::testing::TempDir()) / "Resources.txt";
    std::ofstream(file) << "# pictures\n\nUI/Coin\n  Sounds/CardPop   # the card's pop\r\n#Icons/Close\n\t\n";
    EXPECT_EQ(tl::read_resource_list(file), (std::vector<std::string>{"UI/Coin", "Sounds/CardPop"}));
    EXPECT_TRUE(tl::read_resource_list(file.string() + ".none").empty());
    EXPECT_TRUE(tl::is_sound_path("Sounds/CardPop"));
    EXPECT_FALSE(tl::is_sound_path("UI/Sounds/Coin"));
}

}  // namespace
