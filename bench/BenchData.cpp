/*
 * Builds note books of made-up text that come out the same on every run: the day is fixed, and the
 * words come from one list, picked by a seed and not at random. `FillLargeBook` starts from the
 * book `FillBook` makes and lengthens its notes; both take their lines from `LongParagraph`.
 */
#include "BenchData.h"

#include "core/DateTime.h"

namespace veltrac::bench {

namespace {

const char* const kWords[] = {"rendez-vous",
                              "chez",
                              "le",
                              "médecin",
                              "à",
                              "dix",
                              "heures",
                              "apporter",
                              "l'ordonnance",
                              "et",
                              "la",
                              "carte",
                              "vitale",
                              "puis",
                              "passer",
                              "à",
                              "la",
                              "pharmacie",
                              "régler",
                              "la",
                              "facture",
                              "d'électricité",
                              "avant",
                              "le",
                              "quinze",
                              "août",
                              "€"};

}  // namespace

std::int32_t Today() {
    return *TryEncodeDate(2003, 3, 10);
}

// Adds whole words until the size in bytes reaches `characters`, so the text can run over. Seed 11
// with 30 starts at index 77 % 27 = 23 and gives "le quinze août € rendez-vous", 31 bytes in
// UTF-8.
std::string LongParagraph(std::size_t characters, int seed) {
    std::string text;
    std::size_t i = static_cast<std::size_t>(seed) * 7;
    const std::size_t count = sizeof kWords / sizeof kWords[0];
    while (text.size() < characters) {
        if (!text.empty()) {
            text += ' ';
        }
        text += kWords[i++ % count];
    }
    return text;
}

void FillBook(TNoteBook& book, int firstDueInDays) {
    const TDateText& dates = book.Dates();
    book.Datejour = dates.ToText(Today());
    book.ChoisirRappel(1);
    static const char* const kTitles[] = {"Médecin",    "Banque",    "Garage",  "Impôts",
                                          "Anniv. Léa", "Assurance", "Vacances"};
    for (int k = 1; k <= kNoteCount; ++k) {
        TNoteSlot& note = book.Note(k);
        note.Titre = kTitles[k - 1];
        // Only the first note follows `firstDueInDays`; note 2 falls due after 38 days, note 3
        // after 47.
        note.Echeance = dates.ToText(Today() + (k == 1 ? firstDueInDays : 20 + 9 * k));
        note.Lignes.clear();
        for (int line = 0; line < 10; ++line) {
            // Lines as a note area of the program shows them: about 35 characters.
            note.Lignes.push_back(LongParagraph(30, k * 10 + line));
        }
    }
    book.ActualiserTitresImpression();
}

void FillLargeBook(TNoteBook& book, std::size_t bytes) {
    FillBook(book);
    // Counts 45 bytes a line, as whole words carry `LongParagraph` past 40: 315000 bytes over
    // seven notes add 1000 lines to each. The division rounds down, so a small size adds none.
    const std::size_t linesEach = bytes / kNoteCount / 45;
    for (int k = 1; k <= kNoteCount; ++k) {
        std::vector<std::string>& lines = book.Note(k).Lignes;
        for (std::size_t line = 0; line < linesEach; ++line) {
            lines.push_back(LongParagraph(40, static_cast<int>(line % 1000) + k));
        }
    }
}

}  // namespace veltrac::bench
