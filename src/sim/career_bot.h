#pragma once
// The whole game played headless through its screen, as a person would: taps, holds and
// drags at the on-screen places of its objects, with the pauses a person leaves between
// them. The career simulator and the training measure build on it.
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/game_types.h"
#include "platform/app/runtime.h"
#include "sim/rhythm.h"

class Card;
class GameData;

// A fresh folder for one run's files, removed with it.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class CareerBot {
public:
    static constexpr int kSquadScene = 0;
    static constexpr int kMatchScene = 1;
    static constexpr int kPitchSlots = 11;

    // The game started on `folder` (a first start when it is empty).
    CareerBot(const std::filesystem::path& folder, uint64_t seed);
    ~CareerBot();

    // Minutes of the player's own time since the game started.
    float minutes() const { return static_cast<float>(frames_) / 3600.0f; }
    int scene();
    tl::Runtime& runtime() { return *runtime_; }

    // ----- the finger -----
    void frames(long n);
    void wait(float seconds) { frames(std::max(1L, std::lround(seconds * 60))); }
    void down(tl::Vec2 p);
    void move(tl::Vec2 p);
    void up();
    void tap(tl::Vec2 p);
    void hold(tl::Vec2 p, float seconds);
    void drag(tl::Vec2 a, tl::Vec2 b, float seconds);
    // An object's on-screen centre, in the top-left pixels the input takes.
    tl::Vec2 centre(const tl::Object& o);
    // Taps the object at `path`; false when there is none.
    bool tap_on(const char* path);
    // Waits a frame at a time until `done` holds or `seconds` have passed.
    template <class F>
    bool wait_for(F done, float seconds) {
        const long until = frames_ + std::lround(seconds * 60);
        while (frames_ < until) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    // Throws, naming the minute, unless `ok`.
    void ensure(bool ok, const char* what) const;

    // ----- the game's screens -----
    // Follows the first-run guide to its end, its match played to `match` and its
    // training to `training`; back on the squad screen with the bench put away.
    void follow_guide(const Rhythm& match, const Rhythm& training, uint64_t seed);
    // Plays the match screen to its end, then waits for the squad screen and its reward.
    void play_match_screen(const Rhythm& rhythm, uint64_t seed);
    int lastGoalsFor() const { return goalsFor_; }
    int lastGoalsAgainst() const { return goalsAgainst_; }
    // Opens the training of the card on pitch slot `slot`.
    void enter_training(int slot);
    // Works the training screen to `rhythm` for `seconds`.
    void work_training(const Rhythm& rhythm, float seconds);
    void leave_training();
    bool in_training() const;
    void close_bench();

private:
    void do_guide_step(const Rhythm& training);

    std::unique_ptr<tl::Runtime> runtime_;
    long frames_ = 0;
    int goalsFor_ = 0, goalsAgainst_ = 0;  // the last score the match screen showed
};

// What the squad screen shows, read from the game's own controllers.
namespace squad {
GameData& data();
// Past the first-run guide.
bool guided();
// The card on pitch slot `slot`, if one stands there.
Card* on_slot(int slot);
// The weakest player on the pitch (of one position, if given): his slot, -1 if none.
int weakest_slot(const PositionEnum* of = nullptr);
// The levels of every owned player, summed.
int levels();
int coins();
}  // namespace squad
