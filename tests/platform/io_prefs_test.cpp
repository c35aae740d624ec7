// The preference store: integers by key that last between runs.
#include <gtest/gtest.h>

#include <fstream>

#include "io_temp_dir.h"
#include "platform/app/runtime.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"

using namespace tl;
namespace fs = std::filesystem;

TEST(Prefs, ValuesLastAcrossRestarts) {
    TempDir dir;
    {
        Prefs prefs(dir.path());
        EXPECT_FALSE(prefs.has("soundLevel"));
        EXPECT_EQ(prefs.get("matchWonCount", 1), 1);
        prefs.set("soundLevel", 0);
        prefs.set("totalCoin", 2147483647);
        prefs.set("level", -5);
    }
    Prefs again(dir.path());
    EXPECT_TRUE(again.has("soundLevel"));
    EXPECT_EQ(again.get("soundLevel", 1), 0);
    EXPECT_EQ(again.get("totalCoin"), 2147483647);
    EXPECT_EQ(again.get("level"), -5);
    EXPECT_EQ(read_text_file(dir / "prefs.json"),
              "{\n  \"level\": -5,\n  \"soundLevel\": 0,\n  \"totalCoin\": 2147483647\n}\n");
}

TEST(Prefs, EveryChangeIsOnDiskAtOnce) {
    TempDir dir;
    Prefs writer(dir.path());
    writer.set("firstStart", 1);
    EXPECT_EQ(Prefs(dir.path()).get("firstStart"), 1);  // no shutdown needed
    writer.set("firstStart", 2);
    EXPECT_EQ(Prefs(dir.path()).get("firstStart"), 2);
}

TEST(Prefs, TheRuntimeStoresInItsDataFolder) {
    TempDir dir;
    {
        RuntimeOptions o;
        o.data_dir = dir.path();
        Runtime rt(o);
        rt.get<Prefs>().set("vibration", 0);
    }
    EXPECT_EQ(Prefs(dir.path()).get("vibration", 1), 0);
    Runtime memory_only({});
    memory_only.get<Prefs>().set("vibration", 1);
    EXPECT_EQ(memory_only.get<Prefs>().get("vibration"), 1);
}

TEST(Prefs, AnUnreadableFileIsKeptAsideWithOneLogLine) {
    struct Case {
        const char* text;
        int kept_level;  // -1: nothing kept
        const char* reason;
    };
    const Case cases[] = {
        {"{\"level\": 3,", -1, "not valid JSON"},
        {"[3]", -1, "should hold a JSON object, not array"},
        {R"({"level": 3, "name": "x"})", 3, R"("name" should be a whole number, not string "x")"},
        {R"({"level": 3, "big": 4294967296})", 3, R"("big" is out of range: 4294967296)"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        std::ofstream(dir / "prefs.json") << c.text;
        RuntimeOptions o;
        o.data_dir = dir.path();
        Runtime rt(o);
        Prefs& prefs = rt.get<Prefs>();
        EXPECT_EQ(prefs.get("level", -1), c.kept_level) << c.text;
        EXPECT_EQ(read_text_file(dir / "prefs.json.bad"), c.text);
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
        const auto& lines = rt.engine().log().lines();
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_TRUE(lines[0].starts_with("prefs.json could not be read (")) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_TRUE(lines[0].ends_with("; kept aside as prefs.json.bad")) << lines[0];
        // The store goes on and writes a good file at the next change.
        prefs.set("soundLevel", 1);
        EXPECT_EQ(Prefs(dir.path()).get("soundLevel"), 1);
    }
}

TEST(Prefs, AFailedWriteKeepsTheValueInMemoryAndLogs) {
    TempDir dir;
    Runtime rt({});
    Prefs prefs(dir / "gone");  // a folder that does not exist
    prefs.set("totalCoin", 40);
    EXPECT_EQ(prefs.get("totalCoin"), 40);
    ASSERT_EQ(rt.engine().log().lines().size(), 1u);
    EXPECT_TRUE(rt.engine().log().lines()[0].starts_with("preferences not saved: ")) << rt.engine().log().lines()[0];
}
