/*
 * Applies the changes that touch whole notes or the values shared between pages: clearing,
 * start-up dates, reminder choice and print captions. Dates go through the TDateText given at
 * construction; only its address is kept, so it must outlive the book.
 */
#include "core/NoteBook.h"

namespace veltrac {

TNoteBook::TNoteBook(const TDateText& dates) : dates_(&dates) {
    for (int k = 1; k <= kNoteCount; ++k) {
        TitresImpression[k - 1] = "Note " + std::to_string(k);
    }
}

void TNoteBook::ChoisirRappel(int index) {
    if (index < 0 || index >= static_cast<int>(kRappelChoices.size())) {
        return;
    }
    const TRappelChoice& choice = kRappelChoices[static_cast<std::size_t>(index)];
    RappelIndex = index;
    LibelleRappel = choice.Libelle;
    Edval = choice.Edval;
}

std::string TNoteBook::DateEffacement() const {
    return dates_->ToText(dates_->Today() + kJoursApresEffacement);
}

void TNoteBook::EffacerNote(int k) {
    TNoteSlot& slot = Note(k);
    slot.Lignes.clear();
    // Written without a space, unlike the "Note 1" captions set by the constructor. The print
    // captions keep their text until ActualiserTitresImpression copies the titles.
    slot.Titre = "Note" + std::to_string(k);
    slot.Echeance = DateEffacement();
}

void TNoteBook::EffacerToutesNotes() {
    for (int k = 1; k <= kNoteCount; ++k) {
        Note(k).Lignes.clear();
        Note(k).Titre = "Note" + std::to_string(k);
    }
    // Computed once, so all the notes get the same date even if midnight passes meanwhile.
    const std::string date = DateEffacement();
    for (TNoteSlot& slot : Notes) {
        slot.Echeance = date;
    }
}

void TNoteBook::NormaliserEcheances() {
    const std::int32_t reference = dates_->ToDay(Datejour);
    std::array<std::int32_t, kNoteCount> due{};
    for (int k = 1; k <= kNoteCount; ++k) {
        due[k - 1] = dates_->ToDay(Note(k).Echeance);
    }
    for (int k = 1; k <= kNoteCount; ++k) {
        if (Note(k).IsEmpty() && due[k - 1] < reference) {
            Note(k).Echeance = Datejour;
        }
    }
}

void TNoteBook::ActualiserTitresImpression() {
    for (int k = 1; k <= kNoteCount; ++k) {
        TitresImpression[k - 1] = Note(k).Titre;
    }
}

}  // namespace veltrac
