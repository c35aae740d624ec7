#include "scenes/match_scene.h"

#include "audio/game_audio_source.h"
#include "core/game_manager.h"
#include "core/level_manager.h"
#include "core/transition_input_blocker.h"
#include "match/end_match_player.h"
#include "match/score_board.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "scenes/transition_clips.h"
#include "scenes/ui_kit.h"
#include "settings/analytics_manager.h"
#include "settings/ui_scaler.h"

void build_match_scene(tl::Engine& engine, tl::Scene&) {
    engine.create_object("GameManager").add_component<GameManager>();
    engine.create_object("GameAudioSource").add_component<GameAudioSource>();
    engine.create_object("AnalyticsManager").add_component<AnalyticsManager>();
    engine.create_object("LevelManager").add_component<LevelManager>().isInXdScene = true;

    tl::Object& canvas = tl::create_canvas(engine, "Canvas");
    canvas.add_component<UIScaler>();
    tl::Object& board = kit::place(canvas, "ScoreBoard", {0.5f, 1}, {0, -120}, {600, 140});
    kit::panel(board, kit::colors::night, 40, true);
    tl::Object& score = kit::fill(board, "Score");
    auto& text = kit::label(score, "0 - 0", 72, kit::colors::paper, tl::TextAnchor::MiddleCenter, true);
    board.add_component<ScoreBoard>().scoreText = text;
    engine.create_object("Runner").add_component<EndMatchPlayer>();

    tl::Object& blocker = kit::fill(canvas, "TransitionBlocker");
    auto& img = blocker.add_component<tl::Image>();
    img.set_color(tl::Color::clear());
    blocker.add_component<TransitionInputBlocker>();
    build_transition(canvas, true);
}
