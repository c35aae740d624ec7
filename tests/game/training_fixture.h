#pragma once
// The training view under test: a player of the squad taken into training through the
// real screens, with helpers for the player list, the prompt and the sounds played.
#include <string>

#include "drill_fixture.h"
#include "platform/audio/audio.h"
#include "team/player_bar.h"
#include "team/player_select_ui.h"
#include "training/football_panel.h"

class TrainingTest : public DrillTest {
protected:
    static constexpr const char* kList = "Canvas/PlayerSelectUI/ListBackdrop/List";
    static constexpr const char* kPrompt = "Canvas/PlayerSelectUI/PromptBackdrop/Prompt";

    static PlayerSelectUI& list() { return *PlayerSelectUI::instance; }
    static FootballPanel& screen() { return *FootballPanel::instance; }
    static const std::shared_ptr<CardData>& roster_entry(int i) {
        return LevelManager::instance->allCards->at(static_cast<size_t>(i));
    }
    // The list's row showing roster entry i.
    static PlayerBar& row_of(int index) {
        for (auto& bar : list().barsInPanel)
            if (bar->savedData->indexInManager == index) return *bar;
        ADD_FAILURE() << "no row for " << index;
        return *list().barsInPanel.front();
    }
    tl::Object& prompt_button(const char* name) { return *find(std::string(kPrompt) + "/Buttons/" + name); }

    // PLAYERS on the training screen, and the list's opening.
    void open_list_from_training() {
        tap(centre("Canvas/TrainingScreen/Players"));
        seconds(0.6f);
        ASSERT_TRUE(list().open());
    }
    // A row's prompt, opened by a tap on the row and left to finish growing.
    void prompt_for(int index) {
        tap(centre(row_of(index).object()));
        seconds(0.6f);
    }

    // A drill ball of a type (0 plain, 1 water, 2 gold) beside a model, for a test to pay
    // experience with by hand.
    Ball& ball_of_type(int type, int index) {
        LevelManager& level = *LevelManager::instance;
        const tl::Ref<tl::Object> templ = type == 0 ? level.ballObj : type == 1 ? level.waterBallObj : level.goldBallObj;
        return *tl::engine().instantiate(*templ, &model(index)).get_component<Ball>();
    }

    size_t sound_mark() { return rt->get<tl::Audio>().played().size(); }
    int played_since(size_t mark, const std::string& clip) {
        const auto& played = rt->get<tl::Audio>().played();
        int n = 0;
        for (size_t i = mark; i < played.size(); ++i) n += played[i].clip == "Sounds/" + clip;
        return n;
    }
};
