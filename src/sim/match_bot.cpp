/*
 * Plays single matches headless, reusing one runtime for all of them. MatchBot writes the two
 * powers into the game's records and reloads the match scene; then in each frame MatchFinger feeds
 * the pointer and the runtime steps. The finger chooses its action from the game state
 * LevelManager holds, and the result is read from ScoreBoard.
 */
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

// Scrambles the pair into one seed, so neighbouring values of `b` give streams that look
// unrelated. The + 1 makes `b` = 0 shift `a` too.
uint64_t mix_seed(uint64_t a, uint64_t b) {
    uint64_t z = a + 0x9E3779B97F4A7C15ull * (b + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

MatchBot::MatchBot() : runtime_(std::make_unique<tl::Runtime>(bot_options())) {
    register_game(*runtime_);
    // Loaded only so that the controllers exist and their figures can be read; play loads the
    // scene again with its own powers.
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
    // The records are written before the scene loads, so the controllers start with them in place.
    data.tutorialComplete = true;
    data.currentPlayerPower = team;
    data.currentEnemyPower = opponent;
    runtime_->engine().load_scene_now(kMatchScene);
    runtime_->step_frame();  // every controller has started
}

MatchFinger::MatchFinger(tl::Input& input, const Rhythm& rhythm, uint64_t seed)
    : input_(input), rhythm_(rhythm), seed_(seed), beat_(seed) {}

void MatchFinger::down() {
    input_.feed_pointer_down(kFinger);
    holding_ = true;
}

void MatchFinger::up() {
    input_.feed_pointer_up();
    holding_ = false;
}

// Call once before each step of the game. `left_` counts down whichever phase is running: the
// pause before kick-off, a hold or a rest.
void MatchFinger::frame() {
    const float frame = tl::Time::kFixedStep;
    switch (LevelManager::gamestate) {
        case GameState::BeforeStart:
            if (holding_) up();
            if (!waiting_) {
                // Each point gets its own seed, so its draws do not depend on how many the point
                // before used up.
                beat_.set_seed(mix_seed(seed_, static_cast<uint64_t>(point_++)));
                left_ = beat_.range(kKickOffQuickest, kKickOffSlowest);
                waiting_ = true;
                waited_ = 0;
            } else if ((left_ -= frame) <= 0 && rhythm_.presses) {
                down();
                left_ = stray(beat_, rhythm_.hold);
                waiting_ = false;
            } else {
                // Also reached, on and on, by a rhythm that never presses; play gives up on the
                // growing wait.
                waited_ += frame;
            }
            break;
        case GameState::Normal:
            waiting_ = false;
            // The press made at kick-off is simply kept down.
            if (rhythm_.endless) break;
            // With a hold of 0 the kick-off press lifts on the first frame of play, and the branch
            // below never presses again.
            if (holding_ && (left_ -= frame) <= 0) {
                up();
                left_ = stray(beat_, rhythm_.rest);
            } else if (!holding_ && rhythm_.hold > 0 && (left_ -= frame) <= 0) {
                down();
                left_ = stray(beat_, rhythm_.hold);
            }
            break;
        default:
            // The point is over: the finger comes off.
            waiting_ = false;
            if (holding_) up();
            break;
    }
}

// Ends at game over, at the time limit or when the kick-off wait outlasts the patience. The score
// is read in all three cases, so an unfinished match reports the goals so far.
MatchOutcome MatchBot::play(const MatchSetup& setup, const Rhythm& rhythm) {
    load_match(setup.team, setup.opponent);
    const float frame = tl::Time::kFixedStep;
    MatchOutcome out;
    MatchFinger finger(runtime_->input(), rhythm, setup.seed);
    const long frames = static_cast<long>(setup.timeLimit / frame);
    for (long f = 1; f <= frames; ++f) {
        finger.frame();
        runtime_->step_frame();
        out.seconds = static_cast<float>(f) * frame;
        if (ScoreBoard::instance->gameOver) {
            out.finished = true;
            out.won = LevelManager::gamestate == GameState::Victory;
            break;
        }
        if (finger.waiting() && finger.waited() > MatchSetup::kKickOffPatience) break;
    }
    out.goalsFor = ScoreBoard::instance->myScoreInt;
    out.goalsAgainst = ScoreBoard::instance->enemyScoreInt;
    return out;
}
