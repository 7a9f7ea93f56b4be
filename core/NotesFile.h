#pragma once

#include "core/AtomicFile.h"
#include "core/NoteBook.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrac {

inline constexpr const char* kNotesFileName = "Notes.not";
// The notes file as read, kept before a save writes over lines the reader could not place.
inline constexpr const char* kNotesBackupName = "Notes.not.bak";

// Whether a line of the notes file belongs to a note: it starts "N1!" ... "N7!".
bool IsNoteLine(std::string_view line);

// Appends to the notes the lines tagged "N1!" ... "N7!" (the text after the first "!");
// other lines are dropped. Returns the line buffer: every line of the text, a line ending at
// CR LF, at a lone CR or at a lone LF (a last line without an end counts, an end at the very
// end adds no empty line).
std::vector<std::string> ParseNotesText(std::string_view text, TNoteBook& book);

// The buffer of lines a save writes: note 1's lines first, each "Nk!" followed by its text.
std::vector<std::string> NotesFileLines(const TNoteBook& book);

// Reads the notes file of `folder` into the notes (appending). Raises EFileError
// "Impossible d'ouvrir le fichier %s" when it cannot be read (kFileTooLarge when it is too
// large to be one); the notes then receive no line. Returns the line buffer. When
// `droppedFrom` is given and the reader dropped a line, it receives the file's bytes as read.
// `read`, when given, receives what the file was.
std::vector<std::string> ChargerNotes(TNoteBook& book, const std::filesystem::path& folder,
                                      std::optional<std::string>* droppedFrom = nullptr,
                                      TFileIdentity* read = nullptr);

// The message of a data file at `path` that was not read.
std::string NotReadMessage(const TFileBeforeSave& content, const std::filesystem::path& path);

// The notes file's bytes for the book (Windows-1252, CR LF after every line); nullopt when a
// character cannot be written in that code page.
std::optional<std::string> NotesFileBytes(const TNoteBook& book);

// Replaces the notes file of `folder` (Windows-1252, CR LF after every line). Raises
// EFileError "Impossible de créer le fichier %s" or "Erreur d'écriture dans le flux"; the old
// file is then left whole; or kNotSynced, the new file being in place. Returns the line buffer
// written. `written`, when given, receives what the file in place is.
std::vector<std::string> EnregistrerNotes(const TNoteBook& book,
                                          const std::filesystem::path& folder,
                                          TFileIdentity* written = nullptr);

// Keeps `bytes` (the notes file as read) as the notes backup of `folder`, replacing an older
// one, with the access of the notes file. Raises EFileError "Impossible de créer le fichier %s"
// with the backup's name.
void KeepNotesBackup(const std::filesystem::path& folder, std::string_view bytes);

// Before the first save that replaces a notes file the start could not read: keeps it, as it
// is now, as the notes backup (nothing when it is still missing). Raises EFileError
// "Impossible de créer le fichier %s" with the notes file's name when it is there but still
// cannot be read: it is then left alone.
void KeepUnreadNotes(const std::filesystem::path& folder);

inline constexpr std::string_view kCannotOpenFile = "Impossible d'ouvrir le fichier %s";
inline constexpr std::string_view kCannotCreateFile = "Impossible de créer le fichier %s";
inline constexpr std::string_view kStreamWriteError = "Erreur d'écriture dans le flux";
inline constexpr std::string_view kFileTooLarge =
    "Le fichier %s est trop grand pour être un fichier de Veltrac (plus de 64 Mo) : il n'a pas "
    "été lu";
inline constexpr std::string_view kNotSynced =
    "Le fichier %s a été enregistré, mais le système n'a pas confirmé son écriture sur le "
    "disque : il pourrait ne pas survivre à une coupure de courant";

}  // namespace veltrac
