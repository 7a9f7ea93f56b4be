#pragma once

#include "core/FollowedPath.h"

#include <filesystem>
#include <string_view>
#include <utility>

namespace veltrac {

inline constexpr const char* kFolderLockName = ".Veltrac.lock";
inline constexpr std::string_view kOpenedElsewhere =
    "Veltrac est déjà ouvert sur une autre machine pour le dossier %s : fermez-le d'abord, afin "
    "qu'aucun des deux n'écrase les notes de l'autre";

// A lock in the data folder itself: the per-user lock lives in a folder of this machine and
// this session, which another machine sharing the folder (a home over NFS) or another session
// with its own runtime folder never sees. A record lock (fcntl), which file servers pass on,
// on a file of the folder, held for the life of the lock (the system releases it however the
// process ends).
class TFolderLock {
public:
    enum class TResult {
        Held,           // this process holds the folder
        HeldElsewhere,  // another process, here or on another machine, holds it
        NotPossible,    // no lock can be had (a read-only folder, a server without locks)
    };

    explicit TFolderLock(std::filesystem::path folder) : folder_(std::move(folder)) {}

    TResult Take();

private:
    std::filesystem::path folder_;
    TFd fd_;
};

}  // namespace veltrac
