/*
 * Runs the game headless and plays it through its pointer input, as a finger would. The bot owns
 * the runtime; its presses and drags step the game through frames(), which also counts the time
 * played. The guide, match and training routines build on these: they look up live objects, tap
 * their centres, and throw through ensure() when the game does not get where it should. The squad
 * functions read the game's state through its singletons, so they need a scene in which those
 * exist.
 */
#include "sim/career_bot.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "match/score_board.h"
#include "platform/core/engine.h"
#include "scenes/game_scenes.h"
#include "sim/match_bot.h"
#include "team/card.h"
#include "team/card_panel.h"
#include "team/positions.h"
#include "team/positions_mom.h"
#include "training/player.h"
#include "tutorial/tutorial_input_handler.h"
#include "tutorial/tutorial_panel.h"

namespace {

// Buttons no controller holds, named as the screens build them.
constexpr const char* kTrainingCardTrain = "Canvas/UIMain/TrainingCard/Train";
constexpr const char* kDoneButton = "Canvas/TrainingScreen/Exit";
constexpr const char* kBenchClose = "Canvas/UIMain/CardPanel/Frame/Close";
// Where a finger holds the training and match screens: the middle, clear of buttons.
constexpr tl::Vec2 kHoldSpot{540, 1000};
// A step of the guide that has not moved on after this long is pressed again.
constexpr float kGuidePatience = 8;

}  // namespace

// mkdtemp writes the folder's real name over the six X's in place, which is why the pattern is a
// string of its own and is copied to path_ afterwards.
ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "touchline-career-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error(std::string("no scratch folder: ") + std::strerror(errno));
    path_ = pattern;
}

// With an error code given, a folder that cannot be removed does not throw out of the destructor.
ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

CareerBot::CareerBot(const std::filesystem::path& folder, uint64_t seed) {
    tl::RuntimeOptions o;
    o.headless = true;
    o.seed = seed;
    o.data_dir = folder;
    runtime_ = std::make_unique<tl::Runtime>(o);
    register_game(*runtime_);
    runtime_->engine().load_scene_now(kSquadScene);
    frames(2);
}

CareerBot::~CareerBot() = default;

int CareerBot::scene() { return runtime_->engine().active_scene_index(); }

// Seconds become frames at 60 to one throughout this code. A count of zero or less does nothing,
// which work_training relies on when its time has run out.
void CareerBot::frames(long n) {
    for (long i = 0; i < n; ++i) {
        runtime_->step_frame();
        ++frames_;
    }
}

// The frame after the event lets the game see it before the next one is fed; a tap therefore takes
// two frames.
void CareerBot::down(tl::Vec2 p) {
    runtime_->input().feed_pointer_down(p);
    frames(1);
}
void CareerBot::move(tl::Vec2 p) {
    runtime_->input().feed_pointer_move(p);
    frames(1);
}
void CareerBot::up() {
    runtime_->input().feed_pointer_up();
    frames(1);
}
void CareerBot::tap(tl::Vec2 p) {
    down(p);
    up();
}
void CareerBot::hold(tl::Vec2 p, float seconds) {
    down(p);
    wait(seconds);
    up();
}
void CareerBot::drag(tl::Vec2 a, tl::Vec2 b, float seconds) {
    down(a);
    // One second makes 60 moves, the fifteenth a quarter of the way. At least one step keeps the
    // divisor above zero and brings the finger to b.
    const int steps = std::max(1, static_cast<int>(seconds * 60));
    for (int i = 1; i <= steps; ++i) move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
    up();
}

// World heights grow upwards and pointer heights downwards, hence the subtraction: on a screen
// 2000 high, a rect with y 100 and height 200 has its centre at pointer height 1800.
tl::Vec2 CareerBot::centre(const tl::Object& o) {
    const float height = runtime_->screen_size().y;
    if (!o.rect()) return {o.position().x, height - o.position().y};
    const tl::Rect r = o.rect()->world_rect();
    return {r.x + r.w * 0.5f, height - (r.y + r.h * 0.5f)};
}

