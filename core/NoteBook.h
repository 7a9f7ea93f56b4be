#pragma once

#include "core/Color.h"
#include "core/DateText.h"

#include <array>
#include <string>
#include <vector>

namespace veltrac {

inline constexpr int kNoteCount = 7;

struct TNoteSlot {
    std::string Titre;                // shown as the page's tab caption
    std::string Echeance;             // due date, as date text
    std::vector<std::string> Lignes;  // the text as its area displays it, one entry a line
    std::string JoursRestants;        // days left, as decimal text; derived
    bool Surligne = false;            // page highlighted (its tab shows it); derived

    bool IsEmpty() const { return Lignes.empty(); }
};

// One row of the reminder choice: index, lead, option text and caption are tied here only.
struct TRappelChoice {
    const char* Edval;
    const char* Option;
    const char* Libelle;
};

inline constexpr std::array<TRappelChoice, 5> kRappelChoices = {{
    {"1", "1 jour avant", " Rappel d'écheance 1 jour avant"},
    {"2", "2 jours avant", " Rappel d'écheance 2 jours avant"},
    {"5", "5 jours avant", " Rappel d'écheance 5 jours avant"},
    {"15", "15 jours avant", " Rappel d'écheance 15 jours avant"},
    {"30", "30 jours avant", " Rappel d'écheance 30 jours avant"},
}};

inline constexpr const char* kLibelleRappelInitial = "Rappel d'écheance : ";
inline constexpr const char* kPoliceNomInitiale = "MS Sans Serif";
inline constexpr int kPoliceTailleInitiale = 8;
// Both clear operations put the due date this many days after today.
inline constexpr int kJoursApresEffacement = 31;

// The whole state of the program: seven notes and the values shared by the pages. It holds
// no window object; the pages show and edit its fields.
class TNoteBook {
public:
    explicit TNoteBook(const TDateText& dates);

    std::array<TNoteSlot, kNoteCount> Notes;
    std::string Datejour;
    std::string Edval;
    int RappelIndex = -1;
    TColor CouleurFond = clBtnFace;
    std::string PoliceNom = kPoliceNomInitiale;
    TColor PoliceCouleur = clWindowText;
    int PoliceTaille = kPoliceTailleInitiale;
    std::string LibelleRappel = kLibelleRappelInitial;
    std::array<std::string, kNoteCount> TitresImpression;

    // Note k, numbered 1 to 7.
    TNoteSlot& Note(int k) { return Notes.at(static_cast<std::size_t>(k - 1)); }
    const TNoteSlot& Note(int k) const { return Notes.at(static_cast<std::size_t>(k - 1)); }

    // Index 0..4 sets RappelIndex, LibelleRappel and Edval from its row; anything else
    // changes nothing.
    void ChoisirRappel(int index);
    // Empties note k's text, titles it "Notek" and dates it 31 days after today.
    void EffacerNote(int k);
    // The same for every note: all texts and titles first, then all dates.
    void EffacerToutesNotes();
    // Start-up normalisation: an empty note dated strictly before Datejour gets the Datejour
    // text. Every text is converted before anything changes; the first text that does not
    // convert (Datejour, then notes 1 to 7) raises its EConvertError and nothing changes.
    void NormaliserEcheances();
    // Copies the titles into the print captions.
    void ActualiserTitresImpression();

    const TDateText& Dates() const { return *dates_; }

private:
    std::string DateEffacement() const;

    const TDateText* dates_;
};

}  // namespace veltrac
