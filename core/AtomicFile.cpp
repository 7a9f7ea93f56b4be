#include "core/AtomicFile.h"

#include "core/AccessCopy.h"
#include "core/FollowedPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdint>
#include <new>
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

// Whether the rename is on disk: a folder that cannot be opened or synced may lose it.
bool SyncFolder(const TFollowedPath& target) {
    const TFd fd(::openat(target.folder.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.Valid() && ::fsync(fd.Get()) == 0;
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
                                mode_t createMode, const TFollowedPath* accessFrom,
                                TFileIdentity* written) {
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
    struct stat st {};
    bool ok = WriteAll(fd.Get(), bytes) && ::fsync(fd.Get()) == 0 && ::fstat(fd.Get(), &st) == 0;
    ok = (::close(fd.Release()) == 0) && ok;
    if (!ok) {
        ::unlinkat(folder, temp.c_str(), 0);
        return TFileWriteStatus::WriteFailed;
    }
    if (::renameat(folder, temp.c_str(), folder, target.name.c_str()) != 0) {
        ::unlinkat(folder, temp.c_str(), 0);
        return TFileWriteStatus::CannotCreate;
    }
    if (written != nullptr) {
        *written = TFileIdentity::Of(st, bytes);
    }
    return SyncFolder(target) ? TFileWriteStatus::Ok : TFileWriteStatus::NotSynced;
}

// Whether the user could open the existing file at the end of `target` as `needs` says.
bool MayReplace(const TFollowedPath& target, TReplaceNeeds needs) {
    const int wanted = needs == TReplaceNeeds::ReadWrite ? (R_OK | W_OK) : W_OK;
    return S_ISREG(target.st.st_mode) &&
           ::faccessat(target.folder.Get(), target.name.c_str(), wanted, AT_EACCESS) == 0;
}

}  // namespace

TFileWriteStatus ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                       TReplaceNeeds needs, TFileIdentity* written) {
    const auto target = FollowForSave(path);
    if (!target) {
        return TFileWriteStatus::CannotCreate;
    }
    if (!target->exists) {
        return WriteAndRename(*target, bytes, S_IRUSR | S_IWUSR, nullptr, written);
    }
    if (!MayReplace(*target, needs)) {
        return TFileWriteStatus::CannotCreate;
    }
    return WriteAndRename(*target, bytes, S_IRUSR | S_IWUSR, &*target, written);
}

TFileWriteStatus ReplaceWithCopyOf(const std::filesystem::path& path, std::string_view bytes,
                                   const std::filesystem::path& original) {
    const auto target = FollowForSave(path);
    const auto source = FollowForSave(original);
    if (!target || !source || (target->exists && !MayReplace(*target, TReplaceNeeds::Write))) {
        return TFileWriteStatus::CannotCreate;
    }
    return WriteAndRename(*target, bytes, S_IRUSR | S_IWUSR, source->exists ? &*source : nullptr,
                          nullptr);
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

using TState = TFileBeforeSave::TState;

// Reads the plain file open on `fd` whole: its size is known first, so that a file too
// large, or one that cannot be held in memory, is refused rather than read.
TFileBeforeSave ReadOpened(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return {TState::Unreadable, {}, {}};
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kLargestDataFile) {
        return {TState::TooLarge, {}, {}};
    }
    // Opened without waiting for a FIFO's writer; reading a plain file must wait for its data.
    if (const int flags = ::fcntl(fd, F_GETFL); flags >= 0 && (flags & O_NONBLOCK) != 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    try {
        std::string content;
        content.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[65536];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return {TState::Unreadable, {}, {}};
            }
            if (n == 0) {
                break;
            }
            // A file that grows while read is held to the same limit.
            if (content.size() + static_cast<std::size_t>(n) > kLargestDataFile) {
                return {TState::TooLarge, {}, {}};
            }
            content.append(buffer, static_cast<std::size_t>(n));
        }
        return {TState::Read, std::move(content), st};
    } catch (const std::bad_alloc&) {
        return {TState::Unreadable, {}, {}};
    }
}

// Opens for reading without waiting: a FIFO without a writer, or a file whose lease a file
// server holds, must not hold the start up. Such a file is then opened only once it is known
// to be a plain one (through the descriptor already open on it).
TFd OpenForReading(int folder, const char* name, int flags) {
    TFd fd(::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | flags));
    if (fd.Valid() || errno != EWOULDBLOCK) {
        return fd;
    }
    const TFd found(::openat(folder, name, O_PATH | O_CLOEXEC | flags));
    struct stat st {};
    if (!found.Valid() || ::fstat(found.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        errno = EWOULDBLOCK;
        return TFd();
    }
    const std::string again = "/proc/self/fd/" + std::to_string(found.Get());
    return TFd(::open(again.c_str(), O_RDONLY | O_CLOEXEC));
}

}  // namespace

std::uint64_t HashOfBytes(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : bytes) {
        hash = (hash ^ c) * 0x100000001b3ULL;
    }
    return hash;
}

TFileIdentity TFileIdentity::Of(const struct stat& st, std::string_view bytes) {
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, HashOfBytes(bytes)};
}

bool TFileIdentity::Holds(const TFileBeforeSave& now) const {
    if (!known || now.state != TFileBeforeSave::TState::Read) {
        return false;
    }
    // The bytes decide: a writer that keeps the size and the time still changed the file,
    // and an identical file renamed in changed nothing.
    return now.st.st_size == size && HashOfBytes(now.bytes) == hash;
}

TFileBeforeSave ReadFileContent(const std::filesystem::path& path) {
    const TFd fd = OpenForReading(AT_FDCWD, path.c_str(), 0);
    if (!fd.Valid()) {
        return {errno == ENOENT ? TState::Missing : TState::Unreadable, {}, {}};
    }
    return ReadOpened(fd.Get());
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    TFileBeforeSave content = ReadFileContent(path);
    if (content.state != TState::Read) {
        return std::nullopt;
    }
    return std::move(content.bytes);
}

TFileBeforeSave ReadBeforeSave(const std::filesystem::path& path) {
    const auto target = FollowForSave(path);
    if (!target) {
        return {TState::Unreadable, {}, {}};
    }
    if (!target->exists) {
        return {TState::Missing, {}, {}};
    }
    if (!S_ISREG(target->st.st_mode)) {
        return {TState::Unreadable, {}, {}};
    }
    const TFd fd = OpenForReading(target->folder.Get(), target->name.c_str(), O_NOFOLLOW);
    if (!fd.Valid()) {
        return {TState::Unreadable, {}, {}};
    }
    return ReadOpened(fd.Get());
}

}  // namespace veltrac
