#pragma once
// A simulated player in the real match scene: the match scene is loaded as the match
// button loads it, for the two powers given, and the bot's finger works the screen to a
// rhythm through the game's own input until the score board decides the match.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/app/runtime.h"
#include "platform/core/random.h"
#include "sim/rhythm.h"

struct MatchSetup {
    int team = 11;      // the player's team power
    int opponent = 9;   // the opponent's power
    uint64_t seed = 1;  // the bot's timing; the same seed plays the same beats
    // Seconds of game time after which a match that is still going is given up.
    float timeLimit = 600;
    // A bot that lets a point wait this long for its kick-off never kicks off: given up.
    static constexpr float kKickOffPatience = 30;
};

struct MatchOutcome {
    bool finished = false;  // the score board decided it within the time limit
    bool won = false;
    int goalsFor = 0;
    int goalsAgainst = 0;
    float seconds = 0;  // from the match scene's start to the decision (or the limit)
};

// What the match scene holds for every match: the paces the rules work with.
struct DuelFigures {
    float runnerPace = 0;   // the runner's base speed, units a second
    float tapPower = 0;     // speed gained a second while holding
    float recovery = 0;     // effort recovered a second while letting go
    float exhaustion = 0;   // seconds of effort that wear the runner out
    std::vector<float> opponentPaces;  // by difficulty
    std::vector<int> opponentPowers;   // the power table, match after match
    int goalTarget = 0;
};

// A finger working the match screen to a rhythm, one frame at a time: it presses to kick
// off each point after a moment, then holds and lets go to the rhythm's beats, and comes
// off when a point is over. Each point has beats of its own, drawn from the seed and the
// point's number, so a point plays the same beats against every opponent.
class MatchFinger {
public:
    MatchFinger(tl::Input& input, const Rhythm& rhythm, uint64_t seed);
    // Moves the finger for the coming frame, from the match's state now.
    void frame();
    // True while a point waits for a kick-off the rhythm will never give.
    bool waiting() const { return waiting_; }
    float waited() const { return waited_; }

private:
    void down();
    void up();

    tl::Input& input_;
    Rhythm rhythm_;
    uint64_t seed_;
    tl::Random beat_;
    int point_ = 0;
    bool holding_ = false, waiting_ = false;
    float left_ = 0;    // seconds until the finger's next move
    float waited_ = 0;  // seconds the current point has waited for its kick-off
};

// Two seeds folded into one, well spread (a match's seed and a point's number, ...).
uint64_t mix_seed(uint64_t a, uint64_t b);

// A headless game with nothing saved, ready to play one match after another; it owns
// the runtime (the game's controllers are one of each per thread).
class MatchBot {
public:
    MatchBot();
    ~MatchBot();
    MatchBot(const MatchBot&) = delete;
    MatchBot& operator=(const MatchBot&) = delete;

    const DuelFigures& figures() const { return figures_; }
    MatchOutcome play(const MatchSetup& setup, const Rhythm& rhythm);

private:
    void load_match(int team, int opponent);

    std::unique_ptr<tl::Runtime> runtime_;
    DuelFigures figures_;
};
