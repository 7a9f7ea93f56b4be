#pragma once

#include <sys/stat.h>
#include <filesystem>
#include <optional>
#include <string>

namespace veltrac {

// An open file descriptor, closed with its owner.
class TFd {
public:
    TFd() = default;
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd();
    TFd(TFd&& other) noexcept : fd_(other.Release()) {}
    TFd& operator=(TFd&& other) noexcept;
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
};

// Where a write to a path lands: the real folder it ends in (held open, so that what was
// checked is what is written) and the name in that folder.
struct TFollowedPath {
    TFd folder;  // opened O_PATH
    std::string name;
    bool exists = false;
    struct stat st {};  // of the file at the end, when it exists (never a link)
};

// Follows `path` as the system would, component by component against the real folders, links
// included, but follows a link only when it is the user's own (or root's) and it lies in a
// folder that, like every folder above it, is the user's (or root's) and that no one else may
// change: not writable by others, unless sticky (others may then add names but not replace
// the user's). A file reached through a link must lie in such a folder too. nullopt when a
// link may not be followed, a folder on the way is missing or is not one, or the chain is
// longer than the system's own limit. The end itself may be missing: a save creates it.
std::optional<TFollowedPath> FollowForSave(const std::filesystem::path& path);

// The file's path in /proc/self/fd, for the calls that take a path but must not resolve it
// again.
std::string ProcPathOf(const TFollowedPath& target);

}  // namespace veltrac
