/*
 * Plays whole careers of the game with a bot and boils them down to figures. play_career gives a
 * Career a bot on a fresh data folder; the Career follows the guide, then repeats training, shop
 * and match until the minutes are up, filling one CareerRun. run_careers spreads habits times
 * careers over workers, gets the runs back as JSON text and files them by job number. summarise
 * reads a set of runs up to a horizon. A failed check throws inside the career, and Career::play
 * turns it into the run's failure text.
 */
#include "sim/career.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "match/end_match_enemy.h"
#include "platform/core/engine.h"
#include "platform/ui/scroll_rect.h"
#include "shop/new_shop_panel.h"
#include "shop/shop_card.h"
#include "sim/career_bot.h"
#include "sim/match_bot.h"
#include "sim/workers.h"
#include "team/card.h"
#include "team/card_panel.h"
#include "team/positions.h"
#include "team/positions_mom.h"
#include "team/side_panels_parent.h"

namespace {

constexpr const char* kPlayButton = "Canvas/UIMain/MatchPanel/Body/Play";
constexpr const char* kShopClose = "Canvas/UIMain/NewShopPanel/Market/Header/Close";
// The bot trains one player at most this long before it looks for the weakest again.
constexpr float kTrainingSpell = 60;

// One career: the guide, then training, the shop and a match, again and again.
class Career {
public:
    Career(CareerBot& bot, const Habit& habit, const std::vector<Rhythm>& matchRhythms, float minutes, uint64_t seed,
           const std::function<void()>& tick)
        : bot_(bot), habit_(habit), matchRhythms_(matchRhythms), minutes_(minutes), seed_(seed), tick_(tick) {
        run_.habit = habit;
        run_.seed = seed;
    }

    // The horizon is tested between rounds, so a round begun at minute 119.9 of 120 is played to
    // its end and the run's minutes can exceed the horizon. An exception ends the career but not
    // the caller: the matches and progress gathered so far are returned with it.
    CareerRun play() {
        try {
            // The guide uses up match number 0, so the matches after it draw their seeds from 1, 2
            // and on.
            const uint64_t seed = match_seed();
            bot_.follow_guide(rhythm_for(seed), habit_.training, seed);
            // The ratings the guide leaves behind are the base line; without it the whole squad's
            // levels would count as level-ups at the first look.
            levels_ = squad::levels();
            run_.guideMinutes = bot_.minutes();
            while (bot_.minutes() < minutes_) {
                if (habit_.trainingMinutes > 0) train(habit_.trainingMinutes * 60);
                const ShopVisit visit = shop();
                play_match(visit);
                tick_minutes(bot_.minutes());
            }
        } catch (const std::exception& e) {
            run_.failure = e.what();
        }
        // Gives the ticks still owed, after a failure too, so that a career of 120 minutes makes
        // 120 ticks however it ended and a caller's total adds up.
        tick_minutes(minutes_);
        run_.minutes = bot_.minutes();
        return run_;
    }

private:
    struct ShopVisit {
        int offers = 0, cheapest = 0;
        bool couldAfford = false;
    };

    // One tick for every whole minute of play up to `upTo`, none past the career's end.
    void tick_minutes(float upTo) {
        // With 5 ticks given, a call at minute 7.9 gives two more; one at minute 123 of a
        // 120-minute career stops at 120.
        const int whole = static_cast<int>(std::min(upTo, minutes_));
        for (; ticked_ < whole; ++ticked_)
            if (tick_) tick_();
    }

    uint64_t match_seed() { return mix_seed(seed_, static_cast<uint64_t>(matchNumber_++)); }
    const Rhythm& rhythm_for(uint64_t matchSeed) const {
        // The same match seed picks the same rhythm again. The list's size is the divisor, so it
        // must hold at least one rhythm.
        return matchRhythms_.at(static_cast<size_t>(mix_seed(matchSeed, 7) % matchRhythms_.size()));
    }

    // A rating raised by training since the last look is progress.
    void note_progress() {
        const int levels = squad::levels();
        if (levels > levels_) {
            // A rise from 310 to 313 adds three level-ups but a single progress entry, since
            // progress records moments and not amounts.
            levelUps_ += levels - levels_;
            run_.progress.push_back(bot_.minutes());
        }
        levels_ = levels;
    }

    // Entering and leaving run on the same clock and cost about five seconds a spell, so two
    // minutes make one spell of 60 seconds and one of some 52. The weakest slot is looked up anew
    // each time, as the last spell may have lifted that player above another.
    void train(float seconds) {
        const float end = bot_.minutes() + seconds / 60;
        while (bot_.minutes() < end) {
            const int slot = squad::weakest_slot();
            bot_.ensure(slot >= 0, "no player on the pitch");
            bot_.enter_training(slot);
            // If entering has used up the last seconds, the span is negative; a rhythm of separate
            // presses then does nothing.
            bot_.work_training(habit_.training, std::min(kTrainingSpell, (end - bot_.minutes()) * 60));
            bot_.leave_training();
            note_progress();
        }
    }

