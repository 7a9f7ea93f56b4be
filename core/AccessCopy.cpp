#include "core/AccessCopy.h"

#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

namespace veltrac {

namespace {

constexpr const char* kAccessList = "system.posix_acl_access";
constexpr std::string_view kUserAttribute = "user.";

bool Unsupported(int error) {
    return error == ENOTSUP || error == EOPNOTSUPP;
}

// An attribute of the file at `path` (not followed): nullopt with errno set when it cannot be
// read, ENODATA when the file has none of that name.
std::optional<std::string> Attribute(const std::string& path, const char* name) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::lgetxattr(path.c_str(), name, nullptr, 0);
        if (size < 0) {
            return std::nullopt;
        }
        std::string value(static_cast<std::size_t>(size), '\0');
        const ssize_t n = ::lgetxattr(path.c_str(), name, value.data(), value.size());
        if (n >= 0) {
            value.resize(static_cast<std::size_t>(n));
            return value;
        }
        if (errno != ERANGE) {  // ERANGE: it grew meanwhile
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// The names of the file's attributes; an empty list where the file system has none.
std::optional<std::string> AttributeNames(const std::string& path) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::llistxattr(path.c_str(), nullptr, 0);
        if (size < 0) {
            return Unsupported(errno) ? std::optional<std::string>(std::string()) : std::nullopt;
        }
        std::string names(static_cast<std::size_t>(size), '\0');
        const ssize_t n = ::llistxattr(path.c_str(), names.data(), names.size());
        if (n >= 0) {
            names.resize(static_cast<std::size_t>(n));
            return names;
        }
        if (errno != ERANGE) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool CopyAccessList(int fd, const std::string& from) {
    const auto list = Attribute(from, kAccessList);
    if (list) {
        return ::fsetxattr(fd, kAccessList, list->data(), list->size(), 0) == 0;
    }
    if (errno != ENODATA && !Unsupported(errno)) {
        return false;
    }
    // The old file has none: neither may the new one (the folder's default list gives one).
    return ::fremovexattr(fd, kAccessList) == 0 || errno == ENODATA || Unsupported(errno);
}

bool CopyUserAttributes(int fd, const std::string& from) {
    const auto names = AttributeNames(from);
    if (!names) {
        return false;
    }
    for (std::size_t at = 0; at < names->size();) {
        const std::string name = names->c_str() + at;
        at += name.size() + 1;
        if (name.compare(0, kUserAttribute.size(), kUserAttribute) != 0) {
            continue;
        }
        const auto value = Attribute(from, name.c_str());
        if (!value || ::fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool CopyAccess(int fd, const TFollowedPath& from) {
    const struct stat& old = from.st;
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        return false;
    }
    if (now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 &&
        (old.st_mode & S_IRWXG) != 0) {
        return false;
    }
    const std::string path = ProcPathOf(from);
    if (!CopyAccessList(fd, path) || ::fchmod(fd, old.st_mode & 07777) != 0 ||
        !CopyUserAttributes(fd, path)) {
        return false;
    }
    // The system may drop a bit it will not grant (set-group-id outside the group).
    return ::fstat(fd, &now) == 0 && (now.st_mode & 0777) == (old.st_mode & 0777);
}

}  // namespace veltrac
