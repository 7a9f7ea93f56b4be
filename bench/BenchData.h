#pragma once

#include "core/NoteBook.h"

#include <string>

namespace veltrac::bench {

// Day number of 10 March 2003, the "today" of every benchmark.
std::int32_t Today();

// A book as a user keeps it: seven titled notes of ten lines each, a due date each (the
// nearest `firstDueInDays` days after today, the others weeks away), the 2-day reminder.
void FillBook(TNoteBook& book, int firstDueInDays = 20);

// The book of FillBook with about `bytes` more of notes: lines of about 40 characters, as the
// program writes them (each a displayed line), shared out among the seven notes.
void FillLargeBook(TNoteBook& book, std::size_t bytes);

// A paragraph of French text of about `characters` characters, with no line break.
std::string LongParagraph(std::size_t characters, int seed);

}  // namespace veltrac::bench
