// Scene loads happen under the transition's cover: the frames drawn right after a load
// (at start-up, on the way to the match and on the way back) show the cover whole, never
// the new scene's bare layout before its start-up has filled it.
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/transition_ui.h"
#include "game_fixture.h"
#include "match/score_board.h"
#include "support/picture.h"

namespace {

class SceneCover : public GameTest {
protected:
    // Whether the picture of the current frame is the cover: points spread over the whole
    // screen, around the badge in the middle and below the result banner that rides the
    // cover back from a match, all in the cover's colour.
    bool covered(const std::string& name) {
        const tl::test::Picture pic = tl::test::capture(*rt);
        if (pic.empty()) {
            ADD_FAILURE() << "no picture of " << name;
            return false;
        }
        const int points[][2] = {{20, 20},    {540, 150},  {1060, 40},  {60, 960},   {1020, 960},
                                 {300, 1400}, {800, 1650}, {540, 1850}, {1060, 1900}, {540, 1300}};
        for (const auto& p : points) {
            const uint8_t* c = pic.px(p[0], p[1]);
            // The cover's night green, 0B2A22.
            if (std::abs(c[0] - 0x0B) > 3 || std::abs(c[1] - 0x2A) > 3 || std::abs(c[2] - 0x22) > 3) return false;
        }
        return true;
    }

    // Steps up to `seconds` until the active scene becomes `scene`; the frame that loaded
    // it and the two after it must show the cover.
    void expect_covered_load(int scene, float seconds, const std::string& what) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && rt->engine().active_scene_index() != scene; ++i) frames(1);
        ASSERT_EQ(rt->engine().active_scene_index(), scene) << what;
        for (int f = 0; f < 3; ++f) {
            EXPECT_TRUE(covered(what + std::to_string(f))) << what << ": frame " << f << " after the load is not covered";
            frames(1);
        }
    }
};

}  // namespace

TEST_F(SceneCover, EveryLoadStaysUnderTheCoverUntilTheNewSceneHasDrawn) {
    // Start-up: the scene is built before the first frame; its first picture is the cover.
    tl::RuntimeOptions options;
    options.data_dir = dir.path();
    rt = std::make_unique<tl::Runtime>(options);
    register_game(*rt);
    rt->engine().load_scene_now(0);
    expect_covered_load(0, 0, "start-up ");
    seconds(1.5f);
    EXPECT_FALSE(covered("squad")) << "the opening uncovers the squad screen";

    TransitionUI::instance->ChangeScene(true);
    expect_covered_load(1, 2, "to the match ");
    seconds(1.5f);
    EXPECT_FALSE(covered("match"));

    // The rival reaches the goal target; the score board hands over to the transition.
    ScoreBoard::instance->enemyScoreInt = ScoreBoard::instance->goalsToEndMatch;
    TransitionUI::instance->DoTransitionWithoutChangeScene();
    expect_covered_load(0, 2, "back to the squad ");
}
