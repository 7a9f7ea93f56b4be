#include "core/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <random>

namespace veltrac {

namespace {

constexpr const char* kTemporaryInfix = ".tmp";

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::string TemporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + kTemporaryInfix;
}

// Opens a new file beside `target` with a name no one else uses, readable by its owner only
// until the caller gives it its final bits.
int CreateTemporary(const std::filesystem::path& target, mode_t mode,
                    std::filesystem::path& tempPath) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempPath = target;
        tempPath.replace_filename(TemporaryPrefix(target) +
                                  std::to_string(random() % 1000000000ULL));
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    return -1;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool IsTemporaryName(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

std::filesystem::path FinalTarget(const std::filesystem::path& path) {
    std::filesystem::path current = path;
    // The system's own limit on a chain of links; a loop ends here and then fails to open.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, ec))) {
            return current;
        }
        const std::filesystem::path next = std::filesystem::read_symlink(current, ec);
        if (ec) {
            return current;
        }
        current = next.is_absolute() ? next : (current.parent_path() / next).lexically_normal();
    }
    return current;
}

TFileWriteStatus ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                       TReplaceNeeds needs) {
    const std::filesystem::path target = FinalTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return TFileWriteStatus::CannotCreate;
    }
    if (exists) {
        const int wanted = needs == TReplaceNeeds::ReadWrite ? (R_OK | W_OK) : W_OK;
        if (!S_ISREG(old.st_mode) ||
            ::faccessat(AT_FDCWD, target.c_str(), wanted, AT_EACCESS) != 0) {
            return TFileWriteStatus::CannotCreate;
        }
    }

    std::filesystem::path temp;
    const int fd = CreateTemporary(target, exists ? S_IRUSR | S_IWUSR : 0666, temp);
    if (fd < 0) {
        return TFileWriteStatus::CannotCreate;
    }
    bool ok = true;
    if (exists) {
        // The group first (a change of group may clear the set-group-id bit), then the bits.
        if (old.st_gid != ::getegid()) {
            [[maybe_unused]] const int kept = ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    }
    if (!ok) {
        ::close(fd);
        ::unlink(temp.c_str());
        return TFileWriteStatus::CannotCreate;
    }
    ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return TFileWriteStatus::WriteFailed;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        ::unlink(temp.c_str());
        return TFileWriteStatus::CannotCreate;
    }
    SyncFolder(target.parent_path());
    return TFileWriteStatus::Ok;
}

int RemoveLeftoverTemporaries(const std::filesystem::path& path) {
    const std::filesystem::path target = FinalTarget(path);
    const std::filesystem::path folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const std::string prefix = TemporaryPrefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsTemporaryName(name, prefix)) {
            continue;
        }
        // Only a plain file: never something a link points at.
        struct stat st {};
        if (::fstatat(::dirfd(dir), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && ::unlinkat(::dirfd(dir), name.c_str(), 0) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string content;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return content;
}

}  // namespace veltrac
