// The local analytics file: it grows by whole lines, is never read or written through a
// link, a FIFO or a device, and starts anew once it is full, keeping the full one beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "io_temp_dir.h"
#include "platform/app/runtime.h"
#include "platform/io/analytics_client.h"
#include "platform/io/files.h"

using namespace tl;
namespace fs = std::filesystem;

namespace {

// A headless runtime (its analytics clock simulated) on `data`.
RuntimeOptions in_folder(const fs::path& data) {
    // Only the data folder is set; the other options keep their defaults.
    RuntimeOptions options;
    options.data_dir = data;
    return options;
}

// Counts newlines, so a last line without its newline is not counted. That is what lets the tests
// tell whole lines from a fragment.
size_t lines_of(const std::string& text) { return static_cast<size_t>(std::count(text.begin(), text.end(), '\n')); }

}  // namespace

// The fragment is 16 characters with no newline. The client has to end it before adding its own
// line, so the first 17 characters are the fragment plus a newline, and the file holds three
// lines: the fragment and two events.
TEST(Analytics, EventsAreAddedAsWholeLines) {
    TempDir dir;
    Runtime rt(in_folder(dir.path()));
    AnalyticsClient& client = rt.get<AnalyticsClient>();
    write_text(client.file(), "{\"event\": \"old\"}");  // cut short by a crash
    client.report("level_start", {{"level", 1}});
    // The file is read only after a flush has returned true; the test relies on the reported lines
    // being on disk by then.
    ASSERT_TRUE(client.flush());
    client.report("level_finish", {{"level", 1}, {"result", "win"}});
    ASSERT_TRUE(client.flush());
    const std::string text = read_text_file(client.file());
    EXPECT_EQ(text.substr(0, 17), "{\"event\": \"old\"}\n");
    EXPECT_EQ(lines_of(text), 3u);
    // The whole line is matched, so key order and spacing count too. The time is exact because the
    // simulated clock still stands at its start.
    EXPECT_NE(text.find(R"({"event":"level_finish","params":{"level":1,"result":"win"},"time":"2000-01-01T00:00:00.000Z"})"),
              std::string::npos)
        << text;
}

TEST(Analytics, ALinkAFifoOrADeviceIsKeptAsideUnreadAndANewFileStarts) {
    struct Case {
        const char* name;
        // Puts the unsuitable thing at `file`; `outside` is a file beyond the data folder that has
        // to stay unchanged.
        std::function<void(const fs::path& file, const fs::path& outside)> plant;
    };
    const Case cases[] = {
        {"a link to a file outside", [](const fs::path& f, const fs::path& out) { fs::create_symlink(out, f); }},
        {"a link to the zero device", [](const fs::path& f, const fs::path&) { fs::create_symlink("/dev/zero", f); }},
        {"a dangling link", [](const fs::path& f, const fs::path& out) { fs::create_symlink(out.string() + ".none", f); }},
        {"a FIFO", [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"a folder", [](const fs::path& f, const fs::path&) { fs::create_directories(f / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path outside = dir / "outside.jsonl";
        write_text(outside, "{\"event\": \"theirs\"}\n");
        fs::create_directories(dir / "data");
        // A new runtime for each case starts with an empty log, which the count of exactly one
        // line below depends on.
        Runtime rt(in_folder(dir / "data"));
        AnalyticsClient& client = rt.get<AnalyticsClient>();
        c.plant(client.file(), outside);
        client.report("level_start", {{"level", 1}});
        ASSERT_TRUE(client.flush());
        // symlink_status looks at the entry itself. Plain status would follow a link and could
        // accept one that points to a regular file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(client.file())));
        EXPECT_EQ(lines_of(read_text_file(client.file())), 1u) << "only the game's own line";
        EXPECT_EQ(read_text_file(outside), "{\"event\": \"theirs\"}\n") << "nothing written through the link";
        fs::path bad = client.file();
        bad += ".bad";
        // The link itself is asked for here too: a dangling link moved aside would look absent if
        // it were followed.
        EXPECT_TRUE(fs::exists(fs::symlink_status(bad))) << "kept aside";
        ASSERT_EQ(rt.engine().log().lines().size(), 1u);
        EXPECT_TRUE(rt.engine().log().lines()[0].starts_with("analytics.jsonl could not be read (is "))
            << rt.engine().log().lines()[0];
    }
}

// A full file is moved to the ".1" name and replaces what was there, in contrast to an unsuitable
// one, which goes to ".bad" with a log line.
TEST(Analytics, AFullFileIsKeptAsTheOneBeforeUnreadAndANewOneStarts) {
    TempDir dir;
    Runtime rt(in_folder(dir.path()));
    AnalyticsClient& client = rt.get<AnalyticsClient>();
    fs::path previous = client.file();
    previous += ".1";
    write_text(previous, "the one before that\n");
    // Larger than any file the game would let grow: its size alone says so, unread.
    {
        std::ofstream big(client.file(), std::ios::binary);
        // Seeking to 64 GiB and writing one byte gives a size of 64 GiB + 1. On a file system with
        // sparse files this takes almost no disk space, but reading it whole would take very long
        // or run out of memory.
        big.seekp(static_cast<std::streamoff>(64) << 30);
        big << "\n";
    }
    client.report("level_start", {{"level", 4}});
    ASSERT_TRUE(client.flush());
    EXPECT_EQ(lines_of(read_text_file(client.file())), 1u);
    // The size shows that the big file itself was moved and that the older text under this name is
    // gone.
    EXPECT_EQ(fs::file_size(previous), (static_cast<uintmax_t>(64) << 30) + 1);

    // A file that fills up with the game's own lines goes the same way.
    fs::remove(previous);
    // With its newline the file is 9 bytes short of the limit, so it is not yet full by itself;
    // the next event line is longer than that and would take it over.
    write_text(client.file(), std::string(AnalyticsClient::kMaxFileBytes - 10, 'x') + "\n");
    const uintmax_t full = fs::file_size(client.file());
    client.report("level_start", {{"level", 5}});
    ASSERT_TRUE(client.flush());
    EXPECT_EQ(fs::file_size(previous), full);
    EXPECT_EQ(lines_of(read_text_file(client.file())), 1u);
    // Neither changeover is reported as a problem.
    EXPECT_TRUE(rt.engine().log().lines().empty());
}
