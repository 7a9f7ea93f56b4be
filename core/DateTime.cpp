/*
 * Converts between civil dates and day numbers by integer arithmetic, without tables of years.
 * Encoding and decoding both count days in years that begin on 1 March, grouped in cycles of 400,
 * then shift the result by kEpochOffset. Dates are checked before encoding and day numbers before
 * decoding.
 */
#include "core/DateTime.h"

#include <cmath>

namespace veltrac {

namespace {

// Days from 1 March of year 0 style epoch (civil algorithm on a 400-year cycle); shifted so
// that 30 December 1899 is 0.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February belong to the year before, so the leap day comes last and does not
    // shift the other months.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Works out to -25569, so 1 January 1970 is day 25569.
constexpr std::int64_t kEpochOffset = DaysFromCivil(1899, 12, 30);  // relative to 1970-01-01

}  // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Returns 0 for a month outside 1 to 12, which leaves no valid day in it.
int DaysInMonth(int month, int year) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(int year, int month, int day) {
    return year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(month, year);
}

std::optional<std::int32_t> TryEncodeDate(int year, int month, int day) {
    if (!IsValidDate(year, month, day)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) -
        kEpochOffset);
}

std::optional<TCivilDate> TryDecodeDate(std::int32_t dayNumber) {
    static const std::int64_t kFirst = DaysFromCivil(kMinYear, 1, 1) - kEpochOffset;
    static const std::int64_t kLast = DaysFromCivil(kMaxYear, 12, 31) - kEpochOffset;
    if (dayNumber < kFirst || dayNumber > kLast) {
        return std::nullopt;
    }
    // Day 0 gives z = 693899, era 4, doe 109511, yoe 299, doy 304 and mp 9, hence 30 December
    // 1899. Any change here must stay the exact inverse of DaysFromCivil.
    std::int64_t z = dayNumber + kEpochOffset + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return TCivilDate{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

// 1.75 gives 1 and -1.25 gives -1. The value must fit an int32 once truncated.
std::int32_t WholeDays(TDateTime value) {
    return static_cast<std::int32_t>(std::trunc(value));
}

int DayOfWeek(std::int32_t dayNumber) {
    // Day 0, 30 December 1899, was a Saturday (7).
    int r = static_cast<int>((static_cast<std::int64_t>(dayNumber) + 6) % 7);
    // The remainder of a negative number is negative in C++: day -7 gives -1, moved to 6, so 7, a
    // Saturday like day 0.
    if (r < 0) {
        r += 7;
    }
    return r + 1;
}

}  // namespace veltrac
