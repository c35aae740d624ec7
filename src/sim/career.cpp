#include "sim/career.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "match/end_match_enemy.h"
#include "match/score_board.h"
#include "platform/app/runtime.h"
#include "platform/core/engine.h"
#include "platform/ui/scroll_rect.h"
#include "scenes/game_scenes.h"
#include "shop/new_shop_panel.h"
#include "shop/shop_card.h"
#include "sim/match_bot.h"
#include "sim/workers.h"
#include "team/card.h"
#include "team/card_panel.h"
#include "team/positions.h"
#include "team/positions_mom.h"
#include "team/side_panels_parent.h"
#include "training/player.h"
#include "tutorial/tutorial_input_handler.h"
#include "tutorial/tutorial_panel.h"

namespace {

constexpr int kSquadScene = 0;
constexpr int kMatchScene = 1;
constexpr int kPitchSlots = 11;
// Buttons the bot presses that no controller holds; named as the screens build them.
constexpr const char* kPlayButton = "Canvas/UIMain/MatchPanel/Body/Play";
constexpr const char* kTrainButton = "Canvas/UIMain/TrainingCard/Train";
constexpr const char* kDoneButton = "Canvas/TrainingScreen/Exit";
constexpr const char* kShopClose = "Canvas/UIMain/NewShopPanel/Market/Header/Close";
constexpr const char* kBenchClose = "Canvas/UIMain/CardPanel/Frame/Close";
// Where a finger holds the training and match screens: the middle, clear of buttons.
constexpr tl::Vec2 kHoldSpot{540, 1000};
// The bot trains one player at most this long before it looks for the weakest again.
constexpr float kTrainingSpell = 60;
// A step of the guide that has not moved on after this long is pressed again.
constexpr float kGuidePatience = 8;

// A fresh folder for one career's files, removed with it.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "touchline-career-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error(std::string("no scratch folder: ") + std::strerror(errno));
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The game, played through its screen: taps, holds and drags at the on-screen places of
// its objects, with the pauses a person leaves between them.
class CareerBot {
public:
    CareerBot(const std::filesystem::path& folder, uint64_t seed) {
        tl::RuntimeOptions o;
        o.headless = true;
        o.seed = seed;
        o.data_dir = folder;
        runtime_ = std::make_unique<tl::Runtime>(o);
        register_game(*runtime_);
        runtime_->engine().load_scene_now(kSquadScene);
        frames(2);
    }

    float minutes() const { return static_cast<float>(frames_) / 3600.0f; }
    int scene() { return runtime_->engine().active_scene_index(); }

    void frames(long n) {
        for (long i = 0; i < n; ++i) {
            runtime_->step_frame();
            ++frames_;
        }
    }
    void wait(float seconds) { frames(std::max(1L, std::lround(seconds * 60))); }

    void down(tl::Vec2 p) {
        runtime_->input().feed_pointer_down(p);
        frames(1);
    }
    void move(tl::Vec2 p) {
        runtime_->input().feed_pointer_move(p);
        frames(1);
    }
    void up() {
        runtime_->input().feed_pointer_up();
        frames(1);
    }
    void tap(tl::Vec2 p) {
        down(p);
        up();
    }
    void hold(tl::Vec2 p, float seconds) {
        down(p);
        wait(seconds);
        up();
    }
    void drag(tl::Vec2 a, tl::Vec2 b, float seconds) {
        down(a);
        const int steps = std::max(1, static_cast<int>(seconds * 60));
        for (int i = 1; i <= steps; ++i) move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
        up();
    }

    // An object's on-screen centre, in the top-left pixels the input takes.
    tl::Vec2 centre(const tl::Object& o) {
        if (!o.rect()) return {o.position().x, runtime_->screen_size().y - o.position().y};
        const tl::Rect r = o.rect()->world_rect();
        return {r.x + r.w * 0.5f, runtime_->screen_size().y - (r.y + r.h * 0.5f)};
    }
    bool tap_on(const char* path) {
        tl::Object* o = runtime_->engine().find_path(path);
        if (!o) return false;
        tap(centre(*o));
        return true;
    }

