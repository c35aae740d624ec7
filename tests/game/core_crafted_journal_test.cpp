// Save journals the game did not write: whole, with a checksum that holds, yet naming files
// that are no part of a save. The start refuses such a journal whole and keeps it aside;
// the last completed save stays, and nothing the journal names is made, then or later.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/level_manager.h"
#include "game_fixture.h"
#include "platform/io/files.h"
#include "platform/io/save_store.h"

namespace fs = std::filesystem;

namespace {

// The game itself on `data`, headless: its exit code; its log stays in the folder.
int run_game(const fs::path& data, const fs::path& script) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(TOUCHLINE_BINARY, TOUCHLINE_BINARY, "--headless", "--seed", "1", "--data-dir", data.c_str(), "--script",
                script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int overall_of(const std::string& card) { return nlohmann::json::parse(card)["overall"]; }

class CraftedJournal : public GameTest {
protected:
    fs::path saved = dir / "saved";
    fs::path script = dir / "quit.txt";

    // A squad past the guided first run, saved.
    void SetUp() override {
        start();
        LevelManager::instance->gameData->tutorialComplete = true;
        quit();
        fs::create_directories(saved);
        for (const auto& e : fs::directory_iterator(dir.path()))
            if (e.path() != saved) fs::rename(e.path(), saved / e.path().filename());
        write_text(script, "frames 3\nquit\n");
    }
};

}  // namespace

TEST_F(CraftedJournal, AJournalNamingAnythingButTheFilesOfASaveIsRefusedWhole) {
    struct Case {
        const char* name;
        std::string file;  // the name the journal adds
        std::function<void(const fs::path& folder)> before = nullptr;
    };
    const Case cases[] = {
        {"a file of its own", "notes.txt"},
        {"the backup", tl::SaveStore::kBackup},
        {"the log", "touchline.log"},
        {"a copy kept aside", "Card3.json.bad"},
        {"a card beyond any roster", "Card123456.json"},
        {"a 250-character name", std::string(245, 'n') + ".json"},
        {"an existing folder", "keep", [](const fs::path& f) { fs::create_directories(f / "keep" / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / "data";
        fs::remove_all(data);
        fs::copy(saved, data, fs::copy_options::recursive);
        if (c.before) c.before(data);
        // The last save with one card changed, and the stranger.
        tl::SaveFiles files = tl::SaveStore::decode(tl::read_text_file(data / tl::SaveStore::kBackup)).value();
        const std::string card = files.at("Card3.json");
        auto changed = nlohmann::ordered_json::parse(card);
        changed["overall"] = 77;
        files["Card3.json"] = changed.dump(2);
        files[c.file] = "planted\n";
        const std::string journal = tl::SaveStore::encode(files);
        write_text(data / tl::SaveStore::kJournal, journal);
        for (int run = 0; run < 2; ++run) {
            ASSERT_EQ(run_game(data, script), 0);
            EXPECT_EQ(overall_of(tl::read_text_file(data / "Card3.json")), overall_of(card)) << "the last completed save";
            if (c.file == "keep") {
                EXPECT_TRUE(fs::is_directory(data / "keep" / "inside"));
            } else if (fs::exists(data / c.file)) {
                EXPECT_NE(tl::read_text_file(data / c.file), "planted\n");
            }
        }
        EXPECT_EQ(tl::read_text_file(data / "save.journal.bad"), journal) << "kept aside as it was";
        const std::string log = tl::read_text_file(data / "touchline.log.1");
        EXPECT_NE(log.find("save.journal could not be read (it names \""), std::string::npos) << log;
    }
}

// A journal the game did write, whose file has become a folder: the folder is kept aside,
// the file takes its place, and later saves go on.
TEST_F(CraftedJournal, AFolderWhereASavedFileBelongsIsKeptAsideAndTheSaveGoesOn) {
    const fs::path data = dir / "data";
    fs::copy(saved, data, fs::copy_options::recursive);
    tl::SaveFiles files = tl::SaveStore::decode(tl::read_text_file(data / tl::SaveStore::kBackup)).value();
    write_text(data / tl::SaveStore::kJournal, tl::SaveStore::encode(files));
    fs::remove(data / "Card3.json");
    fs::create_directories(data / "Card3.json" / "inside");
    {
        tl::Runtime rt({});
        tl::SaveStore store(data, false);
        EXPECT_EQ(tl::read_text_file(data / "Card3.json"), files.at("Card3.json"));
        EXPECT_TRUE(fs::is_directory(data / "Card3.json.bad" / "inside"));
        store.save(files);
        EXPECT_EQ(store.failure(), "");
    }
    EXPECT_EQ(run_game(data, script), 0);
}
