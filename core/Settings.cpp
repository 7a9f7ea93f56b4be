#include "core/Settings.h"

#include "core/AtomicFile.h"
#include "core/Cp1252.h"
#include "core/Errors.h"
#include "core/NotesFile.h"
#include "core/ProfileFile.h"

namespace veltrac {

namespace settings_keys {
std::string DatNKey(int k) {
    return "DatN" + std::to_string(k);
}
std::string TitreKey(int k) {
    return "Titre " + std::to_string(k);
}
}  // namespace settings_keys

using namespace settings_keys;

namespace {

// The settings part of reading: the stored fields, the print captions, then the reminder
// choice, each key missing from `ini` taking its default.
void LireReglages(TNoteBook& book, const TProfileFile& ini) {
    book.Datejour = ini.ReadString(kDateSection, kDatejour, "");
    book.Edval = ini.ReadString(kValeurSection, kValeurEcheance, "");
    book.CouleurFond = ini.ReadInteger(kOptionsSection, kCouleurFond, book.CouleurFond);
    book.PoliceNom = ini.ReadString(kOptionsSection, kPoliceNom, kPoliceNomInitiale);
    book.PoliceCouleur = ini.ReadInteger(kOptionsSection, kPoliceCouleur, clWindowText);
    book.PoliceTaille = ini.ReadInteger(kOptionsSection, kPoliceTaille, kPoliceTailleInitiale);
    for (int k = 1; k <= kNoteCount; ++k) {
        book.Note(k).Echeance = ini.ReadString(kEcheanceSection, DatNKey(k), "");
    }
    for (int k = 1; k <= kNoteCount; ++k) {
        book.Note(k).Titre = ini.ReadString(kTitreSection, TitreKey(k), "");
    }
    book.ActualiserTitresImpression();
    book.ChoisirRappel(ini.ReadInteger(kConfigurationSection, kRappel, kRappelParDefaut));
}

bool Present(const std::filesystem::path& path) {
    // A name that cannot be looked at, or a dangling link, counts as there.
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

void LireParametres(TNoteBook& book, const std::filesystem::path& folder, TFilesRead& filesRead) {
    // A settings file that is missing or unreadable reads as empty: every key its default.
    const std::filesystem::path path = folder / kSettingsFileName;
    const auto bytes = ReadWholeFile(path);
    filesRead.settingsNotRead = !bytes;
    if (!bytes && Present(path)) {
        filesRead.settingsError = FormatMessage(kCannotOpenFile, path.string());
    }
    LireReglages(book, TProfileFile(bytes.value_or(std::string())));
}

}  // namespace

TLitConfigResult LitConfig(TNoteBook& book, const std::filesystem::path& folder,
                           TFilesRead* filesRead) {
    TFilesRead ignored;
    TFilesRead& read = filesRead != nullptr ? *filesRead : ignored;
    read = TFilesRead();
    TLitConfigResult result;
    try {
        result.notesBuffer = ChargerNotes(book, folder, &read.notesDroppedFrom);
    } catch (const EFileError&) {
        read.notesNotRead = true;
        // The settings are read all the same, on the error's way out.
        LireParametres(book, folder, read);
        throw;
    }
    LireParametres(book, folder, read);
    return result;
}

bool IsUnusedFolder(const std::filesystem::path& folder) {
    // The ordinary reading reports what is wrong with a name that is there.
    return !Present(folder / kSettingsFileName) && !Present(folder / kNotesFileName);
}

TLitConfigResult LitConfigOrFirstStart(TNoteBook& book, const std::filesystem::path& folder,
                                       TFilesRead* filesRead) {
    if (!IsUnusedFolder(folder)) {
        return LitConfig(book, folder, filesRead);
    }
    if (filesRead != nullptr) {
        // Nothing was read: files that appear before the first save are kept.
        *filesRead = TFilesRead();
        filesRead->notesNotRead = true;
        filesRead->settingsNotRead = true;
    }
    // Nothing was ever saved here: the notes start as a clear-all of today leaves them.
    LireReglages(book, TProfileFile(std::string()));
    book.Datejour = book.Dates().TodayText();
    book.EffacerToutesNotes();
    book.ActualiserTitresImpression();
    return {};
}

std::optional<std::string> SettingsFileBytes(const TNoteBook& book, std::string_view old) {
    TProfileFile ini(old);
    bool ok = ini.WriteString(kDateSection, kDatejour, book.Datejour);
    ok = ok && ini.WriteString(kValeurSection, kValeurEcheance, book.Edval);
    ini.WriteInteger(kOptionsSection, kCouleurFond, book.CouleurFond);
    ok = ok && ini.WriteString(kOptionsSection, kPoliceNom, book.PoliceNom);
    ini.WriteInteger(kOptionsSection, kPoliceCouleur, book.PoliceCouleur);
    ini.WriteInteger(kOptionsSection, kPoliceTaille, book.PoliceTaille);
    for (int k = 1; k <= kNoteCount && ok; ++k) {
        ok = ini.WriteString(kEcheanceSection, DatNKey(k), book.Note(k).Echeance);
    }
    for (int k = 1; k <= kNoteCount && ok; ++k) {
        ok = ini.WriteString(kTitreSection, TitreKey(k), book.Note(k).Titre);
    }
    const bool choiceMade =
        book.RappelIndex >= 0 && book.RappelIndex < static_cast<int>(kRappelChoices.size());
    ini.WriteInteger(kConfigurationSection, kRappel,
                     choiceMade ? book.RappelIndex : kRappelParDefaut);
    if (!ok) {
        return std::nullopt;
    }
    return ini.Bytes();
}

namespace {

// Every text of the book that one of the two files holds.
template <class Book, class Visit>
void ForEachSavedText(Book& book, const Visit& visit) {
    visit(book.Datejour);
    visit(book.Edval);
    visit(book.PoliceNom);
    for (auto& slot : book.Notes) {
        visit(slot.Titre);
        visit(slot.Echeance);
        for (auto& line : slot.Lignes) {
            visit(line);
        }
    }
}

// The notes file's part of a save: its backup first when the reading asked for one.
std::vector<std::string> SauverNotes(const TNoteBook& book, const std::filesystem::path& folder,
                                     TFilesRead* filesRead) {
    if (filesRead != nullptr && filesRead->notesDroppedFrom) {
        KeepNotesBackup(folder, *filesRead->notesDroppedFrom);
    } else if (filesRead != nullptr && filesRead->notesNotRead) {
        KeepUnreadNotes(folder);
    }
    std::vector<std::string> buffer = EnregistrerNotes(book, folder);
    if (filesRead != nullptr) {
        filesRead->notesDroppedFrom.reset();
        filesRead->notesNotRead = false;
    }
    return buffer;
}

}  // namespace

std::optional<TSavableBook> SavableBook(const TNoteBook& book) {
    bool writable = true;
    ForEachSavedText(book, [&writable](const std::string& text) {
        writable = writable && IsCp1252Representable(text);
    });
    if (writable) {
        return std::nullopt;
    }
    TSavableBook fixed{book, 0};
    ForEachSavedText(fixed.book, [&fixed](std::string& text) {
        if (!IsCp1252Representable(text)) {
            std::size_t count = 0;
            text = Cp1252ToUtf8(Utf8ToCp1252Replacing(text, '?', &count));
            fixed.replaced += count;
        }
    });
    return fixed;
}

std::vector<std::string> SauveConfig(const TNoteBook& givenBook,
                                     const std::filesystem::path& folder, TFilesRead* filesRead,
                                     std::size_t* replaced) {
    // A character the files cannot hold must not keep the notes from being saved at all.
    const std::optional<TSavableBook> fixed = SavableBook(givenBook);
    const TNoteBook& book = fixed ? fixed->book : givenBook;
    if (replaced != nullptr) {
        *replaced = fixed ? fixed->replaced : 0;
    }
    std::vector<std::string> buffer = SauverNotes(book, folder, filesRead);

    const std::filesystem::path path = folder / kSettingsFileName;
    const std::string failure = FormatMessage(kCannotWriteSettings, path.string());
    // Lines the program does not own are kept, so the old file must be read whole first;
    // a file that exists but cannot be read must not be overwritten. (A link whose target
    // does not exist yet counts as missing: the save creates the target.)
    const TFileBeforeSave old = ReadBeforeSave(path);
    if (old.state == TFileBeforeSave::TState::Unreadable) {
        throw EFileError(failure);
    }
    const auto bytes = SettingsFileBytes(book, old.bytes);
    if (!bytes) {
        throw EFileError(failure);
    }
    if (filesRead != nullptr && filesRead->settingsNotRead &&
        old.state == TFileBeforeSave::TState::Read) {
        // Its keys were not read: the values about to replace them are defaults.
        const std::filesystem::path backup = folder / kSettingsBackupName;
        if (ReplaceWithCopyOf(backup, old.bytes, path) != TFileWriteStatus::Ok) {
            throw EFileError(FormatMessage(kCannotWriteSettings, backup.string()));
        }
    }
    if (ReplaceFileAtomically(path, *bytes, TReplaceNeeds::ReadWrite) != TFileWriteStatus::Ok) {
        throw EFileError(failure);
    }
    if (filesRead != nullptr) {
        filesRead->settingsNotRead = false;
    }
    return buffer;
}

}  // namespace veltrac
