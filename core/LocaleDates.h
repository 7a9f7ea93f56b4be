#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrac {

// Order in which day, month and year stand in a date text; the values are those the date
// edit stores (month-day-year 0, day-month-year 1, year-month-day 2).
enum class TDateFieldOrder { MDY = 0, DMY = 1, YMD = 2 };

// What the program needs to know of the user's locale about dates. Patterns use the letters
// d, dd, M, MM, MMM, MMMM, yy and yyyy; text between single quotes is copied as it is.
struct TLocaleDates {
    std::string shortDateFormat = "dd/MM/yyyy";  // always with a four-digit year
    std::string separator = "/";
    TDateFieldOrder order = TDateFieldOrder::DMY;
    std::array<std::string, 12> shortMonthNames;  // UTF-8, January first
    std::array<std::string, 12> longMonthNames;

    // The French conventions, used when the system locale says nothing (C or POSIX).
    static TLocaleDates French();

    // Builds the description from a locale's short date pattern: its field order and
    // separator are kept, a month written as a name becomes digits and the year always gets
    // four digits, so that a stored date never loses its century. A pattern that cannot be
    // read and written back as it is read gives the French form.
    static TLocaleDates FromShortPattern(std::string_view pattern,
                                         const std::array<std::string, 12>& shortMonths,
                                         const std::array<std::string, 12>& longMonths);
    // The same, with nullopt for such a pattern.
    static std::optional<TLocaleDates> TryFromShortPattern(
        std::string_view pattern, const std::array<std::string, 12>& shortMonths,
        const std::array<std::string, 12>& longMonths);
};

// Formats a whole day number with a pattern. The day must lie in years 1 to 9999.
std::string FormatDate(std::string_view pattern, std::int32_t dayNumber,
                       const TLocaleDates& locale);

}  // namespace veltrac
