// Saves against kill -9: the real game killed at every write and rename of its saves, and
// a save writer killed at random moments, hundreds of times. After each kill the folder
// must hold one completed save in full (every file agrees with the others and with the
// backup) and the next start must succeed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../platform/io_temp_dir.h"
#include "platform/app/runtime.h"
#include "platform/io/files.h"
#include "platform/io/save_store.h"

namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool killed = false;
    int exit_code = -1;
};

// Starts the game headless on `data` with `script`; `kill_step` > 0 kills it at that step
// of its saves.
pid_t start_game(const fs::path& data, const fs::path& script, long kill_step) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (kill_step > 0) ::setenv("TOUCHLINE_SAVE_KILL_STEP", std::to_string(kill_step).c_str(), 1);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(TOUCHLINE_FAULTS_BINARY, TOUCHLINE_FAULTS_BINARY, "--headless", "--seed", "1", "--data-dir", data.c_str(),
                "--script", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// Runs the game as start_game does, to its end.
Outcome run_game(const fs::path& data, const fs::path& script, long kill_step) {
    const pid_t pid = start_game(data, script, kill_step);
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome o;
    o.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) o.exit_code = WEXITSTATUS(status);
    return o;
}

void put(const fs::path& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// Which of two saves a file belongs to, by a value that differs between them.
enum class Gen { Old, New, Neither };

class SaveKill : public ::testing::Test {
protected:
    TempDir dir;

    // Every file of the folder equals its copy in the backup, and nothing is left half done.
    // Returns what is wrong, or empty. Brings the folder to its completed save first, as a
    // start does.
    static std::string check_whole(const fs::path& data, tl::SaveFiles& files) {
        tl::Runtime rt({});  // for the store's log lines
        tl::SaveStore store(data, false);
        for (const auto& e : fs::directory_iterator(data)) {
            const std::string name = e.path().filename().string();
            if (tl::is_temp_file_name(name) || name == tl::SaveStore::kJournal) return "left over: " + name;
        }
        files.clear();
        for (const auto& e : fs::directory_iterator(data)) {
            const std::string name = e.path().filename().string();
            if (!(name.starts_with("Card") || name == "GameData.json" || name == "prefs.json") || name.ends_with(".bad"))
                continue;
            const std::string text = tl::read_text_file(e.path());
            const auto copy = store.backup(name);
            if (!copy) return name + " is not in the backup";
            if (*copy != text) return name + " differs from the backup";
            files[name] = text;
        }
        return {};
    }
};

}  // namespace

// The start of a squad that never finished the guided first run rebuilds the first-run
// data: four trained cards go back to level 1, the progress starts over and the preference
// store gains its missing keys. Its save must land whole or not at all.
TEST_F(SaveKill, AKillAtEveryStepOfASaveLeavesTheOldSaveOrTheNewOneInFull) {
    const fs::path before = dir / "before";
    {
        const fs::path first = dir / "first.txt";
        put(first, "frames 3\nquit\n");
        ASSERT_EQ(run_game(before, first, 0).exit_code, 0);
        // Train four cards and book the guide's one win, through the save store as the game would.
        tl::Runtime rt({});
        tl::SaveStore store(before, false);
        tl::SaveFiles files;
        for (int i = 0; i < 4; ++i) {
            const std::string name = "Card" + std::to_string(i) + ".json";
            auto card = nlohmann::ordered_json::parse(*store.backup(name));
            card["currentLevel"] = 5;
            files[name] = card.dump(2);
        }
        auto progress = nlohmann::ordered_json::parse(*store.backup("GameData.json"));
        progress["enemyPowerIndex"] = 1;  // the guided first run plays one match
        files["GameData.json"] = progress.dump(2);
        files["prefs.json"] = "{\n  \"firstStart\": 1,\n  \"totalCoin\": 500\n}\n";
        store.save(files);
        ASSERT_TRUE(store.failure().empty()) << store.failure();
    }
    const fs::path script = dir / "play.txt";
    put(script, "frames 3\npause\nframes 2\nresume\nframes 2\nquit\n");
    const fs::path restart = dir / "restart.txt";
    put(restart, "frames 1\n");

    const auto gen_of = [](const tl::SaveFiles& files, std::string& why) {
        std::vector<Gen> gens;
        for (int i = 0; i < 4; ++i) {
            const int level = nlohmann::json::parse(files.at("Card" + std::to_string(i) + ".json"))["currentLevel"];
            gens.push_back(level == 5 ? Gen::Old : level == 1 ? Gen::New : Gen::Neither);
        }
        const int wins = nlohmann::json::parse(files.at("GameData.json"))["enemyPowerIndex"];
        gens.push_back(wins == 1 ? Gen::Old : wins == 0 ? Gen::New : Gen::Neither);
        gens.push_back(nlohmann::json::parse(files.at("prefs.json")).contains("brickIndex") ? Gen::New : Gen::Old);
        for (Gen g : gens)
            if (g != gens[0]) why = "the files are from different saves";
        return gens[0];
    };

    int kills = 0, files_checked = 0, old_saves = 0, new_saves = 0;
    for (long step = 1;; ++step) {
        SCOPED_TRACE(step);
        const fs::path data = dir / "data";
        fs::remove_all(data);
        fs::copy(before, data, fs::copy_options::recursive);
        const Outcome o = run_game(data, script, step);
        if (!o.killed) {
            EXPECT_EQ(o.exit_code, 0);
            break;
        }
        ++kills;
        ASSERT_LT(step, 200) << "the saves never ended";
        tl::SaveFiles files;
        const std::string broken = check_whole(data, files);
        ASSERT_EQ(broken, "");
        ASSERT_EQ(files.size(), 28u) << "26 cards, the progress and the preferences";
        files_checked += static_cast<int>(files.size());
        std::string why;
        const Gen g = gen_of(files, why);
        ASSERT_EQ(why, "");
        (g == Gen::Old ? old_saves : new_saves) += 1;
        EXPECT_EQ(run_game(data, restart, 0).exit_code, 0) << "the next start";
    }
    EXPECT_GT(old_saves, 0);
    EXPECT_GT(new_saves, 0);
    std::cout << "[ kills ] " << kills << " kills at every save step, " << files_checked << " files checked, "
              << old_saves << " left the old save, " << new_saves << " the new one, 0 inconsistent\n";
}

