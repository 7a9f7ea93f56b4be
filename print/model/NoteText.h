#pragma once

#include "core/NoteBook.h"

#include <string>
#include <vector>

namespace veltrac {

inline constexpr const char* kPrefixeTitre = "Notes : ";
inline constexpr const char* kPrefixeEcheance = "Date d'écheance : ";
inline constexpr const char* kSeparateurNotes = "****************************************";

// The print choice: entries 0 to 6 are notes 1 to 7, entry 7 is every note.
inline constexpr int kEntreeToutesNotes = kNoteCount;
inline constexpr const char* kLibelleToutesNotes = "Toutes les Notes";

// The block of note `slot` (1 to 7): title line, due-date line, an empty line, then the body
// lines as the note's text area displays them.
std::vector<std::string> ComposerNote(const TNoteBook& book, int slot);

// The blocks of notes 1 to 7, each of the first six followed by the separator line. Empty
// notes are included, so seven empty notes give 27 lines.
std::vector<std::string> ComposerToutesNotes(const TNoteBook& book);

}  // namespace veltrac