    // Waits, a frame at a time, until `done` holds or `seconds` have passed.
    template <class F>
    bool wait_for(F done, float seconds) {
        const long until = frames_ + std::lround(seconds * 60);
        while (frames_ < until) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    tl::Runtime& runtime() { return *runtime_; }

private:
    std::unique_ptr<tl::Runtime> runtime_;
    long frames_ = 0;
};

struct Squad {
    static GameData& data() { return *LevelManager::instance->gameData; }
    static bool guided() { return LevelManager::instance && data().tutorialComplete; }
    // The card on pitch slot `slot`, if one stands there.
    static Card* on_slot(int slot) {
        if (!PositionsMom::instance || slot >= static_cast<int>(PositionsMom::instance->allPositions.size()))
            return nullptr;
        const auto& position = PositionsMom::instance->allPositions[static_cast<size_t>(slot)];
        if (!position || position->object().child_count() == 0) return nullptr;
        return position->object().child(0)->get_component<Card>();
    }
    // The weakest player on the pitch (of one position, if given): his slot, -1 if none.
    static int weakest_slot(const PositionEnum* of = nullptr) {
        int best = -1, rating = 0;
        for (int s = 0; s < kPitchSlots; ++s) {
            const Card* c = on_slot(s);
            if (!c || (of && c->cardData->playPos != *of)) continue;
            if (best < 0 || c->cardData->overall < rating) best = s, rating = c->cardData->overall;
        }
        return best;
    }
    static int levels() {
        int sum = 0;
        for (const auto& c : *LevelManager::instance->allCards)
            if (c->isOwnedByPlayer) sum += c->currentLevel;
        return sum;
    }
};

class Career {
public:
    Career(CareerBot& bot, const Habit& habit, const Rhythm& matchRhythm, float minutes, uint64_t seed,
           const std::function<void()>& matchDone)
        : bot_(bot), habit_(habit), matchRhythm_(matchRhythm), minutes_(minutes), seed_(seed), matchDone_(matchDone) {
        run_.habit = habit;
        run_.seed = seed;
    }

    CareerRun play() {
        try {
            follow_guide();
            run_.guideMinutes = bot_.minutes();
            while (bot_.minutes() < minutes_) {
                if (habit_.trainingMinutes > 0) train(habit_.trainingMinutes * 60);
                const ShopVisit visit = shop();
                play_match(visit);
            }
        } catch (const std::exception& e) {
            run_.failure = e.what();
        }
        run_.minutes = bot_.minutes();
        return run_;
    }

private:
    struct ShopVisit {
        int offers = 0, cheapest = 0;
        bool couldAfford = false;
    };

    void note_progress() {
        if (!LevelManager::instance || bot_.scene() != kSquadScene) return;
        const int levels = Squad::levels();
        if (levels > levels_) {
            if (Squad::guided()) {
                levelUps_ += levels - levels_;
                run_.progress.push_back(bot_.minutes());
            }
        }
        levels_ = levels;
    }

    void ensure(bool ok, const char* what) {
        if (!ok) throw std::runtime_error(std::string(what) + " at minute " + std::to_string(bot_.minutes()));
    }

    // ----- the first-run guide ------------------------------------------------------------

    void follow_guide() {
        const float giveUp = bot_.minutes() + 20;
        int lastStep = -1;
        float shownSince = 0;
        while (!Squad::guided() || TutorialPanel::instance) {
            ensure(bot_.minutes() < giveUp, "the first-run guide did not end");
            if (bot_.scene() == kMatchScene) {
                play_match_screen();
                continue;
            }
            TutorialPanel* panel = TutorialPanel::instance.get();
            if (!panel) {
                bot_.wait(0.2f);
                continue;
            }
            const int step = panel->tutorialState;
            tl::Object* shown = step < panel->object().child_count() ? panel->object().child(step) : nullptr;
            if (!shown || !shown->active_self()) {
                bot_.wait(0.1f);
                continue;
            }
            if (step != lastStep) {
                lastStep = step;
                shownSince = bot_.minutes();
                bot_.wait(0.8f);  // reads the words
            } else if ((bot_.minutes() - shownSince) * 60 < kGuidePatience) {
                bot_.wait(0.1f);
                continue;
            } else {
                shownSince = bot_.minutes();
            }
            do_step(*panel, *shown);
            bot_.wait_for([&] { return !TutorialPanel::instance || bot_.scene() != kSquadScene ||
                                       TutorialPanel::instance->tutorialState != step; },
                          kGuidePatience);
        }
        // The guide ends in training: back to the squad, the bench put away.
        leave_training();
        close_bench();
    }

