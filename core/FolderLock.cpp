#include "core/FolderLock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <cerrno>

namespace veltrac {

TFolderLock::TResult TFolderLock::Take() {
    const std::filesystem::path path = folder_ / kFolderLockName;
    // Without waiting: something else than a plain file under that name must not hold the start.
    fd_ = TFd(::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                     S_IRUSR | S_IWUSR));
    struct stat st {};
    if (!fd_.Valid() || ::fstat(fd_.Get(), &st) != 0 || !S_ISREG(st.st_mode)) {
        fd_ = TFd();
        return TResult::NotPossible;
    }
    // An open file description's lock: it belongs to this descriptor alone, so no other open
    // and close of the file in the process can drop it.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    while (::fcntl(fd_.Get(), F_OFD_SETLK, &lock) != 0) {
        if (errno == EINTR) {
            continue;
        }
        const bool taken = errno == EAGAIN || errno == EACCES;
        fd_ = TFd();
        return taken ? TResult::HeldElsewhere : TResult::NotPossible;
    }
    return TResult::Held;
}

}  // namespace veltrac
