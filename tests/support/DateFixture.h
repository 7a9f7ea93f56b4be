#pragma once

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/DateTime.h"
#include "core/NoteBook.h"

#include <cstdint>

namespace veltrac::test {

// The day number of a valid date.
inline std::int32_t Day(int year, int month, int day) {
    return *TryEncodeDate(year, month, day);
}

// The date context most tests use: French short dates, today fixed.
struct DateFixture {
    explicit DateFixture(int year = 2003, int month = 2, int day = 14)
        : clock(Day(year, month, day)), dates(TLocaleDates::French(), clock) {}
    void SetToday(int year, int month, int day) { clock.Set(Day(year, month, day)); }

    TFixedClock clock;
    TDateText dates;
};

// A note book on that date context.
struct BookFixture : DateFixture {
    TNoteBook book{dates};

    TNoteSlot& Note(int k) { return book.Note(k); }
};

}  // namespace veltrac::test
