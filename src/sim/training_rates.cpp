/*
 * Plays the training screen with a bot for each pairing of position and gesture and reports what
 * the card gained. A pairing is one numbered job with a folder, a bot and a derived seed of its
 * own, and run_jobs spreads the jobs over threads. The job number encodes the pairing, so the
 * runner and the collecting callback must decode it alike.
 */
#include "sim/training_rates.h"

#include <nlohmann/json.hpp>

#include "core/level_manager.h"
#include "sim/career.h"
#include "sim/career_bot.h"
#include "sim/match_bot.h"
#include "sim/workers.h"
#include "team/card.h"

namespace {

// The first-run squad's slot for each position: keeper, a defender, a midfielder, a
// striker the guide has not trained.
constexpr int kSlotOf[4] = {9, 5, 1, 0};  // by PositionEnum: Atk, Mid, Def, GK

// Experience since level 1 of a first-run card, whose level L needs 10 L.
int earned(const CardData& c) { return 5 * c.currentLevel * (c.currentLevel - 1) + c.currentExp; }

// Takes differences around the training alone, so what the guide already gave the card is not
// counted.
TrainingRate measure(PositionEnum position, const Rhythm& gesture, float minutes, uint64_t seed) {
    const ScratchFolder folder;
    CareerBot bot(folder.path(), seed);
    bot.follow_guide(*rhythm_named("steady"), taught_training_rhythm(), seed);
    const int slot = kSlotOf[static_cast<int>(position)];
    Card* card = squad::on_slot(slot);
    bot.ensure(card && card->cardData->playPos == position, "the first-run squad has changed its slots");
    // A reference, not a copy: the reads after the training have to see the changed record.
    const CardData& record = *card->cardData;
    // earned() gives one running total, so level-ups do not upset the difference: level 2 with 5
    // is 15, level 4 with 0 is 60, a gain of 45.
    const int levelBefore = record.currentLevel, expBefore = earned(record), coinsBefore = squad::coins();
    bot.enter_training(slot);
    bot.work_training(gesture, minutes * 60);
    TrainingRate r;
    r.position = position;
    r.gesture = gesture;
    r.expPerMinute = (earned(record) - expBefore) / minutes;
    r.levelUps = record.currentLevel - levelBefore;
    r.coins = squad::coins() - coinsBefore;
    bot.leave_training();
    return r;
}

}  // namespace

const std::vector<Rhythm>& training_gestures() {
    // Built once on the first call and then shared by the workers as constant data. The order
    // decides the job numbers and the table's columns.
    static const std::vector<Rhythm> gestures = {
        {"idle", 0, 0, false, false},
        {"holding", 0, 0, true, true},
        taught_training_rhythm(),
        // Six taps a second, each a fifteenth of a second long.
        {"taps", 0.07f, 0.1f, true, false},
    };
    return gestures;
}

std::vector<TrainingRate> measure_training(float minutes, uint64_t seed, int workers) {
    const auto& gestures = training_gestures();
    // Sized in advance, so a result can be stored by its job number in whatever order the jobs
    // finish.
    std::vector<TrainingRate> rates(4 * gestures.size());
    JobCallbacks callbacks;
    callbacks.startWorker = [&]() -> JobRunner {
        return [&](size_t job, const JobTick&) {
            // With four gestures, job 6 is position 1 (6 / 4) with gesture 2 (6 % 4). The seed
            // depends on the job number and not on the worker.
            const auto position = static_cast<PositionEnum>(job / gestures.size());
            const TrainingRate r = measure(position, gestures[job % gestures.size()], minutes, mix_seed(seed, job));
            return nlohmann::json{r.expPerMinute, r.levelUps, r.coins}.dump();
        };
    };
    // Runs on the calling thread, so `rates` needs no lock. The array is read by index in the
    // order the runner wrote it.
    callbacks.finished = [&](size_t job, const std::string& result) {
        const auto j = nlohmann::json::parse(result);
        TrainingRate& r = rates[job];
        r.position = static_cast<PositionEnum>(job / gestures.size());
        r.gesture = gestures[job % gestures.size()];
        r.expPerMinute = j[0].get<double>();
        r.levelUps = j[1].get<int>();
        r.coins = j[2].get<int>();
    };
    run_jobs(rates.size(), workers, callbacks);
    return rates;
}