// True means that the object was found and tapped, not that it was active or took the tap; callers
// check the outcome themselves.
bool CareerBot::tap_on(const char* path) {
    tl::Object* o = runtime_->engine().find_path(path);
    if (!o) return false;
    tap(centre(*o));
    return true;
}

// Inside a career the exception ends up in Career::play, which keeps the text as the run's
// failure, minute included.
void CareerBot::ensure(bool ok, const char* what) const {
    if (!ok) throw std::runtime_error(std::string(what) + " at minute " + std::to_string(minutes()));
}

// ----- the first-run guide ----------------------------------------------------------------

void CareerBot::follow_guide(const Rhythm& match, const Rhythm& training, uint64_t seed) {
    const float giveUp = minutes() + 20;
    int lastStep = -1;
    float shownSince = 0;
    while (!squad::guided() || TutorialPanel::instance) {
        ensure(minutes() < giveUp, "the first-run guide did not end");
        if (scene() == kMatchScene) {
            play_match_screen(match, seed);
            continue;
        }
        TutorialPanel* panel = TutorialPanel::instance.get();
        if (!panel) {
            wait(0.2f);
            continue;
        }
        const int step = panel->tutorialState;
        // The step's number is also the index of its child under the panel. Until that child is
        // shown, a press would come too early.
        tl::Object* shown = step < panel->object().child_count() ? panel->object().child(step) : nullptr;
        if (!shown || !shown->active_self()) {
            wait(0.1f);
            continue;
        }
        // A step is pressed once when it first shows, and again when eight seconds have gone by
        // without a change. shownSince is in minutes, hence the 60.
        if (step != lastStep) {
            lastStep = step;
            shownSince = minutes();
            wait(0.8f);  // reads the words
        } else if ((minutes() - shownSince) * 60 < kGuidePatience) {
            wait(0.1f);
            continue;
        } else {
            shownSince = minutes();  // the press did not count: once more
        }
        do_guide_step(training);
        // The panel may be gone or the scene changed by the time this is asked, so the instance is
        // tested before its state is read.
        wait_for([&] { return !TutorialPanel::instance || scene() != kSquadScene ||
                              TutorialPanel::instance->tutorialState != step; },
                 kGuidePatience);
    }
    // The guide ends in training.
    leave_training();
    close_bench();
}

void CareerBot::do_guide_step(const Rhythm& training) {
    TutorialPanel& panel = *TutorialPanel::instance;
    tl::Object& step = *panel.object().child(panel.tutorialState);
    const TutorialInputHandler* handler = step.get_component<TutorialInputHandler>();
    const tl::Vec2 area = centre(panel.currentArea->object());
    if (handler && handler->dragCard) {
        tl::Object* goal = handler->fingerToGo ? handler->fingerToGo.get()
                                               : (step.child_count() > 3 ? step.child(3) : nullptr);
        ensure(goal != nullptr, "the guide's drag has no goal");
        drag(area, centre(*goal), 1.0f);
    } else if (handler && handler->startTrain) {
        work_training(training, 4);  // as the guide says: hold to train harder
    } else if (handler && (handler->changeStateInstant || handler->finalState)) {
        // These steps do not depend on where the tap lands, so it goes to the spot that is clear
        // of buttons.
        tap(kHoldSpot);
    } else {
        tap(area);
    }
}

// ----- the match ----------------------------------------------------------------------------

void CareerBot::play_match_screen(const Rhythm& rhythm, uint64_t seed) {
    MatchFinger finger(runtime_->input(), rhythm, seed);
    const float giveUp = minutes() + 15;
    while (scene() == kMatchScene) {
        ensure(minutes() < giveUp, "a match did not end");
        // The score is copied before each frame, so the last reading is still there when the match
        // scene and its board have gone.
        if (ScoreBoard::instance) {
            goalsFor_ = ScoreBoard::instance->myScoreInt;
            goalsAgainst_ = ScoreBoard::instance->enemyScoreInt;
        }
        finger.frame();
        frames(1);
    }
    // The match can end in the middle of a hold; the finger is lifted so that it is not still down
    // on the squad screen.
    runtime_->input().feed_pointer_up();
    wait(3.0f);  // the squad screen opens and the win pays
}

