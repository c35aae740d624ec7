// Scripts: every bad line is found before anything runs, and commands reach the game as
// the input and application events of the frames they say.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "io_temp_dir.h"
#include "platform/app/dump.h"
#include "platform/app/runtime.h"
#include "platform/app/script.h"
#include "platform/core/rect_transform.h"
#include "platform/io/files.h"

using namespace tl;

namespace {

// Writes down what the game sees, one line per frame in which something happened.
struct Watcher : ComponentT<Watcher> {
    // Points at the fixture's list and must be set before the first update or event, as note()
    // uses it unchecked.
    std::vector<std::string>* seen = nullptr;
    Vec2 last{-1, -1};
    // The leading frame number lets one list of strings check both what happened and when.
    void note(const std::string& what) {
        seen->push_back(std::to_string(object().engine().time().frame_count) + " " + what);
    }
    // Default stream formatting prints whole floats without decimals, which keeps the expected
    // lines as short as "100,1800".
    static std::string at(Vec2 p) {
        std::ostringstream s;
        s << p.x << "," << p.y;
        return s.str();
    }
    void update() override {
        // At most one pointer line is written per frame, with a press before a release before a
        // move. A held pointer that stays where it was writes nothing.
        const Input& in = service<Input>();
        if (in.pointer_down()) note("down " + at(in.pointer_position()));
        else if (in.pointer_up()) note("up " + at(in.pointer_position()));
        else if (in.pointer_held() && in.pointer_position() != last) note("move " + at(in.pointer_position()));
        // Updated in every frame, also when nothing is pressed, so that a move is measured against
        // the frame just before.
        last = in.pointer_position();
        for (Key k : {Key::A, Key::Escape, Key::F12})
            if (in.key_down(k)) note("key " + key_name(k));
    }
    void on_app_pause(bool paused) override { note(paused ? "pause" : "resume"); }
    void on_app_focus(bool focused) override { note(focused ? "focus" : "blur"); }
    void on_app_quit() override { note("quit"); }
};

class ScriptTest : public ::testing::Test {
protected:
    // A 1000 x 2000 screen with a button centred at (200, 300) in top-left pixels, and an
    // object without a rectangle.
    void SetUp() override {
        RuntimeOptions o;
        o.width = 1000;
        o.height = 2000;
        rt = std::make_unique<Runtime>(o);
        rt->engine().register_scene(0, "S", [this](Engine& e, Scene&) {
            e.create_object("Watcher").add_component<Watcher>().seen = &seen;
            Object& canvas = e.create_object("Canvas");
            canvas.add_component<RectTransform>();
            Object& button = e.create_object("Play Button", &canvas);
            button.add_component<RectTransform>().set_size_delta({100, 50});
            // Object positions count y up from the bottom, so 300 pixels from the top is 2000 -
            // 300 = 1700.
            button.set_position({200, 1700, 0});
            e.create_object("Goal", &canvas).add_component<RectTransform>();
            e.find_path("Canvas/Goal")->set_position({800, 100, 0});
            e.create_object("Parked", &canvas).add_component<RectTransform>();
            // Lies wholly to the left of the screen, for the commands that must refuse such a
            // target.
            e.find_path("Canvas/Parked")->set_position({-500, 100, 0});
            e.create_object("Plain");
        });
        rt->engine().load_scene_now(0);
    }

    // Plays the script to its end as the app's loop does; returns the frames it took.
    int play(const std::string& text) {
        // The whole text is parsed before the player exists, so a bad line throws before any frame
        // has run.
        ScriptPlayer player(parse_script(text, "test.txt"), *rt);
        int frames = 0;
        // The player asks to quit once the script is used up, so a script without a quit command
        // ends this loop too. That takes one more frame, in which the watcher notes "quit".
        while (!rt->quit_requested()) {
            // Commands must be fed before the step so that the game sees them in that same frame.
            player.before_frame(Time::kFixedStep);
            rt->step_frame();
            ++frames;
        }
        return frames;
    }

    // The exit code and message of a script that stops while it runs.
    std::pair<int, std::string> failure(const std::string& text) {
        // Only ScriptError is turned into a result; anything else escapes and fails the test. A
        // pair of 0 and an empty text means that the script ran to its end.
        try {
            play(text);
        } catch (const ScriptError& e) {
            return {e.exit_code(), e.what()};
        }
        return {0, ""};
    }

