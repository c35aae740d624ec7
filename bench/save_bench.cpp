// The main thread's stall of one save of every record (26 cards, the progress record and
// the preference store) into a data folder on the build's disk, with a card and the coins
// changed before each save:
//   FilePerRecord  each record replaced on its own on the main thread, a flush to disk and
//                  a folder flush per file (how saves were written before the transaction)
//   Transaction    the one-transaction save written on the main thread
//   Writer         the game's save: texts made on the main thread, the transaction written
//                  by the background writer (its time is not the main thread's: it is
//                  waited for outside the measured time)
// Real time of the save call alone, median of the repetitions.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "platform/app/runtime.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/io/save_store.h"
#include "scenes/game_scenes.h"

namespace {

namespace fs = std::filesystem;
using namespace tl;

enum class Way { FilePerRecord, Transaction, Writer };

// The game on a fresh data folder next to the benchmark binary (the build's disk, not a
// memory file system, which would hide the flushes).
class SavingGame {
public:
    explicit SavingGame(bool background) : dir_(folder()) {
        fs::remove_all(dir_);
        RuntimeOptions o;
        o.headless = true;
        o.data_dir = dir_;
        o.background_saves = background;
        rt_ = std::make_unique<Runtime>(o);
        register_game(*rt_);
        rt_->engine().load_scene_now(0);
        for (int i = 0; i < 3; ++i) rt_->step_frame();
    }
    ~SavingGame() {
        rt_.reset();
        fs::remove_all(dir_);
    }
    // What play changes between two saves: a card's rating and the coins.
    void play(int n) {
        (*LevelManager::instance->allCards)[3]->overall = n % 90 + 1;
        GameManager::TotalCoin(n);
    }
    void save(Way way) {
        if (way != Way::FilePerRecord) return LevelManager::instance->SaveData();
        const auto& cards = *LevelManager::instance->allCards;
        for (size_t i = 0; i < cards.size(); ++i)
            write_file_atomic(dir_ / LevelManager::CardFileName(static_cast<int>(i)), cards[i]->DumpJson());
        write_file_atomic(dir_ / LevelManager::GameDataFileName(), LevelManager::instance->gameData->DumpJson());
        write_file_atomic(dir_ / "prefs.json", rt_->get<Prefs>().text());
    }
    void finish_writing() { rt_->get<SaveStore>().flush(); }

private:
    static fs::path folder() {
        return fs::read_symlink("/proc/self/exe").parent_path() / ("save-bench-" + std::to_string(::getpid()));
    }
    fs::path dir_;
    std::unique_ptr<Runtime> rt_;
};

void BM_SaveStall(benchmark::State& state) {
    const Way way = static_cast<Way>(state.range(0));
    SavingGame game(way == Way::Writer);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.finish_writing();
        game.play(++n);
        state.ResumeTiming();
        game.save(way);
    }
    game.finish_writing();
}

}  // namespace

BENCHMARK(BM_SaveStall)
    ->ArgName("way")
    ->Arg(static_cast<int>(Way::FilePerRecord))
    ->Arg(static_cast<int>(Way::Transaction))
    ->Arg(static_cast<int>(Way::Writer))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
