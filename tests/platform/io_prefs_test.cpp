// The preference store: integers by key that last between runs.
#include <gtest/gtest.h>

#include <fstream>

#include "io_temp_dir.h"
#include "platform/app/runtime.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/io/save_store.h"

using namespace tl;
namespace fs = std::filesystem;

namespace {

// A preference store in a folder, with the save store it joins, as the runtime wires them.
struct Store {
    // Members are built in the order they are declared, so saves exists before prefs is given its
    // address. The link back can be made only in the body, once both are there.
    explicit Store(const fs::path& dir) : saves(dir, false), prefs(dir, &saves) { saves.set_prefs(&prefs); }
    SaveStore saves;
    Prefs prefs;
};

}  // namespace

TEST(Prefs, ValuesLastAcrossRestartsOnceSaved) {
    TempDir dir;
    {
        Store s(dir.path());
        EXPECT_FALSE(s.prefs.has("soundLevel"));
        // The second argument is the answer for a key that is not there.
        EXPECT_EQ(s.prefs.get("matchWonCount", 1), 1);
        // A stored 0 must not pass for a missing key: further down it is read with a fallback of 1
        // and still gives 0.
        s.prefs.set("soundLevel", 0);
        s.prefs.set("totalCoin", 2147483647);
        s.prefs.set("level", -5);
        EXPECT_FALSE(fs::exists(dir / "prefs.json")) << "a change waits for the next save";
        // Preferences have no save call of their own here; saving through the joined SaveStore
        // writes them too.
        s.saves.save({});
    }
    // A second store on the same folder plays the part of the next run.
    Store again(dir.path());
    EXPECT_TRUE(again.prefs.from_file());
    EXPECT_EQ(again.prefs.get("soundLevel", 1), 0);
    EXPECT_EQ(again.prefs.get("totalCoin"), 2147483647);
    EXPECT_EQ(again.prefs.get("level"), -5);
    // Keys are written sorted by name, not in the order they were set, and the file ends with a
    // newline.
    EXPECT_EQ(read_text_file(dir / "prefs.json"),
              "{\n  \"level\": -5,\n  \"soundLevel\": 0,\n  \"totalCoin\": 2147483647\n}\n");
}

TEST(Prefs, TheRuntimeSavesChangedPreferencesWhenItQuits) {
    TempDir dir;
    {
        RuntimeOptions o;
        o.data_dir = dir.path();
        Runtime rt(o);
        rt.get<Prefs>().set("vibration", 0);
        rt.step_frame();
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
        // Quitting is only queued here, so another frame has to run before the runtime acts on it.
        // The file is read after the block, when the runtime is gone.
        rt.queue_quit();
        rt.step_frame();
    }
    EXPECT_EQ(Store(dir.path()).prefs.get("vibration", 1), 0);
    // Without a data folder the preferences live in memory only, and setting and getting still
    // work.
    Runtime memory_only({});
    memory_only.get<Prefs>().set("vibration", 1);
    EXPECT_EQ(memory_only.get<Prefs>().get("vibration"), 1);
}

TEST(Prefs, AStoreOfManyKeysIsWrittenInOnePass) {
    TempDir dir;
    Store s(dir.path());
    for (int i = 0; i < 5000; ++i) s.prefs.set("key" + std::to_string(i), i);
    s.saves.save({});
    Store again(dir.path());
    EXPECT_EQ(again.prefs.values().size(), 5000u);
    EXPECT_EQ(again.prefs.get("key4999"), 4999);
}

TEST(Prefs, AnUnreadableFileIsKeptAsideWithOneLogLine) {
    struct Case {
        const char* text;
        int kept_level;  // -1: nothing kept
        const char* reason;
    };
    // Text that does not parse or is not an object gives up everything, while one bad member costs
    // just that member and level stays 3. 4294967296 is 2 to the 32nd and would wrap to 0 in 32
    // bits. 1e999 is beyond a double, so it fails the whole text.
    const Case cases[] = {
        {"{\"level\": 3,", -1, "not valid JSON"},
        {"[3]", -1, "should hold a JSON object, not array"},
        {R"({"level": 3, "name": "x"})", 3, R"("name" should be a whole number, not string "x")"},
        {R"({"level": 3, "big": 4294967296})", 3, R"("big" is out of range: 4294967296)"},
        {R"({"totalCoin": 1e999})", -1, "a number is out of range"},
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
        // The bad file is moved, not copied, which leaves the name free for the next save.
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
        const auto& lines = rt.engine().log().lines();
        // An ASSERT stops the test here, since lines[0] below would read past the end of an empty
        // list.
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_TRUE(lines[0].starts_with("prefs.json could not be read (")) << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_TRUE(lines[0].ends_with("; kept aside as prefs.json.bad")) << lines[0];
        // The store goes on and writes a good file at the next save.
        prefs.set("soundLevel", 1);
        rt.get<SaveStore>().save({});
        EXPECT_EQ(Store(dir.path()).prefs.get("soundLevel"), 1);
    }
}
