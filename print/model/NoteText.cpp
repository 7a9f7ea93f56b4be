/*
 * Builds the lines of text for one note, and for every note by joining the single-note blocks in
 * slot order.
 */
#include "print/model/NoteText.h"

namespace veltrac {

std::vector<std::string> ComposerNote(const TNoteBook& book, int slot) {
    const TNoteSlot& note = book.Note(slot);
    std::vector<std::string> lines;
    // The 3 are the title, the due date and the empty line, so a note with 5 body lines gives 8.
    lines.reserve(3 + note.Lignes.size());
    lines.push_back(kPrefixeTitre + note.Titre);
    lines.push_back(kPrefixeEcheance + note.Echeance);
    lines.emplace_back();
    lines.insert(lines.end(), note.Lignes.begin(), note.Lignes.end());
    return lines;
}

std::vector<std::string> ComposerToutesNotes(const TNoteBook& book) {
    std::vector<std::string> lines;
    for (int slot = 1; slot <= kNoteCount; ++slot) {
        const std::vector<std::string> block = ComposerNote(book, slot);
        lines.insert(lines.end(), block.begin(), block.end());
        if (slot < kNoteCount) {
            lines.emplace_back(kSeparateurNotes);
        }
    }
    return lines;
}

}  // namespace veltrac
