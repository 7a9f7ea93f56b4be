/*
 * Works out how many days each note has left and drives the main window's reminders from that.
 * Both flows go through CalculerEcheances, which writes the days left into the book and returns
 * which notes are due; they then update highlights, messages and sound through IFenetreEcheances.
 * The start-up flow first sets Datejour from the window, while the validation flow counts from the
 * Datejour already in the book.
 */
#include "core/Echeances.h"

#include "core/DateTime.h"

namespace veltrac {

TEcheances CalculerEcheances(TNoteBook& book, std::int32_t lead) {
    const TDateText& dates = book.Dates();
    const std::int32_t today = dates.ToDay(book.Datejour);
    TEcheances result;
    for (int k = 1; k <= kNoteCount; ++k) {
        TNoteSlot& slot = book.Note(k);
        const std::int64_t daysLeft = static_cast<std::int64_t>(dates.ToDay(slot.Echeance)) - today;
        slot.JoursRestants = std::to_string(daysLeft);
        // With a lead of 3, notes with 3 or -2 days left are due and one with 4 is not; past dates
        // count as due.
        result.due[k - 1] = daysLeft <= lead;
        result.anyDue = result.anyDue || result.due[k - 1];
    }
    return result;
}

std::vector<int> DueNotesOn(const TNoteBook& book, const std::string& today) {
    // CalculerEcheances writes to the book it is given, so it works on a copy that also takes the
    // other date.
    TNoteBook copy = book;
    copy.Datejour = today;
    const std::int32_t lead = StrToInt(copy.Edval);
    const TEcheances echeances = CalculerEcheances(copy, lead);
    std::vector<int> due;
    // Tested after the calculation so that a text that does not convert still throws when no
    // reminder is chosen.
    if (copy.RappelIndex < 0 || copy.RappelIndex >= static_cast<int>(kRappelChoices.size())) {
        return due;
    }
    for (int k = 1; k <= kNoteCount; ++k) {
        if (echeances.due[k - 1]) {
            due.push_back(k);
        }
    }
    return due;
}

namespace {

// Changes the book's flag and the window together so that the two do not drift apart.
void SetHighlight(TNoteBook& book, IFenetreEcheances& window, int k, bool on) {
    book.Note(k).Surligne = on;
    window.Surligner(k, on);
}

}  // namespace

void FluxDemarrage(TNoteBook& book, IFenetreEcheances& window) {
    book.Datejour = window.DateDuJour();
    // Converted before the list is emptied: a lead that is no integer throws with the list
    // untouched, whereas a bad due date throws once it is empty.
    const std::int32_t lead = StrToInt(book.Edval);
    window.ViderListe();
    const TEcheances echeances = CalculerEcheances(book, lead);
    // The days left are already up to date in the book at this point; only the display steps are
    // skipped.
    if (book.RappelIndex < 0 || book.RappelIndex >= static_cast<int>(kRappelChoices.size())) {
        return;
    }
    window.TraiterEvenements();
    if (echeances.anyDue) {
        window.CacherSplash();
        for (int k = 1; k <= kNoteCount; ++k) {
            if (echeances.due[k - 1]) {
                SetHighlight(book, window, k, true);
                window.EcrireLigneListe(k, book.Note(k).Titre);
            } else {
                // Notes that are not due still get their line, empty, and their highlight is left
                // as it was.
                window.EcrireLigneListe(k, "");
            }
        }
        window.AfficherMessage(kMessageNoteEcheance);
        window.PanneauAuPremierPlan();
        window.MontrerPanneau();
        window.JouerSon(kSonRappel);
    } else {
        window.CacherPanneau();
        window.MontrerSplash();
        window.Attendre(kDureeSplashMs);
        window.CacherSplash();
        for (int k = 1; k <= kNoteCount; ++k) {
            SetHighlight(book, window, k, false);
        }
    }
}

void FluxValidation(TNoteBook& book, IFenetreEcheances& window) {
    // Comes before the conversions, so an EConvertError thrown below does not prevent this call.
    window.SauveConfig();
    const std::int32_t lead = StrToInt(book.Edval);
    const TEcheances echeances = CalculerEcheances(book, lead);
    if (echeances.anyDue) {
        for (int k = 1; k <= kNoteCount; ++k) {
            if (echeances.due[k - 1]) {
                SetHighlight(book, window, k, true);
            }
        }
        window.AfficherMessage(kMessageNoteEcheance);
        window.JouerSon(kSonRappel);
    } else {
        for (int k = 1; k <= kNoteCount; ++k) {
            SetHighlight(book, window, k, false);
        }
    }
    bool anyPast = false;
    for (const TNoteSlot& slot : book.Notes) {
        // Reads back the numbers CalculerEcheances has just stored as text, so that call must come
        // first.
        anyPast = anyPast || std::stoll(slot.JoursRestants) < 0;
    }
    if (anyPast) {
        for (int k = 1; k <= kNoteCount; ++k) {
            if (std::stoll(book.Note(k).JoursRestants) >= lead) {
                SetHighlight(book, window, k, false);
            }
        }
        // With a lead of 0 or more, a past date is also due, so this message follows the one
        // above.
        window.AfficherMessage(kMessageDateAnterieure);
    }
}

std::optional<bool> SurlignageApresChangement(const TNoteBook& book, const std::string& newText) {
    const TDateText& dates = book.Dates();
    const auto due = dates.TryToDay(newText);
    const auto today = dates.TryToDay(book.Datejour);
    const auto lead = TryStrToInt(book.Edval);
    // Tests whether each value is present, not what it is: a lead of 0 is valid. Using the Try
    // forms keeps a half-typed date from throwing.
    if (!due || !today || !lead) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*due) - *today <= *lead;
}

}  // namespace veltrac
