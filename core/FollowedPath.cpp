/*
 * Resolves a path by hand, one name at a time, so that each symbolic link can be judged before it
 * is followed. FollowForSave keeps a queue of names still to visit and a stack of open folders,
 * each marked with whether it and all its ancestors passed the ownership and permission tests. A
 * link's text is spliced in at the front of the queue, and the walk ends with a duplicate of the
 * last folder's descriptor and a name. ProcPathOf turns that pair into a path, which works only
 * while the descriptor stays open.
 */
#include "core/FollowedPath.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <cerrno>
#include <deque>
#include <vector>

namespace veltrac {

TFd::~TFd() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

TFd& TFd::operator=(TFd&& other) noexcept {
    // Without this test a self-assignment would close the descriptor and then keep its dead
    // number.
    if (this != &other) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = other.Release();
    }
    return *this;
}

namespace {

// The system's own limit on the links one lookup follows.
constexpr int kMaxLinks = 40;

bool OwnedByUserOrRoot(const struct stat& st) {
    return st.st_uid == ::geteuid() || st.st_uid == 0;
}

// The user's private group (the group of the user's own name, no other member): a folder
// writable by it is writable by the user alone. Many systems give each user one and a umask
// that leaves new folders writable by it.
bool IsUsersOwnGroup(gid_t gid) {
    std::vector<char> buffer(16384);
    passwd pw{};
    passwd* user = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &user) != 0 ||
        user == nullptr) {
        return false;
    }
    // Copied because pw_name points into buffer, which the group lookup below overwrites.
    const std::string name = user->pw_name;
    group gr{};
    group* found = nullptr;
    if (::getgrgid_r(gid, &gr, buffer.data(), buffer.size(), &found) != 0 || found == nullptr ||
        name != found->gr_name) {
        return false;
    }
    for (char** member = found->gr_mem; *member != nullptr; ++member) {
        if (name != *member) {
            return false;
        }
    }
    return true;
}

// A folder no one but the user (or root) can change the names of.
bool FolderIsSafe(const struct stat& st) {
    if (!OwnedByUserOrRoot(st)) {
        return false;
    }
    // In a sticky folder such as one of mode 1777, only an entry's owner, the folder's owner or
    // root may rename or remove the entry. The folder's owner must therefore have been checked
    // first.
    if (st.st_mode & S_ISVTX) {
        return true;
    }
    return (st.st_mode & S_IWOTH) == 0 &&
           ((st.st_mode & S_IWGRP) == 0 || IsUsersOwnGroup(st.st_gid));
}

struct TLevel {
    TFd fd;
    bool safe;  // this folder and every folder above it
};

// Empty parts vanish, so "/a//b/" gives "a", "b". The result no longer tells an absolute text from
// a relative one; the caller looks at the first character for that.
std::deque<std::string> Components(const std::string& text) {
    std::deque<std::string> parts;
    std::string part;
    for (const char c : text) {
        if (c == '/') {
            if (!part.empty()) {
                parts.push_back(std::move(part));
                part.clear();
            }
        } else {
            part += c;
        }
    }
    if (!part.empty()) {
        parts.push_back(std::move(part));
    }
    return parts;
}

std::optional<TLevel> OpenRoot() {
    TFd fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (!fd.Valid() || ::fstat(fd.Get(), &st) != 0) {
        return std::nullopt;
    }
    return TLevel{std::move(fd), FolderIsSafe(st)};
}

std::optional<std::string> ReadLinkAt(int folder, const std::string& name, std::size_t size) {
    // One byte more than expected, because readlinkat cuts a long text silently: with size 5, a
    // result of 6 shows that the link has grown.
    std::string text(size + 1, '\0');
    const ssize_t n = ::readlinkat(folder, name.c_str(), text.data(), text.size());
    if (n < 0 || static_cast<std::size_t>(n) > size) {
        return std::nullopt;  // changed while read
    }
    text.resize(static_cast<std::size_t>(n));
    return text;
}

}  // namespace

std::optional<TFollowedPath> FollowForSave(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    if (ec) {
        return std::nullopt;
    }
    std::deque<std::string> pending = Components(absolute.string());
    std::vector<TLevel> levels;
    auto root = OpenRoot();
    if (!root) {
        return std::nullopt;
    }
    levels.push_back(std::move(*root));
    int links = 0;
    bool followedLink = false;
    while (!pending.empty()) {
        const std::string part = std::move(pending.front());
        pending.pop_front();
        if (part == ".") {
            continue;
        }
        // The stack holds real folders, so ".." after a link leads to the parent of the link's
        // target. At the root it stays there.
        if (part == "..") {
            if (levels.size() > 1) {
                levels.pop_back();
            }
            continue;
        }
        const TLevel& here = levels.back();
        const bool last = pending.empty();
        struct stat st {};
        if (::fstatat(here.fd.Get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !last) {
                return std::nullopt;
            }
            // A missing last name goes on with a zeroed st; its mode of 0 becomes exists = false
            // below, since a real file's mode has type bits.
            st = {};
        } else if (S_ISLNK(st.st_mode)) {
            // The 40th link is still followed, the 41st is refused.
            if (++links > kMaxLinks || !here.safe || !OwnedByUserOrRoot(st)) {
                return std::nullopt;
            }
            const auto text = ReadLinkAt(here.fd.Get(), part, static_cast<std::size_t>(st.st_size));
            if (!text || text->empty()) {
                return std::nullopt;
            }
            followedLink = true;
            // With "n.txt" pending, a link to "v2/data" leaves "v2", "data", "n.txt" to visit.
            std::deque<std::string> spliced = Components(*text);
            spliced.insert(spliced.end(), pending.begin(), pending.end());
            pending = std::move(spliced);
            // An absolute target restarts from the root; a relative one goes on from the link's
            // own folder, still on top of the stack.
            if (text->front() == '/') {
                levels.erase(levels.begin() + 1, levels.end());
            }
            continue;
        }
        if (last) {
            // The end of the path: a file reached through a link must sit in a safe folder.
            if (followedLink && !here.safe) {
                return std::nullopt;
            }
            TFollowedPath result;
            result.exists = st.st_mode != 0;
            result.st = st;
            result.name = part;
            // Duplicated because the stack closes its own descriptors on return.
            result.folder = TFd(::dup(here.fd.Get()));
            if (!result.folder.Valid()) {
                return std::nullopt;
            }
            return result;
        }
        if (!S_ISDIR(st.st_mode)) {
            return std::nullopt;
        }
        // The name may have changed since fstatat: O_NOFOLLOW with O_DIRECTORY refuses a link put
        // in its place, and fstat then judges the folder actually held.
        TFd fd(
            ::openat(here.fd.Get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        struct stat opened {};
        if (!fd.Valid() || ::fstat(fd.Get(), &opened) != 0) {
            return std::nullopt;
        }
        // Computed before push_back, which may move the levels and leave "here" dangling.
        const bool safe = here.safe && FolderIsSafe(opened);
        levels.push_back(TLevel{std::move(fd), safe});
    }
    // The path ended in "." or "..": a folder, not a file.
    return std::nullopt;
}

std::string ProcPathOf(const TFollowedPath& target) {
    return "/proc/self/fd/" + std::to_string(target.folder.Get()) + "/" + target.name;
}

}  // namespace veltrac