    std::unique_ptr<Runtime> rt;
    std::vector<std::string> seen;
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(ScriptParse, BadLinesNameTheFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Command names are case-sensitive, "nan" is refused although common number parsers accept it,
    // and an unquoted space splits a path into two arguments.
    const Case cases[] = {
        {"jump 1 2", "unknown command 'jump'"},
        {"Tap 1 2", "unknown command 'Tap'"},
        {"tap 10", "tap takes 2 (tap X Y), not 1"},
        {"drag 1 2 3 4", "drag takes 5 (drag X1 Y1 X2 Y2 S), not 4"},
        {"up 3 4", "up takes no arguments, not 2"},
        {"quit now", "quit takes no arguments, not 1"},
        {"tap-on", "tap-on takes 1 (tap-on PATH), not 0"},
        {"tap-on Canvas/Play Button", "tap-on takes 1 (tap-on PATH), not 2"},
        {"tap x 2", "tap: 'x' is not a number"},
        {"move 1 2px", "move: '2px' is not a number"},
        {"tap nan 2", "tap: 'nan' is not a number"},
        {"wait -1", "wait: seconds cannot be negative (-1)"},
        {"hold 1 2 soon", "hold: 'soon' is not a number"},
        {"frames 2.5", "frames: '2.5' is not a whole number of frames"},
        {"frames -3", "frames: '-3' is not a whole number of frames"},
        {"key F13", "key: unknown key 'F13' (A to Z, Escape, F11, F12)"},
        {"key AB", "key: unknown key 'AB' (A to Z, Escape, F11, F12)"},
        {"tap-on \"\"", "tap-on: the object path is empty"},
        {"dump-tree \"tree.json", "a quote is not closed"},
    };
    for (const Case& c : cases) {
        try {
            // The bad line is always the fourth: the comment and the blank line before it are
            // skipped but still counted. Valid commands on both sides show that one bad line
            // refuses the whole script.
            parse_script(std::string("# first line\n\nwait 1\n") + c.line + "\nframes 1\n", "play.txt");
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("play.txt:4: ") + c.message);
            EXPECT_EQ(e.line(), 4);
            EXPECT_EQ(e.exit_code(), 2);
        }
    }
}

TEST(ScriptParse, CommentsQuotesAndNumbers) {
    const Script s = parse_script(
        "  # a comment\n"
        "tap 10.5 -3   # off the top edge, still a tap\n"
        "\t drag-to \"Canvas/Play Button\" Canvas/Goal 0.5\r\n"
        "key Escape\n"
        "dump-state out/state.json\n",
        "s.txt");
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[0].op, ScriptOp::Tap);
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[0].points[0], Vec2(10.5f, -3));
    EXPECT_EQ(s.commands[1].paths, (std::vector<std::string>{"Canvas/Play Button", "Canvas/Goal"}));
    EXPECT_EQ(s.commands[1].seconds, 0.5f);
    EXPECT_EQ(s.commands[2].key, Key::Escape);
    EXPECT_EQ(s.commands[3].file, "out/state.json");
    EXPECT_EQ(s.commands[3].line, 5);
}

TEST_F(ScriptTest, PointerCommandsTakeTheirFrames) {
    // Script y is top-left; the game reads y up from the bottom of the 2000-pixel screen.
    const int frames = play(
        "tap 100 200\n"
        "hold 10 20 0.05\n"
        "down 1 2\n"
        "move 3 4\n"
        "up\n"
        "drag 0 0 60 120 0.05\n");
    // A tap is a press in one frame and a release in the next. 0.05 s is three frames of 1/60 s,
    // so the hold goes down in frame 3 and up in frame 6. The drag of 60 by 120 moves 20 and 40 in
    // each of its three frames, with y falling because the axis is flipped.
    EXPECT_EQ(seen, (Lines{
                        "1 down 100,1800", "2 up 100,1800",                  // tap
                        "3 down 10,1980", "6 up 10,1980",                    // held for three frames
                        "7 down 1,1998", "8 move 3,1996", "9 up 3,1996",     // one frame each
                        "10 down 0,2000", "11 move 20,1960", "12 move 40,1920", "13 move 60,1880",
                        "14 up 60,1880",  // moved evenly over three frames
                        "15 quit",        // the end of the script
                    }));
    EXPECT_EQ(frames, 15);
}

TEST_F(ScriptTest, WaitsKeysAndLifecycle) {
    play("wait 1\nkey A\nframes 3\npause\nresume\nblur\nfocus\nwait 0\nkey F12\nquit\ntap 1 1\n");
    // One second is 60 frames, so the key arrives in frame 61, and the three idle frames 62 to 64
    // put pause in 65. A wait of 0 takes no frame at all: focus is in 68 and F12 directly after it
    // in 69.
    EXPECT_EQ(seen, (Lines{"61 key A", "65 pause", "66 resume", "67 blur", "68 focus", "69 key F12", "70 quit"}));
    EXPECT_EQ(rt->engine().time().frame_count, 70);  // nothing after quit
}

