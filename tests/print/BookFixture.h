#pragma once

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/NoteBook.h"

namespace veltrac::test {

// A note book on the French date conventions; composing notes never looks at the clock.
struct TBookFixture {
    TFixedClock clock{0};
    TDateText dates{TLocaleDates::French(), clock};
    TNoteBook book{dates};

    TNoteSlot& Note(int k) { return book.Note(k); }
};

}  // namespace veltrac::test
