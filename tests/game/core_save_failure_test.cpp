// Saves that fail: a full disk, a read-only folder and a folder removed while the game
// runs. The player is told on screen until a save succeeds, the next save retries, a
// vanished folder is made again, and a headless run whose last save failed exits 1.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/level_manager.h"
#include "game_fixture.h"
#include "platform/io/save_store.h"
#include "platform/ui/text.h"
#include "settings/upper_panel.h"

namespace fs = std::filesystem;

namespace {

// A small tmpfs of its own, where the test may mount one (root in most CI containers).
class SmallDisk {
public:
    // A refused mount is not an error here. It is remembered, and the tests ask mounted() and skip
    // themselves, since without the mount they would fill or lock the real disk's folder.
    explicit SmallDisk(const fs::path& at) : at_(at) {
        fs::create_directories(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    // The detach is lazy because the fixture's runtime outlives this local object and may still
    // have files open there. A plain unmount would then fail as busy and leave the mount behind in
    // the temporary folder.
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    // Fills the disk to its last byte.
    void fill() {
        // The failing write is the way out of the loop. At 256k the disk takes at most 64 blocks
        // of 4096 bytes, so this ends quickly.
        std::ofstream out(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (out.write(block.data(), block.size())) {
        }
    }
    void free() { fs::remove(at_ / "filler"); }
    // Changes the flags of the existing mount, so its files stay. The kernel refuses to go
    // read-only while a file there is open for writing, so callers must check the result.
    bool read_only(bool on) {
        return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | (on ? MS_RDONLY : 0), "size=256k") == 0;
    }

private:
    fs::path at_;
    bool mounted_ = false;
};

class SaveFailure : public GameTest {
protected:
    // Members are initialised in the order they are declared, after the base class has made dir,
    // so disk must stay above data.
    fs::path disk = dir / "disk";
    fs::path data = disk / "data";

    // Starts the game on a folder of the test's choosing, which need not exist yet. The old
    // runtime is ended first, so two of them do not share one folder. Calling this twice on the
    // same folder acts as a restart.
    void start_on(const fs::path& folder) {
        rt.reset();
        tl::RuntimeOptions options;
        options.headless = true;
        options.data_dir = folder;
        rt = std::make_unique<tl::Runtime>(options);
        register_game(*rt);
        rt->engine().load_scene_now(0);
        frames(2);
    }
    tl::SaveStore& saves() { return rt->get<tl::SaveStore>(); }
    // Pausing is what triggers the save. The resume afterwards matters too: it lets the next call
    // pause the game again. Each call runs two frames.
    void save_now() {
        rt->queue_pause(true);
        frames(1);
        rt->queue_pause(false);
        frames(1);
    }
    // Goes through the current UpperPanel on each call, so it stays right after a scene reload. It
    // needs a loaded scene 0.
    const tl::Object& notice() { return *UpperPanel::instance->saveNotice; }
    std::string notice_text() { return notice().child(0)->get_component<tl::Text>()->text(); }
    // The card count comes from the live roster, so the check follows the squad's size.
    bool all_files_in(const fs::path& folder) {
        for (size_t i = 0; i < LevelManager::instance->allCards->size(); ++i)
            if (!fs::exists(folder / LevelManager::CardFileName(static_cast<int>(i)))) return false;
        return fs::exists(folder / "GameData.json") && fs::exists(folder / "prefs.json");
    }
};

// Runs the real program and returns its exit code, or -1 if a signal ended it. If the exec fails,
// the child leaves with 127 through _exit, so it does not go on running tests or the parent's exit
// handlers.
int run_binary(const fs::path& data, const fs::path& script) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(TOUCHLINE_BINARY, TOUCHLINE_BINARY, "--headless", "--data-dir", data.c_str(), "--script",
                script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST_F(SaveFailure, AFullDiskIsShownUntilASaveSucceedsAndTheNextSaveRetries) {
    SmallDisk small(disk);
    if (!small.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (not root?): the full-disk case is not run";
    fs::create_directories(data);
    start_on(data);
    ASSERT_TRUE(saves().failure().empty());
    EXPECT_FALSE(notice().active_self());

    // The disk is filled before the card changes, so the new value exists in memory alone when the
    // save fails.
    small.fill();
    (*LevelManager::instance->allCards)[3]->overall = 42;
    save_now();
    EXPECT_NE(saves().failure().find("No space left on device"), std::string::npos) << saves().failure();
    EXPECT_TRUE(notice().active_self());
    EXPECT_EQ(notice_text(), "Progress could not be saved: No space left on device");
    frames(120);
    EXPECT_TRUE(notice().active_self()) << "kept on screen";

    // Nothing is changed again before this save, so finding 42 in the file proves that the failed
    // save's data was kept and retried.
    small.free();
    save_now();
    EXPECT_TRUE(saves().failure().empty());
    EXPECT_FALSE(notice().active_self());
    EXPECT_NE(tl::read_text_file(data / "Card3.json").find("\"overall\": 42"), std::string::npos);
    EXPECT_TRUE(all_files_in(data));
    // The game in this process must be gone before the binary opens the same folder.
    rt.reset();

    // A headless run whose last save failed exits 1.
    const fs::path script = dir / "quit.txt";
    // The unnamed stream closes at the end of the statement, so the script is complete before the
    // program reads it. The first run must exit 0, which shows that a later 1 comes from the full
    // disk and not from the script.
    std::ofstream(script) << "frames 2\nquit\n";
    EXPECT_EQ(run_binary(data, script), 0);
    small.fill();
    fs::remove(data / "Card3.json");  // the quit save has something to write
    EXPECT_EQ(run_binary(data, script), 1);
}

TEST_F(SaveFailure, AReadOnlyFolderFailsTheSaveAndKeepsTheLastOne) {
    SmallDisk small(disk);
    if (!small.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (not root?): the read-only case is not run";
    fs::create_directories(data);
    start_on(data);
    // Quitting writes a complete save, which gives the text that the failed save below must leave
    // untouched.
    rt->queue_quit();
    frames(1);
    const std::string before = tl::read_text_file(data / "Card3.json");
    start_on(data);
    ASSERT_TRUE(small.read_only(true));
    (*LevelManager::instance->allCards)[3]->overall = 42;
    save_now();
    EXPECT_NE(saves().failure().find("Read-only file system"), std::string::npos) << saves().failure();
    EXPECT_TRUE(notice().active_self());
    EXPECT_EQ(tl::read_text_file(data / "Card3.json"), before);
    ASSERT_TRUE(small.read_only(false));
    save_now();
    EXPECT_TRUE(saves().failure().empty());
    EXPECT_NE(tl::read_text_file(data / "Card3.json").find("\"overall\": 42"), std::string::npos);
    rt.reset();

    // A game started on a read-only folder plays (no log file, no save) and says so at the end.
    const fs::path script = dir / "look.txt";
    std::ofstream(script) << "frames 5\nquit\n";
    // The card has to go while the folder can still be written.
    fs::remove(data / "Card5.json");  // the quit save has something to write
    ASSERT_TRUE(small.read_only(true));
    EXPECT_EQ(run_binary(data, script), 1);
    ASSERT_TRUE(small.read_only(false));
}

// Needs no mount, so it runs without root. No value changes between the two saves, so a store that
// skipped files just because it had written them before would leave the new folder incomplete.
TEST_F(SaveFailure, AFolderRemovedWhileTheGameRunsIsMadeAgainWithEveryFile) {
    const fs::path folder = dir / "gone";
    start_on(folder);
    save_now();
    fs::remove_all(folder);
    save_now();
    EXPECT_TRUE(saves().failure().empty()) << saves().failure();
    EXPECT_TRUE(all_files_in(folder));
    EXPECT_TRUE(fs::exists(folder / tl::SaveStore::kBackup));
}

// A flush of the folder that fails (a disk reporting an error) fails the save like a failed
// write, whether it is the flush of the commit or the one after the files are in place: the
// player is told, and the next save tries again.
TEST_F(SaveFailure, AFolderThatCannotBeFlushedFailsTheSave) {
    const fs::path folder = dir / "flush";
    start_on(folder);
    save_now();
    ASSERT_TRUE(saves().failure().empty());
    for (const char* failing : {"1", "2"}) {
        SCOPED_TRACE(std::string("flush ") + failing);
        (*LevelManager::instance->allCards)[3]->overall += 1;
        ::setenv("TOUCHLINE_FAIL_FOLDER_FLUSH", failing, 1);
        save_now();
        ::unsetenv("TOUCHLINE_FAIL_FOLDER_FLUSH");
        EXPECT_NE(saves().failure().find("cannot flush the folder to disk: Input/output error"), std::string::npos)
            << saves().failure();
        EXPECT_TRUE(notice().active_self());
        save_now();
        EXPECT_TRUE(saves().failure().empty()) << saves().failure();
        EXPECT_FALSE(notice().active_self());
    }
    EXPECT_EQ(nlohmann::json::parse(tl::read_text_file(folder / "Card3.json"))["overall"],
              (*LevelManager::instance->allCards)[3]->overall);
}

TEST_F(SaveFailure, TheBackgroundWriterDrainsItsNewestSaveWhenTheGameEnds) {
    const fs::path folder = dir / "writer";
    // Set up by hand because start_on leaves background_saves at its default.
    tl::RuntimeOptions options;
    options.headless = true;
    options.data_dir = folder;
    options.background_saves = true;
    rt = std::make_unique<tl::Runtime>(options);
    register_game(*rt);
    rt->engine().load_scene_now(0);
    frames(2);
    // Twenty saves follow quickly, and just the last value, 20, is checked: the newest save must
    // reach the disk, whatever happens to those before it.
    for (int i = 1; i <= 20; ++i) {
        (*LevelManager::instance->allCards)[3]->overall = i;
        save_now();
    }
    rt.reset();  // no flush: the store's end waits for the writer
    EXPECT_NE(tl::read_text_file(folder / "Card3.json").find("\"overall\": 20"), std::string::npos);
    // A second store on the same folder reads the backup, which must come from the same save as
    // the file.
    EXPECT_EQ(tl::read_text_file(folder / "Card3.json"),
              *tl::SaveStore(folder, false).backup("Card3.json"));
}

TEST_F(SaveFailure, TheRetryButtonSavesBeforeItStartsTheScreenAgain) {
    start_on(dir / "retry");
    // The flag is saved by the quit and read back by the second start, so that the guided first
    // run does not reset the squad.
    LevelManager::instance->gameData->tutorialComplete = true;
    rt->queue_quit();
    frames(1);
    start_on(dir / "retry");  // past the guided first run
    (*LevelManager::instance->allCards)[3]->overall = 42;
    // This reference turns false once its object is destroyed, which is how the test knows the
    // screen was rebuilt.
    const tl::Ref<LevelManager> before = LevelManager::instance;
    UpperPanel::instance->object().child(0)->set_active(true);  // as the start area shows it
    // No save has run since the card was set to 42, so the value survives the reload only if the
    // button saves first.
    tap(centre("Canvas/UIMain/TopBar/UpperPanel/Retry"));
    frames(5);
    ASSERT_FALSE(before) << "the screen started again";
    EXPECT_EQ((*LevelManager::instance->allCards)[3]->overall, 42) << "the reload kept what play had changed";
    EXPECT_TRUE(LevelManager::instance->gameData->tutorialComplete);
}

TEST_F(SaveFailure, ACommittedSaveThatCannotBePutInPlaceIsStillTheOneThatLoads) {
    SmallDisk small(disk);
    if (!small.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (not root?): the read-only case is not run";
    fs::create_directories(data);
    start_on(data);
    LevelManager::instance->gameData->tutorialComplete = true;
    rt->queue_quit();
    frames(1);
    rt.reset();
    // A save that was killed right after its commit: the journal holds the new card, the
    // file still the old one; and now the folder is read-only.
    tl::SaveFiles files = tl::SaveStore::decode(tl::read_text_file(data / tl::SaveStore::kBackup)).value();
    const std::string old_card = files.at("Card3.json");
    // The ordered parse keeps the member order, and the two-space dump matches the record's own
    // format, because the file is later compared with this text byte for byte.
    auto card = nlohmann::ordered_json::parse(old_card);
    card["overall"] = 77;
    files["Card3.json"] = card.dump(2);
    std::ofstream(data / tl::SaveStore::kJournal, std::ios::binary) << tl::SaveStore::encode(files);
    ASSERT_TRUE(small.read_only(true));
    // The start cannot move the journal's card into place, so 77 can come only from the journal
    // while the file keeps its old text.
    start_on(data);
    EXPECT_EQ((*LevelManager::instance->allCards)[3]->overall, 77) << "the committed save, not the stale file";
    EXPECT_EQ(tl::read_text_file(data / "Card3.json"), old_card);
    ASSERT_TRUE(small.read_only(false));
    // Once the folder can be written, the next save puts the card in place and removes the
    // journal, so a stale journal cannot override later saves.
    save_now();
    EXPECT_TRUE(saves().failure().empty());
    EXPECT_EQ(tl::read_text_file(data / "Card3.json"), files.at("Card3.json"));
    EXPECT_FALSE(fs::exists(data / tl::SaveStore::kJournal));
}