    // ----- the shop -----------------------------------------------------------------------

    static ShopVisit look_at_shop() {
        ShopVisit v;
        for (const auto& offer : NewShopPanel::instance->cardsInShop) {
            // BuyCard and SetCardUnbuyable both switch the button off, so this passes over bought
            // offers and positions with nobody left alike.
            if (!offer || !offer->buyButton->interactable()) continue;
            ++v.offers;
            if (v.cheapest == 0 || offer->cardValue < v.cheapest) v.cheapest = offer->cardValue;
            if (offer->cardValue <= squad::coins()) v.couldAfford = true;
        }
        return v;
    }

    // The offer a player would pick: the best rating the coins pay for, then the cheaper.
    static ShopCard* best_affordable() {
        // With 500 coins, a 54 at 600 is passed over, and of two 52s at 300 and 280 the second
        // wins. Null, when nothing can be paid for, ends the buying loop in shop().
        ShopCard* best = nullptr;
        for (const auto& offer : NewShopPanel::instance->cardsInShop) {
            if (!offer || !offer->buyButton->interactable() || offer->cardValue > squad::coins()) continue;
            if (!best || offer->overall > best->overall ||
                (offer->overall == best->overall && offer->cardValue < best->cardValue))
                best = offer.get();
        }
        return best;
    }

    // The visit is taken before anything is bought, so the match record shows the shop as the
    // player found it. When the coins pay for nothing, the shop is not even opened.
    ShopVisit shop() {
        bot_.wait(0.5f);
        const ShopVisit visit = look_at_shop();
        if (!visit.couldAfford) return visit;
        bot_.tap(bot_.centre(SidePanelsParent::instance->shopBut->object()));
        bot_.wait(1.0f);
        std::vector<int> signings;
        // A purchase switches its offer's button off, so the choice shrinks each time round. One
        // that did not go through throws below; otherwise the same offer would be picked again
        // without end.
        while (ShopCard* offer = best_affordable()) {
            const int index = offer->savedIndex;
            bot_.tap(bot_.centre(offer->object()));
            bot_.wait(0.8f);
            bot_.tap(bot_.centre(NewShopPanel::instance->button->object()));
            bot_.wait(4.5f);  // the purchase screen shows the new player
            bot_.ensure(LevelManager::instance->allCards->at(static_cast<size_t>(index))->isOwnedByPlayer,
                        "a purchase did not go through");
            signings.push_back(index);
            ++signings_;
            run_.progress.push_back(bot_.minutes());
        }
        bot_.ensure(bot_.tap_on(kShopClose), "no shop close button");
        bot_.wait(1.0f);
        for (int index : signings) field(index);
        // BuyCard marks the player as owned, so squad::levels() now holds his whole level: without
        // this line a signing of 55 would pass for 55 level-ups.
        levels_ = squad::levels();  // a signing's level is no training
        return visit;
    }

    // Puts a new signing on the pitch in place of the weakest of his position, if he is
    // better.
    void field(int index) {
        const CardData& record = *LevelManager::instance->allCards->at(static_cast<size_t>(index));
        const PositionEnum pos = record.playPos;
        const int slot = squad::weakest_slot(&pos);
        // An equal rating leaves the signing on the bench. on_slot finds a card here, since
        // weakest_slot has just read one from that slot.
        if (slot < 0 || squad::on_slot(slot)->cardData->overall >= record.overall) return;
        CardPanel& bench = *CardPanel::instance;
        if (!bench.isOpen) {
            bot_.tap(bot_.centre(SidePanelsParent::instance->benchBut->object()));
            bot_.wait(0.8f);
        }
        const auto& hand = bench.cardsInContent;
        const auto it = std::find_if(hand.begin(), hand.end(),
                                     [&](const tl::Ref<Card>& c) { return c && c->cardData->indexInManager == index; });
        bot_.ensure(it != hand.end(), "a new signing is not on the bench");
        // Position 0 is the start of the hand and 1 its end: the third card of five gets 2 / 4 =
        // 0.5. A single card would make the divisor zero.
        if (hand.size() > 1) {
            // Scrolled so that he is in view.
            bench.scrollRect->set_horizontal_normalized_position(static_cast<float>(it - hand.begin()) /
                                                                 static_cast<float>(hand.size() - 1));
            bot_.wait(0.3f);
        }
        bot_.drag(bot_.centre((*it)->object()),
                  bot_.centre(PositionsMom::instance->allPositions[static_cast<size_t>(slot)]->object()), 1.0f);
        bot_.wait(0.8f);
        bot_.close_bench();
    }

