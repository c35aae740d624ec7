#include "sim/match_bot.h"

#include "core/level_asset_create.h"
#include "core/level_manager.h"
#include "match/end_match_enemy.h"
#include "match/end_match_player.h"
#include "match/score_board.h"
#include "platform/core/random.h"
#include "platform/io/resources.h"
#include "scenes/game_scenes.h"

namespace {

constexpr int kMatchScene = 1;
// Anywhere on the screen: the match reads the pointer, not a button.
constexpr tl::Vec2 kFinger{540, 1100};

tl::RuntimeOptions bot_options() {
    tl::RuntimeOptions o;
    o.headless = true;  // no window, no sound device, nothing drawn
    o.seed = 1;
    return o;  // no data folder: nothing is read or saved
}

// One hold or one breath, never quite the rhythm's length.
float stray(tl::Random& random, float seconds) {
    return seconds * random.range(1 - kRhythmJitter, 1 + kRhythmJitter);
}

}  // namespace

uint64_t mix_seed(uint64_t a, uint64_t b) {
    uint64_t z = a + 0x9E3779B97F4A7C15ull * (b + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

MatchBot::MatchBot() : runtime_(std::make_unique<tl::Runtime>(bot_options())) {
    register_game(*runtime_);
    load_match(11, 9);
    const EndMatchPlayer& runner = *EndMatchPlayer::instance;
    figures_.runnerPace = runner.firstSpeed;
    figures_.tapPower = runner.myTapPow;
    figures_.recovery = runner.dinlenmeHizi;
    figures_.exhaustion = EndMatchPlayer::kExhaustedStamina;
    figures_.opponentPaces = EndMatchEnemy::instance->diffLevels;
    figures_.opponentPowers = LevelManager::instance->enemyDifficulties;
    figures_.goalTarget = ScoreBoard::instance->goalsToEndMatch;
}

MatchBot::~MatchBot() = default;

// The match scene afresh, as the match button leaves the records: a player past the
// first-run guide with these two powers.
void MatchBot::load_match(int team, int opponent) {
    auto asset = runtime_->get<tl::Resources>().get<LevelAssetCreate>("Scriptables/LevelAsset");
    GameData& data = *asset->gameData;
    data.tutorialComplete = true;
    data.currentPlayerPower = team;
    data.currentEnemyPower = opponent;
    runtime_->engine().load_scene_now(kMatchScene);
    runtime_->step_frame();  // every controller has started
}

MatchOutcome MatchBot::play(const MatchSetup& setup, const Rhythm& rhythm) {
    load_match(setup.team, setup.opponent);
    tl::Input& input = runtime_->input();
    const float frame = tl::Time::kFixedStep;
    MatchOutcome out;

    tl::Random beat(setup.seed);
    int point = 0;
    bool holding = false, waiting = false;
    float left = 0;    // seconds until the finger's next move
    float waited = 0;  // seconds the current point has waited for its kick-off
    auto down = [&] {
        input.feed_pointer_down(kFinger);
        holding = true;
    };
    auto up = [&] {
        input.feed_pointer_up();
        holding = false;
    };

    const long frames = static_cast<long>(setup.timeLimit / frame);
    for (long f = 1; f <= frames; ++f) {
        switch (LevelManager::gamestate) {
            case GameState::BeforeStart:
                if (holding) up();
                if (!waiting) {
                    // Each point has beats of its own, so a point plays the same beats
                    // against every opponent.
                    beat.set_seed(mix_seed(setup.seed, static_cast<uint64_t>(point++)));
                    left = beat.range(kKickOffQuickest, kKickOffSlowest);
                    waiting = true;
                    waited = 0;
                } else if ((left -= frame) <= 0 && rhythm.presses) {
                    down();
                    left = stray(beat, rhythm.hold);
                    waiting = false;
                }
                break;
            case GameState::Normal:
                waiting = false;
                if (rhythm.endless) break;
                if (holding && (left -= frame) <= 0) {
                    up();
                    left = stray(beat, rhythm.rest);
                } else if (!holding && rhythm.hold > 0 && (left -= frame) <= 0) {
                    down();
                    left = stray(beat, rhythm.hold);
                }
                break;
            default:
                // The point is over: the finger comes off.
                waiting = false;
                if (holding) up();
                break;
        }
        runtime_->step_frame();
        out.seconds = static_cast<float>(f) * frame;
        if (ScoreBoard::instance->gameOver) {
            out.finished = true;
            out.won = LevelManager::gamestate == GameState::Victory;
            break;
        }
        if (waiting && (waited += frame) > MatchSetup::kKickOffPatience) break;
    }
    out.goalsFor = ScoreBoard::instance->myScoreInt;
    out.goalsAgainst = ScoreBoard::instance->enemyScoreInt;
    return out;
}
