#pragma once
// Hides what system libraries print straight to the process's stderr (the sound
// library's device probing, the display libraries' warnings) while they start up; our
// own lines are written after the guard is gone. Asked for (--verbose), it hides nothing.
namespace tl {

class QuietStderr {
public:
    explicit QuietStderr(bool quiet);
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;  // the real stderr while it is hidden
};

}  // namespace tl
