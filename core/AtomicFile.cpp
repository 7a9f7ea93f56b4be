#include "core/AtomicFile.h"

#include "core/AccessCopy.h"
#include "core/FollowedPath.h"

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

std::string TemporaryPrefix(const std::string& name) {
    return "." + name + kTemporaryInfix;
}

// Opens a new file beside `target` with a name no one else uses.
TFd CreateTemporary(const TFollowedPath& target, mode_t mode, std::string& tempName) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    for (int attempt = 0; attempt < 16; ++attempt) {
        tempName = TemporaryPrefix(target.name) + std::to_string(random() % 1000000000ULL);
        TFd fd(::openat(target.folder.Get(), tempName.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd.Valid() || errno != EEXIST) {
            return fd;
        }
    }
    return TFd();
}

void SyncFolder(const TFollowedPath& target) {
    const TFd fd(::openat(target.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) {
        ::fsync(fd.Get());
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

// Writes `bytes` into a new file beside `target` and renames it over `target`. The new file
// is created with `createMode`, then given the access of `accessFrom` when there is one.
TFileWriteStatus WriteAndRename(const TFollowedPath& target, std::string_view bytes,
                                mode_t createMode, const TFollowedPath* accessFrom) {
    std::string temp;
    TFd fd = CreateTemporary(target, createMode, temp);
    if (!fd.Valid()) {
        return TFileWriteStatus::CannotCreate;
    }
    const int folder = target.folder.Get();
    if (accessFrom != nullptr && !CopyAccess(fd.Get(), *accessFrom)) {
        ::unlinkat(folder, temp.c_str(), 0);
        return TFileWriteStatus::CannotCreate;
    }
    bool ok = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0;
    ok = (::close(fd.Release()) == 0) && ok;
    if (!ok) {
        ::unlinkat(folder, temp.c_str(), 0);
        return TFileWriteStatus::WriteFailed;
    }
    if (::renameat(folder, temp.c_str(), folder, target.name.c_str()) != 0) {
        ::unlinkat(folder, temp.c_str(), 0);
        return TFileWriteStatus::CannotCreate;
    }
    SyncFolder(target);
    return TFileWriteStatus::Ok;
}

// Whether the user could open the existing file at the end of `target` as `needs` says.
bool MayReplace(const TFollowedPath& target, TReplaceNeeds needs) {
    const int wanted = needs == TReplaceNeeds::ReadWrite ? (R_OK | W_OK) : W_OK;
    return S_ISREG(target.st.st_mode) &&
           ::faccessat(target.folder.Get(), target.name.c_str(), wanted, AT_EACCESS) == 0;
}

}  // namespace

TFileWriteStatus ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                       TReplaceNeeds needs) {
    const auto target = FollowForSave(path);
    if (!target) {
        return TFileWriteStatus::CannotCreate;
    }
    if (!target->exists) {
        return WriteAndRename(*target, bytes, 0666, nullptr);
    }
    if (!MayReplace(*target, needs)) {
        return TFileWriteStatus::CannotCreate;
    }
    return WriteAndRename(*target, bytes, S_IRUSR | S_IWUSR, &*target);
}

TFileWriteStatus ReplaceWithCopyOf(const std::filesystem::path& path, std::string_view bytes,
                                   const std::filesystem::path& original) {
    const auto target = FollowForSave(path);
    const auto source = FollowForSave(original);
    if (!target || !source || (target->exists && !MayReplace(*target, TReplaceNeeds::Write))) {
        return TFileWriteStatus::CannotCreate;
    }
    return WriteAndRename(*target, bytes, S_IRUSR | S_IWUSR, source->exists ? &*source : nullptr);
}

int RemoveLeftoverTemporaries(const std::filesystem::path& path) {
    const auto target = FollowForSave(path);
    if (!target) {
        return 0;
    }
    const int listing = ::openat(target->folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr;
    if (dir == nullptr) {
        if (listing >= 0) {
            ::close(listing);
        }
        return 0;
    }
    const std::string prefix = TemporaryPrefix(target->name);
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

namespace {

std::optional<std::string> ReadAll(int fd) {
    std::string content;
    char buffer[65536];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (n == 0) {
            return content;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    const TFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid()) {
        return std::nullopt;
    }
    return ReadAll(fd.Get());
}

TFileBeforeSave ReadBeforeSave(const std::filesystem::path& path) {
    using TState = TFileBeforeSave::TState;
    const auto target = FollowForSave(path);
    if (!target) {
        return {TState::Unreadable, {}};
    }
    if (!target->exists) {
        return {TState::Missing, {}};
    }
    if (!S_ISREG(target->st.st_mode)) {
        return {TState::Unreadable, {}};
    }
    // Blocking: a file shared by a file server may make the open wait for its lease.
    const TFd fd(
        ::openat(target->folder.Get(), target->name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat opened {};
    auto bytes = fd.Valid() && ::fstat(fd.Get(), &opened) == 0 && S_ISREG(opened.st_mode)
                     ? ReadAll(fd.Get())
                     : std::nullopt;
    if (!bytes) {
        return {TState::Unreadable, {}};
    }
    return {TState::Read, std::move(*bytes)};
}

}  // namespace veltrac