    void close_bench() {
        if (CardPanel::instance && CardPanel::instance->isOpen) {
            bot_.tap_on(kBenchClose);
            bot_.wait(0.8f);
        }
    }

    void do_step(TutorialPanel& panel, tl::Object& step) {
        const TutorialInputHandler* handler = step.get_component<TutorialInputHandler>();
        const tl::Vec2 area = bot_.centre(panel.currentArea->object());
        if (handler && handler->dragCard) {
            tl::Object* goal = handler->fingerToGo ? handler->fingerToGo.get()
                                                   : (step.child_count() > 3 ? step.child(3) : nullptr);
            ensure(goal != nullptr, "the drag step has no goal");
            bot_.drag(area, bot_.centre(*goal), 1.0f);
        } else if (handler && handler->startTrain) {
            train_for(4);  // the guide's own words: hold to train harder
        } else if (handler && (handler->changeStateInstant || handler->finalState)) {
            bot_.tap(kHoldSpot);
        } else {
            bot_.tap(area);
        }
    }

    // ----- training -----------------------------------------------------------------------

    // Works the training screen to the habit's rhythm for `seconds`.
    void train_for(float seconds) {
        const long until = std::lround(bot_.minutes() * 3600 + seconds * 60);
        const Rhythm& r = habit_.training;
        while (bot_.minutes() * 3600 < static_cast<float>(until)) {
            const float left = (static_cast<float>(until) - bot_.minutes() * 3600) / 60;
            if (r.hold <= 0) {
                bot_.wait(left);
                break;
            }
            bot_.hold(kHoldSpot, std::min(r.hold, left));
            bot_.wait(std::max(1.0f / 60, std::min(r.rest, left - r.hold)));
        }
    }

    bool in_training() { return Player::instance && bot_.runtime().engine().find_path(kDoneButton) &&
                                Player::instance->currentlyTraining; }

    void leave_training() {
        tl::Object* done = bot_.runtime().engine().find_path(kDoneButton);
        if (done && done->active_in_hierarchy()) {
            bot_.tap(bot_.centre(*done));
            bot_.wait(2.0f);
        }
        note_progress();
    }

    void train(float seconds) {
        const float end = bot_.minutes() + seconds / 60;
        while (bot_.minutes() < end) {
            const int slot = Squad::weakest_slot();
            ensure(slot >= 0, "no player on the pitch");
            bot_.tap(bot_.centre(Squad::on_slot(slot)->object()));
            bot_.wait(1.0f);
            ensure(bot_.tap_on(kTrainButton), "no TRAIN button");
            bot_.wait(2.0f);
            train_for(std::min(kTrainingSpell, (end - bot_.minutes()) * 60));
            leave_training();
        }
    }

    // ----- the shop -----------------------------------------------------------------------

    static int coins() { return GameManager::TotalCoin(); }

    ShopVisit look_at_shop() {
        ShopVisit v;
        for (const auto& offer : NewShopPanel::instance->cardsInShop) {
            if (!offer || !offer->buyButton->interactable()) continue;
            ++v.offers;
            if (v.cheapest == 0 || offer->cardValue < v.cheapest) v.cheapest = offer->cardValue;
            if (offer->cardValue <= coins()) v.couldAfford = true;
        }
        return v;
    }

