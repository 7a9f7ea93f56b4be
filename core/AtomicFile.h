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
// - A symbolic link is kept: its final target is replaced, in the target's folder.
// - The temporary file has the old file's permission bits (a new file: those a plain create
//   gives under the umask) before any byte is written, so it never shows more than the
//   final file will.
TFileWriteStatus ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                       TReplaceNeeds needs = TReplaceNeeds::Write);

// The file a write to `path` reaches: `path` itself, or the end of its chain of symbolic
// links (which need not exist yet).
std::filesystem::path FinalTarget(const std::filesystem::path& path);

// Removes the temporary files a save of `path` killed midway may have left in the folder of
// its final target. Returns how many were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& path);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace veltrac
