/*
 * Carries the note book's values to and from the settings file's text. ReadSettings fills the book
 * and SettingsFileBytes writes the same keys back over the old text, so a key added to one belongs
 * in the other. LitConfig, LitConfigOrFirstStart and SauveConfig leave the file work to a
 * TFileSession on the folder and differ in how they treat a folder with no files. SavableBook
 * prepares a copy that Windows-1252 can hold, since SettingsFileBytes gives up on a value it
 * cannot write.
 */
#include "core/Settings.h"

#include "core/AtomicFile.h"
#include "core/Cp1252.h"
#include "core/DateForm.h"
#include "core/Errors.h"
#include "core/FileSession.h"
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

bool Present(const std::filesystem::path& path) {
    // A name that cannot be looked at, or a dangling link, counts as there.
    std::error_code ec;
    // symlink_status looks at the link itself, and a refused access gives file_type::none, which
    // is not not_found; both therefore count as present.
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

}  // namespace

std::vector<TUnreadDate> ReadSettings(TNoteBook& book, std::string_view bytes) {
    const TProfileFile ini(bytes);
    book.Datejour = ini.ReadString(kDateSection, kDatejour, "");
    book.Edval = ini.ReadString(kValeurSection, kValeurEcheance, "");
    // Falls back to the colour the book already has, where the other options fall back to fixed
    // initial values.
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
    // Must follow the reading of Datejour and the due dates: it converts what the book holds by
    // now, from the date form stored in the same file.
    std::vector<TUnreadDate> unread = ConvertStoredDates(
        book, ini.Read(date_form_keys::kSection, date_form_keys::kShortDateFormat));
    book.ActualiserTitresImpression();
    book.ChoisirRappel(ini.ReadInteger(kConfigurationSection, kRappel, kRappelParDefaut));
    return unread;
}

TLitConfigResult LitConfig(TNoteBook& book, const std::filesystem::path& folder) {
    TFileSession session(folder);
    if (IsUnusedFolder(folder)) {
        // Both missing: read as they are, each giving its error or its defaults.
        ReadSettings(book, {});
        throw EFileError(FormatMessage(kCannotOpenFile, session.NotesPath().string()));
    }
    return session.Read(book);
}

// Both names must be absent: a folder with just one of the two files goes through the ordinary
// reading, with its errors.
bool IsUnusedFolder(const std::filesystem::path& folder) {
    // The ordinary reading reports what is wrong with a name that is there.
    return !Present(folder / kSettingsFileName) && !Present(folder / kNotesFileName);
}

TLitConfigResult LitConfigOrFirstStart(TNoteBook& book, const std::filesystem::path& folder) {
    return TFileSession(folder).Read(book);
}

void FirstStartBook(TNoteBook& book) {
    // Reading empty bytes sets Datejour to "", so today's date has to be put in after it. The
    // print captions are refreshed last because clearing the notes replaces the titles they
    // follow.
    ReadSettings(book, {});
    book.Datejour = book.Dates().TodayText();
    book.EffacerToutesNotes();
    book.ActualiserTitresImpression();
}

std::optional<std::string> SettingsFileBytes(const TNoteBook& book, std::string_view old) {
    TProfileFile ini(old);
    // After the first value that cannot be written, the remaining text writes are skipped and the
    // half-filled profile is dropped at the end, so the caller gets complete bytes or none.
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
    // An index outside kRappelChoices, such as -1, is stored as kRappelParDefaut, which is 1.
    const bool choiceMade =
        book.RappelIndex >= 0 && book.RappelIndex < static_cast<int>(kRappelChoices.size());
    ini.WriteInteger(kConfigurationSection, kRappel,
                     choiceMade ? book.RappelIndex : kRappelParDefaut);
    // The form the dates above are written in, for a start under another locale.
    ok = ok && ini.WriteString(date_form_keys::kSection, date_form_keys::kShortDateFormat,
                               book.Dates().Locale().shortDateFormat);
    if (!ok) {
        return std::nullopt;
    }
    return ini.Bytes();
}

namespace {

// Every text of the book that one of the two files holds.
template <class Book, class Visit>
void ForEachSavedText(Book& book, const Visit& visit) {
    // Book is deduced const for the check and non-const for the replacement, so both walk the same
    // list. A text saved but not listed here would escape both.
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

}  // namespace

std::optional<TSavableBook> SavableBook(const TNoteBook& book) {
    bool writable = true;
    ForEachSavedText(book, [&writable](const std::string& text) {
        writable = writable && IsCp1252Representable(text);
    });
    if (writable) {
        return std::nullopt;
    }
    // The replacements are made in a copy; the caller's book keeps what was typed.
    TSavableBook fixed{book, 0};
    ForEachSavedText(fixed.book, [&fixed](std::string& text) {
        if (!IsCp1252Representable(text)) {
            // Counted afresh for each text, then added: texts with 2 and 1 such characters give 3
            // in all.
            std::size_t count = 0;
            text = Cp1252ToUtf8(Utf8ToCp1252Replacing(text, '?', &count));
            fixed.replaced += count;
        }
    });
    return fixed;
}

std::vector<std::string> SauveConfig(const TNoteBook& book, const std::filesystem::path& folder,
                                     std::size_t* replaced) {
    return TFileSession(folder).Save(book, replaced);
}

}  // namespace veltrac