    ShopCard* best_affordable() {
        ShopCard* best = nullptr;
        for (const auto& offer : NewShopPanel::instance->cardsInShop) {
            if (!offer || !offer->buyButton->interactable() || offer->cardValue > coins()) continue;
            if (!best || offer->overall > best->overall ||
                (offer->overall == best->overall && offer->cardValue < best->cardValue))
                best = offer.get();
        }
        return best;
    }

    ShopVisit shop() {
        bot_.wait(0.5f);
        const ShopVisit visit = look_at_shop();
        if (!visit.couldAfford) return visit;
        bot_.tap(bot_.centre(SidePanelsParent::instance->shopBut->object()));
        bot_.wait(1.0f);
        std::vector<int> signed_;
        while (ShopCard* offer = best_affordable()) {
            const int index = offer->savedIndex;
            bot_.tap(bot_.centre(offer->object()));
            bot_.wait(0.8f);
            bot_.tap(bot_.centre(NewShopPanel::instance->button->object()));
            bot_.wait(4.5f);  // the purchase screen shows the new player
            const auto& card = LevelManager::instance->allCards->at(static_cast<size_t>(index));
            ensure(card->isOwnedByPlayer, "a purchase did not go through");
            signed_.push_back(index);
            ++signings_;
            run_.progress.push_back(bot_.minutes());
        }
        ensure(bot_.tap_on(kShopClose), "no shop close button");
        bot_.wait(1.0f);
        for (int index : signed_) field(index);
        levels_ = Squad::levels();  // a signing is no training level-up
        return visit;
    }

    // Puts a new signing on the pitch in place of the weakest of his position, if he is
    // better.
    void field(int index) {
        const auto& record = *LevelManager::instance->allCards->at(static_cast<size_t>(index));
        const PositionEnum pos = record.playPos;
        const int slot = Squad::weakest_slot(&pos);
        if (slot < 0 || Squad::on_slot(slot)->cardData->overall >= record.overall) return;
        CardPanel& bench = *CardPanel::instance;
        if (!bench.isOpen) {
            bot_.tap(bot_.centre(SidePanelsParent::instance->benchBut->object()));
            bot_.wait(0.8f);
        }
        const auto& hand = bench.cardsInContent;
        const auto it = std::find_if(hand.begin(), hand.end(),
                                     [&](const tl::Ref<Card>& c) { return c && c->cardData->indexInManager == index; });
        ensure(it != hand.end(), "a new signing is not on the bench");
        if (hand.size() > 1) {
            // Scrolled so that he is in view.
            bench.scrollRect->set_horizontal_normalized_position(static_cast<float>(it - hand.begin()) /
                                                                 static_cast<float>(hand.size() - 1));
            bot_.wait(0.3f);
        }
        bot_.drag(bot_.centre((*it)->object()), bot_.centre(PositionsMom::instance->allPositions[slot]->object()), 1.0f);
        bot_.wait(0.8f);
        close_bench();
    }

    // ----- matches ------------------------------------------------------------------------

    // Plays the match screen to its end and waits for the squad screen and its reward.
    void play_match_screen() {
        MatchFinger finger(bot_.runtime().input(), matchRhythm_, mix_seed(seed_, static_cast<uint64_t>(matchNumber_++)));
        const float giveUp = bot_.minutes() + 15;
        while (bot_.scene() == kMatchScene) {
            ensure(bot_.minutes() < giveUp, "a match did not end");
            if (ScoreBoard::instance) {
                goalsFor_ = ScoreBoard::instance->myScoreInt;
                goalsAgainst_ = ScoreBoard::instance->enemyScoreInt;
            }
            finger.frame();
            bot_.frames(1);
        }
        bot_.runtime().input().feed_pointer_up();
        bot_.wait(3.0f);  // the squad screen opens and the win pays
    }

