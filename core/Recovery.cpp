#include "core/Recovery.h"

#include "core/AtomicFile.h"
#include "core/Cp1252.h"
#include "core/Errors.h"
#include "core/NotesFile.h"
#include "core/Settings.h"

#include <sys/stat.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace veltrac {

namespace {

// Marks a copy the user has not been told of; holds the data folder it stands for.
constexpr const char* kUntoldMarker = ".a-signaler";

std::filesystem::path SameFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    const auto canonical = std::filesystem::weakly_canonical(folder, ec);
    return ec ? folder.lexically_normal() : canonical;
}

std::string ReplaceForeign(const std::string& utf8) {
    return Cp1252ToUtf8(Utf8ToCp1252Replacing(utf8));
}

// The book with every text the files hold made writable.
TNoteBook Writable(const TNoteBook& book) {
    TNoteBook copy = book;
    copy.Datejour = ReplaceForeign(copy.Datejour);
    copy.Edval = ReplaceForeign(copy.Edval);
    copy.PoliceNom = ReplaceForeign(copy.PoliceNom);
    for (TNoteSlot& slot : copy.Notes) {
        slot.Titre = ReplaceForeign(slot.Titre);
        slot.Echeance = ReplaceForeign(slot.Echeance);
        for (std::string& line : slot.Lignes) {
            line = ReplaceForeign(line);
        }
    }
    return copy;
}

void WriteInto(const std::filesystem::path& path, std::string_view bytes) {
    if (ReplaceFileAtomically(path, bytes) != TFileWriteStatus::Ok) {
        throw EFileError(FormatMessage(kCannotCreateFile, path.string()));
    }
}

}  // namespace

std::filesystem::path RecoveryRoot() {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::filesystem::path base;
    if (data != nullptr && *data == '/') {
        base = data;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        return {};
    }
    return base / "Veltrac" / "recovery";
}

std::string RecoveryStamp(std::time_t when) {
    std::tm local{};
    ::localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
    return text;
}

std::filesystem::path WriteRecoveryCopy(const TNoteBook& book,
                                        const std::filesystem::path& dataFolder,
                                        const std::filesystem::path& root,
                                        const std::string& stamp) {
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    std::filesystem::path folder = root / stamp;
    for (int n = 2; ::mkdir(folder.c_str(), 0700) != 0; ++n) {
        if (errno != EEXIST || n > 99) {
            throw EFileError(FormatMessage(kCannotCreateFile, folder.string()));
        }
        folder = root / (stamp + "-" + std::to_string(n));
    }

    const TNoteBook writable = Writable(book);
    WriteInto(folder / kNotesFileName, *NotesFileBytes(writable));
    const std::string old = ReadWholeFile(dataFolder / kSettingsFileName).value_or(std::string());
    auto settings = SettingsFileBytes(writable, old);
    if (!settings) {
        // The old file's own lines cannot take the values: the program's keys alone.
        settings = SettingsFileBytes(writable, {});
    }
    WriteInto(folder / kSettingsFileName, *settings);
    WriteInto(folder / kUntoldMarker, SameFolder(dataFolder).string());
    return folder;
}

std::vector<std::filesystem::path> RecoveryCopiesToTell(const std::filesystem::path& root,
                                                        const std::filesystem::path& dataFolder) {
    std::vector<std::filesystem::path> copies;
    std::error_code ec;
    if (root.empty() || !std::filesystem::is_directory(root, ec)) {
        return copies;
    }
    const std::string wanted = SameFolder(dataFolder).string();
    for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
        const std::filesystem::path marker = entry.path() / kUntoldMarker;
        if (ReadWholeFile(marker).value_or(std::string()) == wanted) {
            copies.push_back(entry.path());
        }
    }
    // Their names are dates: in name order is oldest first.
    std::sort(copies.begin(), copies.end());
    for (const auto& copy : copies) {
        std::filesystem::remove(copy / kUntoldMarker, ec);
    }
    return copies;
}

std::string RecoveryCopiesMessage(const std::vector<std::filesystem::path>& copies) {
    std::string message =
        copies.size() == 1
            ? "Veltrac n'a pas pu enregistrer vos notes lors de son dernier arrêt. Une copie de "
              "vos notes et de vos réglages a été gardée dans le dossier :"
            : "Veltrac n'a pas pu enregistrer vos notes lors de ses derniers arrêts. Des copies "
              "de vos notes et de vos réglages ont été gardées dans les dossiers :";
    for (const auto& copy : copies) {
        message += "\r" + copy.string();
    }
    return message;
}

}  // namespace veltrac