// ----- training -----------------------------------------------------------------------------

void CareerBot::enter_training(int slot) {
    Card* card = squad::on_slot(slot);
    ensure(card != nullptr, "no player on the slot to train");
    tap(centre(card->object()));
    wait(1.0f);
    ensure(tap_on(kTrainingCardTrain), "no TRAIN button");
    wait(2.0f);
}

void CareerBot::work_training(const Rhythm& r, float seconds) {
    const long until = frames_ + std::lround(seconds * 60);
    if (!r.presses || (r.hold <= 0 && !r.endless)) {
        frames(until - frames_);
        return;
    }
    if (r.endless) {
        down(kHoldSpot);
        // The press and the release take a frame each: 4 seconds are 240 frames, 1 + 238 + 1.
        frames(std::max(0L, until - frames_ - 1));
        up();
        return;
    }
    while (frames_ < until) {
        // Holding 2 seconds and resting 1 makes rounds of 120 and 60 frames, press and release
        // included, so 60 seconds hold 20 rounds. The last hold is cut to the frames left; the
        // least press and rest can still run two frames over.
        const long hold = std::min(std::max(1L, std::lround(r.hold * 60)), until - frames_);
        down(kHoldSpot);
        frames(std::max(0L, hold - 2));
        up();
        frames(std::min(std::max(1L, std::lround(r.rest * 60)), std::max(1L, until - frames_)));
    }
}

void CareerBot::leave_training() {
    // A press the screen was not ready for (a guide step still closing) is pressed again.
    for (int tries = 0; tries < 3 && in_training(); ++tries) {
        tl::Object* done = runtime_->engine().find_path(kDoneButton);
        ensure(done != nullptr, "no DONE button");
        tap(centre(*done));
        wait(2.0f);
    }
    ensure(!in_training(), "DONE did not leave training");
}

bool CareerBot::in_training() const {
    // Resting counts as training too, so leave_training does not stop while the player is merely
    // getting his breath back.
    return Player::instance && (Player::instance->currentlyTraining || Player::instance->Resting());
}

void CareerBot::close_bench() {
    if (CardPanel::instance && CardPanel::instance->isOpen) {
        tap_on(kBenchClose);
        wait(0.8f);
    }
}

// ----- the squad ------------------------------------------------------------------------------

namespace squad {

GameData& data() { return *LevelManager::instance->gameData; }

// The instance is tested first, since follow_guide asks this in whatever scene is up.
bool guided() { return LevelManager::instance && data().tutorialComplete; }

Card* on_slot(int slot) {
    if (!PositionsMom::instance || slot < 0 || slot >= static_cast<int>(PositionsMom::instance->allPositions.size()))
        return nullptr;
    const auto& position = PositionsMom::instance->allPositions[static_cast<size_t>(slot)];
    // The card on a slot is its position's first child; an empty slot gives null, as a number out
    // of range does.
    if (!position || position->object().child_count() == 0) return nullptr;
    return position->object().child(0)->get_component<Card>();
}

// A null `of` takes players of all positions. On a tie the lower slot stays, as a later one must
// be strictly weaker; -1 means that no card matched.
int weakest_slot(const PositionEnum* of) {
    int best = -1, rating = 0;
    for (int s = 0; s < CareerBot::kPitchSlots; ++s) {
        const Card* c = on_slot(s);
        if (!c || (of && c->cardData->playPos != *of)) continue;
        if (best < 0 || c->cardData->overall < rating) best = s, rating = c->cardData->overall;
    }
    return best;
}

// Sums over the owned players, bench included, so a signing raises it as training does; Career
// resets its base line after the shop for that reason.
int levels() {
    int sum = 0;
    for (const auto& c : *LevelManager::instance->allCards)
        if (c->isOwnedByPlayer) sum += c->currentLevel;
    return sum;
}

int coins() { return GameManager::TotalCoin(); }

}  // namespace squad
