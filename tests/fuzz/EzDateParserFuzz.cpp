// The date edit's parser reads whatever the user types: it never fails other than with one of
// its messages, and what it accepts is a real date that reads back from its own writing.
//
// Input: 1 byte field order, 1 byte required fields, 1 byte month names, 2 bytes of today,
// then the typed text.
#include "FuzzCheck.h"
#include "core/DateTime.h"
#include "core/LocaleDates.h"
#include "dateedit/model/EzDateParser.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace veltrac;

const std::array<std::string, 12> kEnglish = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const std::array<std::string, 12> kFrench = TLocaleDates::French().shortMonthNames;

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The date written with the fields in the given order, four-digit year.
std::string Written(const TCivilDate& d, TEzDateOrder order) {
    char buf[32];
    switch (order) {
        case fdo_MDY:
            std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.month, d.day, d.year);
            break;
        case fdo_YMD:
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
            break;
        default:
            std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day, d.month, d.year);
            break;
    }
    return buf;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) {
        return 0;
    }
    const auto order = static_cast<TEzDateOrder>(data[0] % 3);
    const auto required = TEzDateRequiredFields::FromBits(data[1]);
    const auto& months = data[2] % 2 ? kFrench : kEnglish;
    std::uint16_t rawToday = 0;
    std::memcpy(&rawToday, data + 3, 2);
    // Today from 1900 to the 2080s; two-digit years fall in its century.
    const std::int32_t today = static_cast<std::int32_t>(rawToday) % 67000;
    const std::string_view text = fuzz::AsText(data + 5, size - 5);

    const TEzDateParseResult result = ParseEzDate(text, order, required, today, months);
    if (!result.Ok()) {
        const std::string& e = result.error;
        FUZZ_CHECK(StartsWith(e, "Invalid Day \"") || StartsWith(e, "Invalid Month \"") ||
                   StartsWith(e, "Invalid Year \"") || StartsWith(e, "Invalid Date \""));
        FUZZ_CHECK(e.size() >= 15 && e.back() == '"');
        if (StartsWith(e, "Invalid Date \"")) {
            FUZZ_CHECK(e == "Invalid Date \"" + UpperCaseAscii(text) + "\"");
        }
        return 0;
    }
    FUZZ_CHECK(result.error.empty());
    const auto date = TryDecodeDate(*result.date);
    FUZZ_CHECK(date.has_value());
    FUZZ_CHECK(date->year >= kMinYear && date->year <= kMaxYear);

    // A year below 100 would take today's century when read again.
    if (date->year >= 100) {
        const TEzDateParseResult again =
            ParseEzDate(Written(*date, order), order, required, today, months);
        FUZZ_CHECK(again.date == result.date);
    }
    return 0;
}
