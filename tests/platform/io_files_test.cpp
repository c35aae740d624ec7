// The data folder rule, whole-file reads, atomic replacement and keeping bad files aside.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "io_temp_dir.h"
#include "platform/app/runtime.h"
#include "platform/io/files.h"

using namespace tl;
namespace fs = std::filesystem;

namespace {

void put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

struct SimulatedCrash {};

}  // namespace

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
        const auto lookup = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(resolve_data_dir(c.flag, lookup), c.expected);
    }
    EXPECT_THROW(resolve_data_dir(std::nullopt, [](const char*) -> const char* { return nullptr; }), IoError);
}

TEST(DataDir, IsCreatedWithItsParents) {
    TempDir dir;
    ensure_dir(dir / "a/b/touchline");
    EXPECT_TRUE(fs::is_directory(dir / "a/b/touchline"));
    put(dir / "file", "x");
    EXPECT_THROW(ensure_dir(dir / "file"), IoError);
}

TEST(Files, ReadGivesTheWholeTextAndAFailureNamesTheFile) {
    TempDir dir;
    std::string big(200000, 'x');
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
    put(dir / "GameData.json", std::string(1000, 'o'));
    write_file_atomic(dir / "GameData.json", "new");
    EXPECT_EQ(read_text_file(dir / "GameData.json"), "new");
    EXPECT_FALSE(fs::exists(dir / "GameData.json.tmp"));
    write_file_atomic(dir / "fresh.json", "");
    EXPECT_EQ(read_text_file(dir / "fresh.json"), "");
}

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
        EXPECT_NE(std::string(e.what()).find("prefs.json"), std::string::npos) << e.what();
    }
}

TEST(Files, KeepAsideRenamesToBadAndLogsOneLine) {
    TempDir dir;
    Runtime rt({});
    put(dir / "Card1.json", "first");
    put(dir / "Card1.json.bad", "older");
    EXPECT_EQ(keep_aside(dir / "Card1.json", "not valid JSON"), dir / "Card1.json.bad");
    EXPECT_FALSE(fs::exists(dir / "Card1.json"));
    EXPECT_EQ(read_text_file(dir / "Card1.json.bad"), "first");
    ASSERT_EQ(rt.engine().log().lines().size(), 1u);
    EXPECT_EQ(rt.engine().log().lines()[0], "Card1.json could not be read (not valid JSON); kept aside as Card1.json.bad");
}
