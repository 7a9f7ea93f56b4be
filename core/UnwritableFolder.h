#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace veltrac {

// A copy installed where its user may not write (a system-wide folder, a read-only disk) could
// never save: the start says so once, with the place and the remedy.
inline constexpr const char* kDossierNonInscriptible =
    "Veltrac ne pourra pas enregistrer vos notes : vous n'avez pas le droit d'écrire dans %s. "
    "Installez Veltrac dans un dossier à vous (make install INSTALL_DIR=~/Veltrac)";

// The first of the data folder and its two data files (those there) that this process may not
// write, as the effective user, read-only mounts included; nothing when all may be written.
std::optional<std::filesystem::path> UnwritableDataPlace(const std::filesystem::path& folder);

// The start's message for that place, or nothing.
std::optional<std::string> UnwritableFolderMessage(const std::filesystem::path& folder);

}  // namespace veltrac
