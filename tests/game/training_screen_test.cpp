// The training screen: leaving early, switching players, and the experience bar and
// label at a level-up.
#include <algorithm>
#include <filesystem>
#include <vector>

#include "training_fixture.h"

// DONE pressed while the effort input's delayed start is still pending: on the squad
// screen nothing trains, whatever the player then holds.
TEST_F(TrainingTest, LeavingWithinHalfASecondLeavesNoTrainingBehind) {
    for (const float after : {0.05f, 0.25f, 0.45f}) {
        SCOPED_TRACE(after);
        rt.reset();
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e);
        start_past_welcome();
        tap(centre("Canvas/UIMain/Field/Positions/Slot[9]/Card"));
        seconds(1);
        tap(centre("Canvas/UIMain/TrainingCard/Train"));
        for (int f = 0; f < 120 && find("Canvas/UIMain")->active_self(); ++f) frames(1);
        ASSERT_FALSE(find("Canvas/UIMain")->active_self()) << "the covered frame";
        seconds(after);
        tap(centre("Canvas/TrainingScreen/Exit"));
        for (int f = 0; f < 120 && !find("Canvas/UIMain")->active_self(); ++f) frames(1);
        ASSERT_TRUE(find("Canvas/UIMain")->active_self()) << "back on the squad screen";

        std::vector<int> exp;
        for (const auto& c : *LevelManager::instance->allCards) exp.push_back(c->currentExp);
        float fastest = 0, slowest = 10;
        down({540, 1200});
        for (int f = 0; f < 360; ++f) {
            frames(1);
            fastest = std::max(fastest, rt->engine().time().time_scale);
            slowest = std::min(slowest, rt->engine().time().time_scale);
        }
        up();
        EXPECT_FLOAT_EQ(fastest, 1.0f);
        EXPECT_FLOAT_EQ(slowest, 1.0f);
        EXPECT_FALSE(Player::instance->currentlyTraining);
        for (size_t i = 0; i < exp.size(); ++i) EXPECT_EQ(LevelManager::instance->allCards->at(i)->currentExp, exp[i]) << i;
    }
}
