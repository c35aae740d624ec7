#include "platform/io/folder_lock.h"

#include <cerrno>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#endif

namespace tl {

#if defined(__EMSCRIPTEN__)

// A browser keeps its data folder per page; there is no second process to keep out.
FolderLock::FolderLock(const std::filesystem::path&) {}
FolderLock::~FolderLock() {}

#else

namespace {

// The process that holds the flock() on the file open as `fd`, as the system lists it
// (/proc/locks: "1: FLOCK  ADVISORY  WRITE PID MAJOR:MINOR:INODE 0 EOF"); 0 when unknown.
long holder(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return 0;
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks) return 0;
    long pid = 0;
    char line[256];
    while (pid == 0 && std::fgets(line, sizeof line, locks)) {
        char kind[16] = "";
        long owner = 0;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        // Lines of processes waiting for a lock ("1: -> FLOCK ...") do not parse: skipped.
        if (std::sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%llu", kind, &owner, &major, &minor, &inode) == 5 &&
            std::strcmp(kind, "FLOCK") == 0 && inode == st.st_ino && major == ::major(st.st_dev) &&
            minor == ::minor(st.st_dev))
            pid = owner;
    }
    std::fclose(locks);
    return pid;
}

}  // namespace

FolderLock::FolderLock(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / kFileName;
    constexpr int kOpen = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | kOpen, 0644);
    // A read-only folder: a lock on the file as it is keeps out a second game all the same.
    if (fd < 0 && (errno == EROFS || errno == EACCES)) fd = ::open(file.c_str(), O_RDONLY | kOpen);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        fd = -1;
        errno = EINVAL;
    }
    const bool on_file = fd >= 0;
    if (!on_file) {
        if (errno != EROFS && errno != EACCES) problem_ = std::string(kFileName) + " is not a plain file; the folder itself is locked";
        fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) {
        problem_ = dir.string() + ": cannot be locked (" + std::strerror(errno) + "); another game could open it too";
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK) {
            const long pid = holder(fd);
            ::close(fd);
            throw FolderInUse(dir.string() + " is already open in another Touchline" +
                              (pid > 0 ? " (pid " + std::to_string(pid) + ")" : std::string()));
        }
        ::close(fd);
        problem_ = dir.string() + ": cannot be locked (" + std::strerror(error) + "); another game could open it too";
        return;
    }
    fd_ = fd;
}

FolderLock::~FolderLock() {
    // Closing drops the lock; the file stays, as removing it would let a game that has
    // it open lock a file no one else sees.
    if (fd_ >= 0) ::close(fd_);
}

#endif

}  // namespace tl
