#pragma once
// Recording a windowed run as a script that replays it headless: after every frame the
// recorder notes what the game saw that frame (the pointer going down, moving while held,
// going up; keys; application events) and writes it in the script language, with
// `frames N` for the time in between. Replayed at 1/60 s a frame, each command lands at
// the game time it happened (to the frame), since every input command takes one frame.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tl {

class Input;

class InputRecorder {
public:
    explicit InputRecorder(std::filesystem::path file) : file_(std::move(file)) {}

    // An application event the window delivered this frame: "pause", "resume", "blur",
    // "focus" or "quit".
    void note_event(const std::string& command) { events_.push_back(command); }
    // After a frame of `dt` seconds has run, reads what the game saw in it.
    void end_frame(const Input& input, float dt);

    // The script so far, and writing it (atomically) to the file.
    const std::string& text() const { return text_; }
    void save() const;
    const std::filesystem::path& file() const { return file_; }

private:
    void emit(const std::string& command);

    std::filesystem::path file_;
    std::string text_ = "# Recorded in the window; replays with --headless --script.\n";
    std::vector<std::string> events_;
    double window_time_ = 0;  // game time at the start of the coming frame
    double script_time_ = 0;  // where the replay stands after the commands written so far
    bool held_ = false;
    Vec2 last_{-1, -1};
};

}  // namespace tl
