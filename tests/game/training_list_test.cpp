// The player list in the training view: opened with PLAYERS it shows over the field, its
// prompt switches the trained player, and nothing of it stays open on the squad screen.
#include "platform/app/dump.h"
#include "training_fixture.h"

namespace {

// The dump-tree entry of an object, by path.
const nlohmann::ordered_json* entry(const nlohmann::ordered_json& tree, const std::string& path) {
    for (const auto& o : tree["objects"])
        if (o["path"] == path) return &o;
    return nullptr;
}

std::string text_of(tl::Object* o) { return o ? o->get_component<tl::Text>()->text() : "?"; }

}  // namespace

TEST_F(TrainingTest, PlayerListFromTrainingShowsItsRowsAndSwitchesThePlayer) {
    enter_training(kAttacker);
    open_list_from_training();

    // Every row is live and lies on the screen, inside the list box.
    const nlohmann::ordered_json tree = tl::dump_tree(*rt);
    const auto* box = entry(tree, kList);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE((*box)["active"].get<bool>());
    const auto& b = (*box)["screenRect"];
    EXPECT_GE(b["x"].get<float>(), 0);
    EXPECT_GE(b["y"].get<float>(), 0);
    EXPECT_LE(b["x"].get<float>() + b["w"].get<float>(), 1080);
    EXPECT_LE(b["y"].get<float>() + b["h"].get<float>(), 1920);
    int rows = 0;
    for (const auto& o : tree["objects"]) {
        const std::string path = o["path"];
        if (path.find("/Content/PlayerBar") == std::string::npos || path.find("/Parts") != std::string::npos ||
            path.find("/Lock") != std::string::npos)
            continue;
        ++rows;
        EXPECT_TRUE(o["active"].get<bool>()) << path;
        const auto& r = o["screenRect"];
        EXPECT_GE(r["x"].get<float>(), b["x"].get<float>()) << path;
        EXPECT_LE(r["x"].get<float>() + r["w"].get<float>(), b["x"].get<float>() + b["w"].get<float>()) << path;
        EXPECT_GE(r["y"].get<float>(), b["y"].get<float>()) << path << " starts inside the box";
    }
    EXPECT_EQ(rows, 11);

    // The trained player's row only says so: OK, no YES or NO.
    prompt_for(kAttacker);
    EXPECT_EQ(list().promptMessage(), "You are already training with <color=green><b>" + record(kAttacker).cardName +
                                          "</b></color>");
    EXPECT_TRUE(prompt_button("Notice").active_in_hierarchy());
    EXPECT_FALSE(prompt_button("Accept").active_in_hierarchy());
    EXPECT_FALSE(prompt_button("Refuse").active_in_hierarchy());
    tap(centre(prompt_button("Notice")));
    seconds(0.6f);
    EXPECT_EQ(screen().savedIndex, kAttacker);
    EXPECT_TRUE(list().open());

    // Another row and YES: the header shows him at once, his drill starts 0.25 s later.
    prompt_for(kMidfielder);
    EXPECT_EQ(list().promptMessage(),
              "Do you want to train with <color=green><b>" + record(kMidfielder).cardName + "</b></color> ?");
    tap(centre(prompt_button("Accept")));
    EXPECT_EQ(screen().savedIndex, kMidfielder);
    EXPECT_EQ(screen().overallText->text(), std::to_string(record(kMidfielder).overall));
    EXPECT_EQ(text_of(find("Canvas/TrainingScreen/Header/Info/FieldCard/Name")), record(kMidfielder).cardName);
    EXPECT_TRUE(model(kMidfielder).active_self());
    EXPECT_FALSE(model(kAttacker).active_self());
    seconds(0.2f);
    EXPECT_FALSE(Player::instance->currentlyTraining);
    seconds(0.1f);
    EXPECT_TRUE(Player::instance->currentlyTraining);
    EXPECT_EQ(performer(kMidfielder).object().get_component<tl::Animator>()->current_state(0), "PassAnim");

    // DONE: back on the squad screen, nothing of the list is left open.
    seconds(0.5f);
    tap(centre("Canvas/TrainingScreen/Exit"));
    seconds(2);
    EXPECT_TRUE(find("Canvas/UIMain")->active_self());
    EXPECT_FALSE(list().open());
    EXPECT_EQ(find(kList)->local_scale(), tl::Vec3(0));
    EXPECT_EQ(find(kPrompt)->local_scale(), tl::Vec3(0));
    EXPECT_FALSE(find("Canvas/PlayerSelectUI/ListBackdrop")->get_component<tl::Image>()->enabled());
    EXPECT_FALSE(find("Canvas/PlayerSelectUI/PromptBackdrop")->get_component<tl::Image>()->enabled());
    EXPECT_FALSE(Player::instance->currentlyTraining);
    EXPECT_FALSE(model(kMidfielder).active_self());
}

