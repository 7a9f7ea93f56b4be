/*
 * Turns a locale's short date pattern into one normalised description of numeric dates, and writes
 * day numbers as text from such patterns. Reading a pattern scans it once for its three fields and
 * the text between the first two, then rebuilds a clean pattern from them, so format, separator
 * and order agree. A pattern that fails any check falls back as a whole to the French form, with
 * the caller's month names kept. Formatting walks its pattern in the same way, run by run of equal
 * letters, and takes only month names from the locale it is given.
 */
#include "core/LocaleDates.h"

#include "core/Cp1252.h"
#include "core/DateTime.h"

#include <cstdio>

namespace veltrac {

TLocaleDates TLocaleDates::French() {
    TLocaleDates l;
    l.shortDateFormat = "dd/MM/yyyy";
    l.separator = "/";
    l.order = TDateFieldOrder::DMY;
    l.shortMonthNames = {"janv.", "févr.", "mars",  "avr.", "mai",  "juin",
                         "juil.", "août",  "sept.", "oct.", "nov.", "déc."};
    l.longMonthNames = {"janvier", "février", "mars",      "avril",   "mai",      "juin",
                        "juillet", "août",    "septembre", "octobre", "novembre", "décembre"};
    return l;
}

TLocaleDates TLocaleDates::FromShortPattern(std::string_view pattern,
                                            const std::array<std::string, 12>& shortMonths,
                                            const std::array<std::string, 12>& longMonths) {
    if (auto read = TryFromShortPattern(pattern, shortMonths, longMonths)) {
        return *std::move(read);
    }
    // The French form for a pattern we cannot read, its order included, or dates would be
    // written in one order and read in another.
    TLocaleDates l = French();
    l.shortMonthNames = shortMonths;
    l.longMonthNames = longMonths;
    return l;
}

// Works in two passes: the first collects the fields in their order of appearance, the second
// writes them back with one separator. For example "d.M.yy" gives the fields d, M and y with
// separator ".", hence the format "d.M.yyyy" and the order DMY.
std::optional<TLocaleDates> TLocaleDates::TryFromShortPattern(
    std::string_view pattern, const std::array<std::string, 12>& shortMonths,
    const std::array<std::string, 12>& longMonths) {
    struct Field {
        char letter;
        std::size_t count;
    };
    Field fields[3];
    int found = 0;
    std::string separator;
    bool inQuote = false;
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            inQuote = !inQuote;
            ++i;
            continue;
        }
        if (!inQuote && (c == 'd' || c == 'M' || c == 'y')) {
            std::size_t n = 1;
            while (i + n < pattern.size() && pattern[i + n] == c) {
                ++n;
            }
            // Only the first run of a letter makes a field, so the three entries are distinct and
            // the array cannot overflow.
            bool seen = false;
            for (int k = 0; k < found; ++k) {
                seen = seen || fields[k].letter == c;
            }
            if (!seen && found < 3) {
                fields[found++] = Field{c, n};
            }
            i += n;
            continue;
        }
        // The separator is what stands between the first two fields.
        if (found == 1) {
            // Quoted text counts here too, without its quotes. Bytes are added one at a time,
            // which puts a multi-byte UTF-8 separator back together whole.
            separator += c;
        }
        ++i;
    }

    // Fields that touch, as in "ddMMyyyy", leave no separator and are refused.
    if (found != 3 || separator.empty()) {
        return std::nullopt;
    }
    std::string order;
    std::string out;
    for (int k = 0; k < 3; ++k) {
        order += fields[k].letter;
        if (k > 0) {
            // The first separator is used in both places, so "d/M-yy" becomes "d/M/yyyy".
            out += separator;
        }
        switch (fields[k].letter) {
            case 'd':
                out += fields[k].count >= 2 ? "dd" : "d";
                break;
            case 'M':
                // A month name (MMM or MMMM) ends up as two digits; only a single M stays without
                // a leading zero.
                out += fields[k].count == 2 || fields[k].count >= 3 ? "MM" : "M";
                break;
            default:
                out += "yyyy";
                break;
        }
    }
    TDateFieldOrder fieldOrder;
    if (order == "dMy") {
        fieldOrder = TDateFieldOrder::DMY;
    } else if (order == "Mdy") {
        fieldOrder = TDateFieldOrder::MDY;
    } else if (order == "yMd") {
        fieldOrder = TDateFieldOrder::YMD;
    } else {
        return std::nullopt;
    }
    // A separator made of pattern letters cannot be written back unquoted, nor one the
    // settings file cannot hold (the direction marks of some locales): its dates would be
    // saved with "?" in them, and never read again.
    if (separator.find_first_of("dMy'") != std::string::npos || !IsCp1252Representable(separator)) {
        return std::nullopt;
    }
    TLocaleDates l;
    l.shortMonthNames = shortMonths;
    l.longMonthNames = longMonths;
    l.order = fieldOrder;
    l.shortDateFormat = out;
    l.separator = separator;
    return l;
}

std::string FormatDate(std::string_view pattern, std::int32_t dayNumber,
                       const TLocaleDates& locale) {
    // A day number that does not decode gives an empty text, not an error.
    const auto date = TryDecodeDate(dayNumber);
    if (!date) {
        return {};
    }
    std::string out;
    char buf[16];
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            const auto end = pattern.find('\'', i + 1);
            if (end == i + 1) {
                out += '\'';  // '' is a quote
                i += 2;
                continue;
            }
            // A quote that is never closed makes the rest of the pattern literal text.
            out += pattern.substr(i + 1, end == std::string_view::npos ? end : end - i - 1);
            i = end == std::string_view::npos ? pattern.size() : end + 1;
            continue;
        }
        if (c != 'd' && c != 'M' && c != 'y') {
            out += c;
            ++i;
            continue;
        }
        std::size_t n = 1;
        while (i + n < pattern.size() && pattern[i + n] == c) {
            ++n;
        }
        i += n;
        if (c == 'd') {
            std::snprintf(buf, sizeof buf, n >= 2 ? "%02d" : "%d", date->day);
            out += buf;
        } else if (c == 'M') {
            if (n >= 4) {
                // Months count from 1 and the name arrays from 0: March, month 3, is entry 2.
                out += locale.longMonthNames[date->month - 1];
            } else if (n == 3) {
                out += locale.shortMonthNames[date->month - 1];
            } else {
                std::snprintf(buf, sizeof buf, n == 2 ? "%02d" : "%d", date->month);
                out += buf;
            }
        } else {
            if (n <= 2) {
                // Up to two letters keep only the last two digits, so 2005 becomes "05"; three or
                // more give "2005".
                std::snprintf(buf, sizeof buf, "%02d", date->year % 100);
            } else {
                std::snprintf(buf, sizeof buf, "%04d", date->year);
            }
            out += buf;
        }
    }
    return out;
}

}  // namespace veltrac
