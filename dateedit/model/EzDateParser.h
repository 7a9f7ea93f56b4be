#pragma once

#include "dateedit/model/EzDateTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrac {

// A typed date text read as a day number, or the message that rejects it.
struct TEzDateParseResult {
    std::optional<std::int32_t> date;
    std::string error;  // empty when date is set

    bool Ok() const { return date.has_value(); }
};

// Upper-cases a to z only; the error messages quote the text in this form.
std::string UpperCaseAscii(std::string_view text);

// Reads a loosely typed date (any separators, fields left out taken from today, two-digit
// years in today's century, month names) in the given field order. The blank text and the
// today string are the edit's business and are not special here. `shortMonthNames` are the
// locale's abbreviated month names in UTF-8, January first.
TEzDateParseResult ParseEzDate(std::string_view text, TEzDateOrder order,
                               TEzDateRequiredFields required, std::int32_t today,
                               const std::array<std::string, 12>& shortMonthNames);

}  // namespace veltrac