// The writer killed at random moments while it writes save after save, each save one
// number written into every file: after each kill all files hold the same number.
// TOUCHLINE_KILL_RUNS sets the number of kills (300 by default).
TEST_F(SaveKill, RandomKillsOfTheWriterAlwaysLeaveOneCompletedSave) {
    const char* runs_env = std::getenv("TOUCHLINE_KILL_RUNS");
    const int runs = runs_env ? std::max(1, std::atoi(runs_env)) : 300;
    std::mt19937 random(11);
    const fs::path data = dir / "data";
    int kills = 0, files_checked = 0, completed_seen = 0;
    long last_gen = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE(run);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The child: saves generations after the one on disk, until it is killed.
            tl::SaveStore store(data, true);
            long gen = 0;
            if (const auto g = store.backup("GameData.json")) gen = std::stol(*g);
            for (;;) {
                ++gen;
                tl::SaveFiles files;
                for (int i = 0; i < 26; ++i) files["Card" + std::to_string(i) + ".json"] = std::to_string(gen + i * 0);
                files["GameData.json"] = std::to_string(gen);
                files["prefs.json"] = std::to_string(gen);
                store.save(files);
                store.flush();
            }
        }
        // Let it write for a random while, then kill it.
        const timespec pause{0, static_cast<long>(std::uniform_int_distribution<int>(200, 6000)(random)) * 1000};
        ::nanosleep(&pause, nullptr);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ++kills;

        tl::SaveFiles files;
        if (!fs::exists(data / tl::SaveStore::kBackup) && !fs::exists(data / tl::SaveStore::kJournal)) continue;
        ASSERT_EQ(check_whole(data, files), "");
        if (files.empty()) continue;  // killed before its first commit
        ASSERT_EQ(files.size(), 28u);
        const std::string gen = files.at("GameData.json");
        for (const auto& [name, text] : files) ASSERT_EQ(text, gen) << name;
        files_checked += static_cast<int>(files.size());
        EXPECT_GE(std::stol(gen), last_gen) << "a completed save was lost";
        last_gen = std::stol(gen);
        ++completed_seen;
    }
    std::cout << "[ kills ] " << kills << " random kills of the writer, " << completed_seen << " folders checked, "
              << files_checked << " files, last save number " << last_gen << ", 0 inconsistent\n";
}

// A headless run stopped by the system closes as a player closes the window: its play is
// saved and it exits 0, instead of dying with the signal.
TEST_F(SaveKill, AHeadlessRunStoppedBySigtermOrSighupSavesAndExitsCleanly) {
    const fs::path script = dir / "idle.txt";
    put(script, "wait 600\n");
    for (const int sig : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sig == SIGTERM ? "SIGTERM" : "SIGHUP");
        const fs::path data = dir / ("data" + std::to_string(sig));
        const pid_t pid = start_game(data, script, 0);
        // The first start has saved its squad: the game is running.
        for (int i = 0; i < 6000 && !fs::exists(data / tl::SaveStore::kBackup); ++i) {
            const timespec tick{0, 10 * 1000 * 1000};
            ::nanosleep(&tick, nullptr);
        }
        ASSERT_TRUE(fs::exists(data / tl::SaveStore::kBackup));
        ::kill(pid, sig);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself";
        EXPECT_EQ(WEXITSTATUS(status), 0);
        tl::SaveFiles files;
        ASSERT_EQ(check_whole(data, files), "");
        // The first start's count is stored after its first save, with the next one.
        EXPECT_EQ(nlohmann::json::parse(files.at("prefs.json")).value("firstStart", 0), 1);
    }
}