    void play_match(const ShopVisit& visit) {
        CareerMatch m;
        m.team = Squad::data().currentPlayerPower;
        m.opponent = Squad::data().currentEnemyPower;
        m.difficulty = EndMatchEnemy::DifficultFor(m.team - m.opponent);
        m.offers = visit.offers;
        m.cheapestOffer = visit.cheapest;
        m.couldAfford = visit.couldAfford;
        const int wins = GameManager::MatchWonCount();
        bot_.tap(bot_.centre(SidePanelsParent::instance->matchBut->object()));
        bot_.wait(1.0f);
        ensure(bot_.tap_on(kPlayButton), "no PLAY button");
        ensure(bot_.wait_for([&] { return bot_.scene() == kMatchScene; }, 10), "the match did not start");
        play_match_screen();
        ensure(bot_.scene() == kSquadScene, "the squad screen did not come back");
        m.won = GameManager::MatchWonCount() > wins;
        m.goalsFor = goalsFor_;
        m.goalsAgainst = goalsAgainst_;
        m.minute = bot_.minutes();
        m.coins = coins();
        m.signings = signings_;
        note_progress();
        m.levelUps = levelUps_;
        run_.matches.push_back(m);
        if (matchDone_) matchDone_();
    }

    CareerBot& bot_;
    Habit habit_;
    Rhythm matchRhythm_;
    float minutes_;
    uint64_t seed_;
    std::function<void()> matchDone_;
    CareerRun run_;
    int levels_ = 0, levelUps_ = 0, signings_ = 0;
    int matchNumber_ = 0;
    int goalsFor_ = 0, goalsAgainst_ = 0;  // the last score the match screen showed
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
    if (minutes.empty() || *end != '\0' || !(h.trainingMinutes >= 0) || h.trainingMinutes > 600) return std::nullopt;
    if (at != std::string::npos) {
        const auto r = rhythm_named(text.substr(at + 1));
        if (!r || !r->presses || r->endless) return std::nullopt;
        h.training = *r;
    }
    return h;
}

CareerRun play_career(const Habit& habit, const Rhythm& matchRhythm, float minutes, uint64_t seed,
                      const std::function<void()>& match) {
    const ScratchFolder folder;
    CareerBot bot(folder.path(), seed);
    return Career(bot, habit, matchRhythm, minutes, seed, match).play();
}

// ----- many careers, side by side -------------------------------------------------------

namespace {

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
    const size_t careers = static_cast<size_t>(std::max(1, options.careers));
    const size_t jobs = options.habits.size() * careers;
    report.runs.resize(jobs);
    long matches = 0;
    JobCallbacks callbacks;
    callbacks.startWorker = [&]() -> JobRunner {
        return [&](size_t job, const JobTick& tick) {
            const Habit& habit = options.habits[job / careers];
            const uint64_t seed = mix_seed(options.seed, job % careers);
            return to_json(play_career(habit, options.matchRhythm, options.minutes, seed, tick)).dump();
        };
    };
    callbacks.finished = [&](size_t job, const std::string& result) {
        CareerRun& run = report.runs[job];
        from_json(nlohmann::json::parse(result), run);
        run.habit = options.habits[job / careers];
        run.seed = mix_seed(options.seed, job % careers);
    };
    callbacks.ticked = [&] {
        if (progress) progress(++matches);
    };
    run_jobs(jobs, options.workers, callbacks);
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return report;
}

CareerSummary summarise(const std::vector<const CareerRun*>& runs, float minutes) {
    CareerSummary s;
    int won = 0, worst = 0;
    int bands[5] = {};
    bool never = runs.empty();
    for (const CareerRun* run : runs) {
        float last = 0;
        for (float p : run->progress) {
            if (p > minutes) break;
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
            if (affordable < 0 && m.couldAfford) affordable = sinceGuide;
            ++sinceGuide;
            if (m.offers == 0) s.shopEverEmpty = true;
        }
        if (affordable < 0) never = true;
        worst = std::max(worst, affordable);
    }
    s.matchesToFirstAffordable = never ? -1 : worst;
    if (s.matches) {
        s.wonShare = static_cast<double>(won) / s.matches;
        for (int b = 0; b < 5; ++b) s.bandShare[b] = static_cast<double>(bands[b]) / s.matches;
    }
    return s;
}
