/*
 * Brings the dates of a book read from disk into the date form of the current run, and words the
 * message for due dates that resist. ConvertStoredDates rewrites the texts inside the book and
 * returns the failures; UnreadDatesMessage takes that list and looks up the titles in the book.
 * Today's date, written in the run's form, serves there as the example to follow.
 */
#include "core/DateForm.h"

#include "core/Errors.h"

namespace veltrac {

namespace {

constexpr const char* kUneEcheanceIllisible =
    "L'échéance %s n'est pas une date que Veltrac sache lire";
constexpr const char* kDesEcheancesIllisibles =
    "Ces échéances ne sont pas des dates que Veltrac sache lire";
constexpr const char* kCommentLesEcrire = " (il les écrit ainsi : %s)";
// Opens with the full stop because the bracketed example goes between it and the first sentence.
constexpr const char* kQueFairePourUne =
    ". Indiquez-la de nouveau sur la page de la note, puis validez : d'ici là, Veltrac ne peut "
    "signaler aucune note à échéance.";
constexpr const char* kQueFairePourPlusieurs =
    "Indiquez-les de nouveau sur la page de chaque note, puis validez : d'ici là, Veltrac ne "
    "peut signaler aucune note à échéance.";

// note 2 « Courses », or note 2 when it has no title
std::string NoteNamed(const TNoteBook& book, int note) {
    std::string text = "note " + std::to_string(note);
    const std::string& title = book.Note(note).Titre;
    if (!title.empty()) {
        text += " « " + title + " »";
    }
    return text;
}

std::string Quoted(const std::string& text) {
    return "« " + text + " »";
}

}  // namespace

std::vector<TUnreadDate> ConvertStoredDates(TNoteBook& book,
                                            const std::optional<std::string>& writtenPattern) {
    const TDateText& run = book.Dates();
    std::optional<TDateText> written;
    if (writtenPattern && *writtenPattern != run.Locale().shortDateFormat) {
        // A form that cannot be read is as good as none: the run's own is the one known.
        if (auto form = TLocaleDates::TryFromShortPattern(
                *writtenPattern, run.Locale().shortMonthNames, run.Locale().longMonthNames)) {
            if (form->shortDateFormat != run.Locale().shortDateFormat) {
                written.emplace(*std::move(form), run.Clock());
            }
        }
    }
    // The written form first: where both read a text, it is the one it was written in.
    auto convert = [&](std::string& text) {
        if (text.empty()) {
            return true;
        }
        if (written) {
            if (const auto day = written->TryToDay(text)) {
                // Going through the day number keeps the date: 03/04/2025 written day first is 3
                // April and becomes 04/03/2025 for a month-first run, which would have read the
                // old text as 4 March.
                text = run.ToText(*day);
                return true;
            }
        }
        return run.TryToDay(text).has_value();
    };
    // The result is dropped: StartupFlow sets Datejour to today before it computes the days left.
    convert(book.Datejour);
    std::vector<TUnreadDate> unread;
    for (int k = 1; k <= kNoteCount; ++k) {
        std::string& text = book.Note(k).Echeance;
        if (!convert(text)) {
            unread.push_back({k, text});
        }
    }
    return unread;
}

std::string UnreadDatesMessage(const TNoteBook& book, const std::vector<TUnreadDate>& unread) {
    const std::string form = FormatMessage(kCommentLesEcrire, book.Dates().TodayText());
    if (unread.size() == 1) {
        const TUnreadDate& date = unread.front();
        return FormatMessage(kUneEcheanceIllisible,
                             Quoted(date.text) + " de la " + NoteNamed(book, date.note)) +
               form + kQueFairePourUne;
    }
    // Expects at least one date: an empty list would get this plural wording with no rows.
    std::string text = kDesEcheancesIllisibles + form + " :\n";
    for (const TUnreadDate& date : unread) {
        text += "    " + NoteNamed(book, date.note) + " : " + Quoted(date.text) + "\n";
    }
    return text + kQueFairePourPlusieurs;
}

}  // namespace veltrac