    // ----- the match ----------------------------------------------------------------------

    void play_match(const ShopVisit& visit) {
        CareerMatch m;
        m.team = squad::data().currentPlayerPower;
        m.opponent = squad::data().currentEnemyPower;
        m.difficulty = EndMatchEnemy::DifficultFor(m.team - m.opponent);
        m.offers = visit.offers;
        m.cheapestOffer = visit.cheapest;
        m.couldAfford = visit.couldAfford;
        const int wins = GameManager::MatchWonCount();
        bot_.tap(bot_.centre(SidePanelsParent::instance->matchBut->object()));
        bot_.wait(1.0f);
        bot_.ensure(bot_.tap_on(kPlayButton), "no PLAY button");
        // tap_on reports merely that the button was found, so the scene change is what proves that
        // the match began.
        bot_.ensure(bot_.wait_for([&] { return bot_.scene() == CareerBot::kMatchScene; }, 10),
                    "the match did not start");
        const uint64_t seed = match_seed();
        bot_.play_match_screen(rhythm_for(seed), seed);
        bot_.ensure(bot_.scene() == CareerBot::kSquadScene, "the squad screen did not come back");
        // play_match_screen has already waited for the win to pay, so the win count and the coins
        // read here include this match.
        m.won = GameManager::MatchWonCount() > wins;
        m.goalsFor = bot_.lastGoalsFor();
        m.goalsAgainst = bot_.lastGoalsAgainst();
        m.minute = bot_.minutes();
        m.coins = squad::coins();
        m.signings = signings_;
        note_progress();
        m.levelUps = levelUps_;
        run_.matches.push_back(m);
    }

    CareerBot& bot_;
    Habit habit_;
    std::vector<Rhythm> matchRhythms_;
    float minutes_;
    uint64_t seed_;
    std::function<void()> tick_;
    int ticked_ = 0;
    CareerRun run_;
    // levels_ is the rating sum at the last look; the other two are running totals that go into
    // each match record as they stand.
    int levels_ = 0, levelUps_ = 0, signings_ = 0;
    int matchNumber_ = 0;
};

}  // namespace

Rhythm taught_training_rhythm() { return {"taught", 2.0f, 1.0f, true, false}; }

const std::vector<Habit>& named_habits() {
    static const std::vector<Habit> habits = {
        {"never", 0, taught_training_rhythm()},
        {"1min", 1, taught_training_rhythm()},
        {"2min", 2, taught_training_rhythm()},
        {"5min", 5, taught_training_rhythm()},
    };
    return habits;
}

// A known name comes first; other text is split at the @, so "3@2/1" gives 3 minutes and the
// rhythm "2/1". Text that fits neither form gives nullopt.
std::optional<Habit> habit_named(const std::string& text) {
    for (const Habit& h : named_habits())
        if (h.name == text) return h;
    Habit h;
    h.name = text;
    h.training = taught_training_rhythm();
    const size_t at = text.find('@');
    const std::string minutes = text.substr(0, at);
    char* end = nullptr;
    h.trainingMinutes = std::strtof(minutes.c_str(), &end);
    // end marks the first character strtof left unread, so "5x" fails here. The negated comparison
    // also turns away NaN, and the upper bound turns away infinity.
    if (minutes.empty() || *end != '\0' || !(h.trainingMinutes >= 0) || h.trainingMinutes > 600) return std::nullopt;
    if (at != std::string::npos) {
        const auto r = rhythm_named(text.substr(at + 1));
        if (!r || !r->presses || r->endless) return std::nullopt;
        h.training = *r;
    }
    return h;
}

CareerRun play_career(const Habit& habit, const std::vector<Rhythm>& matchRhythms, float minutes, uint64_t seed,
                      const std::function<void()>& tick) {
    // Declared before the bot so that it is destroyed after it: the runtime is gone by the time
    // its data folder is removed.
    const ScratchFolder folder;
    CareerBot bot(folder.path(), seed);
    return Career(bot, habit, matchRhythms, minutes, seed, tick).play();
}

// ----- many careers, side by side -------------------------------------------------------

