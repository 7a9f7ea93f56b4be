#pragma once

#include <cstdint>
#include <optional>

namespace veltrac {

// A date as a count of days since 30 December 1899 (day 0), the time of day as the
// fraction. Whole days are taken by truncation toward zero.
using TDateTime = double;

struct TCivilDate {
    int year = 0;   // 1..9999
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    bool operator==(const TCivilDate&) const = default;
};

constexpr int kMinYear = 1;
constexpr int kMaxYear = 9999;

bool IsLeapYear(int year);
int DaysInMonth(int month, int year);
bool IsValidDate(int year, int month, int day);

// Day number of a civil date (proleptic Gregorian calendar); nullopt when the date does not
// exist or lies outside years 1 to 9999.
std::optional<std::int32_t> TryEncodeDate(int year, int month, int day);
// The civil date of a whole day number; nullopt outside years 1 to 9999.
std::optional<TCivilDate> TryDecodeDate(std::int32_t dayNumber);

// Whole day of a TDateTime (truncation toward zero).
std::int32_t WholeDays(TDateTime value);

// 1 = Sunday ... 7 = Saturday.
int DayOfWeek(std::int32_t dayNumber);

}  // namespace veltrac
