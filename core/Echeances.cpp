/*
 * Counts the days each note has left before its due date and drives the warnings that follow. Both
 * flows refresh JoursRestants through CalculerEcheances, then set highlights in the book and the
 * window together and leave messages, sound and panels to the window. Days are counted from
 * Datejour, which StartupFlow renews and ValidationFlow takes as it stands. A text that does not
 * convert raises out of a flow, and the steps already done stay done.
 */
#include "core/Echeances.h"

#include "core/DateTime.h"

namespace veltrac {

TEcheances CalculerEcheances(TNoteBook& book, std::int32_t lead) {
    const TDateText& dates = book.Dates();
    // Converted before the loop, so a bad Datejour raises before any note is changed.
    const std::int32_t today = dates.ToDay(book.Datejour);
    TEcheances result;
    for (int k = 1; k <= kNoteCount; ++k) {
        TNoteSlot& slot = book.Note(k);
        // Widened to 64 bits because the difference of two 32-bit day numbers can overflow. With
        // today 45000, a due date of 45003 leaves 3 days: due for a lead of 3, not for 2.
        const std::int64_t daysLeft = static_cast<std::int64_t>(dates.ToDay(slot.Echeance)) - today;
        slot.JoursRestants = std::to_string(daysLeft);
        result.due[k - 1] = daysLeft <= lead;
        result.anyDue = result.anyDue || result.due[k - 1];
    }
    return result;
}

std::vector<int> DueNotesOn(const TNoteBook& book, const std::string& today) {
    TNoteBook copy = book;
    copy.Datejour = today;
    const std::int32_t lead = StrToInt(copy.Edval);
    const TEcheances echeances = CalculerEcheances(copy, lead);
    std::vector<int> due;
    // Checked after the conversions, so a bad text raises even when no reminder choice is made.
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

void SetHighlight(TNoteBook& book, IDueFlowsWindow& window, int k, bool on) {
    book.Note(k).Surligne = on;
    window.Highlight(k, on);
}

}  // namespace

void StartupFlow(TNoteBook& book, IDueFlowsWindow& window) {
    book.Datejour = window.TodayText();
    const std::int32_t lead = StrToInt(book.Edval);
    window.ClearDueList();
    const TEcheances echeances = CalculerEcheances(book, lead);
    if (book.RappelIndex < 0 || book.RappelIndex >= static_cast<int>(kRappelChoices.size())) {
        return;
    }
    // Pending windows draw here because Wait, further down, handles no events.
    window.ProcessEvents();
    if (echeances.anyDue) {
        window.HideSplash();
        for (int k = 1; k <= kNoteCount; ++k) {
            if (echeances.due[k - 1]) {
                SetHighlight(book, window, k, true);
                window.WriteDueListRow(k, book.Note(k).Titre);
            } else {
                // Row k belongs to note k, so a note not due gets an empty row rather than
                // shifting the others up.
                window.WriteDueListRow(k, "");
            }
        }
        window.ShowMessage(kMessageNoteEcheance);
        window.RaiseDuePanel();
        window.ShowDuePanel();
        window.PlaySound(kSonRappel);
    } else {
        window.HideDuePanel();
        window.ShowSplash();
        window.Wait(kDureeSplashMs);
        window.HideSplash();
        for (int k = 1; k <= kNoteCount; ++k) {
            SetHighlight(book, window, k, false);
        }
    }
}

void ValidationFlow(TNoteBook& book, IDueFlowsWindow& window) {
    window.SauveConfig();
    const std::int32_t lead = StrToInt(book.Edval);
    const TEcheances echeances = CalculerEcheances(book, lead);
    if (echeances.anyDue) {
        for (int k = 1; k <= kNoteCount; ++k) {
            if (echeances.due[k - 1]) {
                SetHighlight(book, window, k, true);
            }
        }
        window.ShowMessage(kMessageNoteEcheance);
        window.PlaySound(kSonRappel);
    } else {
        for (int k = 1; k <= kNoteCount; ++k) {
            SetHighlight(book, window, k, false);
        }
    }
    // Tested apart from anyDue: with a lead of -5, a note at -2 days is past but not due.
    bool anyPast = false;
    for (const TNoteSlot& slot : book.Notes) {
        anyPast = anyPast || std::stoll(slot.JoursRestants) < 0;
    }
    if (anyPast) {
        for (int k = 1; k <= kNoteCount; ++k) {
            if (std::stoll(book.Note(k).JoursRestants) >= lead) {
                SetHighlight(book, window, k, false);
            }
        }
        window.ShowMessage(kMessageDateAnterieure);
    }
}

std::optional<bool> HighlightAfterDueDateChange(const TNoteBook& book, const std::string& newText) {
    const TDateText& dates = book.Dates();
    const auto due = dates.TryToDay(newText);
    const auto today = dates.TryToDay(book.Datejour);
    const auto lead = TryStrToInt(book.Edval);
    if (!due || !today || !lead) {
        return std::nullopt;
    }
    // Same rule as CalculerEcheances, but nothing is stored in JoursRestants.
    return static_cast<std::int64_t>(*due) - *today <= *lead;
}

}  // namespace veltrac
