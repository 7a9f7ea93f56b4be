#pragma once

#include "core/FollowedPath.h"

namespace veltrac {

// Gives the open, still empty file `fd` the access of the existing file `from`: its group,
// its access list (or none: one the folder's default list gave the new file goes), its
// permission bits, and the user's extended attributes ("user.*"). The access list goes on
// before the bits, so that the new file never grants, even for a moment, what the old one did
// not. False when any of it cannot be reproduced: the caller then gives up rather than leave
// a file wider or narrower than the one it replaces. A group that cannot be set is no failure
// when the bits give the group nothing.
bool CopyAccess(int fd, const TFollowedPath& from);

}  // namespace veltrac
