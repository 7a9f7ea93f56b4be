#pragma once

#include "core/Clock.h"
#include "core/LocaleDates.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrac {

// The program's shared date text: dates are held and stored as texts in the short date form
// of the locale, and converted to day numbers only when compared.
class TDateText {
public:
    TDateText(TLocaleDates locale, const IClock& clock)
        : locale_(std::move(locale)), clock_(clock) {}

    // Converts a date text; raises EConvertError "'%s' n'est pas une date correcte".
    // Accepted: surrounding blanks; day and month of one or two digits in the locale's order,
    // joined by its separator; then a year of one to four digits, or no year at all (the
    // current year). A one- or two-digit year lies in the current century.
    std::int32_t ToDay(std::string_view text) const;
    std::optional<std::int32_t> TryToDay(std::string_view text) const;

    // The short date form of a day number.
    std::string ToText(std::int32_t dayNumber) const;

    std::int32_t Today() const { return clock_.Today(); }
    std::string TodayText() const { return ToText(Today()); }

    const TLocaleDates& Locale() const { return locale_; }
    const IClock& Clock() const { return clock_; }

private:
    TLocaleDates locale_;
    const IClock& clock_;
};

// A decimal text as a signed 32-bit integer; raises EConvertError
// "'%s' n'est pas une valeur entière correcte".
std::int32_t StrToInt(std::string_view text);
std::optional<std::int32_t> TryStrToInt(std::string_view text);

inline constexpr std::string_view kNotADate = "'%s' n'est pas une date correcte";
inline constexpr std::string_view kNotAnInteger = "'%s' n'est pas une valeur entière correcte";

}  // namespace veltrac