TEST_F(ScriptTest, ObjectCommandsUseTheOnScreenCentre) {
    play("tap-on \"Canvas/Play Button\"\ndown-on Canvas/Goal\nup\ndrag-to Canvas/Goal \"Canvas/Play Button\" 0\n");
    // A drag of 0 seconds still gets one frame for the move between its press and its release, so
    // the game sees the pointer at both ends.
    EXPECT_EQ(seen, (Lines{"1 down 200,1700", "2 up 200,1700", "3 down 800,100", "4 up 800,100", "5 down 800,100",
                           "6 move 200,1700", "7 up 200,1700", "8 quit"}));
}

TEST_F(ScriptTest, MissingObjectsStopTheScriptWithExitThree) {
    // Paths are looked up when their command runs, so the two frames before it have already been
    // played. That is why this is exit code 3 and not the 2 of a parse error.
    EXPECT_EQ(failure("frames 2\ntap-on Canvas/Nothing\n"), std::make_pair(3, std::string("test.txt:2: no object at 'Canvas/Nothing'")));
    // An index picks among siblings of the same name, and with a single Goal there is no second
    // one to find.
    EXPECT_EQ(failure("drag-to Canvas/Goal Canvas/Goal[1] 1\n"), std::make_pair(3, std::string("test.txt:1: no object at 'Canvas/Goal[1]'")));
    EXPECT_EQ(failure("down-on Plain\n"), std::make_pair(3, std::string("test.txt:1: 'Plain' has no screen position")));
    EXPECT_EQ(failure("tap-on Canvas/Parked\n"), std::make_pair(3, std::string("test.txt:1: 'Canvas/Parked' is off the screen")));
}

TEST_F(ScriptTest, ScreenshotsGoThroughTheRenderer) {
    // An empty function stands for a runtime that has nothing to draw with; the script then stops
    // with exit code 1.
    rt->screenshot = nullptr;
    EXPECT_EQ(failure("frames 1\nscreenshot shot.png\n"),
              std::make_pair(1, std::string("test.txt:2: screenshot: this build cannot draw pictures")));
    std::vector<std::filesystem::path> asked;
    // Returning false reports a failed write. The path is recorded first, so the failed request
    // shows up in asked as well.
    rt->screenshot = [&](const std::filesystem::path& p) {
        asked.push_back(p);
        return p != "full.png";
    };
    EXPECT_EQ(failure("screenshot a.png\nscreenshot full.png\n"),
              std::make_pair(1, std::string("test.txt:2: screenshot: cannot write full.png")));
    EXPECT_EQ(asked, (std::vector<std::filesystem::path>{"a.png", "full.png"}));
}

TEST_F(ScriptTest, DumpsAreWrittenBetweenFrames) {
    TempDir dir;
    // The paths are quoted inside the scripts because a temporary directory may have spaces in its
    // name.
    const std::string state = (dir / "state.json").string(), tree = (dir / "tree.json").string();
    // The folder is not created on demand. Only the code is compared, as the message would contain
    // the temporary path. The script fails before its first step, so the frame count is still 0
    // for the next one.
    EXPECT_EQ(failure("dump-tree \"" + (dir / "missing/tree.json").string() + "\"\n").first, 1);
    play("frames 4\ndump-state \"" + state + "\"\ndump-tree \"" + tree + "\"\n");
    const auto written = nlohmann::json::parse(read_text_file(state));
    // A count of 4 shows that the dump is taken after the fourth frame and before the fifth is
    // stepped.
    EXPECT_EQ(written["frameCount"], 4);
    EXPECT_EQ(read_text_file(tree), dump_tree(*rt).dump(2) + "\n");
}

TEST(ScriptCaps, AHugeScriptOrAnOverlongLineIsRefusedBeforeAnythingRuns) {
    // An endless file (/dev/zero) is refused after the cap, not read into memory.
    EXPECT_THROW(load_script("/dev/zero"), IoError);
    // One character over the limit. The valid command before it in the script shows that the error
    // names the long line itself.
    const std::string line(kMaxScriptLine + 1, 'x');
    try {
        parse_script("frames 1\n" + line + "\n", "long.txt");
        ADD_FAILURE() << "no error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.line(), 2);
        EXPECT_EQ(e.exit_code(), 2);
        EXPECT_NE(std::string(e.what()).find("longer than 4096 characters"), std::string::npos) << e.what();
    }
    // Two characters of "# " and the rest add up to exactly kMaxScriptLine, so the limit itself is
    // still allowed, and comments are measured like any other line.
    EXPECT_NO_THROW(parse_script("# " + std::string(kMaxScriptLine - 2, 'x') + "\n", "fits.txt"));
}
