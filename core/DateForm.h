#pragma once

#include "core/NoteBook.h"

#include <optional>
#include <string>
#include <vector>

namespace veltrac {

// The short date form that a settings file's dates are written in, kept in the file in a
// section of the program's own, so that a start under another locale reads them as they
// were written. A file without it was written in the form of the run that reads it.
namespace date_form_keys {
inline constexpr const char* kSection = "Dates";
inline constexpr const char* kShortDateFormat = "ShortDateFormat";
}  // namespace date_form_keys

// A stored due date that no known form reads: note 1 to 7 and its text.
struct TUnreadDate {
    int note = 0;
    std::string text;
    bool operator==(const TUnreadDate&) const = default;
};

// Rewrites the book's stored dates (Datejour and the seven due dates), read from a file
// written in the form `writtenPattern` (nullopt: none recorded), in the run's form. A text
// that form does not read stays as it is, as it does where the run's own form reads it;
// each due date that neither reads is returned. Empty texts are no dates and stay.
std::vector<TUnreadDate> ConvertStoredDates(TNoteBook& book,
                                            const std::optional<std::string>& writtenPattern);

// What the user is told of due dates no known form reads: the notes they belong to and what
// to do.
std::string UnreadDatesMessage(const TNoteBook& book, const std::vector<TUnreadDate>& unread);

}  // namespace veltrac
