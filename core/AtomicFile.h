#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veltrac {

enum class TFileWriteStatus {
    Ok,
    CannotCreate,  // the new file could not be created or put in place
    WriteFailed,   // creating worked, writing or flushing the content did not
};

// What the user must be able to do with an existing file for a save to replace it.
enum class TReplaceNeeds {
    Write,
    ReadWrite,
};

// Replaces the file at `path` with `bytes` so that the old file stays whole until the new one
// is complete on disk: a temporary file in the same folder is written, flushed and renamed
// over the old one. On any failure the temporary file is removed and the old file is left
// as it was.
// - An existing file the user could not have opened as `needs` says is left alone
//   (CannotCreate): a rename would otherwise replace what the user may not write.
// - A symbolic link is kept: its final target is replaced, in the target's folder. Links are
//   followed only as FollowForSave allows; any other is CannotCreate.
// - The temporary file has the old file's access (group, access list, permission bits) and
//   user attributes before any byte is written, so it never shows more than the final file
//   will; when they cannot be reproduced, CannotCreate. A new file gets what a plain create
//   gives under the umask.
TFileWriteStatus ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                       TReplaceNeeds needs = TReplaceNeeds::Write);

// As ReplaceFileAtomically, for a copy of the file `original` kept at `path` (a ".bak"): the
// copy is created readable by its owner alone and then given the access and user attributes
// of `original` (it stays private when `original` is gone) before any byte is written.
TFileWriteStatus ReplaceWithCopyOf(const std::filesystem::path& path, std::string_view bytes,
                                   const std::filesystem::path& original);

// Removes the temporary files a save of `path` killed midway may have left in the folder of
// its final target (nothing when a link on the way may not be followed). Returns how many
// were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& path);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// A file as a save would find it, through the links a save follows.
struct TFileBeforeSave {
    enum class TState {
        Missing,     // nothing at the end of the path (a link to nothing included)
        Read,        // `bytes` holds it
        Unreadable,  // there, but not a plain file, not readable, or behind a link not followed
    };
    TState state;
    std::string bytes;
};
TFileBeforeSave ReadBeforeSave(const std::filesystem::path& path);

}  // namespace veltrac
