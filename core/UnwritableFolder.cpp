/*
 * Finds out, without writing anything, whether the data folder or one of its two files refuses
 * writing, and words the start's message around the first that does.
 */
#include "core/UnwritableFolder.h"

#include "core/NotesFile.h"
#include "core/Settings.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace veltrac {

namespace {

// Whether writing is refused (not merely a file that is not there).
bool WriteRefused(const std::filesystem::path& path) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) {
        return false;
    }
    // ENOENT is left out on purpose, as a file not saved yet is no refusal.
    return errno == EACCES || errno == EROFS || errno == EPERM;
}

}  // namespace

std::optional<std::filesystem::path> UnwritableDataPlace(const std::filesystem::path& folder) {
    if (WriteRefused(folder)) {
        return folder;
    }
    for (const char* name : {kNotesFileName, kSettingsFileName}) {
        const std::filesystem::path file = folder / name;
        if (WriteRefused(file)) {
            return file;
        }
    }
    return std::nullopt;
}

std::optional<std::string> UnwritableFolderMessage(const std::filesystem::path& folder) {
    const auto place = UnwritableDataPlace(folder);
    if (!place) {
        return std::nullopt;
    }
    std::string message = kDossierNonInscriptible;
    // The constant must keep its "%s": without it find returns npos and replace throws.
    message.replace(message.find("%s"), 2, place->string());
    return message;
}

}  // namespace veltrac