namespace {

// The match fields go out by position, without names, and from_json reads them by the same
// numbers, so a change of order must be made in both. Habit and seed are left out, as run_careers
// works them out from the job number.
nlohmann::json to_json(const CareerRun& run) {
    nlohmann::json matches = nlohmann::json::array();
    for (const CareerMatch& m : run.matches)
        matches.push_back({m.minute, m.team, m.opponent, static_cast<int>(m.difficulty), m.won, m.goalsFor,
                           m.goalsAgainst, m.coins, m.signings, m.levelUps, m.offers, m.cheapestOffer, m.couldAfford});
    return {{"guide", run.guideMinutes}, {"minutes", run.minutes}, {"progress", run.progress},
            {"failure", run.failure}, {"matches", matches}};
}

void from_json(const nlohmann::json& j, CareerRun& run) {
    run.guideMinutes = j.at("guide").get<float>();
    run.minutes = j.at("minutes").get<float>();
    run.progress = j.at("progress").get<std::vector<float>>();
    run.failure = j.at("failure").get<std::string>();
    for (const auto& m : j.at("matches")) {
        CareerMatch c;
        c.minute = m[0].get<float>();
        c.team = m[1].get<int>();
        c.opponent = m[2].get<int>();
        c.difficulty = static_cast<Difficult>(m[3].get<int>());
        c.won = m[4].get<bool>();
        c.goalsFor = m[5].get<int>();
        c.goalsAgainst = m[6].get<int>();
        c.coins = m[7].get<int>();
        c.signings = m[8].get<int>();
        c.levelUps = m[9].get<int>();
        c.offers = m[10].get<int>();
        c.cheapestOffer = m[11].get<int>();
        c.couldAfford = m[12].get<bool>();
        run.matches.push_back(c);
    }
}

}  // namespace

CareerReport run_careers(const CareerOptions& options, const std::function<void(long matches)>& progress) {
    const auto start = std::chrono::steady_clock::now();
    CareerReport report;
    // At least one career for each habit, as this number also divides the job numbers below.
    const size_t careers = static_cast<size_t>(std::max(1, options.careers));
    const size_t jobs = options.habits.size() * careers;
    report.runs.resize(jobs);
    long ticks = 0;
    JobCallbacks callbacks;
    callbacks.startWorker = [&]() -> JobRunner {
        return [&](size_t job, const JobTick& tick) {
            // With 4 habits of 10 careers, job 23 is habit 2, career 3. The seed depends on the
            // career number alone, so career 3 starts from the same seed under each habit and the
            // habits can be compared.
            const Habit& habit = options.habits[job / careers];
            const uint64_t seed = mix_seed(options.seed, job % careers);
            return to_json(play_career(habit, options.matchRhythms, options.minutes, seed, tick)).dump();
        };
    };
    callbacks.finished = [&](size_t job, const std::string& result) {
        CareerRun& run = report.runs[job];
        from_json(nlohmann::json::parse(result), run);
        run.habit = options.habits[job / careers];
        run.seed = mix_seed(options.seed, job % careers);
    };
    callbacks.ticked = [&] {
        if (progress) progress(++ticks);
    };
    run_jobs(jobs, options.workers, callbacks);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

// Progress and matches must be in order of time, as Career writes them, since both loops stop at
// the first entry past the horizon.
CareerSummary summarise(const std::vector<const CareerRun*>& runs, float minutes) {
    CareerSummary s;
    int won = 0, worst = 0;
    int bands[5] = {};
    bool never = runs.empty();
    for (const CareerRun* run : runs) {
        float last = 0;
        for (float p : run->progress) {
            if (p > minutes) break;
            // Gaps count from the guide's end: with a guide of 6 minutes, progress at 9 and 20 and
            // a horizon of 30, they are 3, 11 and, after the loop, 10, so 11 stands.
            s.longestWithoutProgress = std::max(s.longestWithoutProgress, p - std::max(last, run->guideMinutes));
            last = std::max(last, p);
        }
        s.longestWithoutProgress =
            std::max(s.longestWithoutProgress, std::min(minutes, run->minutes) - std::max(last, run->guideMinutes));
        int sinceGuide = 0, affordable = -1;
        for (const CareerMatch& m : run->matches) {
            if (m.minute > minutes) break;
            ++s.matches;
            won += m.won;
            ++bands[static_cast<int>(m.difficulty)];
            // sinceGuide is the number of matches played before this one: a shop first affordable
            // before the third match gives 2, before the first gives 0.
            if (affordable < 0 && m.couldAfford) affordable = sinceGuide;
            ++sinceGuide;
            if (m.offers == 0) s.shopEverEmpty = true;
        }
        // One career that could not pay for anything makes the result -1 for the whole set,
        // whatever the others reached.
        if (affordable < 0) never = true;
        worst = std::max(worst, affordable);
    }
    s.matchesToFirstAffordable = never ? -1 : worst;
    if (s.matches) {
        // The careers' matches are pooled, so one with more matches weighs more: 6 won of 10 and 1
        // of 5 give 7 / 15, about 0.47.
        s.wonShare = static_cast<double>(won) / s.matches;
        for (int b = 0; b < 5; ++b) s.bandShare[b] = static_cast<double>(bands[b]) / s.matches;
    }
    return s;
}
