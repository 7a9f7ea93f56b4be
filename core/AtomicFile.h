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

// Replaces the file at `path` with `bytes` so that the old file stays whole until the new one
// is complete on disk: a temporary file in the same folder is written, flushed and renamed
// over the old one. On any failure the temporary file is removed and the old file is left
// as it was. An existing file's permission bits are kept.
TFileWriteStatus ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Reads a whole file; nullopt when it cannot be opened or read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

}  // namespace veltrac