// Taps at the centre of each prompt button do what the button says.
TEST_F(TrainingTest, PromptButtonsAnswerTapsAtTheirCentres) {
    enter_training(kAttacker);
    open_list_from_training();

    prompt_for(kMidfielder);
    size_t mark = sound_mark();
    tap(centre(prompt_button("Refuse")));
    seconds(0.6f);
    EXPECT_EQ(screen().savedIndex, kAttacker) << "NO keeps the player";
    EXPECT_TRUE(list().open());
    EXPECT_EQ(find(kPrompt)->local_scale(), tl::Vec3(0));
    EXPECT_EQ(played_since(mark, "ButtonSound"), 1);

    prompt_for(kMidfielder);
    mark = sound_mark();
    tap(centre(prompt_button("Accept")));
    EXPECT_EQ(screen().savedIndex, kMidfielder) << "YES switches";
    EXPECT_FALSE(list().open());
    EXPECT_EQ(played_since(mark, "ButtonSound"), 2) << "the prompt's and the list's";
    seconds(0.6f);
    EXPECT_EQ(find(kPrompt)->local_scale(), tl::Vec3(0));
    EXPECT_EQ(find(kList)->local_scale(), tl::Vec3(0));
}

// From the squad screen the list's YES goes into training with that player, through the
// transition; before any training, and after it, no row claims he is being trained.
TEST_F(TrainingTest, PlayerListFromTheSquadScreenGoesIntoTrainingWithTheChosenPlayer) {
    start_past_welcome();
    auto open_from_club = [this] {
        tap(centre("Canvas/UIMain/SidePanelsParent/ListButton"));
        seconds(1.05f);
        tap(centre("Canvas/UIMain/ShopPanel/Frame/Players"));
        seconds(0.6f);
        ASSERT_TRUE(list().open());
        // The keeper's row is the last one: scrolled into view.
        find(kList)->child(1)->get_component<tl::ScrollRect>()->set_vertical_normalized_position(0);
        frames(1);
    };
    open_from_club();
    prompt_for(kKeeper);
    EXPECT_EQ(list().promptMessage(),
              "Do you want to train with <color=green><b>" + record(kKeeper).cardName + "</b></color> ?");
    tap(centre(prompt_button("Accept")));
    EXPECT_FALSE(Player::instance->currentlyTraining) << "no drill behind the squad screen";
    seconds(0.45f);
    EXPECT_TRUE(find("Canvas/UIMain")->active_self()) << "the wipe covers the screen first";
    seconds(0.1f);
    EXPECT_FALSE(find("Canvas/UIMain")->active_self());
    EXPECT_EQ(screen().savedIndex, kKeeper);
    EXPECT_TRUE(model(kKeeper).active_self());
    EXPECT_TRUE(find("Canvas/TrainingScreen/TapToTrain")->active_self());
    seconds(0.6f);
    EXPECT_TRUE(Player::instance->currentlyTraining);
    EXPECT_EQ(performer(kKeeper).object().get_component<tl::Animator>()->current_state(0), "GK Idle");
    EXPECT_FALSE(list().open());

    tap(centre("Canvas/TrainingScreen/Exit"));
    seconds(2);
    ASSERT_TRUE(find("Canvas/UIMain")->active_self());
    open_from_club();
    prompt_for(kKeeper);
    EXPECT_EQ(list().promptMessage(),
              "Do you want to train with <color=green><b>" + record(kKeeper).cardName + "</b></color> ?")
        << "the last trained player is not in training any more";
}

TEST_F(TrainingTest, APressOnTheListOrItsPromptIsNoTrainingEffort) {
    enter_training(kAttacker);
    open_list_from_training();
    const auto hold = [&](tl::Vec2 at) {
        down(at);
        for (int i = 0; i < 72; ++i) move(at);  // 1.2 s: six effort steps and more
        EXPECT_EQ(Player::instance->clickCount, 0);
        EXPECT_FLOAT_EQ(rt->engine().time().time_scale, 1.0f);
        EXPECT_FALSE(Player::instance->Resting());
        up();
    };
    {
        SCOPED_TRACE("a row of the list");
        hold(centre(row_of(kMidfielder).object()));
    }
    seconds(0.6f);
    ASSERT_TRUE(prompt_button("Accept").active_in_hierarchy()) << "the row's tap opened its prompt";
    {
        SCOPED_TRACE("the prompt");
        hold(centre(kPrompt));
    }
    tap(centre(prompt_button("Refuse")));
    seconds(0.6f);
    tap(centre("Canvas/PlayerSelectUI/ListBackdrop/List/Close"));
    seconds(0.8f);
    ASSERT_FALSE(list().open());

    // With the list gone, a press on the field trains again.
    down({540, 1100});
    for (int i = 0; i < 30; ++i) move({540, 1100});
    EXPECT_GT(Player::instance->clickCount, 0);
    up();
}
