#pragma once
// One game at a time in a data folder. Two games saving into one folder would mix their
// saves, and a starting game clears the temporary files of the saves in progress, so the
// second one to start is refused.
//
// The lock is an flock() on touchline.lock, an empty file: the kernel drops it with its
// process however that ends (kill -9 and power cuts included), so a lock is never left
// stale, and it tells which process holds it, so the file needs to say nothing (and two
// runs of one script still leave the same files). Where that file cannot serve (it is
// a FIFO, a folder or a link) the folder itself is locked; where nothing can be locked (a
// read-only folder without the file, a file system without locks) the game goes on
// unlocked, which problem() tells.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace tl {

// Another game has the folder. what(): "DIR is already open in another Touchline (pid N)".
class FolderInUse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class FolderLock {
public:
    static constexpr const char* kFileName = "touchline.lock";

    // Locks `dir`, which exists; throws FolderInUse when another game holds it.
    explicit FolderLock(const std::filesystem::path& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // One log line about a lock that could not be taken as it should, or empty.
    const std::string& problem() const { return problem_; }

private:
    [[maybe_unused]] int fd_ = -1;  // the browser build locks nothing
    std::string problem_;
};

}  // namespace tl
