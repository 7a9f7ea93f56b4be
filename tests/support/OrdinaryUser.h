#pragma once

#include <sys/types.h>
#include <filesystem>
#include <functional>
#include <string>

namespace veltrac::test {

// The unprivileged user a test run as root acts as ("nobody").
inline constexpr uid_t kOtherUid = 65534;
inline constexpr gid_t kOtherGid = 65534;

// Runs `step` in a child process as an ordinary user (root drops to "nobody": root may
// write any file, a user may not) and returns what it returned.
std::string AsOrdinaryUser(const std::function<std::string()>& step);

// The permission bits of a file (not followed), 0 when it is not there.
mode_t ModeOf(const std::filesystem::path& path);

}  // namespace veltrac::test
