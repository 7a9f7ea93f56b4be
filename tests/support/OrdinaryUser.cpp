/*
 * Runs a step in a forked child and brings its string back through a pipe, so the parent keeps its
 * own privileges.
 */
#include "OrdinaryUser.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace veltrac::test {

std::string AsOrdinaryUser(const std::function<std::string()>& step) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return "pipe failed";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string out;
        // Groups go first and the user last: once setuid has given up root, the other two calls
        // would be refused.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kOtherGid) != 0 ||
                                 ::setuid(kOtherUid) != 0)) {
            out = "could not drop privileges";
        } else {
            out = step();
        }
        [[maybe_unused]] const ssize_t n = ::write(fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    ssize_t n;
    // Reads to the end before waiting for the child, which could otherwise block on a full pipe.
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return out;
}

mode_t ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

}  // namespace veltrac::test
