#pragma once
// The match scene on a fresh game, with the two teams' powers chosen by the test, and a
// finger that holds the screen anywhere in bursts.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/level_manager.h"
#include "game_fixture.h"
#include "match/end_match_enemy.h"
#include "match/end_match_player.h"
#include "match/match_ball.h"
#include "match/score_board.h"
#include "platform/anim/animator.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/io/analytics_client.h"

class MatchTest : public GameTest {
protected:
    static constexpr tl::Vec2 kFinger{540, 1100};

    // A fresh game taken to the match scene against an opponent of `enemy` power for a
    // team of `team` power, the way the match button goes there (the records saved
    // first), waiting for the first press of the first point.
    void start_match(int team = 11, int enemy = 9, int enemyPowerIndex = 0) {
        rt.reset();
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry);
        start(1, 0);
        GameData& d = data();
        d.tutorialComplete = true;
        d.currentPlayerPower = team;
        d.currentEnemyPower = enemy;
        d.enemyPowerIndex = enemyPowerIndex;
        LevelManager::instance->SaveData();
        rt->engine().load_scene(1);
        frames(2);
        ASSERT_EQ(rt->engine().active_scene_index(), 1);
        ASSERT_EQ(LevelManager::gamestate, GameState::BeforeStart);
    }

    // The match scene straight away on a fresh game, nothing on file: enough for what
    // happens within a point.
    void start_duel(int team, int enemy) {
        start(1, 1);
        data().currentPlayerPower = team;
        data().currentEnemyPower = enemy;
        rt->engine().load_scene(1);
        frames(2);
        ASSERT_EQ(LevelManager::gamestate, GameState::BeforeStart);
    }

    GameData& data() { return *LevelManager::instance->gameData; }
    EndMatchPlayer& runner() { return *EndMatchPlayer::instance; }
    EndMatchEnemy& enemy() { return *EndMatchEnemy::instance; }
    MAtchBall& ball() { return *MAtchBall::instance; }
    ScoreBoard& board() { return *ScoreBoard::instance; }
    static GameState state() { return LevelManager::gamestate; }

    // The finger goes down (seen next frame) and stays until release().
    void press() {
        rt->input().feed_pointer_down(kFinger);
        rt->step_frame();
    }
    void release() {
        rt->input().feed_pointer_up();
        rt->step_frame();
    }

    // A player's rhythm: hold for `hold` seconds, let go for `rest`, again and again; a
    // hold of 0 is a single tap and then nothing. Plays until the point is over.
    void play_point(float hold, float rest, float limit = 30) {
        press();
        if (hold <= 0) release();
        bool holding = hold > 0;
        float phase = 0, t = 0;
        while (state() == GameState::Normal && t < limit) {
            rt->step_frame();
            t += tl::Time::kFixedStep;
            phase += tl::Time::kFixedStep;
            if (holding && phase >= hold) {
                rt->input().feed_pointer_up();
                holding = false;
                phase = 0;
            } else if (!holding && hold > 0 && phase >= rest) {
                rt->input().feed_pointer_down(kFinger);
                holding = true;
                phase = 0;
            }
        }
        if (holding) release();
    }

    // Steps frames while `still()` holds, for at most `limit` seconds; true once it no
    // longer holds.
    template <class F>
    bool step_while(F still, float limit = 30) {
        for (float t = 0; still(); t += tl::Time::kFixedStep) {
            if (t >= limit) return false;
            rt->step_frame();
        }
        return true;
    }

    // The "Set" value of a model's controller (on its child 0).
    static int set_of(const tl::Object& model) {
        return model.child(0)->get_component<tl::Animator>()->get_integer("Set");
    }

    int count_log(const std::string& line) const {
        int n = 0;
        for (const auto& l : rt->engine().log().lines())
            if (l == line) ++n;
        return n;
    }
    int count_clip(const std::string& name) {
        int n = 0;
        for (const auto& c : rt->get<tl::Audio>().played())
            if (c.clip == "Sounds/" + name) ++n;
        return n;
    }

    // Every analytics event sent so far.
    std::vector<nlohmann::json> analytics() {
        rt->get<tl::AnalyticsClient>().flush();
        std::vector<nlohmann::json> events;
        std::ifstream in(file("analytics.jsonl"));
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) events.push_back(nlohmann::json::parse(line));
        return events;
    }
    int count_events(const std::string& name, const nlohmann::json& params) {
        int n = 0;
        for (const auto& e : analytics())
            if (e["event"] == name && e["params"] == params) ++n;
        return n;
    }
};
