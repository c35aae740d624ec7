// The data folder rule, whole-file reads, atomic replacement and keeping bad files aside.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>

#include "io_temp_dir.h"
#include "platform/app/runtime.h"
#include "platform/io/files.h"
#include "platform/io/log_file.h"

using namespace tl;
namespace fs = std::filesystem;

namespace {

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// line of a test runs.
void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A type of its own, so that EXPECT_THROW cannot mistake a real IoError for the simulated crash.
struct SimulatedCrash {};

}  // namespace

// The order is the flag, TOUCHLINE_DATA_DIR, XDG_DATA_HOME, then HOME. The first two are used as
// they are, while the others get a subfolder added. An empty variable counts as unset, and a
// relative XDG_DATA_HOME is passed over in favour of HOME.
TEST(DataDir, FollowsTheFlagThenTheVariables) {
    using Env = std::map<std::string, std::string>;
    struct Case {
        std::optional<fs::path> flag;
        Env env;
        fs::path expected;
    };
    const Case cases[] = {
        {"/flag", {{"TOUCHLINE_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/flag"},
        {std::nullopt, {{"TOUCHLINE_DATA_DIR", "/env"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/env"},
        {std::nullopt, {{"TOUCHLINE_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/u"}}, "/xdg/touchline"},
        {std::nullopt, {{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/u"}}, "/home/u/.local/share/touchline"},
        {std::nullopt, {{"HOME", "/home/u"}}, "/home/u/.local/share/touchline"},
    };
    for (const Case& c : cases) {
        // Stands in for getenv: null for an unset variable, otherwise a pointer into the case's
        // own map, which outlives the call. The real environment is never touched.
        const auto lookup = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(resolve_data_dir(c.flag, lookup), c.expected);
    }
    // With neither flag nor variables there is no folder to fall back on, and that is an error.
    EXPECT_THROW(resolve_data_dir(std::nullopt, [](const char*) -> const char* { return nullptr; }), IoError);
}

TEST(DataDir, IsCreatedWithItsParents) {
    TempDir dir;
    ensure_dir(dir / "a/b/touchline");
    EXPECT_TRUE(fs::is_directory(dir / "a/b/touchline"));
    // A plain file already holding the name cannot serve as the folder, so this has to throw.
    put(dir / "file", "x");
    EXPECT_THROW(ensure_dir(dir / "file"), IoError);
}

TEST(Files, ReadGivesTheWholeTextAndAFailureNamesTheFile) {
    TempDir dir;
    std::string big(200000, 'x');
    // The length 13 is given because the text holds a nul; without it the string would stop after
    // "end" and the test would not show that reading goes on past a nul.
    big += std::string("\nend\0with nul", 13);
    put(dir / "big.txt", big);
    EXPECT_EQ(read_text_file(dir / "big.txt"), big);
    try {
        read_text_file(dir / "missing.json");
        FAIL() << "no error";
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.json"), std::string::npos) << e.what();
    }
}

TEST(Files, AtomicWriteReplacesTheWholeFile) {
    TempDir dir;
    // The old text is much longer than the new, so writing over it in place without truncating
    // would leave a tail of it behind.
    put(dir / "GameData.json", std::string(1000, 'o'));
    write_file_atomic(dir / "GameData.json", "new");
    EXPECT_EQ(read_text_file(dir / "GameData.json"), "new");
    EXPECT_FALSE(fs::exists(dir / "GameData.json.tmp"));
    // Empty text still has to create the file.
    write_file_atomic(dir / "fresh.json", "");
    EXPECT_EQ(read_text_file(dir / "fresh.json"), "");
}

// The third argument of write_file_atomic is a hook that runs once the temporary file is written
// but before it is renamed over the target. Throwing from it stops the write at that point, and
// the exception has to come through to the caller.
TEST(Files, ACrashBeforeTheRenameLeavesTheOldFile) {
    TempDir dir;
    const fs::path file = dir / "Card3.json";
    write_file_atomic(file, "old");
    EXPECT_THROW(write_file_atomic(file, "new and longer",
                                   [](const fs::path& temp) {
                                       // At this point the new text is complete on disk, next to the old file.
                                       EXPECT_EQ(read_text_file(temp), "new and longer");
                                       throw SimulatedCrash{};
                                   }),
                 SimulatedCrash);
    EXPECT_EQ(read_text_file(file), "old");
    // The next run's write goes through despite the leftover.
    write_file_atomic(file, "next");
    EXPECT_EQ(read_text_file(file), "next");
    EXPECT_FALSE(fs::exists(dir / "Card3.json.tmp"));
}

TEST(Files, AWriteIntoAMissingFolderFailsNamingTheFile) {
    TempDir dir;
    try {
        write_file_atomic(dir / "no-such-folder/prefs.json", "x");
        FAIL() << "no error";
    } catch (const IoError& e) {
        // The error has to name the file that was asked for, not just the folder or a temporary
        // name.
        EXPECT_NE(std::string(e.what()).find("prefs.json"), std::string::npos) << e.what();
    }
}

// A copy kept aside is the player's too: a later one takes the next free number.
TEST(Files, KeepAsideRenamesToBadNeverOverAnOlderOneAndLogsOneLine) {
    TempDir dir;
    // keep_aside is given no log, yet its lines are read from this runtime's log below, so the
    // runtime has to exist before the first call.
    Runtime rt({});
    put(dir / "Card1.json", "first");
    EXPECT_EQ(keep_aside(dir / "Card1.json", "not valid JSON"), dir / "Card1.json.bad");
    put(dir / "Card1.json", "second");
    fs::create_symlink(dir / "nowhere", dir / "Card1.json.2.bad");  // taken, even dangling
    // Both ".bad" and ".2.bad" are taken, so the number goes on to 3.
    EXPECT_EQ(keep_aside(dir / "Card1.json", "not valid JSON"), dir / "Card1.json.3.bad");
    EXPECT_FALSE(fs::exists(dir / "Card1.json"));
    EXPECT_EQ(read_text_file(dir / "Card1.json.bad"), "first");
    EXPECT_EQ(read_text_file(dir / "Card1.json.3.bad"), "second");
    ASSERT_EQ(rt.engine().log().lines().size(), 2u);
    EXPECT_EQ(rt.engine().log().lines()[0], "Card1.json could not be read (not valid JSON); kept aside as Card1.json.bad");
    EXPECT_EQ(rt.engine().log().lines()[1], "Card1.json could not be read (not valid JSON); kept aside as Card1.json.3.bad");
}

// Only plain files are read: a FIFO or a device is refused at once, never waited on.
TEST(Files, AFolderFileThatIsNotAPlainFileIsRefusedWithoutWaiting) {
    TempDir dir;
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here: a plain open would hang the test.
    ASSERT_EQ(::mkfifo((dir / "Card1.json").c_str(), 0644), 0);
    fs::create_directories(dir / "Card2.json");
    // The device never reaches an end, so the link has to be refused by its kind and not by
    // reading up to the limit.
    fs::create_symlink("/dev/zero", dir / "Card3.json");
    for (const char* name : {"Card1.json", "Card2.json", "Card3.json"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(read_own_file(dir / name, 1000), IoError);
    }
    // No FAIL is needed here: the loop above already checks that this same call throws. This part
    // only looks at the message.
    try {
        read_own_file(dir / "Card1.json", 1000);
    } catch (const IoError& e) {
        EXPECT_NE(std::string(e.what()).find("is a FIFO, not a file"), std::string::npos) << e.what();
    }
}

TEST(Files, TempFilesHaveNamesOfTheirOwnAndNeverWriteThroughALink) {
    TempDir dir;
    put(dir / "outside.txt", "theirs");
    // Links planted where a fixed temporary name would have been.
    fs::create_symlink(dir / "outside.txt", dir / "prefs.json.tmp");
    // This one carries the process id and the number 0, a name that could be guessed in advance.
    // Several writes follow, so that a counter in the name would move on as well.
    fs::create_symlink(dir / "outside.txt", dir / ("prefs.json.tmp-" + std::to_string(::getpid()) + "-0"));
    for (int i = 0; i < 3; ++i) write_file_atomic(dir / "prefs.json", "mine " + std::to_string(i));
    EXPECT_EQ(read_text_file(dir / "prefs.json"), "mine 2");
    EXPECT_EQ(read_text_file(dir / "outside.txt"), "theirs");
    EXPECT_THROW(read_own_file(dir / "prefs.json.tmp", 100), IoError) << "the folder's own files are never links";
    put(dir / "big.json", std::string(101, 'x'));
    // The limit is inclusive: 101 bytes are refused with a limit of 100 and accepted with a limit
    // of 101.
    EXPECT_THROW(read_own_file(dir / "big.json", 100), IoError);
    EXPECT_EQ(read_own_file(dir / "big.json", 101).size(), 101u);
}

TEST(LogFile, KeepsThePreviousRunsLogAsTouchlineLog1) {
    TempDir dir;
    for (const char* line : {"first run", "second run"}) {
        // Each pass makes and destroys its own LogFile, which stands for one run of the program.
        // Creating the second is what moves the first log to ".1".
        LogFile file(dir.path());
        file.write(line);
    }
    EXPECT_EQ(read_text_file(dir / "touchline.log"), "second run\n");
    EXPECT_EQ(read_text_file(dir / "touchline.log.1"), "first run\n");
    // A planted link is moved aside with the old log, never written through.
    put(dir / "outside.txt", "theirs");
    // The real log goes first, since a link cannot be created under a name that is taken.
    fs::remove(dir / "touchline.log");
    fs::create_symlink(dir / "outside.txt", dir / "touchline.log");
    {
        LogFile after(dir.path());
        after.write("third run");
    }
    EXPECT_EQ(read_text_file(dir / "outside.txt"), "theirs");
    EXPECT_EQ(read_text_file(dir / "touchline.log"), "third run\n");
}

TEST(LogFile, AFolderItCannotWriteToSendsTheLinesToStderrOnly) {
    TempDir dir;
    Runtime rt({});
    // Construction must not throw when the folder is missing; the failure shows up as a log line
    // instead.
    LogFile file(dir / "no-such-folder");
    file.attach(rt.engine().log());
    log("still running");
    // Detached while both objects are alive: `file` is declared after `rt` and so is destroyed
    // before the log it was attached to.
    file.detach(rt.engine().log());
    // Two lines: the failure to create the file comes first, then "still running", which is kept
    // in spite of it.
    ASSERT_EQ(rt.engine().log().lines().size(), 2u);
    EXPECT_NE(rt.engine().log().lines()[0].find("touchline.log: cannot create"), std::string::npos);
}
