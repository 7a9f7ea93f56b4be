#pragma once

#include "core/NoteBook.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace veltrac {

inline constexpr const char* kNotesFileName = "Notes.not";

// Splits a file's text into lines: a line ends at CR LF, at a lone CR or at a lone LF; a
// last line without an end counts, an end at the very end adds no empty line.
std::vector<std::string> SplitFileLines(std::string_view text);

// Appends to the notes the lines tagged "N1!" ... "N7!" (the text after the first "!");
// other lines are dropped. Returns the line buffer: every line of the text.
std::vector<std::string> ParseNotesText(std::string_view text, TNoteBook& book);

// The buffer of lines a save writes: note 1's lines first, each "Nk!" followed by its text.
std::vector<std::string> NotesFileLines(const TNoteBook& book);

// Reads the notes file of `folder` into the notes (appending). Raises EFileError
// "Impossible d'ouvrir le fichier %s" when it cannot be read. Returns the line buffer.
std::vector<std::string> ChargerNotes(TNoteBook& book, const std::filesystem::path& folder);

// Replaces the notes file of `folder` (Windows-1252, CR LF after every line). Raises
// EFileError "Impossible de créer le fichier %s" or "Erreur d'écriture dans le flux"; the old
// file is then left whole. Returns the line buffer written.
std::vector<std::string> EnregistrerNotes(const TNoteBook& book,
                                          const std::filesystem::path& folder);

inline constexpr std::string_view kCannotOpenFile = "Impossible d'ouvrir le fichier %s";
inline constexpr std::string_view kCannotCreateFile = "Impossible de créer le fichier %s";
inline constexpr std::string_view kStreamWriteError = "Erreur d'écriture dans le flux";

}  // namespace veltrac
