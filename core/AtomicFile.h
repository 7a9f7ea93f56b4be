#pragma once

#include <sys/stat.h>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace veltrac {

enum class TFileWriteStatus {
    Ok,
    CannotCreate,  // the new file could not be created or put in place
    WriteFailed,   // creating worked, writing or flushing the content did not
    NotSynced,     // the new file is in place, but the folder's sync failed: after a power
                   // cut the old one could come back
};

// The largest file read as one of the program's: notes are never this long, and a file that
// is cannot be held whole without risk to the program.
inline constexpr std::size_t kLargestDataFile = std::size_t{64} << 20;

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
//   will; when they cannot be reproduced, CannotCreate. A new file is the user's alone (0600):
//   notes are private until the user shares them.
// - After the rename the folder is synced; when that fails the file is in place (NotSynced).
// `written`, when given, receives what the file in place is (status Ok or NotSynced).
struct TFileIdentity;
TFileWriteStatus ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                       TReplaceNeeds needs = TReplaceNeeds::Write,
                                       TFileIdentity* written = nullptr);

// As ReplaceFileAtomically, for a copy of the file `original` kept at `path` (a ".bak"): the
// copy is created readable by its owner alone and then given the access and user attributes
// of `original` (it stays private when `original` is gone) before any byte is written.
TFileWriteStatus ReplaceWithCopyOf(const std::filesystem::path& path, std::string_view bytes,
                                   const std::filesystem::path& original);

// Removes the temporary files a save of `path` killed midway may have left in the folder of
// its final target (nothing when a link on the way may not be followed). Returns how many
// were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& path);

// A file read whole, or why not. Only a plain file is read: it is opened without waiting (a
// FIFO or a device never holds the program up) and looked at before any byte is read.
struct TFileBeforeSave {
    enum class TState {
        Missing,     // nothing at the end of the path (a link to nothing included)
        Read,        // `bytes` holds it
        Unreadable,  // there, but not a plain file, not readable (an I/O error, no memory to
                     // hold it), or behind a link not followed
        TooLarge,    // larger than kLargestDataFile: not read
    };
    TState state;
    std::string bytes;
    struct stat st {};  // of the file read, when Read
};

// What a file was when the program read or wrote it: which file (device and inode), its size,
// its modification time, and a hash of its bytes.
struct TFileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    std::uint64_t hash = 0;

    static TFileIdentity Of(const struct stat& st, std::string_view bytes);
    // Whether `now` (read whole) is still this file, or another holding the same bytes (a
    // sync tool that renames in an identical copy changes nothing the user wrote).
    bool Holds(const TFileBeforeSave& now) const;
};

// 64-bit FNV-1a.
std::uint64_t HashOfBytes(std::string_view bytes);

// Reads a file as the system finds it (links followed).
TFileBeforeSave ReadFileContent(const std::filesystem::path& path);

// ReadFileContent's bytes; nullopt when it was not read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// A file as a save would find it, through the links a save follows.
TFileBeforeSave ReadBeforeSave(const std::filesystem::path& path);

}  // namespace veltrac
