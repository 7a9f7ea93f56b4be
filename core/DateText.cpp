/*
 * Turns typed dates and integers into numbers, and day numbers back into text. A date is trimmed,
 * split at the locale's separator, its fields placed by the locale's order, and the resulting
 * year, month and day checked by TryEncodeDate. Each conversion has a Try form that returns
 * nullopt and a form built on it that throws EConvertError.
 */
#include "core/DateText.h"

#include "core/Blanks.h"
#include "core/DateTime.h"
#include "core/Errors.h"

#include <vector>

namespace veltrac {

namespace {

// A run of 1..maxDigits ASCII digits, nothing else.
std::optional<int> Digits(std::string_view s, std::size_t maxDigits) {
    // The callers' limits of 2 and 4 digits also keep the sum below far from overflowing an int.
    if (s.empty() || s.size() > maxDigits) {
        return std::nullopt;
    }
    int v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

// With the order DMY, the separator "/" and a clock in 2024, "3/4" gives 3 April 2024 and "3/4/25"
// gives 3 April 2025.
std::optional<std::int32_t> TDateText::TryToDay(std::string_view text) const {
    const std::string_view body = TrimBlanks(text);
    std::vector<std::string_view> parts;
    const std::string& sep = locale_.separator;
    std::size_t start = 0;
    while (true) {
        const auto at = body.find(sep, start);
        // A separator at the end leaves an empty last field, which Digits refuses, so "3/4/" is no
        // date.
        if (at == std::string_view::npos) {
            parts.push_back(body.substr(start));
            break;
        }
        parts.push_back(body.substr(start, at - start));
        start = at + sep.size();
    }
    if (parts.size() != 2 && parts.size() != 3) {
        return std::nullopt;
    }

    // Positions of day, month and year among the typed fields.
    int dayAt = 0;
    int monthAt = 1;
    int yearAt = 2;
    switch (locale_.order) {
        case TDateFieldOrder::DMY:
            break;
        case TDateFieldOrder::MDY:
            dayAt = 1, monthAt = 0;
            break;
        case TDateFieldOrder::YMD:
            yearAt = 0, monthAt = 1, dayAt = 2;
            // With only two fields, index 2 would lie past the end of parts.
            if (parts.size() == 2) {  // no year: month then day
                monthAt = 0, dayAt = 1;
            }
            break;
    }

    const auto todayDate = TryDecodeDate(clock_.Today());
    // The year 2000 stands in when the clock's day lies outside years 1 to 9999.
    const int currentYear = todayDate ? todayDate->year : 2000;
    const auto day = Digits(parts[dayAt], 2);
    const auto month = Digits(parts[monthAt], 2);
    if (!day || !month) {
        return std::nullopt;
    }
    int year = currentYear;
    if (parts.size() == 3) {
        const std::string_view y = parts[yearAt];
        const auto typed = Digits(y, 4);
        if (!typed) {
            return std::nullopt;
        }
        year = *typed;
        // The number of digits typed decides, not the value: in 2024, "05" means 2005 while "0005"
        // means year 5.
        if (y.size() <= 2) {
            year += currentYear / 100 * 100;
        }
    }
    // Days that do not exist are refused here; 29 February typed without a year is accepted only
    // when the current year is a leap year.
    return TryEncodeDate(year, *month, *day);
}

std::int32_t TDateText::ToDay(std::string_view text) const {
    if (const auto day = TryToDay(text)) {
        return *day;
    }
    throw EConvertError(FormatMessage(kNotADate, text));
}

std::string TDateText::ToText(std::int32_t dayNumber) const {
    return FormatDate(locale_.shortDateFormat, dayNumber, locale_);
}

// Skips leading spaces only, so a tab or a trailing space makes the text invalid.
std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ') {
        s.remove_prefix(1);
    }
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty()) {
        return std::nullopt;
    }
    std::int64_t v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        v = v * 10 + (c - '0');
        // Checked after each digit, so a long text cannot overflow the 64-bit value. The limit is
        // one above the largest int32 to let -2147483648 through; the check after the sign refuses
        // +2147483648.
        if (v > 2147483648LL) {
            return std::nullopt;
        }
    }
    if (negative) {
        v = -v;
    }
    if (v > 2147483647LL) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(v);
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto v = TryStrToInt(text)) {
        return *v;
    }
    throw EConvertError(FormatMessage(kNotAnInteger, text));
}

}  // namespace veltrac
