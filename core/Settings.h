#pragma once

#include "core/DateForm.h"
#include "core/NoteBook.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrac {

inline constexpr const char* kSettingsFileName = "Veltrac.ini";
// The settings file as it was, kept before a save writes over a file the start did not read.
inline constexpr const char* kSettingsBackupName = "Veltrac.ini.bak";
inline constexpr std::string_view kCannotWriteSettings = "Impossible d'écrire dans %s";

// The 21 keys of the settings file, in the order they are read and written.
namespace settings_keys {
inline constexpr const char* kDateSection = "Date du jour";
inline constexpr const char* kDatejour = "Datejour";
inline constexpr const char* kValeurSection = "Valeur Notes";
inline constexpr const char* kValeurEcheance = "ValeurEcheance";
inline constexpr const char* kOptionsSection = "OPTIONS NOTES";
inline constexpr const char* kCouleurFond = "Couleur du Fond";
inline constexpr const char* kPoliceNom = "Police de caractéres";
inline constexpr const char* kPoliceCouleur = "Couleur de la Police de caractéres";
inline constexpr const char* kPoliceTaille = "Taille de la Police de caractéres";
inline constexpr const char* kEcheanceSection = "Echeance Note";
inline constexpr const char* kTitreSection = "Titre Note";
inline constexpr const char* kConfigurationSection = "CONFIGURATION";
inline constexpr const char* kRappel = "Rappel d'écheance";
inline constexpr int kRappelParDefaut = 1;
std::string DatNKey(int k);   // "DatN1"
std::string TitreKey(int k);  // "Titre 1"
}  // namespace settings_keys

// Result of reading: the line buffer of the notes file, or its error, which the caller
// reports once the settings are read.
struct TLitConfigResult {
    std::vector<std::string> notesBuffer;
};

// Reads the notes file, then the settings file of `folder`, into the book: stored fields,
// print captions, then the stored reminder choice. A missing or unreadable settings file
// gives the defaults. When the notes file cannot be read the settings are still read (else
// the next save would write initial values over them), and then its EFileError is raised.
// (TFileSession::Read is the start's own, which also keeps what the saves must know.)
TLitConfigResult LitConfig(TNoteBook& book, const std::filesystem::path& folder);

// The settings part of reading, from the settings file's bytes (empty: every default). The
// dates come in the run's form (ConvertStoredDates); those no known form reads are returned.
std::vector<TUnreadDate> ReadSettings(TNoteBook& book, std::string_view bytes);

// Whether `folder` holds neither "Veltrac.ini" nor "Notes.not": nothing was ever saved there.
bool IsUnusedFolder(const std::filesystem::path& folder);

// LitConfig, except in a folder where nothing was ever saved: a first start is no failure, so
// the book starts as clearing all notes leaves it on that day (Datejour today, titles "Note1"
// to "Note7" due 31 days later, no text) with the default options, and nothing is raised.
TLitConfigResult LitConfigOrFirstStart(TNoteBook& book, const std::filesystem::path& folder);

// The book of a first start (see LitConfigOrFirstStart).
void FirstStartBook(TNoteBook& book);

// Writes the notes file, then the settings file: all 21 keys in one atomic replace that
// keeps every line the program does not own. Raises the notes file's EFileError (the
// settings file is then not touched) or "Impossible d'écrire dans %s". Returns the notes
// line buffer. A character the files cannot hold never fails the save: it is written "?",
// and `replaced`, when given, receives how many were. (TFileSession::Save is the running
// program's, which also knows what was read.)
std::vector<std::string> SauveConfig(const TNoteBook& book, const std::filesystem::path& folder,
                                     std::size_t* replaced = nullptr);

// A copy of the book in which every character the two files cannot hold (Windows-1252) is
// "?", with how many were replaced; nullopt when the book holds none.
struct TSavableBook {
    TNoteBook book;
    std::size_t replaced = 0;
};
std::optional<TSavableBook> SavableBook(const TNoteBook& book);

// The settings file's bytes for the book: `old` (the file as it is) with the 21 keys written
// into it, and the form of its dates. nullopt when a value cannot be written in Windows-1252.
std::optional<std::string> SettingsFileBytes(const TNoteBook& book, std::string_view old);

}  // namespace veltrac
